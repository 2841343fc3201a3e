#!/bin/bash
# SPDX-License-Identifier: MIT
# A whole Expert game left to run out, started from the keyboard: the game-over
# message comes after the 5 s preview and 100 play ticks of 95 ms.
# Usage: test_gameover.sh <path of the TwinGlimpse executable>

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
e2e_start_xvfb

now_ms() { date +%s%3N; }

e2e_start_main
pid=$E2E_LAST_PID main=$E2E_WINDOW

# Spel, Nieuw spel, Expert: by their access keys. The clock starts before
# the last key, so a slow machine can make the game look late, never early.
xdotool key --delay 150 alt+s n
started=$(now_ms)
xdotool key e
e2e_check "the game-over message appears" e2e_wait_for 40 e2e_message_shown
elapsed=$(($(now_ms) - started))
e2e_screenshot game-over
e2e_log "# game over after $elapsed ms (nominal 14500 ms)"
e2e_check "not before 5 s + 100 x 95 ms" test "$elapsed" -ge 14300
if ((E2E_TIMED)); then
    e2e_check "not much after 5 s + 100 x 95 ms" test "$elapsed" -le 17500
fi
