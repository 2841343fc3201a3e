#!/bin/bash
# SPDX-License-Identifier: MIT
# Windows around the About box under a window manager: the title bars read
# the windows' own captions, the About box keeps the keyboard when the
# disabled main window is clicked or the program is started again, and the
# boxes of a game that ends under it open above it and take the keyboard.
# Runs under openbox; skipped (exit code 77) where openbox is not installed.
# Usage: test_about_wm.sh <path of the TwinGlimpse executable>

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
e2e_start_xvfb
e2e_start_wm

title() { xprop -id "$1" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }
# Client windows of the game, bottom to top, as the window manager stacks them.
stacking() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/^[^#]*# //; s/,//g'; }
top_client() { stacking | awk '{print $NF}'; }
# A mapped window of the game whose title is exactly $1.
window_titled() { xdotool search --all --onlyvisible --pid "$pid" --name "^$1\$" 2>/dev/null | tail -n1; }
has_window() { [[ -n $(window_titled "$1") ]]; }
active() { printf '%d\n' "$(xdotool getactivewindow 2>/dev/null)"; }
is_active() { [[ $(active) == "$(($1))" ]]; }
is_top() { [[ $(($(top_client))) == "$(($1))" ]]; }
# $1 lies above $2 in the stacking order.
is_above()
{
    local order a b
    order=$(stacking | tr ' ' '\n' | while read -r w; do printf '%d\n' "$w"; done)
    a=$(grep -nx "$(($1))" <<<"$order" | cut -d: -f1)
    b=$(grep -nx "$(($2))" <<<"$order" | cut -d: -f1)
    [[ -n $a && -n $b ]] && ((a > b))
}
# A message box of the game other than the main window and the box $1.
box() { xdotool search --all --onlyvisible --pid "$pid" --name '^Twin Glimpse$' 2>/dev/null | grep -vx -e "$main" -e "${1:-0}" | tail -n1; }
box_shown() { [[ -n $(box "${1:-0}") ]]; }
# The window manager and the game react to a click or a second start after
# the tool has returned. What the window manager sets on the root window
# (the active window, the stacking order) is logged a line a change from
# watch_wm on, so a check can wait until the reaction it looks at is over.
watch_wm()
{
    stdbuf -oL xprop -root -spy _NET_ACTIVE_WINDOW _NET_CLIENT_LIST_STACKING >"$E2E_WORK/wm.spy" 2>&1 &
    spy=$!
    E2E_PIDS+=("$spy")
    # Both values once: the spy listens.
    e2e_wait_for 5 eval '(($(wc -l <"$E2E_WORK/wm.spy") >= 2))' || e2e_fail "xprop -spy reports nothing"
}
stop_watch() { kill "$spy" 2>/dev/null; wait "$spy" 2>/dev/null; }
# The window manager activated window $1 since watch_wm.
was_activated() { grep -q "^_NET_ACTIVE_WINDOW.* $(printf '0x%x' "$1")\$" "$E2E_WORK/wm.spy"; }
# It restacked the windows at least $1 times since watch_wm.
restacked() { (($(grep -c '^_NET_CLIENT_LIST_STACKING' "$E2E_WORK/wm.spy") > $1)); }
# A click on the disabled main window: the window manager activates it, then
# the game hands the keyboard back.
click_main()
{
    watch_wm
    xdotool mousemove --window "$main" 20 200 click 1
    e2e_wait_for 5 was_activated "$main"
    stop_watch
}

# The window on top, above the About box and with the keyboard.
check_on_top() {
    local what=$1 window=$2
    e2e_check "$what is on top" e2e_wait_for 5 is_top "$window"
    e2e_check "... above the About box" is_above "$window" "$about"
    e2e_check "... and has the keyboard" e2e_wait_for 5 is_active "$window"
}

e2e_start_game
pid=$E2E_LAST_PID
e2e_wait_window "$pid"
main=$E2E_WINDOW
e2e_wait_for 5 is_active "$main" || e2e_fail "the window manager does not activate the main window"
e2e_settled "$main" focus
e2e_check "the main window's title bar reads Twin Glimpse" e2e_equal "$(title "$main")" "Twin Glimpse"
e2e_check "the taskbar names the program by its class" \
    e2e_equal "$(xprop -id "$main" WM_CLASS | sed 's/.*, //')" '"TwinGlimpse"'

# Expert, then Info, by their access keys: the game runs on under the box.
xdotool key --delay 150 alt+s n e
xdotool key alt+i
e2e_check "the About box opens" e2e_wait_for 10 has_window About
about=$(window_titled About)
e2e_check "its title bar reads About" e2e_equal "$(title "$about")" "About"
e2e_check "it has the keyboard" e2e_wait_for 5 is_active "$about"
e2e_settled "$about" focus
e2e_screenshot about

click_main
e2e_check "a click on the disabled main window leaves the keyboard to the About box" \
    e2e_wait_for 5 is_active "$about"
# The running game raises the main window and then the one on top, and asks
# for the keyboard for the latter.
watch_wm
e2e_start_again
e2e_wait_for 10 restacked 2
stop_watch
e2e_check "a second start ends with exit code 0" e2e_equal "$E2E_RC" 0
e2e_check "... and leaves the keyboard to the About box" e2e_wait_for 5 is_active "$about"

# The game ends 5 s + 100 x 95 ms after its start.
e2e_check "the game-over message appears" e2e_wait_for 40 box_shown
game_over=$(box)
check_on_top "the game-over message" "$game_over"
e2e_settled "$game_over" focus
e2e_screenshot game-over
xdotool key Return
e2e_check "the bonus message follows" e2e_wait_for 10 box_shown "$game_over"
bonus=$(box "$game_over")
check_on_top "the bonus message" "$bonus"
e2e_settled "$bonus" focus
xdotool key Return
e2e_check "the name prompt appears" e2e_wait_for 10 has_window 'Je komt op plaats 1 in de Top 10'
prompt=$(window_titled 'Je komt op plaats 1 in de Top 10')
e2e_check "its title bar reads exactly its caption" \
    e2e_equal "$(title "$prompt")" "Je komt op plaats 1 in de Top 10"
check_on_top "the name prompt" "$prompt"
e2e_settled "$prompt" focus
e2e_screenshot name-prompt
xdotool type --delay 40 Anna
xdotool key Return
e2e_check "the Top 10 window appears" e2e_wait_for 10 has_window 'Top 10'
top10=$(window_titled 'Top 10')
check_on_top "the Top 10 window" "$top10"
e2e_settled "$top10" focus
e2e_screenshot top-10
xdotool key s
e2e_check "the Top 10 window closes" e2e_wait_for 10 eval '! has_window "Top 10"'
# Another window of the program was activated: the About box has been dismissed.
e2e_check "the About box goes once they are done" e2e_wait_for 10 eval '! has_window About'
e2e_check "the main window has the keyboard again" e2e_wait_for 5 is_active "$main"
e2e_settled "$main" focus

# The keyboard that a click on the main window gave back works in the box.
xdotool key alt+i
e2e_check "the About box opens again" e2e_wait_for 10 has_window About
about=$(window_titled About)
e2e_wait_for 5 is_active "$about" || e2e_fail "the About box did not get the keyboard"
e2e_settled "$about" focus
click_main
e2e_wait_for 5 is_active "$about" || e2e_fail "the About box did not get the keyboard back"
e2e_settled "$about" focus
xdotool key Return
e2e_check "Return after a click on the main window closes the About box" \
    e2e_wait_for 10 eval '! has_window About'
