#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Two release builds of this tree for Windows, made as scripts/package-windows
# makes them and one after the other in the same folder, give the same
# portable zip and the same setup, byte for byte.
#
# Usage: test_windows_reproducible.sh WINDOWS-BUILD-FOLDER
# The Qt for Windows is the one that build was configured with.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$here/lib.sh"

cache=${1:-}/CMakeCache.txt
[[ -f $cache ]] || { echo "usage: $0 WINDOWS-BUILD-FOLDER"; exit 2; }
for tool in cmake ninja makensis zip; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool"; exit 2; }
done
IFS=';' read -r qt jpeg _ < <(sed -n 's/^CMAKE_PREFIX_PATH:[A-Z]*=//p' "$cache")
[[ -d $qt ]] || { echo "no Qt for Windows in $cache"; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/twinglimpse-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap "exit 1" INT TERM HUP
TG_WINDOWS_BUILD_DIR=$work/build source "$root/scripts/package-windows"
TG_WINDOWS_QT_PREFIX=$qt
TG_WINDOWS_JPEG_PREFIX=$jpeg

# make_packages OUT: a fresh build in $work/build, its zip and setup in OUT.
make_packages()
{
    local out=$1 name
    rm -rf "$build"
    { windows_configure && windows_build; } >"$work/build.log" 2>&1 || { tail -30 "$work/build.log"; return 1; }
    name=twinglimpse-$(windows_version)-windows-x64
    mkdir -p "$out"
    windows_deploy "$build/deploy/$name" &&
        windows_zip "$build/deploy/$name" "$out/$name.zip" &&
        windows_setup "$build/deploy/$name" "$out/$name-setup.exe" >"$work/setup.log" 2>&1 ||
        { cat "$work/setup.log"; return 1; }
}

# same FILE: the two builds' FILE are equal; diffoscope shows where not.
same()
{
    cmp -s "$work/first/$1" "$work/second/$1" && return 0
    if command -v diffoscope >/dev/null; then
        diffoscope --max-report-size 20000 "$work/first/$1" "$work/second/$1" | head -60
    else
        cmp "$work/first/$1" "$work/second/$1"
    fi
    return 1
}

pkg_check "first release build, zip and setup" make_packages "$work/first"
pkg_check "second release build, zip and setup" make_packages "$work/second"
for f in "$work"/first/*; do
    [[ -e $f ]] || continue
    pkg_check "$(basename "$f") the same" same "$(basename "$f")"
done
pkg_check "a zip and a setup made" test "$(ls "$work/first" | grep -c -e '\.zip$' -e '-setup\.exe$')" = 2
pkg_done
