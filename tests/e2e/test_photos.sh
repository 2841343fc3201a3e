#!/bin/bash
# SPDX-License-Identifier: MIT
# The player's own photos: started with --photos on a folder of colour-coded
# pictures, the board and the preview show those colours, two cards each; a
# folder with too few photos gives one message and the built-in pictures.
# Usage: test_photos.sh <path of the TwinGlimpse executable>

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
command -v convert >/dev/null || { e2e_log "missing tool: convert (imagemagick)"; exit 2; }
e2e_start_xvfb

# Six photos in six colours, sizes and formats, in a folder and its
# sub-folder; beside them a broken file, a hidden folder and a photo too small
# to use, whose black must never show.
photos=$E2E_WORK/photos
mkdir -p "$photos/zomer" "$photos/.verborgen"
convert -size 640x480 xc:'#e00000' "$photos/rood.jpg"
convert -size 300x500 xc:'#00c000' "$photos/groen.png"
convert -size 500x400 xc:'#0000e0' "$photos/zomer/blauw.webp"
convert -size 480x360 xc:'#e0e000' "$photos/zomer/geel.jpg"
convert -size 400x400 xc:'#e000e0' "$photos/paars.tif"
convert -size 400x300 xc:'#00e0e0' "$photos/cyaan.bmp"
convert -size 400x300 xc:black "$photos/.verborgen/zwart.png"
convert -size 20x20 xc:black "$photos/klein.png"
head -c 3000 "$photos/rood.jpg" >"$photos/kapot.jpg"

# The colours at the middle of the twelve cards of screenshot $1 by name,
# place by place, one a line; one convert for all of them, so that a check
# is quick enough to catch a preview on a busy machine.
place_colours()
{
    local c r x y format=
    for c in 0 1 2 3; do
        for r in 0 1 2; do
            x=$((15 + 115 * c + 45)) y=$((menu + 10 + 115 * r + 45))
            format+="%[fx:int(255*p{$x,$y}.r)] %[fx:int(255*p{$x,$y}.g)] %[fx:int(255*p{$x,$y}.b)]\n"
        done
    done
    convert "$1" -format "$format" info: | while read -r r g b; do
        local hi=150 lo=80 name=other
        ((r > hi && g < lo && b < lo)) && name=red
        ((r < lo && g > hi && b < lo)) && name=green
        ((r < lo && g < lo && b > hi)) && name=blue
        ((r > hi && g > hi && b < lo)) && name=yellow
        ((r > hi && g < lo && b > hi)) && name=purple
        ((r < lo && g > hi && b > hi)) && name=cyan
        ((r < lo && g < lo && b < lo)) && name=black
        echo "$name"
    done
}

# The board now: its colours place by place in $layout, sorted in $colours.
read_board()
{
    import -window "$main" "$E2E_WORK/board.png"
    layout=$(place_colours "$E2E_WORK/board.png" | tr '\n' ' ')
    colours=$(tr ' ' '\n' <<<"$layout" | sed '/^$/d' | sort | tr '\n' ' ')
}

declare -A places
six_pairs="blue blue cyan cyan green green purple purple red red yellow yellow "
shows_own_photos() { read_board; [[ $colours == "$six_pairs" ]]; }

"$E2E_EXE" --photos "$photos" >>"$E2E_WORK/game.log" 2>&1 &
E2E_LAST_PID=$!
E2E_PIDS+=($!)
e2e_wait_window "$E2E_LAST_PID"
main=$E2E_WINDOW
e2e_focus "$main"
menu=$(e2e_menu_height "$main")

e2e_check "the board at rest shows the six photos, two cards each" e2e_wait_for "$E2E_WAIT" shows_own_photos
at_rest=$layout
e2e_screenshot at-rest

# The preview is told from the board at rest by its shuffled layout; while
# the photos are prepared a note may lie over the middle cards.
preview_of_own_photos() { read_board; [[ $layout != "$at_rest" && $colours == "$six_pairs" ]]; }
xdotool key --delay 150 alt+s n b
e2e_check "a new game's preview shows the folder's six photos, two cards each" \
    e2e_wait_for "$E2E_WAIT" preview_of_own_photos
e2e_screenshot preview
e2e_check "then all cards show the back" e2e_wait_for "$E2E_WAIT" e2e_shows_faces "$main" "$menu" 1
e2e_check "the choice is kept for the next start" \
    grep -qF "$photos" "$XDG_CONFIG_HOME/Corvane/TwinGlimpse.ini"

# Ended, and started with a folder of three photos.
kill "$E2E_LAST_PID"
e2e_wait_for "$E2E_WAIT" e2e_gone "$E2E_LAST_PID" || e2e_fail "the game did not end on SIGTERM"
few=$E2E_WORK/weinig
mkdir -p "$few"
cp "$photos/rood.jpg" "$photos/groen.png" "$photos/paars.tif" "$few/"
"$E2E_EXE" --photos "$few" >>"$E2E_WORK/game.log" 2>&1 &
E2E_LAST_PID=$!
E2E_PIDS+=($!)
e2e_wait_window "$E2E_LAST_PID"
main=$E2E_WINDOW
e2e_check "a folder with three photos gives a message" e2e_wait_for "$E2E_WAIT" e2e_box_up
e2e_settled "$E2E_BOX" focus
e2e_screenshot too-few
xdotool key Return
e2e_wait_for "$E2E_WAIT" eval '(($(e2e_count_windows) == 1))' || e2e_fail "the message stays open"
e2e_check "the board shows the six built-in photographs" e2e_shows_faces "$main" "$menu" 6
e2e_check "  not the folder's" eval '! shows_own_photos'
