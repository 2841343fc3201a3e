#!/bin/bash
# SPDX-License-Identifier: MIT
# The Top 10 across runs: the first start stores the default table, a game
# run out by the time bar asks for a name and shows it in the Top 10 window,
# "Einde" stores it, the next start shows it again, and SIGTERM stores too.
# Usage: test_topten.sh <path of the TwinGlimpse executable>

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
e2e_start_xvfb

# Runs an Expert game out, answers the messages and enters $1 as the name.
play_expert_and_enter() {
    local name=$1 rank=$2 main=$3
    e2e_focus "$main"
    xdotool key --delay 150 alt+s n e
    e2e_check "the game-over message appears" e2e_wait_for 40 e2e_box_up
    e2e_settled "$E2E_BOX" focus
    xdotool key Return
    e2e_check "the bonus message follows" e2e_wait_for 10 e2e_box_up "$E2E_BOX"
    e2e_settled "$E2E_BOX" focus
    xdotool key Return
    e2e_check "the name prompt names place $rank" e2e_wait_for 10 e2e_has_window "^Je komt op plaats $rank in de Top 10\$"
    e2e_focus "$(e2e_window_named "^Je komt op plaats $rank in de Top 10\$")"
    xdotool type --delay 40 "  $name "
    xdotool key Return
    e2e_check "the Top 10 window opens" e2e_wait_for 10 e2e_has_window '^Top 10$'
}

# First run: the default table is stored at start.
e2e_start_main
pid=$E2E_LAST_PID main=$E2E_WINDOW
e2e_check "the first start stores the default table" e2e_wait_for 10 e2e_stored '"10.1"=dword:0000000a'
e2e_check "... with the default names" e2e_stored '"1.2"="..."'

play_expert_and_enter Anna 1 "$main"
e2e_screenshot anna-entered
top=$(e2e_window_named '^Top 10$')
e2e_focus "$top"
xdotool key s
e2e_check "S closes the Top 10 window" e2e_wait_for 10 eval '! e2e_has_window "^Top 10\$"'
e2e_focus "$main"
xdotool key --delay 150 alt+s e
e2e_check "Einde ends the program" e2e_wait_for 10 e2e_gone "$pid"
e2e_check "the table is stored with the trimmed name" e2e_stored '"1.2"="Anna"'
e2e_check "... and the points with the bonus" e2e_stored '"1.1"=dword:0000006e'
e2e_check "... and the level" e2e_stored '"1.3"=dword:0000000a'
e2e_check "the old first place moves down" e2e_stored '"2.1"=dword:00000064'

# Second run: the stored table is shown, a new entry is stored on SIGTERM.
e2e_start_main
pid=$E2E_LAST_PID main=$E2E_WINDOW
xdotool key --delay 150 alt+s t
e2e_check "the Top 10 window opens from the menu" e2e_wait_for 10 e2e_has_window '^Top 10$'
e2e_screenshot stored-table
e2e_focus "$(e2e_window_named '^Top 10$')"
xdotool key alt+s
e2e_wait_for 10 eval '! e2e_has_window "^Top 10\$"' || e2e_fail "Alt+S does not close the Top 10 window"
play_expert_and_enter Bert 2 "$main"
kill -TERM "$pid"
e2e_check "SIGTERM ends the program" e2e_wait_for 10 e2e_gone "$pid"
e2e_check "SIGTERM stores the new entry" e2e_stored '"2.2"="Bert"'
e2e_check "... below the earlier one with equal points" e2e_stored '"1.2"="Anna"'
