#!/bin/bash
# SPDX-License-Identifier: MIT
# What needs a window manager to be seen: the window refuses a resize, and a
# second start restores the minimised window. Runs under openbox; skipped
# (exit code 77) where openbox is not installed.
# Usage: test_startup_wm.sh <path of the TwinGlimpse executable>

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
e2e_start_xvfb
e2e_start_wm

position() { xdotool getwindowgeometry "$1" | awk '/Position:/ {print $2}'; }
moved_from() { [[ $(position "$window") != "$1" ]]; }
map_state_is() { [[ $(e2e_map_state "$window") == "$1" ]]; }
not_offered()
{
    local actions word
    actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
    [[ $actions == *_NET_WM_ACTION_MOVE* ]] || return 1
    for word; do
        [[ $actions != *"$word"* ]] || return 1
    done
}
is_active() { [[ $(xdotool getactivewindow 2>/dev/null) == "$window" ]]; }

e2e_start_game
e2e_wait_window "$E2E_LAST_PID"
window=$E2E_WINDOW
e2e_wait_for 5 is_active || e2e_fail "the window manager does not activate the new window"
e2e_settled "$window" focus
size=$(e2e_size "$window")

# The window manager handles requests in order: once the move shows, the
# resize before it has been decided.
start=$(position "$window")
xdotool windowsize "$window" 800 600
xdotool windowmove "$window" 20 20
e2e_wait_for 5 moved_from "$start" || e2e_fail "the window manager does not move the window"
e2e_check "a resize leaves the window at $size" e2e_equal "$(e2e_size "$window")" "$size"
e2e_check "the window manager offers neither maximise nor resize" \
    not_offered _NET_WM_ACTION_MAXIMIZE _NET_WM_ACTION_RESIZE

xdotool windowminimize "$window"
e2e_check "the window can be minimised" e2e_wait_for 5 map_state_is IsUnMapped
e2e_screenshot minimised

e2e_start_again
e2e_check "a second start ends with exit code 0 in time" e2e_equal "$E2E_RC" 0
e2e_check "the minimised window is shown again" e2e_wait_for 5 map_state_is IsViewable
e2e_check "... and active" e2e_wait_for 5 is_active
e2e_check "there is still one window" e2e_equal "$(e2e_count_windows)" 1
e2e_screenshot restored
