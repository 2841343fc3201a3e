#!/bin/bash
# SPDX-License-Identifier: MIT
# The deployed Windows program under Wine, on Xvfb with openbox: it starts
# from its folder alone (no Qt or compiler DLLs from elsewhere), shows its
# window titled "Twin Glimpse" with the keyboard, opens its game menu on
# Alt+S and ends cleanly, with exit code 0, through "Einde".
# Usage: test_windows_startup.sh <deployed folder with TwinGlimpse.exe>

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/wine.sh"
wine_e2e_init "$@"
wine_start_desktop

wine_start_main
window=$E2E_WINDOW
pid=$E2E_LAST_PID
e2e_screenshot started
e2e_check "the window is titled 'Twin Glimpse'" e2e_equal "$(xdotool getwindowname "$window")" "Twin Glimpse"
e2e_check "the window is the program's own (_NET_WM_PID)" \
    e2e_equal "$(xprop -id "$window" _NET_WM_PID | awk '{print $NF}')" "$pid"
focused() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$window" ]]; }
e2e_check "the window has the keyboard" e2e_wait_for 10 focused

menu_open() { (($(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l) > 1)); }
xdotool key alt+s
e2e_check "Alt+S opens the game menu" e2e_wait_for 10 menu_open
e2e_screenshot menu
# "&Einde" in the open game menu.
xdotool key e
wine_wait_exit "$E2E_WAIT"
e2e_check "Einde ends the program with exit code 0" e2e_equal "$E2E_RC" 0
e2e_check "its window is gone" e2e_equal "$(e2e_count_windows)" 0
