#!/bin/bash
# SPDX-License-Identifier: MIT
# Qt's plug-ins come from the program's own folder only, under Wine: unpacked
# into a folder that also holds lib\libQt6Core.a and plugins\styles\ (a zip
# unpacked in C:\, a shared folder), the game never loads the style plug-in
# planted there, which notes its loading in a file; put beside the program's
# own styles, the same plug-in is loaded.
# Usage: test_windows_plugin_folders.sh <deployed folder with TwinGlimpse.exe> <markerstyle DLL>

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/wine.sh"
plugin=${2:-}
wine_e2e_init "$1"
[[ -f $plugin ]] || e2e_fail "usage: $0 <deployed folder> <markerstyle DLL>"
wine_start_desktop

games=$E2E_WORK/Spellen
mkdir -p "$games/lib" "$games/plugins/styles"
: >"$games/lib/libQt6Core.a"
cp "$plugin" "$games/plugins/styles/"
cp -r "$E2E_WINE_DIR" "$games/TwinGlimpse"
E2E_EXE=$games/TwinGlimpse/TwinGlimpse.exe
marker=$E2E_WORK/loaded
TG_PLUGIN_MARKER=$(wine_path "$marker")
export TG_PLUGIN_MARKER

# The style is made before the main window shows.
wine_start_main -style tgmarker
e2e_check "the game starts beside a planted Qt prefix" true
e2e_check "... and loads no plug-in from the folder above it" test ! -e "$marker"
kill -KILL "$E2E_LAST_PID"
e2e_wait_for 10 wine_ended "$E2E_LAST_PID" || e2e_fail "the game does not end on SIGKILL"

cp "$plugin" "$games/TwinGlimpse/styles/"
wine_start_game -style tgmarker
e2e_check "the same plug-in beside the program's own styles is loaded" \
    e2e_wait_for $((E2E_WAIT * 3)) test -e "$marker"
