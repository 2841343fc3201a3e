#!/bin/bash
# SPDX-License-Identifier: MIT
# Start-up and single instance with the real executable on a bare X server
# (no window manager, so stacking and mapping are the program's own doing).
# Usage: test_startup.sh <path of the TwinGlimpse executable>

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
e2e_start_xvfb

top_is() { [[ $(e2e_top_window) == "$1" ]]; }
# The class part of WM_CLASS, which desktops match with the desktop entry.
window_class() { xprop -id "$1" WM_CLASS | sed -n 's/.*= ".*", "\(.*\)"$/\1/p'; }
desktop_entry=$(dirname "${BASH_SOURCE[0]}")/../../packaging/com.corvane.TwinGlimpse.desktop
exit_code_of() { e2e_wait_for "$E2E_WAIT" e2e_gone "$1" || return 1; wait "$1"; }

# The first start.
e2e_start_game
first_pid=$E2E_LAST_PID
e2e_wait_window "$first_pid"
first=$E2E_WINDOW
e2e_screenshot first-start
e2e_check "the window is titled 'Twin Glimpse'" \
    e2e_equal "$(xdotool getwindowname "$first")" "Twin Glimpse"
e2e_check "the window class is the desktop entry's StartupWMClass" \
    e2e_equal "$(window_class "$first")" "$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")"
size=$(e2e_size "$first")
e2e_check "the window asks for one fixed size, its own ($size)" \
    e2e_equal "$(e2e_size_hints "$first")" "$size $size"
e2e_check "the window asks for no maximise button" e2e_no_maximise "$first"
focused() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$first" ]]; }
e2e_check "the window has the keyboard without a click" e2e_wait_for 5 focused
e2e_settled "$first" focus
xdotool key alt+s
# The menu opens in a window of its own beside the main window.
menu_open() { (($(xdotool search --onlyvisible --pid "$first_pid" 2>/dev/null | wc -l) > 1)); }
e2e_check "... so Alt+S opens the game menu" e2e_wait_for 5 menu_open
xdotool key Escape

# A copy at another path is another program.
mkdir -p "$E2E_WORK/copy"
cp "$E2E_EXE" "$E2E_WORK/copy/twinglimpse"
e2e_start_game "$E2E_WORK/copy/twinglimpse"
copy_pid=$E2E_LAST_PID
e2e_wait_window "$copy_pid"
copy=$E2E_WINDOW
e2e_check "a copy at another path gets its own window" e2e_equal "$(e2e_count_windows)" 2
e2e_check "the copy's window lies on top of the first" top_is "$copy"

# A second start of the same executable, launched from a desktop menu that
# shows a busy cursor until the start says it is done.
e2e_watch_maps
export DESKTOP_STARTUP_ID=e2e-launch-1_TIME0
e2e_start_again
unset DESKTOP_STARTUP_ID
mapped=$(e2e_mapped_count)
e2e_check "a second start ends with exit code 0 in time" e2e_equal "$E2E_RC" 0
e2e_check "the second start maps no window" e2e_equal "$mapped" 0
e2e_check "the second start ends its launch's busy cursor" \
    grep -q '(_NET_STARTUP_INFO_BEGIN)' "$E2E_XEV_LOG"
e2e_check "still two windows" e2e_equal "$(e2e_count_windows)" 2
e2e_check "the first window comes to the front" e2e_wait_for 5 top_is "$first"
e2e_screenshot after-second-start

# The same file reached through a link with another name.
mkdir -p "$E2E_WORK/link"
ln -s "$E2E_EXE" "$E2E_WORK/link/TwinGlimpse"
xdotool windowraise "$copy"
e2e_wait_for 5 top_is "$copy" || e2e_fail "cannot put the copy on top"
e2e_start_again "$E2E_WORK/link/TwinGlimpse"
e2e_check "a start through a link ends with exit code 0" e2e_equal "$E2E_RC" 0
e2e_check "... and brings the first window to the front" e2e_wait_for 5 top_is "$first"
e2e_check "still two windows after the link" e2e_equal "$(e2e_count_windows)" 2

# A killed instance leaves its lock and socket behind.
kill -KILL "$copy_pid"
wait "$copy_pid" 2>/dev/null
e2e_start_game "$E2E_WORK/copy/twinglimpse"
e2e_wait_window "$E2E_LAST_PID"
e2e_check "a start after a killed instance gets its window" e2e_equal "$(e2e_count_windows)" 2

# Asked to end from outside, the game closes its window the normal way.
kill -TERM "$first_pid"
exit_code_of "$first_pid"
rc=$?
e2e_check "SIGTERM ends the game with exit code 0" e2e_equal "$rc" 0
