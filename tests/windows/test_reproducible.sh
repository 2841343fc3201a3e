#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/package-windows twice, into two build folders at different paths:
# the two zips must be the same bytes, and so must the two setups.
#   test_reproducible.sh QT-FOR-WINDOWS
# (a folder as TG_WINDOWS_QT takes it). On a difference the two unpacked
# trees are compared, so that the files that differ are named.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
[[ -n ${1:-} ]] || { echo "usage: $0 <Qt for Windows>"; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/twinglimpse-repro.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The same commit time for both, also in a tree with uncommitted changes.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$here" log -1 --format=%ct)}
for build in one/build "two/a longer path/build"; do
    TG_WINDOWS_QT=$1 TG_WINDOWS_BUILD_DIR="$work/$build" "$here/../../scripts/package-windows" \
        >"$work/package.log" 2>&1 || { cat "$work/package.log"; echo "not ok - scripts/package-windows failed"; exit 1; }
done
one=$(echo "$work"/one/build/*.zip) two=$(echo "$work/two/a longer path/build/"*.zip)
if ! cmp -s "$one" "$two"; then
    mkdir -p "$work/x" "$work/y"
    (cd "$work/x" && unzip -q "$one") && (cd "$work/y" && unzip -q "$two")
    diff -r "$work/x" "$work/y"
    echo "not ok - the zips differ"
    exit 1
fi
echo "ok - two builds at different paths give the same zip ($(basename "$one"), $(sha256sum <"$one" | cut -c1-16))"
one=$(echo "$work"/one/build/*-setup.exe) two=$(echo "$work/two/a longer path/build/"*-setup.exe)
cmp "$one" "$two" || { echo "not ok - the setups differ"; exit 1; }
echo "ok - and the same setup ($(basename "$one"), $(sha256sum <"$one" | cut -c1-16))"
