#!/bin/bash
# SPDX-License-Identifier: MIT
# The Top 10 file in the states real homes get into: a file that fails to
# load, or something that is no file at all, is kept under another name and
# the table is saved again; nothing at the names the store and the single
# instance use (FIFOs, folders, links) hangs or blocks the start or the exit,
# and no link is written through; a file-size limit, a read-only config
# folder and a save held up by another copy end with the table saved or a
# message saying why it is not.
# Usage: test_store.sh <path of the TwinGlimpse executable>

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../support/regstore.sh"
e2e_init "$@"
e2e_start_xvfb

store=$E2E_STORE
folder=$(dirname "$store")
mkdir -p "$folder"

windows_of() { xdotool search --onlyvisible --pid "$1" --name "$E2E_TITLE" 2>/dev/null | wc -l; }
has_windows() { (($(windows_of "$1") == $2)); }
now_ms() { date +%s%3N; }

# The table with one line changed: $1 a sed expression.
write_store() { reg_store_print | sed "${1:-}" >"$store"; }

# The one window of process $1 is not window $2 (the main window, or a box
# just answered); it is left in only.
only_other() {
    local ids
    ids=$(xdotool search --onlyvisible --pid "$1" --name "$E2E_TITLE" 2>/dev/null)
    [[ -n $ids && $ids != *$'\n'* && $ids != "$(($2))" ]] && only=$ids
}
# The message box of process $1 is its one window, not the main window.
box_shown() { only_other "$1" "$E2E_WINDOW"; }

# Answers the message box of process $1 (its only window).
answer_box() {
    e2e_wait_for 20 box_shown "$1" || e2e_fail "no message box"
    e2e_focus "$only"
    xdotool key Return
}

# Chooses "Einde" in the main window $1.
choose_exit() {
    e2e_focus "$1"
    xdotool key --delay 150 alt+s e
}

# Starts the game, answers the one message at its start, and waits for the
# main window, which comes up once the box has gone; the process is left in
# pid.
start_past_message() {
    e2e_start_game "$@"
    pid=$E2E_LAST_PID
    e2e_check "$what: the start tells of the store" e2e_wait_for 20 box_shown "$pid"
    e2e_screenshot "$what"
    answer_box "$pid"
    local box=$only
    e2e_wait_for "$E2E_WAIT" only_other "$pid" "$box" || e2e_fail "$what: no main window after the message"
    E2E_WINDOW=$only
    e2e_settled "$E2E_WINDOW"
    main_size=$(e2e_size "$E2E_WINDOW")
}

# Exits by the menu with no message and checks that the table was stored.
exit_and_saved() {
    choose_exit "$E2E_WINDOW"
    e2e_check "$what: the exit ends without a message" e2e_wait_for 10 e2e_gone "$pid"
    e2e_check "$what: the table is saved as a file" test -f "$store" -a ! -L "$store"
    e2e_check "$what: ... and loads" grep -q '^"1.1"=dword:' "$store"
}

# --- A file that fails to load at a value, one cut short, and a FIFO in the
# file's place: each kept aside, the table saved again.
what="value of the wrong type"
write_store 's/"4.2"="Ann"/"4.2"=dword:00000001/'
cp "$store" "$E2E_WORK/before"
start_past_message
e2e_check "$what: the file's bytes are kept" cmp -s "$store.damaged" "$E2E_WORK/before"
exit_and_saved

what="file cut inside its last value"
reg_store_print | head -c -3 >"$store"
cp "$store" "$E2E_WORK/before"
start_past_message
e2e_check "$what: kept beside the earlier one" cmp -s "$store.damaged-2" "$E2E_WORK/before"
exit_and_saved
rm -f "$store".damaged*

what="FIFO in the file's place"
rm -f "$store"
mkfifo "$store"
start_past_message
e2e_check "$what: the FIFO is kept aside" test -p "$store.damaged"
exit_and_saved
rm -f "$store".damaged*

# --- Things at the lock's name and at the temporary name of earlier
# versions: an empty lock of a killed save, a FIFO, a folder with a file, a
# link to a file elsewhere.
for planted in empty fifo folder link; do
    what="$planted at the lock"
    write_store
    rm -rf "$store.lock" "$store.new" "$store".lock.damaged*
    echo precious >"$E2E_WORK/precious"
    case $planted in
        empty) : >"$store.lock" ;;
        fifo) mkfifo "$store.lock" ;;
        folder) mkdir -p "$store.lock/kept" ;;
        link) ln -s "$E2E_WORK/precious" "$store.lock"; ln -s "$E2E_WORK/precious" "$store.new" ;;
    esac
    e2e_start_main
    pid=$E2E_LAST_PID
    e2e_check "$what: no message at start" has_windows "$pid" 1
    choose_exit "$E2E_WINDOW"
    e2e_check "$what: the exit is neither held up nor refused" e2e_wait_for 10 e2e_gone "$pid"
    e2e_check "$what: the table is saved" grep -q '^"1.2"="Ann"$' "$store"
    e2e_check "$what: no link is written through" grep -qx precious "$E2E_WORK/precious"
done
rm -rf "$store".lock* "$store.new"

# --- A link at the file's name to a file out of its folder is read, never
# written: the exit says why.
what="link out of the folder"
reg_store_print >"$E2E_WORK/elsewhere.reg"
cp "$E2E_WORK/elsewhere.reg" "$E2E_WORK/before"
ln -sf "$E2E_WORK/elsewhere.reg" "$store"
e2e_start_main
pid=$E2E_LAST_PID
choose_exit "$E2E_WINDOW"
e2e_check "$what: the exit says that the Top 10 was not saved" e2e_wait_for 10 box_shown "$pid"
answer_box "$pid"
e2e_check "$what: ... and the program ends" e2e_wait_for 10 e2e_gone "$pid"
e2e_check "$what: ... and the file elsewhere is as it was" cmp -s "$E2E_WORK/elsewhere.reg" "$E2E_WORK/before"
rm -f "$store"

# --- A file-size limit smaller than the file: the write fails with a
# message instead of the signal ending the program.
if command -v prlimit >/dev/null; then
    what="file-size limit"
    reg_store_print Ann 200 >"$store"
    cp "$store" "$E2E_WORK/before"
    prlimit --fsize=4096 "$E2E_EXE" >>"$E2E_WORK/game.log" 2>&1 &
    pid=$!
    E2E_PIDS+=("$pid")
    e2e_wait_window "$pid"
    choose_exit "$E2E_WINDOW"
    e2e_check "$what: the exit says that the Top 10 was not saved" e2e_wait_for 10 box_shown "$pid"
    e2e_screenshot file-size-limit
    answer_box "$pid"
    wait "$pid"
    e2e_check "$what: ... and the program ends normally" e2e_equal "$?" 0
    e2e_check "$what: ... and leaves the file as it was" cmp -s "$store" "$E2E_WORK/before"
    e2e_check "$what: ... and nothing beside it" e2e_equal "$(ls -A "$folder")" TwinGlimpse.reg
fi

# --- Another copy holds the lock for 3 s: the exit waits for it.
if command -v flock >/dev/null; then
    what="lock held by another copy"
    write_store
    e2e_start_main
    pid=$E2E_LAST_PID
    flock "$store.lock" sh -c 'touch "$0.held"; sleep 3' "$store" &
    holder=$!
    e2e_wait_for 10 test -e "$store.held"
    rm -f "$store.held"
    choose_exit "$E2E_WINDOW"
    e2e_check "$what: the exit waits and ends without a message" e2e_wait_for 20 e2e_gone "$pid"
    wait "$holder"
    e2e_check "$what: ... and the table is saved" grep -q '^"1.1"=dword:00000064$' "$store"
fi

# --- One instance per user and executable, with or without a runtime folder,
# whatever lies at the single-instance lock's name.
what="one instance"
e2e_start_main
pid=$E2E_LAST_PID
lock=$(ls "$folder"/twinglimpse-*.lock)
XDG_RUNTIME_DIR= e2e_start_again
e2e_check "a start without a runtime folder finds the running instance" e2e_equal "$E2E_RC" 0
env -u XDG_RUNTIME_DIR "$E2E_EXE" >>"$E2E_WORK/game.log" 2>&1 &
second=$!
e2e_check "... also with the variable unset" e2e_wait_for 10 e2e_gone "$second"
e2e_check "... and the running instance goes on" kill -0 "$pid"
e2e_check "the lock is the user's only" e2e_equal "$(stat -c %a "$lock")" 600
choose_exit "$E2E_WINDOW"
e2e_check "it ends" e2e_wait_for 10 e2e_gone "$pid"
e2e_check "... and leaves no lock" test ! -e "$lock"

mkfifo "$lock"
e2e_start_game
pid=$E2E_LAST_PID
e2e_check "a FIFO at the single-instance lock: the window shows" e2e_wait_for 20 has_windows "$pid" 1
e2e_wait_window "$pid"
choose_exit "$E2E_WINDOW"
e2e_check "... and it ends" e2e_wait_for 10 e2e_gone "$pid"
rm -rf "$lock"*

# A socket that cannot be made in the runtime folder: the second start still
# finds the first at once.
mkdir -p "$XDG_RUNTIME_DIR/$(basename "$lock" .lock).sock/kept"
e2e_start_main
pid=$E2E_LAST_PID
e2e_start_again
e2e_check "an unusable runtime folder: a second start finds the running instance" e2e_equal "$E2E_RC" 0
choose_exit "$E2E_WINDOW"
e2e_check "... and it ends" e2e_wait_for 10 e2e_gone "$pid"
rm -rf "$XDG_RUNTIME_DIR/$(basename "$lock" .lock).sock"

# --- A read-only config folder, in a private mount namespace.
if unshare -m sh -c 'mount --bind -o ro "$1" "$1"' sh "$XDG_CONFIG_HOME" 2>/dev/null; then
    write_store
    cp "$store" "$E2E_WORK/before"
    unshare -m sh -c 'mount --bind -o ro "$1" "$1" && exec "$2"' sh "$XDG_CONFIG_HOME" "$E2E_EXE" \
        >>"$E2E_WORK/game.log" 2>&1 &
    pid=$!
    E2E_PIDS+=("$pid")
    # A message at the load would come before the main window, which has
    # the size of the main windows before.
    e2e_wait_window "$pid"
    e2e_settled "$E2E_WINDOW"
    e2e_check "a read-only store loads without an error" \
        eval 'has_windows "$pid" 1 && [[ $(e2e_size "$E2E_WINDOW") == "$main_size" ]]'
    # The single-instance lock went elsewhere: a second start still finds it.
    unshare -m sh -c 'mount --bind -o ro "$1" "$1" && exec timeout 20 "$2"' sh "$XDG_CONFIG_HOME" "$E2E_EXE" \
        >>"$E2E_WORK/game.log" 2>&1
    e2e_check "... and a second start finds the running instance" e2e_equal "$?" 0
    e2e_check "... which goes on alone" has_windows "$pid" 1
    choose_exit "$E2E_WINDOW"
    e2e_check "the exit says that the Top 10 was not saved" e2e_wait_for 10 box_shown "$pid"
    answer_box "$pid"
    e2e_check "... and the program ends" e2e_wait_for 10 e2e_gone "$pid"
    e2e_check "... and the file is as it was" cmp -s "$store" "$E2E_WORK/before"
else
    e2e_log "# no private mount namespace here: read-only part skipped"
fi
