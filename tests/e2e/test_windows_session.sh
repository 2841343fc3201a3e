#!/bin/bash
# SPDX-License-Identifier: MIT
# The Top 10 in the Windows registry and the end of a Windows session, under
# Wine and openbox: a whole game to the Top 10 whose row `reg query` reads
# back; a logout (`wineboot -e`) with the Top 10 window, the About box, a
# message box or the name prompt open ends the program within 5 s and keeps
# the rows entered before, never the one nobody finished naming; a logout
# while another process holds the store's lock ends it as soon, with no box
# (the failed save goes to the debug log) and a consistent table after; a
# logout that another program cancelled neither saves nor ends the game.
# Usage: test_windows_session.sh <deployed folder with TwinGlimpse.exe> <registry_probe.exe>

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/wine.sh"
wine_e2e_init "$@"
# A Dutch Windows user, whose menus the keys below are: Wine takes the user's
# locale from the environment, and the game its language from that user.
unset LC_ALL
export LANG=nl_NL.UTF-8 2>/dev/null
wine_start_desktop

probe_exe=${2:-}
[[ -f $probe_exe ]] || e2e_fail "usage: $0 <deployed folder> <registry_probe.exe>"
# The probe loads the Qt DLLs deployed beside the game.
probe() { WINEPATH=$(wine_path "$E2E_WINE_DIR") wine "$probe_exe" "$@" 2>>"$E2E_WORK/game.log"; }

key='HKCU\Software\Corvane\TwinGlimpse'
stored() { e2e_equal "$(wine_reg_value "$key" "$1")" "$2"; }
prompt='^Je komt op plaats [0-9]* in de Top 10$'

# Runs an Expert game out, up to the name prompt.
game_to_prompt()
{
    e2e_focus "$main"
    xdotool key --delay 150 alt+s n e
    e2e_box 60
    xdotool key Return
    e2e_box 10 "$E2E_BOX"
    xdotool key Return
    e2e_wait_for 10 e2e_has_window "$prompt" || e2e_fail "no name prompt"
    e2e_focus "$(e2e_window_named "$prompt")"
}

# Ends the session and waits for the game to end; the 5 s are the bound.
end_session()
{
    wineboot -e >>"$E2E_WORK/game.log" 2>&1
    e2e_wait_for 5 wine_ended "$pid" || return 1
    # The logout ends the prefix's other processes too; a start while they
    # are still going could lose its window to the ending session.
    timeout 20 wineserver -w 2>/dev/null || true
}

start()
{
    wine_start_main
    pid=$E2E_LAST_PID main=$E2E_WINDOW
}

start
e2e_check "the first start stores the default table" e2e_wait_for 10 stored 10.1 0xa
game_to_prompt
xdotool type --delay 40 Anna
xdotool key Return
e2e_check "the Top 10 window opens after the game" e2e_wait_for 10 e2e_has_window '^Top 10$'
e2e_screenshot top10
e2e_check "a logout with the Top 10 window open ends the program" end_session
e2e_check "... and the registry holds the row" stored 1.2 Anna
e2e_check "... with its points" stored 1.1 0x6e
e2e_check "... and its level" stored 1.3 0xa
e2e_check "... above the old first place" stored 2.1 0x64

start
xdotool key alt+i
e2e_wait_for 10 e2e_has_window '^About$' || e2e_fail "the About box does not open"
e2e_settled "$(e2e_window_named '^About$')"
e2e_screenshot about
e2e_check "a logout with the About box open ends the program" end_session
e2e_check "... and keeps the table" stored 1.2 Anna

start
xdotool key --delay 150 alt+s n e
e2e_box 60
e2e_check "a logout with a message box open ends the program" end_session
e2e_check "... and keeps the table" stored 1.2 Anna

start
game_to_prompt
xdotool type --delay 40 Bert
e2e_check "a logout with the name prompt open ends the program" end_session
e2e_check "... and keeps the row entered before" stored 1.2 Anna
e2e_check "... but not the one nobody finished naming" stored 2.2 '...'
e2e_check "... nor its points" stored 2.1 0x64

# Another copy holds the store's lock for good (it hangs) when the session
# ends: the save at the end gives up after its wait, and says why in Qt's
# log, not in a box. That log is Windows' debug log, which Wine does not show
# for wide texts: Qt is told to write it to the standard error instead.
WINEQT_FORCE_STDERR_LOGGING=1 start
# Started here, not through probe(), so that $! is its own process.
WINEPATH=$(wine_path "$E2E_WINE_DIR") wine "$probe_exe" hold "$(wine_path "$E2E_WORK/held")" 600000 \
    >/dev/null 2>>"$E2E_WORK/game.log" &
holder=$!
e2e_check "another process takes the store's lock" e2e_wait_for 20 test -e "$E2E_WORK/held"
e2e_watch_maps
e2e_check "a logout while the lock is held ends the program within 5 s" end_session
e2e_check "... and opens no window on the way" e2e_equal "$(e2e_mapped_count)" 0
e2e_check "... and puts why into the debug log" grep -q 'De Top 10 is niet bewaard in .*het slot' "$E2E_WORK/game.log"
# It outlives the logout, as a program without windows may; killed now, it
# leaves the lock abandoned.
kill "$holder" 2>/dev/null
wait "$holder" 2>/dev/null
start
windows_of() { xdotool search --onlyvisible --pid "$pid" --name "$E2E_TITLE" 2>/dev/null | wc -l; }
e2e_check "the next start shows no message" e2e_equal "$(windows_of)" 1
e2e_check "... and the table as it was" stored 1.2 Anna
e2e_check "... whole, Anna's row above the old ones" stored 10.1 0x14
e2e_check "... with no journal left" eval '! wine reg query "$key.journal" >/dev/null 2>&1'

# A logout that another program refused: the game was asked and then told
# that the session goes on. A save would write back the name taken away.
e2e_check "a name value is taken away" wine reg delete "$key" /v 3.2 /f
e2e_check "a cancelled logout reaches the game's window" e2e_equal "$(probe cancel-end | tr -d '\r')" 1
e2e_check "... which stays open" e2e_equal "$(windows_of)" 1
e2e_check "... in a game that runs on" eval '! wine_ended "$pid"'
e2e_check "... and saves nothing" eval '! wine_reg_value "$key" 3.2 >/dev/null'
xdotool windowfocus --sync "$main"
xdotool key --delay 150 alt+s e
e2e_check "Einde after it ends the program" e2e_wait_for 10 wine_ended "$pid"
e2e_check "... and saves" stored 3.2 ''
