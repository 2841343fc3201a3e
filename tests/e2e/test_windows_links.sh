#!/bin/bash
# SPDX-License-Identifier: MIT
# The About box's links through the Windows shell's open action, under Wine
# and openbox: the mail and web links and the update panel's download label
# each open their address once per click, a double click included. The
# handlers of the prefix's mailto and https addresses are a stand-in that
# notes each address (in the prefix's classes: Wine reads no user's own).
# Usage: test_windows_links.sh <deployed folder with TwinGlimpse.exe>
# Environment: TG_E2E_OPENER names that stand-in (tests/windows/opener.cpp).

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/wine.sh"
wine_e2e_init "$@"
# A Dutch Windows user, whose menus the keys below are.
unset LC_ALL
export LANG=nl_NL.UTF-8 2>/dev/null
[[ -f ${TG_E2E_OPENER:-} ]] || { e2e_log "TG_E2E_OPENER names no opener.exe"; exit 2; }
wine_start_desktop

opened=$E2E_WORK/opened
: >"$opened"
for scheme in mailto https; do
    wine reg add "HKCR\\$scheme\\shell\\open\\command" /ve /f \
        /d "\"$(wine_path "$TG_E2E_OPENER")\" \"$(wine_path "$opened")\" \"%1\"" >/dev/null 2>&1 ||
        e2e_fail "cannot register the $scheme stand-in"
done

# How often an address matching $1 was opened.
opened_count() { tr -d '\r' <"$opened" | grep -c -- "$1"; }
site='^https://www\.example\.com/$'
mail='^mailto:.*+twinglimpse@'
download=/download/twinglimpse.zip

wine_start_main
xdotool key alt+i
e2e_wait_for 10 e2e_has_window '^About$' || e2e_fail "the About box does not open"
about=$(e2e_window_named '^About$')
e2e_focus "$about"
read -r width height <<<"$(e2e_size "$about" | tr x ' ')"
e2e_screenshot about

# The mail link ends at 332 pixels, 80 to 93 down; the site's below it.
xdotool mousemove --window "$about" 325 86 click 1
e2e_check "the mail link opens the mail address" e2e_wait_for 20 eval '(($(opened_count "$mail") == 1))'
e2e_settled "$about" focus
xdotool mousemove --window "$about" 325 103 click --repeat 2 --delay 80 1
e2e_check "a double click on the site link opens the site" e2e_wait_for 20 eval '(($(opened_count "$site") >= 1))'

# The game starts each opener before it reads the next event: once Return
# has closed the box, every click before it has started its opener, and once
# none of those runs any more, each has noted its address.
e2e_settled "$about" focus
xdotool type --delay 50 update
e2e_screenshot update-panel
xdotool mousemove --window "$about" $((width / 2)) $((height * 2 / 5)) click --repeat 2 --delay 80 1
e2e_wait_for 20 eval '(($(opened_count "$download") >= 1))' || e2e_fail "the download label opens nothing"
e2e_settled "$about" focus
xdotool type 1
e2e_screenshot about-again
xdotool mousemove --window "$about" 325 103 click 1
e2e_wait_for 20 eval '(($(opened_count "$site") >= 2))' || e2e_fail "the site link opens nothing"
e2e_settled "$about" focus
xdotool key Return
e2e_wait_for 20 eval '! e2e_has_window "^About\$"' || e2e_fail "Return does not close the About box"
# A Windows process shows its command line, this run's file in it.
openers_done() { ! pgrep -f -- "opener\.exe.*$(basename "$E2E_WORK")" >/dev/null; }
e2e_wait_for 20 openers_done || e2e_fail "an opener does not end"
e2e_check "... once per click" e2e_equal "$(opened_count "$site")" 2
e2e_check "a double click on the download label opens it once" e2e_equal "$(opened_count "$download")" 1
e2e_check "the mail address was opened once" e2e_equal "$(opened_count "$mail")" 1
