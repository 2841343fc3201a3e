#!/bin/bash
# SPDX-License-Identifier: MIT
# The game's windows natively on Wayland, in a headless weston: every window
# that can't be resized tells the compositor so (equal minimum and maximum
# size), a maximise asked of the main window and of the About box ends
# nothing, the About box and the Top 10 window are children of the main
# window, and no warning about window opacity is written. Skipped (exit code
# 77) where weston or Qt's Wayland platform is not installed.
# Usage: test_wayland.sh <path of the window probe>

set -u
probe=${1:-}
if [[ -z $probe || ! -x $probe ]]; then
    echo "usage: $0 <path of the window probe>"
    exit 2
fi
if ! command -v weston >/dev/null; then
    echo "SKIP: weston is not installed (apt-get install weston)"
    exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/twinglimpse-wayland.XXXXXX")
weston_pid=
passed=0
cleanup() {
    local status=$?
    [[ -n $weston_pid ]] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
    [[ -n ${TG_KEEP:-} ]] && cp -r "$work" "$TG_KEEP"; rm -rf "$work"
    ((status == 0)) && echo "$passed passed, 0 failed"
    exit "$status"
}
trap cleanup EXIT
fail() {
    echo "not ok - $*"
    echo "--- weston"; tail -n 20 "$work/weston.log"
    echo "--- the probe (protocol lines left out)"; grep -v -e '^\[' -e '^ *$' "$work/probe.log" | tail -n 40
    exit 1
}
check() {
    local what=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
        echo "ok $passed - $what"
    else
        fail "$what"
    fi
}

export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
# Leak reports come from system libraries the sanitizers cannot see into.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
weston --backend=headless-backend.so --socket=tg-wayland --idle-time=0 --width=1280 --height=1024 \
    >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 200); do
    [[ -S $XDG_RUNTIME_DIR/tg-wayland ]] && break
    sleep 0.1
done
[[ -S $XDG_RUNTIME_DIR/tg-wayland ]] || fail "weston did not start"
if ! QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=tg-wayland timeout 60 "$probe" --platform-check >"$work/check.log" 2>&1; then
    cat "$work/check.log"
    echo "SKIP: Qt's Wayland platform is not installed (apt-get install qt6-wayland)"
    exit 77
fi

QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=tg-wayland WAYLAND_DEBUG=1 timeout 120 "$probe" >"$work/probe.log" 2>&1
rc=$?
check "the windows outlive a maximise asked by the main window and the About box" test "$rc" -eq 0

# The toplevel object of the first window titled $1, as the client names it.
toplevel() { sed -n "s/.*-> \(xdg_toplevel@[0-9]*\)\.set_title(\"$1\").*/\1/p" "$work/probe.log" | head -n1; }
main=$(toplevel 'Twin Glimpse')
check "the main window is a toplevel" test -n "$main"
# The first minimum size each toplevel sends is the maximum it sends next
# (later ones may lift the limits while a maximise is undone).
fixed_sizes() {
    awk '/-> xdg_toplevel@[0-9]*\.set_(min|max)_size/ {
            match($0, /xdg_toplevel@[0-9]*/); object = substr($0, RSTART, RLENGTH)
            match($0, /\(.*\)/); size = substr($0, RSTART, RLENGTH)
            if ($0 ~ /set_min_size/) { if (!(object in min)) min[object] = size; next }
            if (object in max) next
            max[object] = size; seen = 1
            if (size != min[object] || size == "(0, 0)") { print object " " min[object] " " size; bad = 1 }
        }
        END { exit !(seen && !bad) }' "$work/probe.log"
}
check "every window asks for equal minimum and maximum sizes" fixed_sizes
# The window titled $1 ends at the size it first had: a maximise was undone.
# A closed window's object ids are given to later windows, so only the
# surface's own lifetime counts.
back_to_size() {
    local top surface sizes
    top=$(toplevel "$1")
    surface=$(sed -n "s/.*-> \(xdg_surface@[0-9]*\)\.get_toplevel(new id $top).*/\1/p" "$work/probe.log" | head -n1)
    sizes=$(awk -v surface="$surface" -v top="$top" '
            index($0, "-> " surface ".get_toplevel(new id " top ")") { alive = 1; next }
            !alive { next }
            index($0, "-> " surface ".destroy(") { exit }
            index($0, "-> " surface ".set_window_geometry(") {
                match($0, /set_window_geometry\(.*\)/); print substr($0, RSTART + 20, RLENGTH - 21)
            }' "$work/probe.log")
    [[ -n $sizes && $(head -n1 <<<"$sizes") == "$(tail -n1 <<<"$sizes")" ]] ||
        { echo "# sizes of $1: $(tr '\n' ' ' <<<"$sizes")"; return 1; }
}
check "the main window is back at its size after the maximise" back_to_size 'Twin Glimpse'
check "the About box is back at its size after the maximise" back_to_size About
has_parent() {
    local child
    child=$(toplevel "$1")
    [[ -n $child ]] && grep -q -- "-> $child\.set_parent($main)" "$work/probe.log"
}
check "the About box is a child of the main window" has_parent About
check "the Top 10 window is a child of the main window" has_parent 'Top 10'
check "no warning about window opacity" eval '! grep -q "does not support setting window opacity" "$work/probe.log"'
