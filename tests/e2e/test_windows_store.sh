#!/bin/bash
# SPDX-License-Identifier: MIT
# The Windows game under Wine with a Top 10 key that cannot be read as a
# table (a name stored as a REG_DWORD) and a value of others beside it: the
# start shows one message box, the key's values are kept in the sibling key
# TwinGlimpse.damaged, the exit writes the table over the damaged values and
# leaves the other's value alone, and the next start and exit are silent.
# The registry is read back with `wine reg query`.
# Usage: test_windows_store.sh <deployed folder with TwinGlimpse.exe>

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/wine.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../support/regstore.sh"
wine_e2e_init "$@"
# A Dutch Windows user, whose game has the menus the keys below choose.
export LC_ALL=nl_NL.UTF-8 2>/dev/null
wine_start_desktop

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
