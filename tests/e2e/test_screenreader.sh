#!/bin/bash
# SPDX-License-Identifier: MIT
# A Beginner game played with the keyboard and the screen reader alone: Orca
# runs on a private session bus and writes what it would speak to its debug
# log (its speech output is switched off, so no synthesiser is needed), and
# the test checks what Orca says at each step: the card under the frame after
# the deal and, by Where Am I, after the preview; each turned card's face, a
# mistake with the points and mistakes, the wrong pair turning back, each pair
# found with the points, the last pair, the deal's bonus and the level
# message, the time left on T, the end of the game with its score, the Top 10
# with its new row and its rows by key, and after it a practice deal to its
# end, reached by the first Alt+S after the Top 10. Where the cards lie is
# read from screenshots of the previews.
# TG_E2E_BESIDE_ORCA=1: a plain Orca of the same user runs meanwhile on an X
# display and session of its own, as a blind developer's own screen reader
# does, and both must keep running.
# Usage: test_screenreader.sh <path of the TwinGlimpse executable>

here=$(dirname "${BASH_SOURCE[0]}")
source "$here/lib.sh"
# A plain Orca refuses to start while any process of the same user is named
# orca, such as another run's: the run beside one sees only its own
# processes where it may (root, or a user namespace), and the plain Orca
# still sees the game's and the test's.
if ((${TG_E2E_BESIDE_ORCA:-0})) && [[ -z ${TG_E2E_OWN_PIDS:-} ]]; then
    pids=(unshare --pid --fork --mount-proc)
    ((EUID == 0)) || pids=(unshare --map-root-user --pid --fork --mount-proc)
    if "${pids[@]}" true 2>/dev/null; then
        TG_E2E_OWN_PIDS=1 exec "${pids[@]}" bash "$0" "$@"
    fi
fi
e2e_own_bus "$@"
e2e_init "$@"
command -v orca >/dev/null || e2e_fail "missing tool: orca (scripts/deps.sh installs it)"
e2e_start_xvfb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
tree() { timeout 20 /usr/bin/python3 "$here/atspi_names.py" TwinGlimpse 2>/dev/null; }
tree >/dev/null || e2e_fail "no AT-SPI bus (needs at-spi2-core and gir1.2-atspi-2.0)"

# The other Orca: a server, a session bus (which starts its accessibility
# bus) and folders of its own, the same user.
beside=()
if ((${TG_E2E_BESIDE_ORCA:-0})); then
    work=$E2E_WORK/beside
    mkdir -p "$work"/{runtime,config,data,cache}
    chmod 700 "$work/runtime"
    display=$DISPLAY
    TG_XVFB_WAIT=$E2E_WAIT tg_start_xvfb "$work" || e2e_fail "the other Orca's Xvfb did not start"
    E2E_PIDS+=("$TG_XVFB_PID")
    beside=(env DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
            XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus")
    export DISPLAY=$display
    "${beside[@]}" dbus-daemon --session --nofork --address="unix:path=$work/bus" >"$work/bus.log" 2>&1 &
    E2E_PIDS+=($!)
    e2e_wait_for "$E2E_WAIT" test -S "$work/bus" || e2e_fail "the other Orca's session bus did not start"
    "${beside[@]}" orca -d speech -d braille >"$work/orca.out" 2>&1 &
    beside_pid=$!
    E2E_PIDS+=($!)
    beside_ready() { "${beside[@]}" timeout 20 /usr/bin/python3 "$here/atspi_names.py" TwinGlimpse 2>/dev/null | grep -q '^application: orca$'; }
    e2e_wait_for 90 beside_ready || { cat "$work/orca.out"; e2e_fail "the other Orca did not start"; }
fi

# Orca with settings (-u) and folders of its own (e2e_init's and the bus's).
speech=$E2E_WORK/speech.log
XDG_DATA_HOME=$E2E_WORK/data XDG_CACHE_HOME=$E2E_WORK/cache \
    /usr/bin/python3 "$here/private_orca.py" "$speech" -u "$E2E_WORK/orca" -d speech -d braille >"$E2E_WORK/orca.out" 2>&1 &
orca_pid=$!
E2E_PIDS+=($!)
# It takes a few seconds to load its settings and scripts; then it is on the
# bus as an application of its own.
orca_ready() { tree | grep -q '^application: orca$'; }
e2e_wait_for 90 orca_ready || { cat "$E2E_WORK/orca.out"; e2e_fail "Orca did not start"; }
if ((${#beside[@]})); then
    # What the other Orca asks at its start to refuse a second one.
    e2e_check "this Orca is no Orca of the user's to another" eval '! pgrep -u "$(id -u)" -x orca | grep -qx "$orca_pid"'
    e2e_check "the other Orca runs on" kill -0 "$beside_pid"
fi

# What Orca has said since the last mark, one utterance a line.
said=0
mark() { said=$(grep -c 'SPEECH OUTPUT' "$speech" 2>/dev/null); }
utterances() { grep 'SPEECH OUTPUT' "$speech" 2>/dev/null | tail -n +$((said + 1)) | sed "s/^SPEECH OUTPUT: '\(.*\)'.*/\1/"; }
# speaks REGEX: Orca has said a line matching REGEX since the mark.
speaks() { utterances | grep -Eq -- "$1"; }
# in_order REGEX...: since the mark Orca said the first line matching each
# REGEX in the order given.
in_order()
{
    local previous=0 line
    for pattern; do
        line=$(utterances | grep -En -- "$pattern" | head -n1 | cut -d: -f1)
        [[ -n $line ]] && ((line > previous)) || { e2e_log "# not in order: $pattern"; return 1; }
        previous=$line
    done
}
# A screen reader on a busy machine can lag well behind the game.
hears() { e2e_wait_for 60 speaks "$1" || { e2e_log "# Orca said:"; utterances | sed 's/^/#   /'; return 1; }; }

e2e_start_main
main=$E2E_WINDOW
# Orca is on the bus before it follows the focus; a window activated before
# then is activated again.
title() { e2e_wait_for 20 speaks '^Twin Glimpse frame'; }
refocus() { xdotool windowunmap --sync "$main" && xdotool windowmap --sync "$main" && xdotool windowfocus --sync "$main"; }
heard_title() { title || { refocus; title; } || { refocus; title; }; }
e2e_check "Orca reads the window's title" heard_title

# Waits and the layout of the deal come from the screen, not from the
# tree: walking the tree while Orca handles an event can stall Orca here.
menu=$(e2e_menu_height "$main")
declare -A places
shows() { e2e_shows_faces "$main" "$menu" "$1"; }
spoken_card() { echo "Kaart rij $((${1#*,} + 1)), kolom $((${1%,*} + 1)): $2"; }
# The photograph's number in what Orca said of the card at $1.
number_at() { utterances | sed -n "s/^$(spoken_card "$1" "open, foto \([1-6]\)") push button.*/\1/p" | tail -n1; }
# Faces of the deal shown now, from a screenshot of its preview, into pairs.
declare -A pairs
read_pairs()
{
    cp "$E2E_WORK/board.png" "$E2E_WORK/preview.png"
    e2e_read_faces "$E2E_WORK/preview.png" "$menu"
    pairs=()
    for face in "${!places[@]}"; do pairs[$face]=${places[$face]}; done
}

# Keys that open or close a window go one at a time, each after Orca has
# read what the last one did: Qt hands every key to the screen reader first,
# and a key sent meanwhile can reach a window that has closed since. Arrows
# all go to the main window and may follow each other.
key() { mark; xdotool key "$1"; }
column=0 row=0
go_to()
{
    local c=${1%,*} r=${1#*,} keys=()
    while ((row < r)); do keys+=(Down); row=$((row + 1)); done
    while ((row > r)); do keys+=(Up); row=$((row - 1)); done
    while ((column < c)); do keys+=(Right); column=$((column + 1)); done
    while ((column > c)); do keys+=(Left); column=$((column - 1)); done
    ((${#keys[@]} == 0)) || xdotool key --delay 100 "${keys[@]}"
}
turn() { go_to "$1"; key space; }

# The session's first Alt+S opens the menu, which stays open for the next
# keys. Orca says nothing of the submenu opening, so those two go in one go.
shows 6 || e2e_fail "the idle board does not show its six photographs"
idle=$(e2e_layout)
e2e_settled "$main" focus
key alt+s
e2e_check "the session's first Alt+S: Orca reads the first entry of the menu" hears '^Nieuw spel'
mark
xdotool key --delay 300 n b
e2e_check "the new deal shows its faces" e2e_wait_for "$E2E_WAIT" e2e_shows_new_deal "$main" "$menu" "$idle"
read_pairs
e2e_check "after the deal Orca reads the card under the frame, top left, with a face" \
    hears "^$(spoken_card 0,0 "open, foto [1-6]") push button"
dealt=$(number_at 0,0)
first= other=
for face in "${!pairs[@]}"; do
    if [[ " ${pairs[$face]}" == *" 0,0 "* ]]; then first=$face; else other=${pairs[$face]%% *}; fi
done

e2e_check "the preview ends with all cards face down" e2e_wait_for "$E2E_WAIT" shows 1
# Orca's Where Am I on the desktop layout.
key KP_Enter
e2e_check "Where Am I: Orca reads the card under the frame as it lies now, face down" \
    hears "^$(spoken_card 0,0 dicht)"
turn 0,0
e2e_check "Space: Orca reads the turned card's face, the one read after the deal" \
    hears "^$(spoken_card 0,0 "open, foto $dealt") push button"
turn "$other"
e2e_check "a second card of another photograph: its face" hears "^$(spoken_card "$other" "open, foto [1-6]") push button"
e2e_check "and the mistake, with the points and mistakes it leaves" hears '^geen paar, 95 punten, 1 fout'
e2e_check "the wrong pair turns back" e2e_wait_for "$E2E_WAIT" shows 1
e2e_check "and Orca says so" hears '^notification weer dicht'

# Five pairs; the pair of the top-left card is left for last.
for face in "${!pairs[@]}" "$first"; do
    [[ $face == "$first" ]] && ((${done:-0} < 5)) && continue
    set -- ${pairs[$face]}
    turn "$1"
    hears "^$(spoken_card "$1" "open, foto [1-6]") push button" || e2e_fail "the card at $1 is not read"
    number=$(number_at "$1")
    last=$2
    turn "$2"
    ((${done:-0} == 5)) && break
    hears "^$(spoken_card "$2" "gevonden, foto $number") push button" || e2e_fail "the card at $2 is not read as found photograph $number"
    hears "^paar gevonden, $((95 + 10 * (${done:-0} + 1))) punten" || e2e_fail "the pair of photograph $number is not announced with the points"
    done=$((${done:-0} + 1))
done
e2e_check "five pairs found, each card read with its face and each pair announced with the points" true
e2e_check "the sixth pair: Orca reads its card as found, and the pair with the points" \
    hears "^notification $(spoken_card "$last" "gevonden, foto $dealt"), paar gevonden, 155 punten"
e2e_check "then the deal's bonus" hears '^notification Alle paren gevonden, bonus [0-9]+ punten, nu [0-9]+ punten'
e2e_check "then the level message" hears 'Je gaat nu naar niveau 2'
e2e_check "in that order" in_order 'paar gevonden, 155' '^notification Alle paren' 'Je gaat nu naar niveau 2'
e2e_box 10
key Return
e2e_check "the next deal is laid" e2e_wait_for "$E2E_WAIT" shows 6
e2e_check "after the message Orca reads the card under the frame in the new deal" \
    hears "^$(spoken_card "$last" "open, foto [1-6]") push button"

key t
e2e_check "T: Orca reads the time left, the points, the mistakes and the level" \
    hears '^notification Nog [0-9]+ seconden, [0-9]+ punten, 0 fouten, niveau 2'

# Level 2 runs out of time without another card turned.
mark
e2e_check "the game ends: Orca reads 'Game over!' as words" e2e_wait_for 120 speaks 'Game over!'
e2e_box 10
key Return
e2e_check "then the final score" hears '^notification Eindstand: [0-9]+ punten, niveau 2'
e2e_check "the score enters the Top 10 and Orca reads the name prompt" hears 'Geef je voornaam'
e2e_settled "$(e2e_window_named '^Je komt op plaats')" focus
key K
key i
key m
key Return
e2e_check "Orca reads the Top 10 window" hears '^Top 10 dialog'
e2e_check "and how to reach its rows and close it" hears 'Rijen met de pijltjestoetsen, sluiten met toets S'
e2e_settled "$(e2e_window_named '^Top 10$')" focus
e2e_check "then the new row" hears '^Plaats 1: [0-9]+ punten, Kim, niveau 2'
key Down
e2e_check "Down: the next row" hears '^Plaats 2: [0-9]+ punten, [^,]+, niveau [0-9]+'
key Tab
e2e_check "Tab: the one after" hears '^Plaats 3: '
key Up
e2e_check "Up: back" hears '^Plaats 2: '
key s
e2e_check "S closes the Top 10" e2e_wait_for "$E2E_WAIT" eval '(($(e2e_count_windows) == 1))'
e2e_check "the main window has the keyboard again" e2e_wait_for "$E2E_WAIT" eval '(($(xdotool getwindowfocus) == main))'
e2e_settled "$main" focus

# The first Alt+S after the Top 10 opens the menu, which stays open for the
# next keys: a practice deal.
key alt+s
e2e_check "Alt+S: Orca reads the first entry of the menu" hears '^Nieuw spel'
idle=$(e2e_layout)
xdotool key --delay 300 n o
e2e_check "the menu stayed open: a practice deal is laid" e2e_wait_for "$E2E_WAIT" e2e_shows_new_deal "$main" "$menu" "$idle"
read_pairs
e2e_check "its preview ends" e2e_wait_for "$E2E_WAIT" shows 1
# A new game puts the frame on the top left place.
column=0 row=0 count=0
for face in "${!pairs[@]}"; do
    set -- ${pairs[$face]}
    turn "$1"
    hears "^$(spoken_card "$1" "open, foto [1-6]") push button" || e2e_fail "practice: the card at $1 is not read"
    turn "$2"
    hears '^paar gevonden\.?$' || e2e_fail "practice: the pair at $1 and $2 is not announced, without points"
    count=$((count + 1))
done
e2e_check "practice: six pairs, each announced" eval '((count == 6))'
e2e_check "practice: Orca says that the deal is over" hears '^notification Alle paren gevonden, einde van het oefenen'
if ((${#beside[@]})); then
    e2e_check "the other Orca still runs" kill -0 "$beside_pid"
fi
