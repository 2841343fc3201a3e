#!/bin/bash
# SPDX-License-Identifier: MIT
# The window controls a window manager offers and what it can do to the
# game's windows, on a desktop of two monitors: no window offers maximise,
# the About box not even minimise; a maximise or full screen forced on a
# window is undone; a minimised About box comes back when the main window is
# activated or the program is started again; and the About box opens centred
# on the monitor the main window is on. Runs under the window manager
# TG_E2E_WM names (openbox by default); skipped (exit code 77) where it is
# not installed.
# Usage: test_window_controls.sh <path of the TwinGlimpse executable>

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
E2E_SCREEN=2560x1024
e2e_start_xvfb
# The main window starts on the primary monitor and is moved to the other.
# xfwm4 lets no window be moved from the left monitor onto the right one, so
# there the right one is primary.
if [[ $E2E_WM == xfwm4 ]]; then
    primary=right other_x=0 target_x=300
else
    primary=left other_x=1280 target_x=1500
fi
e2e_two_monitors "$primary"
e2e_start_wm

allowed() { xprop -id "$1" _NET_WM_ALLOWED_ACTIONS; }
# Window $1 is managed and offers none of the actions $2...
offers_none() {
    local window=$1 actions word
    shift
    actions=$(allowed "$window")
    [[ $actions == *_NET_WM_ACTION_MOVE* ]] || return 1
    for word; do
        [[ $actions != *"_NET_WM_ACTION_$word"* ]] || { e2e_log "# offers $word: $actions"; return 1; }
    done
}
# The Motif hints of window $1 ask for neither a minimise function nor button.
asks_no_minimise() {
    local flags functions decorations
    IFS=, read -r flags functions decorations _ \
        <<<"$(xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/.*= //p' | tr -d ' ')"
    ((flags & 1 && !(functions & 0x9) && flags & 2 && !(decorations & 0x21)))
}
map_state_is() { [[ $(e2e_map_state "$1") == "$2" ]]; }
is_active() { [[ $(xdotool getactivewindow 2>/dev/null) == "$(($1))" ]]; }
# Window $1 stands centred on the monitor that is not primary.
centred_on_other() {
    local x y w h
    read -r x y w h <<<"$(e2e_outer "$1")"
    ((x == other_x + (1280 - w) / 2 && y == (1024 - h) / 2))
}
# Window $1 comes back to size $2 and a normal state after a request through
# wmctrl -b to add state $3, and the game lives on.
normal_at() {
    [[ $(e2e_size "$1") == "$2" ]] && kill -0 "$pid" &&
        ! xprop -id "$1" _NET_WM_STATE | grep -q -e MAXIMIZED -e FULLSCREEN
}
# The window manager has acted on the request once it has changed the
# window's state, which xprop -spy logs a line a change after the first.
undone() {
    local window=$1 size=$2 spy log=$E2E_WORK/state.spy
    stdbuf -oL xprop -id "$window" -spy _NET_WM_STATE >"$log" 2>&1 &
    spy=$!
    E2E_PIDS+=("$spy")
    e2e_wait_for 5 test -s "$log" || e2e_fail "xprop -spy reports nothing"
    wmctrl -i -r "$window" -b "add,$3"
    e2e_wait_for 5 eval '(($(wc -l <"$log") >= 2))' || e2e_log "# the window manager leaves the state as it was"
    kill "$spy" 2>/dev/null
    wait "$spy" 2>/dev/null
    e2e_wait_for 5 normal_at "$window" "$size" ||
        { e2e_log "# $(e2e_size "$window"), $(xprop -id "$window" _NET_WM_STATE)"; return 1; }
    e2e_settled "$window"
}

e2e_start_main
pid=$E2E_LAST_PID
main=$E2E_WINDOW
size=$(e2e_size "$main")
# Both window managers offer full screen for every normal window: a full
# screen is undone instead.
e2e_check "the main window offers no maximise" offers_none "$main" MAXIMIZE_HORZ MAXIMIZE_VERT
e2e_check "a maximise forced on the main window is undone" undone "$main" "$size" maximized_vert,maximized_horz
e2e_check "a full screen forced on the main window is undone" undone "$main" "$size" fullscreen

# On the other monitor, the About box opens centred there. Asked of the
# window manager, which may still be putting the window back from full
# screen: the move is made until it holds.
on_other() { xwininfo -id "$main" | awk -v lo="$other_x" '/Absolute upper-left X:/ {x = $NF} END {exit !(x >= lo && x < lo + 1280)}'; }
move_over() { wmctrl -i -r "$main" -e "0,$target_x,200,-1,-1"; e2e_wait_for 2 on_other; }
e2e_settled "$main"
e2e_wait_for 10 move_over || e2e_fail "the main window cannot be moved to the other monitor"
e2e_focus "$main"
xdotool key alt+i
e2e_wait_for 10 e2e_has_window '^About$' || e2e_fail "the About box does not open"
about=$(e2e_window_named '^About$')
e2e_settled "$about" focus
e2e_wait_for 5 centred_on_other "$about" || e2e_log "# About box at $(e2e_outer "$about")"
e2e_check "the About box opens centred on the main window's monitor" centred_on_other "$about"
e2e_screenshot about-other-monitor
# Openbox offers minimise for every dialog, whatever the dialog asks for.
if [[ $E2E_WM == openbox ]]; then
    e2e_check "the About box offers no maximise" offers_none "$about" MAXIMIZE_HORZ MAXIMIZE_VERT
    e2e_check "... and asks for no minimise" asks_no_minimise "$about"
else
    e2e_check "the About box offers neither maximise nor minimise" \
        offers_none "$about" MAXIMIZE_HORZ MAXIMIZE_VERT MINIMIZE
fi
about_size=$(e2e_size "$about")
e2e_check "a full screen forced on the About box is undone" undone "$about" "$about_size" fullscreen

# Minimised anyway (openbox minimises the main window with it; xfwm4 mostly
# refuses), it comes back when the main window is activated, as a task bar
# does, or the program is started again.
minimised() { map_state_is "$about" IsUnMapped; }
activate_main() { xdotool windowactivate "$main"; }
bring_back() {
    local what=$1
    shift
    xdotool windowminimize "$about"
    if e2e_wait_for 2 minimised; then
        "$@"
        e2e_check "$what brings the minimised About box back" e2e_wait_for 5 map_state_is "$about" IsViewable
        e2e_check "... with the keyboard" e2e_wait_for 5 is_active "$about"
    else
        e2e_check "the window manager does not minimise the About box" map_state_is "$about" IsViewable
    fi
}
bring_back "activating the main window" activate_main
bring_back "a second start" e2e_start_again
e2e_settled "$about" focus
xdotool key Return
e2e_wait_for 10 eval '! e2e_has_window "^About\$"' || e2e_fail "Return does not close the About box"

# The boxes at a game's end.
e2e_settled "$main" focus
xdotool key --delay 150 alt+s n e
e2e_box 60
box=$E2E_BOX
e2e_check "the game-over message offers no maximise" offers_none "$box" MAXIMIZE_HORZ MAXIMIZE_VERT
xdotool key Return
e2e_box 10 "$box"
xdotool key Return
e2e_wait_for 10 e2e_has_window '^Je komt op plaats' || e2e_fail "no name prompt"
prompt=$(e2e_window_named '^Je komt op plaats')
e2e_settled "$prompt"
e2e_check "the name prompt offers no maximise" offers_none "$prompt" MAXIMIZE_HORZ MAXIMIZE_VERT
e2e_screenshot prompt
