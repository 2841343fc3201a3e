#!/bin/bash
# SPDX-License-Identifier: MIT
# The Top 10 file in the states real homes get into: a file that fails to
# load is left as it was and the exit says so once; a lock left by a killed
# save neither stalls nor hangs the exit; a read-only config folder still
# loads; a start without a runtime folder still finds the running instance.
# Usage: test_store.sh <path of the TwinGlimpse executable>

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
e2e_start_xvfb

store=$E2E_STORE
mkdir -p "$(dirname "$store")"

windows_of() { xdotool search --onlyvisible --pid "$1" --name "$E2E_TITLE" 2>/dev/null | wc -l; }
has_windows() { (($(windows_of "$1") == $2)); }
now_ms() { date +%s%3N; }

# The default table with one line replaced: $1 a sed expression.
write_store() {
    {
        printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Corvane\\TwinGlimpse]\r\n'
        for rank in 1 2 3 4 5 6 7 8 9 10; do
            printf '"%d.1"=dword:%08x\r\n"%d.2"="Ann"\r\n"%d.3"=dword:00000001\r\n' \
                "$rank" $((110 - 10 * rank)) "$rank" "$rank"
        done
    } | sed "${1:-}" >"$store"
}

# Answers the message box of process $1 (its only window).
answer_box() {
    xdotool windowfocus --sync "$(xdotool search --onlyvisible --pid "$1" --name "$E2E_TITLE" | head -n1)"
    xdotool key Return
}

# Chooses "Einde" in the main window $1.
choose_exit() {
    xdotool windowfocus --sync "$1"
    xdotool key --delay 150 alt+s e
}

# --- A file that fails to load at a value.
write_store 's/"4.2"="Ann"/"4.2"=dword:00000001/'
cp "$store" "$E2E_WORK/before"
e2e_start_game
pid=$E2E_LAST_PID
e2e_check "the load error is shown at start" e2e_wait_for 20 has_windows "$pid" 1
answer_box "$pid"
e2e_wait_window "$pid"
choose_exit "$E2E_WINDOW"
e2e_check "the exit says once that the Top 10 was not saved" e2e_wait_for 10 has_windows "$pid" 1
e2e_screenshot not-saved
answer_box "$pid"
e2e_check "... and the program ends" e2e_wait_for 10 e2e_gone "$pid"
e2e_check "the file is left exactly as it was" cmp -s "$store" "$E2E_WORK/before"

# --- Locks left by a killed save: an empty lock file and a helper lock that
# Qt would only clear after 30 s.
write_store
: >"$store.lock"
: >"$store.lock.rmlock"
touch -d '5 seconds ago' "$store.lock" "$store.lock.rmlock"
e2e_start_game
pid=$E2E_LAST_PID
e2e_wait_window "$pid"
choose_exit "$E2E_WINDOW"
started=$(now_ms)
e2e_check "the exit is not held up by the left locks" e2e_wait_for 10 e2e_gone "$pid"
e2e_log "# exit took $(($(now_ms) - started)) ms"
e2e_check "... and the table is saved" grep -q $'^"1.2"="Ann"$' "$store"
e2e_check "... and the left locks are gone" test ! -e "$store.lock" -a ! -e "$store.lock.rmlock"

# A folder in the lock's place that cannot be cleared: the save fails in
# about a second, as any failed save, instead of waiting for ever.
write_store
mkdir -p "$store.lock/kept"
cp "$store" "$E2E_WORK/before"
e2e_start_game
pid=$E2E_LAST_PID
e2e_wait_window "$pid"
choose_exit "$E2E_WINDOW"
e2e_check "a folder at the lock's place gives the failed-save message" e2e_wait_for 10 has_windows "$pid" 1
answer_box "$pid"
e2e_check "... and the program ends" e2e_wait_for 10 e2e_gone "$pid"
e2e_check "... and leaves the file as it was" cmp -s "$store" "$E2E_WORK/before"
rm -rf "$store.lock"

# --- One instance per user and executable, with or without a runtime folder.
e2e_start_game
pid=$E2E_LAST_PID
e2e_wait_window "$pid"
XDG_RUNTIME_DIR= e2e_start_again
e2e_check "a start without a runtime folder finds the running instance" e2e_equal "$E2E_RC" 0
env -u XDG_RUNTIME_DIR "$E2E_EXE" >>"$E2E_WORK/game.log" 2>&1 &
second=$!
e2e_check "... also with the variable unset" e2e_wait_for 10 e2e_gone "$second"
e2e_check "... and the running instance goes on" kill -0 "$pid"
choose_exit "$E2E_WINDOW"
e2e_check "it ends" e2e_wait_for 10 e2e_gone "$pid"

# --- A read-only config folder, in a private mount namespace.
if unshare -m sh -c 'mount --bind -o ro "$1" "$1"' sh "$XDG_CONFIG_HOME" 2>/dev/null; then
    write_store
    cp "$store" "$E2E_WORK/before"
    unshare -m sh -c 'mount --bind -o ro "$1" "$1" && exec "$2"' sh "$XDG_CONFIG_HOME" "$E2E_EXE" \
        >>"$E2E_WORK/game.log" 2>&1 &
    pid=$!
    E2E_PIDS+=("$pid")
    e2e_wait_window "$pid"
    sleep 1
    e2e_check "a read-only store loads without an error" has_windows "$pid" 1
    choose_exit "$E2E_WINDOW"
    e2e_check "the exit says that the Top 10 was not saved" e2e_wait_for 10 has_windows "$pid" 1
    answer_box "$pid"
    e2e_check "... and the program ends" e2e_wait_for 10 e2e_gone "$pid"
    e2e_check "... and the file is as it was" cmp -s "$store" "$E2E_WORK/before"
else
    e2e_log "# no private mount namespace here: read-only part skipped"
fi
