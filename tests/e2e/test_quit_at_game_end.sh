#!/bin/bash
# SPDX-License-Identifier: MIT
# An outside quit (SIGTERM) while a game's end is on screen ends the program
# at once: the table is stored as it stood before that game ended, without
# a row that nobody named. Runs under openbox; skipped (exit code 77) where
# openbox is not installed.
# Usage: test_quit_at_game_end.sh <path of the TwinGlimpse executable>

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
e2e_start_xvfb
e2e_start_wm

# The default table: ranks 1 to 10 with 100 down to 10 points, named "...".
default_table() {
    local rank
    for rank in 1 2 3 4 5 6 7 8 9 10; do
        e2e_stored "\"$rank.1\"=dword:$(printf '%08x' $((110 - 10 * rank)))" || return 1
        e2e_stored "\"$rank.2\"=\"...\"" || return 1
    done
}

# Runs an Expert game out and sends SIGTERM while $1 is open: "game-over",
# "bonus" or "name".
quit_during() {
    local when=$1 pid
    e2e_start_main
    pid=$E2E_LAST_PID
    xdotool key --delay 150 alt+s n e
    e2e_box 40
    if [[ $when != game-over ]]; then
        xdotool key Return
        e2e_box 10 "$E2E_BOX"
    fi
    if [[ $when == name ]]; then
        xdotool key Return
        e2e_wait_for 10 e2e_has_window '^Je komt op plaats 1 in de Top 10' || e2e_fail "no name prompt"
        e2e_settled "$(e2e_window_named '^Je komt op plaats 1 in de Top 10')" focus
        xdotool type --delay 40 "Anna"
    fi
    e2e_screenshot "$when"
    kill -TERM "$pid"
    e2e_check "SIGTERM during the $when box ends the program" e2e_wait_for 10 e2e_gone "$pid"
    e2e_check "... and stores the table as it was before the game" default_table
    e2e_check "... with no nameless row" eval '! grep -q "^\"[0-9]*\.2\"=\"\"" "$E2E_STORE"'
}

quit_during name
quit_during bonus
quit_during game-over
