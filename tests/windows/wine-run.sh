#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Windows program under Wine as CTest's emulator for a Windows build:
#   wine-run.sh TEMPLATE-PREFIX DLL-DIRS PLUGIN-DIR PROGRAM [ARGUMENTS...]
# with an X display and a copy of the template prefix of its own, both gone
# afterwards; DLL-DIRS is a :-list of folders of the DLLs it loads. Even a
# program on Qt's offscreen platform makes hidden windows, which Wine's X11
# driver needs a display for. Ends with the program's exit code.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../e2e/wine.sh"

template=$1 dll_dirs=$2 plugins=$3
shift 3
[[ -f $template/system.reg ]] || { echo "wine-run: no Wine prefix at $template (the wine_prefix test makes it)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/twinglimpse-wine.XXXXXX")
cleanup()
{
    wine_stop_prefix "$work/prefix"
    [[ -n $TG_XVFB_PID ]] && { kill "$TG_XVFB_PID" 2>/dev/null; wait "$TG_XVFB_PID" 2>/dev/null; }
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

tg_start_xvfb "$work" || exit 1
wine_copy_prefix "$template" "$work/prefix"
export WINEPATH
WINEPATH=$(wine_path_list "$dll_dirs")
export QT_PLUGIN_PATH
QT_PLUGIN_PATH=$(wine_path_list "$plugins")
# What the tests print through Qt's logging goes to the debugger otherwise.
export QT_FORCE_STDERR_LOGGING=1
wine_pass_qt_environment
wine "$@"
