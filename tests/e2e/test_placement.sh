#!/bin/bash
# SPDX-License-Identifier: MIT
# Where the windows appear under a window manager, counted by their outer
# (frame) rectangles: the main window and the About box centred on the work
# area, the Top 10 window centred over the main window wherever that was
# moved, and kept inside the work area; the About box shows there at once,
# its frame never moved once mapped. Runs under openbox; skipped (exit code
# 77) where openbox is not installed.
# Usage: test_placement.sh <path of the TwinGlimpse executable>

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
e2e_start_xvfb
e2e_start_wm


outer() { e2e_outer "$1"; }

# "LEFT TOP" of window $1 itself, inside its frame.
inner_place() {
    xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x = $NF} /Absolute upper-left Y:/ {y = $NF} END {print x, y}'
}

# The place of a window of outer size $3 x $4 centred over the rectangle at
# $1,$2 of size $5 x $6, pulled right and down into the work area.
centred() {
    local left=$(($1 + ($5 - $3) / 2)) top=$(($2 + ($6 - $4) / 2))
    ((left < work_x)) && left=$work_x
    ((top < work_y)) && top=$work_y
    echo "$left $top"
}

# Succeeds when window $1 stands centred over the work area, or over window
# $2 when given.
is_centred() {
    local x y w h ox oy ow oh
    read -r x y w h <<<"$(outer "$1")"
    if [[ -n ${2:-} ]]; then
        read -r ox oy ow oh <<<"$(outer "$2")"
    else
        ox=$work_x oy=$work_y ow=$work_w oh=$work_h
    fi
    [[ "$x $y" == "$(centred "$ox" "$oy" "$w" "$h" "$ow" "$oh")" ]]
}

# Waits for the placement to settle; on failure, says where the window is.
check_centred() {
    local what=$1
    shift
    e2e_wait_for 5 is_centred "$@" || e2e_log "# at $(outer "$1"), over ${2:+$(outer "$2")}"
    e2e_check "$what" is_centred "$@"
}

e2e_start_game
e2e_wait_window "$E2E_LAST_PID"
main=$E2E_WINDOW
work_area() { xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= //p' | tr -d ','; }
e2e_wait_for 10 eval '[[ -n $(work_area) ]]' || e2e_fail "the window manager sets no work area"
read -r work_x work_y work_w work_h _ <<<"$(work_area)"
check_centred "the main window starts centred on the work area" "$main"

# Moves the main window to $1,$2 and waits until the window manager has put
# it there: the game hears of the move before any key sent after it.
move_main() {
    local want="$1 $2"
    xdotool windowmove "$main" "$1" "$2"
    e2e_wait_for 5 eval '[[ $(inner_place "$main") == "$want" ]]' ||
        e2e_log "# the main window is at $(inner_place "$main"), not at $want"
}

top10_centred_after_move() {
    local x=$1 y=$2 top
    move_main "$x" "$y"
    e2e_focus "$main"
    xdotool key --delay 150 alt+s t
    e2e_wait_for 10 e2e_has_window '^Top 10$' || e2e_fail "the Top 10 window does not open"
    top=$(e2e_window_named '^Top 10$')
    check_centred "the Top 10 window is centred over the main window moved to $x,$y" "$top" "$main"
    e2e_screenshot "top10-$x-$y"
    e2e_focus "$top"
    xdotool key s
    e2e_wait_for 10 eval '! e2e_has_window "^Top 10\$"' || e2e_fail "S does not close the Top 10 window"
}

top10_centred_after_move 400 302
top10_centred_after_move 37 61
top10_centred_after_move 700 500
# Far up and left: the Top 10 window is pulled into the work area.
top10_centred_after_move -300 -280

move_main 100 100
e2e_focus "$main"
# Every window the window manager frames and moves is in the log, each
# event on three lines.
e2e_watch_maps
xdotool key alt+i
e2e_wait_for 10 e2e_has_window '^About' || e2e_fail "the About box does not open"
about=$(e2e_window_named '^About')
check_centred "the About box is centred on the work area" "$about"
e2e_screenshot about
# The places of the About box's frame from its mapping on.
frame=$(xwininfo -children -id "$about" | awk '/Parent window id:/ {print $4}')
e2e_mapped_count >/dev/null
# The places the frame was moved to after it was mapped at its first.
moves_after_map() {
    awk -v frame="$frame" '
        /^MapNotify/ {event = "map"} /^ConfigureNotify/ {event = "configure"}
        /^    event / && $4 == frame "," {
            if (event == "map") mapped = 1
            else if (match($0, /\([-0-9]+,[-0-9]+\)/)) {
                at = substr($0, RSTART, RLENGTH)
                if (!mapped) first = at
                else if (at != first) print at
            }
        }' "$1"
}
e2e_check "... from the moment it shows: its frame is not moved once mapped" \
    e2e_equal "$(moves_after_map "$E2E_XEV_LOG" | tr '\n' ' ')" ""
