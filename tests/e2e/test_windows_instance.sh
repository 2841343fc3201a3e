#!/bin/bash
# SPDX-License-Identifier: MIT
# One instance per executable path on Windows, under Wine and openbox: a
# second start by the upper-cased path restores the minimised first window,
# brings it to the front and ends with exit code 0 showing nothing; a copy in
# another folder runs a game of its own; a first start that was killed never
# holds up the next one, nor does one that is frozen (stopped).
# Usage: test_windows_instance.sh <deployed folder with TwinGlimpse.exe>

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/wine.sh"
wine_e2e_init "$@"
wine_start_desktop

iconic() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'; }
active() { (($(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# //p') == $1)); }
# Mapped windows titled "Twin Glimpse" of any process.
game_windows() { xdotool search --onlyvisible --name "$E2E_TITLE" 2>/dev/null | wc -l; }

# A start that must hand over and end: in the foreground, with its exit code
# in E2E_RC (124 when it did not end in time).
start_again()
{
    timeout "$( ((E2E_TIMED)) && echo 3 || echo "$E2E_WAIT")" wine "$1" >>"$E2E_WORK/game.log" 2>&1
    E2E_RC=$?
}

wine_start_main
first=$E2E_LAST_PID main=$E2E_WINDOW
xdotool windowminimize --sync "$main"
e2e_wait_for 10 iconic "$main" || e2e_fail "the main window does not minimise"

upper=$(wine_path "$E2E_EXE" | tr '[:lower:]' '[:upper:]')
start_again "$upper"
e2e_check "a second start by the upper-cased path ends with exit code 0" e2e_equal "$E2E_RC" 0
e2e_check "... and restores the first one's window" e2e_wait_for 10 eval '! iconic "$main"'
e2e_check "... which gets the keyboard" e2e_wait_for 10 active "$main"
e2e_check "... showing no window of its own" e2e_equal "$(game_windows)" 1
e2e_screenshot restored

# The same with the window on the screen, behind another one.
xdotool windowactivate --sync "$(xdotool search --onlyvisible --class openbox 2>/dev/null | head -n1)" 2>/dev/null || true
start_again "$(wine_path "$E2E_EXE")"
e2e_check "a second start while the window shows ends with exit code 0" e2e_equal "$E2E_RC" 0
e2e_check "... and leaves one window" e2e_equal "$(game_windows)" 1

# A copy in another folder is another program.
copy=$E2E_WORK/Kopie
cp -r "$E2E_WINE_DIR" "$copy"
wine "$copy/TwinGlimpse.exe" >>"$E2E_WORK/game.log" 2>&1 &
E2E_PIDS+=($!)
e2e_check "a copy in another folder runs its own game" e2e_wait_for $((E2E_WAIT * 3)) eval '(($(game_windows) == 2))'

# A first start that crashed: its mutex goes with it.
kill -KILL "$first"
e2e_wait_for 10 wine_ended "$first" || e2e_fail "the first start does not end on SIGKILL"
e2e_wait_for 10 eval '(($(game_windows) == 1))' || e2e_fail "the killed start's window stays"
wine_start_game
e2e_check "after a crash the next start runs a game" e2e_wait_for $((E2E_WAIT * 3)) eval '(($(game_windows) == 2))'

# A first start that is frozen answers nothing: the next start is a game.
frozen=$E2E_LAST_PID
kill -STOP "$frozen"
wine_start_game
e2e_check "a start while the first one is frozen shows a window of its own" \
    e2e_wait_for $((E2E_WAIT * 3)) eval '(($(game_windows) == 3))'
kill -CONT "$frozen"
