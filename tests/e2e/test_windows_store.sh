#!/bin/bash
# SPDX-License-Identifier: MIT
# The Windows game under Wine with a Top 10 key that cannot be read as a
# table (a name stored as a REG_DWORD) and a value of others beside it: the
# start shows one message box, the key's values are kept in the sibling key
# TwinGlimpse.damaged, the exit writes the table over the damaged values and
# leaves the other's value alone, and the next start and exit are silent.
# Then the key refuses writes (its ACL, which Wine enforces): a game played
# and the exit say nothing and the start after it neither; once the journal
# beside the key refuses writes too, the exit says that the table was not
# stored; once writes are allowed again the game played meanwhile is in the
# Top 10. The registry is read back with `wine reg query`.
# Usage: test_windows_store.sh <deployed folder with TwinGlimpse.exe> <registry_probe.exe>

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/wine.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../support/regstore.sh"
wine_e2e_init "$@"
# A Dutch Windows user, whose game has the menus the keys below choose.
export LC_ALL=nl_NL.UTF-8 2>/dev/null
wine_start_desktop

probe_exe=${2:-}
[[ -f $probe_exe ]] || e2e_fail "usage: $0 <deployed folder> <registry_probe.exe>"
# The probe loads the Qt DLLs deployed beside the game.
probe() { WINEPATH=$(wine_path "$E2E_WINE_DIR") wine "$probe_exe" "$@" 2>>"$E2E_WORK/game.log"; }

key='HKEY_CURRENT_USER\Software\Corvane\TwinGlimpse'
# Wine's first start in a prefix is slower than a start on Windows.
E2E_WAIT=$((E2E_WAIT * 3))

windows_of() { xdotool search --onlyvisible --pid "$1" --name "$E2E_TITLE" 2>/dev/null | wc -l; }
has_windows() { (($(windows_of "$1") == $2)); }
value() { wine_reg_value "$key$1" "$2"; }
type_of() { wine_reg_type "$key$1" "$2"; }
no_key() { ! wine reg query "$key$1" >/dev/null 2>&1; }

# Exits by the menu; the process must end without a message.
exit_silently() {
    e2e_focus "$E2E_WINDOW"
    xdotool key --delay 150 alt+s e
    e2e_check "$1: the exit ends without a message" wine_wait_exit "$E2E_WAIT"
    e2e_check "$1: ... with exit code 0" e2e_equal "$E2E_RC" 0
}

# The played table of regstore.sh (100 down to 10 points, "Ann", level 1)
# with rank 4's name a dword, and a value of others under the key.
reg_store_print Ann |
    sed 's/"4.2"="Ann"/"4.2"=dword:00000001/; s/^\[HKEY_CURRENT_USER\\Software\\Corvane\\TwinGlimpse\]\r$/&\n"Volume"="3"\r/' \
        >"$E2E_WORK/damaged.reg"
e2e_check "the damaged key is planted" wine reg import "$(wine_path "$E2E_WORK/damaged.reg")"
e2e_check "... as a dword where a name belongs" e2e_equal "$(type_of '' 4.2)" REG_DWORD

what="damaged key"
wine_start_game
pid=$E2E_LAST_PID
e2e_check "$what: the start shows one message box" e2e_wait_for "$E2E_WAIT" has_windows "$pid" 1
e2e_screenshot damaged-key
e2e_check "$what: ... and keeps the values aside before anything is written" e2e_equal "$(type_of .damaged 4.2)" REG_DWORD
e2e_check "$what: ... all of them" e2e_equal "$(value .damaged 10.1)" 0xa
e2e_check "$what: ... with the value of others" e2e_equal "$(value .damaged Volume)" 3
box=$(xdotool search --onlyvisible --pid "$pid" --name "$E2E_TITLE" | head -n1)
e2e_focus "$box"
xdotool key Return
# The main window comes up once the box has gone: one window again, and
# not the box.
main_follows() { has_windows "$pid" 1 && ! xdotool search --onlyvisible --pid "$pid" --name "$E2E_TITLE" 2>/dev/null | grep -qx "$box"; }
e2e_check "$what: the box goes and the main window follows it" e2e_wait_for "$E2E_WAIT" main_follows
e2e_wait_window "$pid"
e2e_check "$what: ... in a window of its own" test "$E2E_WINDOW" != "$box"
exit_silently "$what"
e2e_check "$what: the exit wrote the table over the damaged name" e2e_equal "$(type_of '' 4.2)" REG_SZ
e2e_check "$what: ... with the rows that could be read" e2e_equal "$(value '' 3.2)" Ann
e2e_check "$what: ... and left the value of others" e2e_equal "$(value '' Volume)" 3
e2e_check "$what: ... and no journal" no_key .journal
e2e_check "$what: the backup is as it was" e2e_equal "$(type_of .damaged 4.2)" REG_DWORD
e2e_check "$what: ... and the only one" no_key .damaged-2

what="next start"
wine_start_main
e2e_check "$what: no message" has_windows "$E2E_LAST_PID" 1
exit_silently "$what"
e2e_check "$what: still one backup" no_key .damaged-2

# Runs an Expert game out and enters $1 as the name; closes the Top 10 window.
play_expert()
{
    xdotool windowfocus --sync "$E2E_WINDOW"
    xdotool key --delay 150 alt+s n e
    e2e_wait_for 60 e2e_message_shown || e2e_fail "no game-over message"
    xdotool key Return
    e2e_wait_for 10 e2e_message_shown || e2e_fail "no bonus message"
    xdotool key Return
    local prompt='^Je komt op plaats [0-9]* in de Top 10$'
    e2e_wait_for 10 e2e_has_window "$prompt" || e2e_fail "no name prompt"
    xdotool windowfocus --sync "$(e2e_window_named "$prompt")"
    xdotool type --delay 40 "$1"
    xdotool key Return
    e2e_wait_for 10 e2e_has_window '^Top 10$' || e2e_fail "no Top 10 window"
    xdotool windowfocus --sync "$(e2e_window_named '^Top 10$')"
    xdotool key s
    e2e_wait_for 10 eval '! e2e_has_window "^Top 10\$"' || e2e_fail "S does not close the Top 10 window"
}

what="key that refuses writes"
e2e_check "$what: the probe denies writes to the key" probe deny 'Software\Corvane\TwinGlimpse'
wine_start_main
e2e_check "$what: the start shows no message" has_windows "$E2E_LAST_PID" 1
play_expert Bert
exit_silently "$what"
e2e_check "$what: the key is as it was" e2e_equal "$(value '' 1.2)" Ann
e2e_check "$what: ... and the game is in the journal beside it" eval '! no_key .journal'

what="start while the key refuses writes"
wine_start_main
e2e_check "$what: no message" has_windows "$E2E_LAST_PID" 1
exit_silently "$what"

what="journal that refuses writes too"
e2e_check "$what: the probe denies writes to the journal" probe deny 'Software\Corvane\TwinGlimpse.journal'
wine_start_main
pid=$E2E_LAST_PID
e2e_check "$what: the start shows no message" has_windows "$pid" 1
xdotool windowfocus --sync "$E2E_WINDOW"
xdotool key --delay 150 alt+s e
# The box of the save at exit: a window of the game other than its main one.
box_of() { xdotool search --onlyvisible --pid "$1" --name "$E2E_TITLE" 2>/dev/null | grep -vx "$E2E_WINDOW" | head -n1; }
e2e_check "$what: the exit says that the table was not stored" e2e_wait_for "$E2E_WAIT" eval '[[ -n $(box_of "$pid") ]]'
e2e_screenshot not-stored
xdotool windowfocus --sync "$(box_of "$pid")"
xdotool key Return
e2e_check "$what: ... and the program ends after it" wine_wait_exit "$E2E_WAIT"

what="writes allowed again"
e2e_check "$what: the probe allows writes" probe allow 'Software\Corvane\TwinGlimpse' 'Software\Corvane\TwinGlimpse.journal'
wine_start_main
e2e_check "$what: the start shows no message" has_windows "$E2E_LAST_PID" 1
e2e_check "$what: the game played while they were refused is in the Top 10" e2e_wait_for 10 eval '[[ $(value "" 1.2) == Bert ]]'
e2e_check "$what: ... with its points" e2e_equal "$(value '' 1.1)" 0x6e
e2e_check "$what: ... and no journal is left" no_key .journal
exit_silently "$what"
