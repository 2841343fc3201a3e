#!/bin/bash
# SPDX-License-Identifier: MIT
# The game in one language, read back from the running program: the menus by
# their access keys and their names as a screen reader hears them, the
# game-over and bonus messages, the name prompt with Qt's own buttons, the
# Top 10 window, and the About box, whose code words stay what they are.
# Usage: test_language.sh <path of the TwinGlimpse executable> <en|de|fr|nl|C>
# "C" runs under LANG=C alone; the others under LANGUAGE=<language>.

here=$(dirname "${BASH_SOURCE[0]}")
source "$here/lib.sh"
e2e_own_bus "$@"
language=${2:-}
e2e_init "$1"

# What each language shows. The access keys open the game menu, the new-game
# menu, the Expert level and the About box, and close the Top 10 window. The
# game-over message is spaced out letter by letter on the screen; a screen
# reader hears its words.
case $language in
C | nl)
    keys=(s n e i s) menus=(Spel Info) game=("Nieuw spel" "Top 10" Einde)
    levels=(Oefenen Beginner Gevorderde Expert)
    over="Game over!" total="Totaal : " place="Je komt op plaats 1 in de Top 10"
    prompt="Geef je voornaam" top=(Sluiten Punten Naam Niveau) about=About
    author="This software is made by"
    download="Click here to download the latest version of Twin Glimpse." ;;
en)
    keys=(g n e a c) menus=(Game About) game=("New game" "Top 10" Quit)
    levels=(Practice Beginner Advanced Expert)
    over="Game over!" total="Total : " place="You take place 1 in the Top 10"
    prompt="Enter your first name" top=(Close Points Name Level) about=About
    author="This software is made by"
    download="Click here to download the latest version of Twin Glimpse." ;;
de)
    keys=(s n e i s) menus=(Spiel Info) game=("Neues Spiel" "Top 10" Beenden)
    levels=(Training Anfänger Fortgeschritten Experte)
    over="Spiel vorbei!" total="Gesamt : " place="Du kommst auf Platz 1 der Top 10"
    prompt="Gib deinen Vornamen ein" top=(Schließen Punkte Name Level) about=Über
    author="Diese Software stammt von"
    download="Hier klicken, um die neueste Version von Twin Glimpse herunterzuladen." ;;
fr)
    keys=(j n e p f) menus=(Jeu "À propos") game=("Nouvelle partie" "Top 10" Quitter)
    levels=(Entraînement Débutant Confirmé Expert)
    # French puts a no-break space before a colon.
    over="Partie terminée!" total="Total$(printf '\302\240'): " place="Vous entrez dans le Top 10 à la place 1"
    prompt="Entrez votre prénom" top=(Fermer Points Nom Niveau) about="À propos"
    author="Ce logiciel a été créé par"
    download="Cliquez ici pour télécharger la dernière version de Twin Glimpse." ;;
*)
    e2e_log "usage: $0 <executable> <en|de|fr|nl|C>"
    exit 2 ;;
esac
# Qt's own buttons come from Qt's catalogues; with no language matched, the
# game speaks Dutch, and so do they.
case $language in
en) cancel=Cancel ;;
C | nl) cancel=Annuleren ;;
de) cancel=Abbrechen ;;
fr) cancel=Annuler ;;
esac
# Only the game gets the language, through a starter that becomes the game
# (same process id); the tools around it keep the C locale.
if [[ $language == C ]]; then
    setting='-u LANGUAGE LANG=C'
else
    setting="LANG=C.UTF-8 LANGUAGE=$language"
fi
printf '#!/bin/sh\nexec env -u LC_ALL -u LC_MESSAGES %s "%s"\n' "$setting" "$E2E_EXE" >"$E2E_WORK/game"
chmod +x "$E2E_WORK/game"

e2e_start_xvfb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
accessible() { timeout 20 /usr/bin/python3 "$here/atspi_names.py" TwinGlimpse 2>/dev/null; }
accessible >/dev/null || e2e_fail "no AT-SPI bus (needs at-spi2-core and gir1.2-atspi-2.0)"
# hears "role: name" ...: a screen reader finds each of these objects.
hears() {
    local names
    names=$(accessible | sed 's/^ *//')
    for wanted in "$@"; do
        grep -qxF -- "$wanted" <<<"$names" || return 1
    done
}
# Some object's name has $1 in it (a message's name keeps its line breaks).
hears_text() { accessible | grep -qF -- "$1"; }
shot() { e2e_screenshot "$language-$1"; }

e2e_start_main "$E2E_WORK/game"
main=$E2E_WINDOW
e2e_check "the menu bar" e2e_wait_for 10 hears "menu item: ${menus[0]}" "menu item: ${menus[1]}"
e2e_settled "$main" focus

xdotool key --delay 150 "alt+${keys[0]}"
e2e_check "the game menu opens by its access key" \
    e2e_wait_for 10 hears "menu item: ${game[0]}" "menu item: ${game[1]}" "menu item: ${game[2]}"
shot game-menu
xdotool key "${keys[1]}"
e2e_check "so do the levels" e2e_wait_for 10 hears "${levels[@]/#/menu item: }"
shot level-menu
xdotool key "${keys[2]}"

e2e_check "the game-over message" e2e_wait_for 60 hears "label: $over"
e2e_check "... with Qt's OK button" hears "push button: OK"
e2e_box 10
shot game-over
xdotool key Return
e2e_check "the bonus message" e2e_wait_for 10 hears_text "$total"
e2e_box 10 "$E2E_BOX"
shot bonus
xdotool key Return

e2e_check "the name prompt's title" e2e_wait_for 10 e2e_has_window "^$place\$"
e2e_check "... its text and Qt's buttons" e2e_wait_for 10 hears "label: $prompt" "push button: OK" "push button: $cancel"
shot name-prompt
e2e_focus "$(e2e_window_named "^$place\$")"
xdotool type --delay 40 Anna
xdotool key Return

e2e_check "the Top 10 window" e2e_wait_for 10 e2e_has_window '^Top 10$'
e2e_check "... its button and its columns" \
    e2e_wait_for 10 hears "push button: ${top[0]}" "label: ${top[1]}" "label: ${top[2]}" "label: ${top[3]}"
shot top-ten
e2e_focus "$(e2e_window_named '^Top 10$')"
xdotool key "${keys[4]}"
e2e_check "... which its button's access key closes, also without Alt" e2e_wait_for 10 eval '! e2e_has_window "^Top 10\$"'

e2e_focus "$main"
xdotool key "alt+${keys[3]}"
e2e_check "the About box by its access key" e2e_wait_for 10 e2e_has_window "^$about\$"
shot about
e2e_focus "$(e2e_window_named "^$about\$")"
xdotool type --delay 40 corvin
e2e_check "its code word is the same" e2e_wait_for 10 hears "label: $author"
shot corvin
xdotool type --delay 40 update
e2e_check "... and so is the update panel's" e2e_wait_for 10 hears_text "$download"
shot update
# The address list has no name to listen for; the update panel's going shows it.
xdotool type --delay 40 url
e2e_wait_for 10 eval '! hears_text "$download"' || e2e_fail "the address list does not replace the update panel"
shot url
