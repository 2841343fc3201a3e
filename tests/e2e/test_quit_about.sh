#!/bin/bash
# SPDX-License-Identifier: MIT
# Quitting while the About box is open ends the program in time and stores
# the table with the rows entered in this run: SIGTERM or the main window's
# close button with the About box open, and SIGTERM with the name prompt of
# a game that ended under it (whose row nobody named). Runs under the window
# manager TG_E2E_WM names (openbox by default); skipped (exit code 77) where
# it is not installed.
# Usage: test_quit_about.sh <path of the TwinGlimpse executable>

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
e2e_start_xvfb
e2e_start_wm

# Seconds from the request to the end of the process: about one where times
# are checked (SECONDS counts whole seconds), E2E_WAIT elsewhere.
bound=$( ((E2E_TIMED)) && echo 2 || echo "$E2E_WAIT")
prompt='^Je komt op plaats [0-9]* in de Top 10$'

open_about() {
    e2e_settled "$E2E_WINDOW" focus
    xdotool key alt+i
    e2e_wait_for 10 e2e_has_window '^About$' || e2e_fail "the About box does not open"
    e2e_settled "$(e2e_window_named '^About$')" focus
}

# Starts the game and an Expert game, opens the About box over it and waits
# for the game to end under it, up to the name prompt.
game_to_prompt_under_about() {
    e2e_start_main
    pid=$E2E_LAST_PID
    main=$E2E_WINDOW
    xdotool key --delay 150 alt+s n e
    open_about
    e2e_box 60
    xdotool key Return
    e2e_box 10 "$E2E_BOX"
    xdotool key Return
    e2e_wait_for 10 e2e_has_window "$prompt" || e2e_fail "no name prompt"
    e2e_settled "$(e2e_window_named "$prompt")" focus
}

quits_in_time() { e2e_wait_for "$bound" e2e_gone "$pid"; }

# A row named in this run, then SIGTERM with the About box open.
game_to_prompt_under_about
xdotool type --delay 40 Anna
xdotool key Return
e2e_wait_for 10 e2e_has_window '^Top 10$' || e2e_fail "no Top 10 window"
e2e_settled "$(e2e_window_named '^Top 10$')" focus
xdotool key s
e2e_wait_for 10 eval '! e2e_has_window "^Top 10\$"' || e2e_fail "the Top 10 window does not close"
e2e_wait_for 10 eval '! e2e_has_window "^About\$"' || e2e_fail "the About box stays"
open_about
e2e_screenshot about-sigterm
kill -TERM "$pid"
e2e_check "SIGTERM with the About box open ends the program" quits_in_time
e2e_check "... and stores the row named in this run" e2e_stored '"1.2"="Anna"'

# The close button of the main window with the About box open.
e2e_start_main
pid=$E2E_LAST_PID
main=$E2E_WINDOW
open_about
wmctrl -i -c "$main"
e2e_check "the main window's close button with the About box open ends the program" quits_in_time
e2e_check "... and keeps the table" e2e_stored '"1.2"="Anna"'

# SIGTERM with the name prompt open above the About box.
game_to_prompt_under_about
xdotool type --delay 40 Bert
e2e_screenshot prompt-sigterm
kill -TERM "$pid"
e2e_check "SIGTERM with the name prompt above the About box ends the program" quits_in_time
e2e_check "... and stores the row named before" e2e_stored '"1.2"="Anna"'
e2e_check "... but not the row nobody finished naming" eval '! grep -q "Bert" "$E2E_STORE"'
e2e_check "... and no nameless row" eval '! grep -q "^\"[0-9]*\.2\"=\"\"" "$E2E_STORE"'
