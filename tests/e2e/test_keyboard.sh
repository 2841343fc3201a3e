#!/bin/bash
# SPDX-License-Identifier: MIT
# A deal played with the keyboard alone: the menu by its access keys, the
# faces remembered from the preview, the arrow keys to each card and Space to
# turn it. What a screen reader reads (the cards' names, the level message)
# is read back through AT-SPI on a private session bus, and Return closes the
# message.
# Usage: test_keyboard.sh <path of the TwinGlimpse executable>

here=$(dirname "${BASH_SOURCE[0]}")
source "$here/lib.sh"
e2e_own_bus "$@"
e2e_init "$@"
e2e_start_xvfb
# The accessibility bus and its registry run before the game starts, so the
# game registers with them.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
accessible() { timeout 20 /usr/bin/python3 "$here/atspi_names.py" 2>/dev/null; }
accessible >/dev/null || e2e_fail "no AT-SPI bus (needs at-spi2-core and gir1.2-atspi-2.0)"


e2e_start_main
main=$E2E_WINDOW
menu=$(e2e_menu_height "$main")

declare -A places
read_faces() { e2e_read_faces "$1" "$menu"; }

# Moves the focus frame from (column, row) to $1 with the arrow keys.
column=0 row=0
go_to() {
    local c=${1%,*} r=${1#*,} keys=()
    while ((row < r)); do keys+=(Down); row=$((row + 1)); done
    while ((row > r)); do keys+=(Up); row=$((row - 1)); done
    while ((column < c)); do keys+=(Right); column=$((column + 1)); done
    while ((column > c)); do keys+=(Left); column=$((column - 1)); done
    ((${#keys[@]} == 0)) || xdotool key --delay 40 "${keys[@]}"
}


xdotool key --delay 150 alt+s n b
e2e_check "the preview shows six photographs, two of each" e2e_wait_for "$E2E_WAIT" e2e_shows_faces "$main" "$menu" 6
cp "$E2E_WORK/board.png" "$E2E_WORK/preview.png"
e2e_screenshot preview
dealt=$(e2e_layout)

e2e_check "then all cards show the same back" e2e_wait_for "$E2E_WAIT" e2e_shows_faces "$main" "$menu" 1
cp "$E2E_WORK/board.png" "$E2E_WORK/play.png"

# The top-left card, turned by Space right where the frame starts.
top_left() { convert "$1" -crop "105x95+15+$((menu + 10))" +repage rgb:- | md5sum; }
turned() {
    import -window "$main" "$E2E_WORK/after.png"
    [[ $(top_left "$E2E_WORK/play.png") != $(top_left "$E2E_WORK/after.png") ]]
}
xdotool key space
e2e_check "Space turns the card under the frame, top left" e2e_wait_for 10 turned
e2e_screenshot first-card
# hears PATTERN: a screen reader finds an object whose "role: name" matches.
hears() { accessible | grep -q "$1"; }
e2e_check "a screen reader hears it named by its place and face" \
    e2e_wait_for 10 hears 'push button: Kaart rij 1, kolom 1: open, foto [1-6]$'

read_faces "$E2E_WORK/preview.png"
first=
for face in "${!places[@]}"; do
    [[ " ${places[$face]}" == *" 0,0 "* ]] && first=$face
done
# Turns the card at $1, face $2, and sees it turned before the next key.
turn_at() {
    local at=$1 face=$2
    go_to "$at"
    xdotool key space
    # The last card's level message may lie over it.
    e2e_wait_for "$E2E_WAIT" eval 'e2e_card_shows "$main" "$menu" "$at" "$face" || e2e_message_shown' ||
        e2e_fail "the card at $at does not turn"
}
# Its partner first, then the other five pairs.
for at in ${places[$first]}; do
    [[ $at == 0,0 ]] || turn_at "$at" "$first"
done
for face in "${!places[@]}"; do
    [[ $face == "$first" ]] && continue
    for at in ${places[$face]}; do
        turn_at "$at" "$face"
    done
done
e2e_check "all pairs found: the level message appears" e2e_wait_for 10 e2e_message_shown
e2e_screenshot level-message
e2e_check "it says Je gaat nu naar niveau 2" e2e_wait_for 10 hears ': Je gaat nu naar niveau 2$'
e2e_box 10
xdotool key Return
e2e_wait_for 10 eval '(($(e2e_count_windows) == 1))' || e2e_fail "the level message stays open"
e2e_check "the next deal shows its faces again" e2e_wait_for "$E2E_WAIT" e2e_shows_new_deal "$main" "$menu" "$dealt"
e2e_screenshot next-deal
