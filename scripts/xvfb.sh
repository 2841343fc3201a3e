# SPDX-License-Identifier: MIT
# A private Xvfb for the end-to-end tests, the benchmarks and the scripts.
# Source this file, then call tg_start_xvfb WORK-DIR [SCREEN]: it starts a
# server (SCREEN default 1280x1024x24) on a display number it picks itself,
# exports DISPLAY and leaves the server's process id in TG_XVFB_PID, which
# the caller ends. On failure it prints the server's output and returns 1.
# TG_XVFB_WAIT bounds each wait in seconds (default 20).

TG_XVFB_PID=

# tg_wait_for SECONDS command...: waits until the command succeeds, for at
# most SECONDS.
tg_wait_for()
{
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}

# Servers started with -displayfd leave no lock file, and one that probes a
# display in use can remove that server's socket file; so the choice is made
# under a lock shared by all runs, and the server on the chosen display must
# be this one. -noreset: a server that resets whenever its last client leaves
# (a polling xprop, xdotool) refuses a window manager or a game that connects
# during the reset.
tg_start_xvfb()
{
    local work=$1 screen=${2:-1280x1024x24} attempt
    for attempt in 1 2 3; do
        _tg_try_xvfb "$work" "$screen" && return 0
        echo "# Xvfb attempt $attempt failed:" >&2
        cat "$work/xvfb.log" >&2
    done
    return 1
}

_tg_try_xvfb()
{
    local work=$1 screen=$2 wait=${TG_XVFB_WAIT:-20} fdfile=$1/display lock pid display ok=1
    : >"$fdfile"
    exec {lock}>"${TMPDIR:-/tmp}/twinglimpse-e2e-display.lock"
    flock -w "$wait" "$lock" || { exec {lock}>&-; return 1; }
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$fdfile" {lock}>&- >"$work/xvfb.log" 2>&1 &
    pid=$!
    tg_wait_for "$wait" test -s "$fdfile" || ok=0
    display=$(tr -d '\n' <"$fdfile")
    if ((ok)) && _tg_owns_display "$pid" "$display"; then
        export DISPLAY=:$display
        timeout "$wait" xdotool getdisplaygeometry >/dev/null || ok=0
    else
        ok=0
    fi
    exec {lock}>&-
    if ((ok)); then
        TG_XVFB_PID=$pid
        return 0
    fi
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 1
}

# Succeeds when process $1 is alive and listens on X display $2's sockets.
_tg_owns_display()
{
    local pid=$1 display=$2 inode fd
    [[ $display =~ ^[0-9]+$ ]] && kill -0 "$pid" 2>/dev/null || return 1
    for inode in $(awk -v a="@/tmp/.X11-unix/X$display" -v p="/tmp/.X11-unix/X$display" \
                       '$8 == a || $8 == p {print $7}' /proc/net/unix); do
        for fd in /proc/"$pid"/fd/*; do
            [[ $(readlink "$fd") == "socket:[$inode]" ]] && return 0
        done
    done
    return 1
}
