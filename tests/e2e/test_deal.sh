#!/bin/bash
# SPDX-License-Identifier: MIT
# A player's deal: remember the faces during the preview, then click the six
# pairs; the level message follows and the points count the deal's bonus.
# Usage: test_deal.sh <path of the TwinGlimpse executable>

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
e2e_start_xvfb

message_shown() { (($(e2e_count_windows) >= 2)); }

e2e_start_game
e2e_wait_window "$E2E_LAST_PID"
main=$E2E_WINDOW
xdotool windowfocus --sync "$main"
# The board starts below the menu bar and the 5-pixel border.
menu=$(($(e2e_size "$main" | cut -dx -f2) - 379))

# Groups the twelve places of screenshot $1 by a hash of their face (same
# photograph, same pixels) into the array places. The time bar covers the
# lowest ten pixels of the bottom row.
declare -A places
read_faces() {
    places=()
    local c r x y face
    for c in 0 1 2 3; do
        for r in 0 1 2; do
            x=$((15 + 115 * c)) y=$((menu + 10 + 115 * r))
            face=$(convert "$1" -crop "105x95+$x+$y" +repage rgb:- | md5sum | cut -c1-12)
            places[$face]+="$((x + 52)),$((y + 47)) "
        done
    done
}

xdotool key --delay 150 alt+s n b
sleep 1.5
import -window "$main" "$E2E_WORK/preview.png"
e2e_screenshot preview
read_faces "$E2E_WORK/preview.png"
e2e_check "the preview shows six photographs, two of each" e2e_equal "${#places[@]}" 6

sleep 4.5 # the preview lasts five seconds
import -window "$main" "$E2E_WORK/play.png"
read_faces "$E2E_WORK/play.png"
e2e_check "then all cards show the same back" e2e_equal "${#places[@]}" 1
read_faces "$E2E_WORK/preview.png"
for face in "${!places[@]}"; do
    for at in ${places[$face]}; do
        xdotool mousemove --window "$main" "${at%,*}" "${at#*,}" click 1
        sleep 0.1
    done
done
e2e_check "all pairs found: the level message appears" e2e_wait_for 10 message_shown
e2e_screenshot level-message
xdotool key Return
e2e_wait_for 10 eval '(($(e2e_count_windows) == 1))' || e2e_fail "the level message stays open"
sleep 0.5
import -window "$main" "$E2E_WORK/next.png"
e2e_screenshot next-deal
read_faces "$E2E_WORK/next.png"
e2e_check "the next deal shows its faces again" e2e_equal "${#places[@]}" 6
