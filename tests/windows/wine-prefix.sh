#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the Wine prefix that every Windows test starts from a copy of:
# wine-prefix.sh DIR. A prefix made by this Wine is kept; making one takes
# seconds, copying it a fraction of that.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../e2e/wine.sh"

dir=$(realpath -m "${1:?usage: wine-prefix.sh DIR}")
stamp=$dir/.twinglimpse-wine
# The layout of the prefix is part of its stamp: one made before its
# folders were its own is made anew.
version="$(wine --version 2>/dev/null) private-folders"
if [[ -f $stamp && $(<"$stamp") == "$version" ]]; then
    echo "Wine prefix $dir is ready ($version)"
    exit 0
fi
rm -rf "$dir"
work=$(mktemp -d "${TMPDIR:-/tmp}/twinglimpse-wineprefix.XXXXXX")
trap 'wine_stop_prefix "$dir"; [[ -n $TG_XVFB_PID ]] && kill "$TG_XVFB_PID" 2>/dev/null; rm -rf "$work"' EXIT
tg_start_xvfb "$work" || exit 1
wine_make_prefix "$dir"
echo "$version" >"$stamp"
echo "Wine prefix $dir made ($version)"
