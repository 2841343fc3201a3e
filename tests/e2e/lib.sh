# SPDX-License-Identifier: MIT
# Helpers for end-to-end tests that run the real executable on a private X
# server. Source this file, then call e2e_init "$executable".
#
# Environment: SCREENSHOT_DIR, when set, receives a PNG of the screen at each
# e2e_screenshot call and when a check fails.
#
# What every test keeps to, so that it passes on 2 cores as on 15: it acts on
# a window only once it has settled, and it waits for each result.
#
#   e2e_settled WINDOW [focus]   before any click or key aimed at a window,
#                                and before reading a place for a click
#   e2e_focus WINDOW             gives it the keyboard, then e2e_settled WINDOW focus
#   e2e_box SECONDS [PREVIOUS]   the next message box, settled with the keyboard
#   e2e_wait_for SECONDS cmd...  for every result: never a fixed sleep
#
# A window has settled when it is viewable, a window manager (where one
# runs) has taken it on, and its outer place and size (_NET_FRAME_EXTENTS
# included) and its opacity (a fade) read the same for E2E_SETTLE_MS; with
# "focus" it also has the keyboard. Window managers frame a window after
# mapping it, and Wine leaves a fading window unframed and has it framed
# once the fade ends, so a window found by `xdotool search --onlyvisible`
# may still move.
# e2e_settled fails the test when that does not happen within E2E_WAIT.

set -u

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"

E2E_EXE=
E2E_WORK=
E2E_PIDS=()
E2E_LAST_PID=
E2E_WINDOW=
E2E_STORE=
E2E_RC=
E2E_XEV_LOG=/dev/null
E2E_XEV_PID=
E2E_STEP=0
E2E_PASSED=0
E2E_TITLE='^Twin Glimpse$'
# The size of the X screen; set it before e2e_start_xvfb.
E2E_SCREEN=1280x1024
# Generous bounds for things that normally take well under a second.
E2E_WAIT=20
# How long a window's place must hold to count as settled: a window
# manager's and Wine's steps come tens of milliseconds apart, further on a
# loaded machine.
E2E_SETTLE_MS=500
# The window manager's process once e2e_start_wm has started it.
E2E_WM_PID=
# 1 where upper bounds on wall-clock times are checked (an optimised build
# without sanitizers); elsewhere only E2E_WAIT bounds them.
E2E_TIMED=${TG_E2E_TIMED:-0}

e2e_log() { printf '%s\n' "$*"; }

e2e_init()
{
    E2E_EXE=${1:-}
    if [[ -z $E2E_EXE || ! -x $E2E_EXE ]]; then
        e2e_log "usage: $0 <path of the TwinGlimpse executable>"
        exit 2
    fi
    E2E_EXE=$(readlink -f "$E2E_EXE")
    local tool
    for tool in Xvfb xdotool xwininfo xprop xev flock; do
        command -v "$tool" >/dev/null || { e2e_log "missing tool: $tool"; exit 2; }
    done

    E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/twinglimpse-e2e.XXXXXX")
    trap e2e_cleanup EXIT
    trap 'exit 130' INT TERM HUP

    # A fresh user: no stored table, no lock or socket of an earlier run.
    export XDG_CONFIG_HOME=$E2E_WORK/config
    E2E_STORE=$XDG_CONFIG_HOME/Corvane/TwinGlimpse.reg
    export XDG_RUNTIME_DIR=$E2E_WORK/runtime
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    export QT_QPA_PLATFORM=xcb
    # The program's own texts whatever the desktop speaks; a test of another
    # language hands its setting to the game alone.
    export LC_ALL=C.UTF-8
    unset LANGUAGE
    # Leak reports come from system libraries the sanitizers cannot see into.
    export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
    unset SESSION_MANAGER
    # Never the desktop's buses: a developer's own screen reader would hear
    # the game under test. A test that needs a bus runs on its own (e2e_own_bus).
    [[ -n ${TG_E2E_OWN_BUS:-} ]] || unset DBUS_SESSION_BUS_ADDRESS
    unset AT_SPI_BUS_ADDRESS
}

# Runs the calling script ("$0" with the arguments given) once more on a
# private session bus, from which the accessibility bus is started, and ends
# with its status; in that second run it returns at once. The accessibility
# bus puts its socket under XDG_RUNTIME_DIR (else ~/.cache), where runs side
# by side would take each other's: each run gets a folder of its own.
e2e_own_bus()
{
    [[ -n ${TG_E2E_OWN_BUS:-} ]] && return 0
    command -v dbus-run-session >/dev/null || { e2e_log "missing tool: dbus-run-session"; exit 2; }
    local runtime status
    runtime=$(mktemp -d "${TMPDIR:-/tmp}/twinglimpse-bus.XXXXXX")
    # The bus daemons' notices are left out of the log.
    XDG_RUNTIME_DIR=$runtime TG_E2E_OWN_BUS=1 dbus-run-session -- bash "$0" "$@" \
        2> >(grep -v 'dbus-daemon\|SpiRegistry' >&2)
    status=$?
    rm -rf "$runtime"
    exit "$status"
}

e2e_cleanup()
{
    local status=$?
    local i pid
    # Newest first: the games, then a window manager, then the X server. A
    # game that does not end on SIGTERM within a few seconds is killed.
    for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${E2E_PIDS[i]}
        kill "$pid" 2>/dev/null || continue
        e2e_wait_for 5 e2e_gone "$pid" || kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    [[ -n $E2E_WORK ]] && rm -rf "$E2E_WORK"
    if ((status == 0)); then
        e2e_log "$E2E_PASSED passed, 0 failed"
    elif ((status != 77)); then
        e2e_log "$E2E_PASSED passed, 1 failed"
    fi
    exit "$status"
}

e2e_gone() { ! kill -0 "$1" 2>/dev/null; }

# Starts Xvfb with a screen of E2E_SCREEN on a display number it picks
# itself, so tests can run side by side.
e2e_start_xvfb()
{
    TG_XVFB_WAIT=$E2E_WAIT tg_start_xvfb "$E2E_WORK" "${E2E_SCREEN}x24" || e2e_fail "Xvfb did not start"
    E2E_PIDS+=("$TG_XVFB_PID")
}

# Splits the X screen into two monitors side by side, named left and right,
# as xrandr describes a desktop on two monitors; $1 names the primary one
# (default: left). Before e2e_start_wm.
e2e_two_monitors()
{
    local w h size left=left right=right
    read -r w h <<<"$(xdotool getdisplaygeometry)"
    size="$((w / 2))/$((w / 2 * 254 / 960))x$h/$((h * 254 / 960))"
    [[ ${1:-left} == left ]] && left='*left' || right='*right'
    xrandr --setmonitor "$left" "$size+0+0" screen >/dev/null &&
        xrandr --setmonitor "$right" "$size+$((w / 2))+0" none >/dev/null ||
        e2e_fail "xrandr cannot split the screen into two monitors"
}

# Starts the window manager TG_E2E_WM names (openbox, the default, or
# xfwm4); skips the test (exit code 77) where it is not installed. xfwm4 reads
# its settings over a session bus of its own and runs without its compositor
# unless TG_E2E_COMPOSITOR=1. A window manager that has not taken the screen
# in time is started once more.
E2E_WM=${TG_E2E_WM:-openbox}
e2e_start_wm()
{
    local command
    case $E2E_WM in
    openbox) command=(openbox --sm-disable) ;;
    xfwm4)
        local bus=$E2E_WORK/wm-bus
        dbus-daemon --session --nofork --address="unix:path=$bus" >"$E2E_WORK/bus.log" 2>&1 &
        E2E_PIDS+=($!)
        e2e_wait_for "$E2E_WAIT" test -S "$bus" || e2e_fail "the window manager's session bus did not start"
        command=(env DBUS_SESSION_BUS_ADDRESS="unix:path=$bus" NO_AT_BRIDGE=1 xfwm4 --sm-client-disable
                 --compositor="$( ((${TG_E2E_COMPOSITOR:-0})) && echo on || echo off)") ;;
    *) e2e_log "unknown window manager: $E2E_WM"; exit 2 ;;
    esac
    if ! command -v "$E2E_WM" >/dev/null; then
        e2e_log "SKIP: $E2E_WM is not installed (apt-get install $E2E_WM)"
        exit 77
    fi
    local attempt pid
    for attempt in 1 2; do
        "${command[@]}" >"$E2E_WORK/wm.log" 2>&1 &
        pid=$!
        E2E_PIDS+=("$pid")
        if e2e_wait_for "$E2E_WAIT" e2e_wm_running; then
            E2E_WM_PID=$pid
            return 0
        fi
        e2e_log "# $E2E_WM attempt $attempt failed:"
        cat "$E2E_WORK/wm.log"
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        unset 'E2E_PIDS[-1]'
    done
    e2e_fail "$E2E_WM did not start"
}

e2e_wm_running()
{
    timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# Groups the twelve places of screenshot $1 of the main window by a hash of
# their face (same photograph, same pixels) into the caller's associative
# array places, as "column,row" pairs; $2 is the height of the menu bar. The
# crop stays inside the card, clear of the focus frame in the gap around it
# and of the time bar over the lowest ten pixels of the bottom row.
e2e_read_faces()
{
    places=()
    local c r x y face
    for c in 0 1 2 3; do
        for r in 0 1 2; do
            x=$((15 + 115 * c)) y=$(($2 + 10 + 115 * r))
            face=$(convert "$1" -crop "105x95+$x+$y" +repage rgb:- | md5sum | cut -c1-12)
            places[$face]+="$c,$r "
        done
    done
}

# The card at place $3 ("column,row") of main window $1 (menu bar $2 pixels
# high) shows face $4 (a hash of e2e_read_faces) now: how a test sees that a
# click or a key has turned it.
e2e_card_shows()
{
    local c=${3%,*} r=${3#*,}
    import -window "$1" "$E2E_WORK/card.png" || return 1
    [[ $(convert "$E2E_WORK/card.png" -crop "105x95+$((15 + 115 * c))+$(($2 + 10 + 115 * r))" +repage rgb:- |
        md5sum | cut -c1-12) == "$4" ]]
}

# The board of main window $1 (menu bar $2 pixels high) shows $3 different
# faces now; the screenshot is left in $E2E_WORK/board.png, its faces in the
# caller's places.
e2e_shows_faces()
{
    import -window "$1" "$E2E_WORK/board.png"
    e2e_read_faces "$E2E_WORK/board.png" "$2"
    ((${#places[@]} == $3))
}

# Which face lies where in places, as one line.
e2e_layout() { for face in "${!places[@]}"; do echo "$face ${places[$face]}"; done | sort | tr '\n' ' '; }

# The board shows six faces laid out otherwise than in $3 (an e2e_layout
# line): found pairs stay face up as they were dealt, so a new deal is told
# from the last by its layout.
e2e_shows_new_deal() { e2e_shows_faces "$1" "$2" 6 && [[ $(e2e_layout) != "$3" ]]; }

# Starts the game (default: the executable under test) in the background;
# its process id is left in E2E_LAST_PID.
e2e_start_game()
{
    local exe=${1:-$E2E_EXE}
    "$exe" >>"$E2E_WORK/game.log" 2>&1 &
    E2E_LAST_PID=$!
    E2E_PIDS+=($!)
}

# Starts the game (arguments as e2e_start_game) and waits for its main
# window, settled and with the keyboard: the process is E2E_LAST_PID, the
# window E2E_WINDOW.
e2e_start_main()
{
    e2e_start_game "$@"
    e2e_wait_window "$E2E_LAST_PID"
    e2e_focus "$E2E_WINDOW"
}

# Waits for the mapped main window of process $1; its id is left in E2E_WINDOW.
e2e_wait_window()
{
    local pid=$1
    E2E_WINDOW=$(timeout "$E2E_WAIT" xdotool search --all --sync --onlyvisible --pid "$pid" --name "$E2E_TITLE" 2>/dev/null | head -n1)
    [[ -n $E2E_WINDOW ]] || e2e_fail "no window titled 'Twin Glimpse' from process $pid"
}

# Number of mapped windows titled "Twin Glimpse".
e2e_count_windows()
{
    xdotool search --onlyvisible --name "$E2E_TITLE" 2>/dev/null | wc -l
}

# A box of the game is open over its main window.
e2e_message_shown() { (($(e2e_count_windows) >= 2)); }

# e2e_box SECONDS [PREVIOUS]: waits for a box of the game titled "Twin
# Glimpse" other than the main window E2E_WINDOW, once box PREVIOUS (the one
# just answered) has gone, and for it to settle with the keyboard; its id is
# left in E2E_BOX.
E2E_BOX=
e2e_box_up()
{
    local id
    [[ -n ${1:-} && $(e2e_map_state "$1" 2>/dev/null) == IsViewable ]] && return 1
    id=$(xdotool search --onlyvisible --name "$E2E_TITLE" 2>/dev/null | grep -vx -e "$E2E_WINDOW" -e "${1:-0}" | head -n1)
    [[ -n $id ]] && E2E_BOX=$id
}
e2e_box()
{
    e2e_wait_for "$1" e2e_box_up "${2:-}" || e2e_fail "no box of the game${2:+ after box $2}"
    e2e_settled "$E2E_BOX" focus
}

# The first mapped window whose title matches $1, and whether there is one.
e2e_window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1; }
e2e_has_window() { [[ -n $(e2e_window_named "$1") ]]; }

# The Top 10 store holds the line $1.
e2e_stored() { grep -qF -- "$1" "$E2E_STORE"; }

# The height of the menu bar of main window $1: the board and its 5-pixel
# border take the 379 rows below it.
e2e_menu_height() { echo $(($(e2e_size "$1" | cut -dx -f2) - 379)); }

# "WIDTHxHEIGHT" of window $1.
e2e_size()
{
    xwininfo -id "$1" | awk '/^  Width:/ {w = $2} /^  Height:/ {h = $2} END {print w "x" h}'
}

# "LEFT TOP WIDTH HEIGHT" of window $1 with the frame the window manager put
# around it.
e2e_outer()
{
    local l=0 r=0 t=0 b=0 extents
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
    [[ -n $extents ]] && IFS=, read -r l r t b <<<"$extents"
    xwininfo -id "$1" | awk -v l="$l" -v r="$r" -v t="$t" -v b="$b" '
        /Absolute upper-left X:/ {x = $NF} /Absolute upper-left Y:/ {y = $NF}
        /^  Width:/ {w = $NF} /^  Height:/ {h = $NF}
        END {print x - l, y - t, w + l + r, h + t + b}'
}

# What e2e_settled compares from one read to the next: the outer place, the
# size and the opacity of window $1, or nothing while it is not yet fit for
# input: not viewable, not yet taken on by the running window manager, or,
# with $2 = focus, without the keyboard.
e2e_window_state()
{
    local window=$1 props extents= opacity= info
    info=$(xwininfo -id "$window" 2>/dev/null) || return 1
    [[ $info == *"Map State: IsViewable"* ]] || return 1
    props=$(xprop -id "$window" _NET_FRAME_EXTENTS _NET_WM_WINDOW_OPACITY 2>/dev/null)
    extents=$(sed -n 's/^_NET_FRAME_EXTENTS(CARDINAL) = //p' <<<"$props" | tr -d ' ')
    opacity=$(sed -n 's/^_NET_WM_WINDOW_OPACITY(CARDINAL) = //p' <<<"$props")
    # A window manager sets the extents, none for a window without a frame,
    # once it manages the window.
    [[ -z $E2E_WM_PID || -n $extents ]] || return 1
    if [[ ${2:-} == focus ]]; then
        [[ $(xdotool getwindowfocus 2>/dev/null) == "$((window))" ]] || return 1
    fi
    local l=0 r=0 t=0 b=0
    [[ -n $extents ]] && IFS=, read -r l r t b <<<"$extents"
    awk -v l="$l" -v r="$r" -v t="$t" -v b="$b" '
        /Absolute upper-left X:/ {x = $NF} /Absolute upper-left Y:/ {y = $NF}
        /^  Width:/ {w = $NF} /^  Height:/ {h = $NF}
        END {print x - l, y - t, w + l + r, h + t + b, w "x" h}' <<<"$info"
    # A fade changes it from one read to the next.
    echo "opacity ${opacity:-none}"
}

# e2e_settled WINDOW [focus]: waits until the window has settled (see the
# top of this file); fails the test when it has not within E2E_WAIT.
e2e_settled()
{
    local window=$1 deadline=$((SECONDS + E2E_WAIT)) state last= since=0 reads=0 now
    while ((SECONDS < deadline)); do
        state=$(e2e_window_state "$window" "${2:-}")
        now=$(date +%s%3N)
        if [[ -n $state && $state == "$last" ]]; then
            reads=$((reads + 1))
            ((reads >= 3 && now - since >= E2E_SETTLE_MS)) && return 0
        else
            last=$state since=$now reads=1
        fi
        sleep 0.05
    done
    e2e_fail "window $window has not settled${2:+ with the keyboard} in $E2E_WAIT s (last read: ${last:-not fit for input})"
}

# e2e_focus WINDOW: gives the settled window the keyboard, through the
# window manager where one runs, and waits until it has it.
e2e_focus()
{
    e2e_settled "$1"
    if [[ $(xdotool getwindowfocus 2>/dev/null) != "$(($1))" ]]; then
        if [[ -n $E2E_WM_PID ]]; then
            timeout 5 xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
        else
            xdotool windowfocus --sync "$1"
        fi
    fi
    e2e_settled "$1" focus
}

# IsViewable, IsUnMapped or IsUnviewable.
e2e_map_state()
{
    xwininfo -id "$1" | awk '/Map State:/ {print $3}'
}

# Minimum and maximum size the window asks of a window manager, as
# "MINWxMINH MAXWxMAXH".
e2e_size_hints()
{
    xprop -id "$1" WM_NORMAL_HINTS | awk '
        /minimum size:/ {min = $(NF - 2) "x" $NF}
        /maximum size:/ {max = $(NF - 2) "x" $NF}
        END {print min " " max}'
}

# Succeeds when window $1 asks, through the Motif hints that window managers
# read, for neither a maximise function nor a maximise button.
e2e_no_maximise()
{
    local flags functions decorations
    IFS=, read -r flags functions decorations _ \
        <<<"$(xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/.*= //p' | tr -d ' ')"
    # Bit 0x1 of either field means "all but the ones listed".
    ((${flags:-0} & 1 && !(${functions:-0} & 0x11) && ${flags:-0} & 2 && !(${decorations:-0} & 0x41)))
}

# The top-most mapped "Twin Glimpse" window, when no window manager reparents.
e2e_top_window()
{
    local id
    id=$(xwininfo -root -children | awk '/"Twin Glimpse":/ {print $1}' | while read -r w; do
        [[ $(e2e_map_state "$w") == IsViewable ]] && { echo "$w"; break; }
    done)
    [[ -n $id ]] && printf '%d\n' "$id"
}

# e2e_wait_for SECONDS command...: waits until the command succeeds, for at
# most SECONDS.
e2e_wait_for() { tg_wait_for "$@"; }

# Starts "$1" (default: the executable under test) in the foreground, where it
# must find the running instance and end within 2 seconds (E2E_WAIT where
# times are not checked); its exit code is left in E2E_RC (124 when it did
# not end in time).
e2e_start_again()
{
    local exe=${1:-$E2E_EXE}
    timeout "$( ((E2E_TIMED)) && echo 2 || echo "$E2E_WAIT")" "$exe" >>"$E2E_WORK/game.log" 2>&1
    E2E_RC=$?
}

# Records the windows that get mapped on the screen between e2e_watch_maps
# and e2e_mapped_count, which prints their number. Without a window manager
# every top-level map shows here.
e2e_watch_maps()
{
    E2E_XEV_LOG=$E2E_WORK/xev.$E2E_STEP.log
    xev -root -event substructure -event property >"$E2E_XEV_LOG" 2>&1 &
    E2E_XEV_PID=$!
    E2E_PIDS+=($!)
    e2e_xev_sync || e2e_fail "xev does not report events"
}

e2e_mapped_count()
{
    # Everything the X server did before the marker is in the log after it.
    e2e_xev_sync || e2e_fail "xev does not report events"
    kill "$E2E_XEV_PID" 2>/dev/null
    wait "$E2E_XEV_PID" 2>/dev/null
    grep -c '^MapNotify' "$E2E_XEV_LOG"
}

# Sets a marker property on the root window until xev reports it: xev may not
# be listening yet the first time.
e2e_xev_sync()
{
    local marks deadline=$((SECONDS + 5))
    marks=$(e2e_xev_marks)
    until (($(e2e_xev_marks) > marks)); do
        ((SECONDS < deadline)) || return 1
        xprop -root -f TG_E2E_MARK 8s -set TG_E2E_MARK "$SECONDS"
        sleep 0.05
    done
}

e2e_xev_marks() { grep -c '(TG_E2E_MARK)' "$E2E_XEV_LOG"; }

e2e_screenshot()
{
    [[ -n ${SCREENSHOT_DIR:-} ]] || return 0
    mkdir -p "$SCREENSHOT_DIR"
    import -window root "$SCREENSHOT_DIR/$(basename "$0" .sh)-$1.png" 2>/dev/null || true
}

e2e_fail()
{
    e2e_log "not ok - $*"
    [[ -n ${DISPLAY:-} ]] && e2e_screenshot failure
    if [[ -s $E2E_WORK/game.log ]]; then
        e2e_log "--- output of the game processes"
        cat "$E2E_WORK/game.log"
    fi
    exit 1
}

# e2e_check "description" command...: one named check.
e2e_check()
{
    local what=$1
    shift
    E2E_STEP=$((E2E_STEP + 1))
    if "$@"; then
        E2E_PASSED=$((E2E_PASSED + 1))
        e2e_log "ok $E2E_STEP - $what"
    else
        e2e_fail "$E2E_STEP - $what"
    fi
}

e2e_equal() { [[ $1 == "$2" ]] || { e2e_log "# expected '$2', got '$1'"; return 1; }; }
