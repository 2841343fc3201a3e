#!/bin/bash
# SPDX-License-Identifier: MIT
# A player's deal: remember the faces during the preview, then click the six
# pairs; the level message follows and the points count the deal's bonus.
# Usage: test_deal.sh <path of the TwinGlimpse executable>

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
e2e_start_xvfb


e2e_start_main
main=$E2E_WINDOW
menu=$(e2e_menu_height "$main")

declare -A places
read_faces() { e2e_read_faces "$1" "$menu"; }


xdotool key --delay 150 alt+s n b
e2e_check "the preview shows six photographs, two of each" e2e_wait_for "$E2E_WAIT" e2e_shows_faces "$main" "$menu" 6
cp "$E2E_WORK/board.png" "$E2E_WORK/preview.png"
dealt=$(e2e_layout)
e2e_screenshot preview

e2e_check "then all cards show the same back" e2e_wait_for "$E2E_WAIT" e2e_shows_faces "$main" "$menu" 1
read_faces "$E2E_WORK/preview.png"
for face in "${!places[@]}"; do
    for at in ${places[$face]}; do
        # The middle of the card at column,row.
        xdotool mousemove --window "$main" $((67 + 115 * ${at%,*})) $((menu + 57 + 115 * ${at#*,})) click 1
        # The last card's level message may lie over it.
        e2e_wait_for "$E2E_WAIT" eval 'e2e_card_shows "$main" "$menu" "$at" "$face" || e2e_message_shown' ||
            e2e_fail "the card at $at does not turn"
    done
done
e2e_check "all pairs found: the level message appears" e2e_wait_for "$E2E_WAIT" e2e_message_shown
e2e_box 10
e2e_screenshot level-message
xdotool key Return
e2e_wait_for "$E2E_WAIT" eval '(($(e2e_count_windows) == 1))' || e2e_fail "the level message stays open"
e2e_check "the next deal shows its faces again" e2e_wait_for "$E2E_WAIT" e2e_shows_new_deal "$main" "$menu" "$dealt"
e2e_screenshot next-deal
