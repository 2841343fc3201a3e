#!/bin/bash
# SPDX-License-Identifier: MIT
# Makes the Debian packages with scripts/package, as a packager would, and
# checks them: name, control fields and contents, the debug symbol package,
# lintian (pedantic; no error or warning), hardening-check, and that a second
# build of a copy of the same sources, elsewhere and with fresh file times,
# gives the same bytes.
# Usage: test_package.sh <build folder> <file name of the executable>
#
# The packages are built in <build folder>/package-a and package-b, two
# release builds; a later run only rebuilds what changed in package-a.

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
pkg_init "$@" cmake cpack dpkg-deb dpkg-shlibdeps dpkg-buildflags dpkg-parsechangelog dpkg git \
    gcc lintian hardening-check readelf sha256sum
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
PKG_BUILD=$(cd "$PKG_BUILD" && pwd)
package=$root/scripts/package
arch=$(dpkg --print-architecture)
cmake_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$PKG_BUILD/CMakeCache.txt")
version=$cmake_version-1
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct)

build_a=$PKG_BUILD/package-a
if ! out=$("$package" "$build_a" 2>&1); then
    printf '%s\n' "$out" | tail -40
    echo "FAIL scripts/package"
    exit 1
fi
deb=$build_a/twinglimpse_${version}_$arch.deb
dbgsym=$build_a/twinglimpse-dbgsym_${version}_$arch.deb
pkg_check "the package is named $(basename "$deb")" test -s "$deb"
pkg_check "the debug symbols are named $(basename "$dbgsym")" test -s "$dbgsym"
[[ -s $deb && -s $dbgsym ]] || pkg_done

field() { dpkg-deb -f "$1" "$2"; }
field_is() { [[ $(field "$1" "$2") == "$3" ]] || { echo "$2: $(field "$1" "$2")"; false; }; }
depends_on() { grep -Eq "(^|, )$1( |,|$)" <<<"$(field "$deb" Depends)" || { echo "Depends: $(field "$deb" Depends)"; false; }; }
has_file() { grep -Eq " \./usr/$1\$" <<<"$contents" || { echo "not in the package: /usr/$1"; false; }; }

pkg_check "dpkg-deb -I reads the control file" dpkg-deb -I "$deb"
pkg_check "Package: twinglimpse" field_is "$deb" Package twinglimpse
pkg_check "Version: $version" field_is "$deb" Version "$version"
pkg_check "Section: games" field_is "$deb" Section games
pkg_check "a maintainer" test -n "$(field "$deb" Maintainer)"
pkg_check "a description with a long part" test "$(field "$deb" Description | wc -l)" -gt 1
# The libraries come from dpkg-shlibdeps, the plugins are named by hand.
for dep in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libjpeg62-turbo qt6-qpa-plugins \
    qt6-image-formats-plugins; do
    pkg_check "Depends names $dep" depends_on "$dep"
done

contents=$(dpkg-deb -c "$deb")
files=("games/$PKG_EXE"
    share/applications/com.corvane.TwinGlimpse.desktop
    share/metainfo/com.corvane.TwinGlimpse.metainfo.xml
    share/man/man6/twinglimpse.6.gz
    share/doc/twinglimpse/copyright share/doc/twinglimpse/changelog.Debian.gz
    share/doc/twinglimpse/CREDITS.md)
for size in 16 24 32 48 64 128 256; do
    files+=("share/icons/hicolor/${size}x$size/apps/com.corvane.TwinGlimpse.png")
done
for file in "${files[@]}"; do
    pkg_check "contains /usr/$file" has_file "$file"
done
pkg_check "nothing in /usr/bin" test -z "$(grep ' \./usr/bin/' <<<"$contents")"
pkg_check "nothing outside /usr" test -z "$(grep -v ' \./usr/\| \./$' <<<"$contents")"

# The changelog's newest entry is this version, and dpkg can read it.
changelog_version() { zcat "$1" | dpkg-parsechangelog -l- -SVersion; }
unpacked=$PKG_WORK/unpacked
dpkg-deb -x "$deb" "$unpacked"
dpkg-deb -x "$dbgsym" "$unpacked"
pkg_check "the changelog's newest entry is $version" \
    test "$(changelog_version "$unpacked/usr/share/doc/twinglimpse/changelog.Debian.gz")" = "$version"

# The debug symbols belong to the packaged program: found by its build id.
exe=$unpacked/usr/games/$PKG_EXE
build_id=$(readelf -n "$exe" | sed -n 's/^ *Build ID: *//p')
debug_file=$unpacked/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
has_debug_info() { readelf -S "$1" | grep -q '\.debug_info'; }
pkg_check "the program is stripped" test -z "$(readelf -S "$exe" | grep '\.debug_info\|\.symtab')"
pkg_check "the dbgsym package holds the program's debug information by build id" \
    has_debug_info "$debug_file"
pkg_check "twinglimpse-dbgsym depends on this very version" \
    field_is "$dbgsym" Depends "twinglimpse (= $version)"

pkg_check "lintian --pedantic finds no error or warning" \
    lintian --pedantic --fail-on error,warning --tag-display-limit 0 "$deb" "$dbgsym"
# Every override in the package gives its reason on the comment lines above it.
overrides_have_reasons()
{
    awk '/^#/ { reason = 1; next } /^[[:space:]]*$/ { reason = 0; next }
         { if (!reason) { print "no reason given for: " $0; bad = 1 } }
         END { exit bad }' "$1"
}
pkg_check "each lintian override gives its reason" \
    overrides_have_reasons "$unpacked/usr/share/lintian/overrides/twinglimpse"
# Control-flow protection can only be marked in a program when the C
# library's start files carry the mark; Debian 12's do not, so nothing built
# on it has it and its dpkg-buildflags does not ask for it.
hardening=()
readelf -n "$(gcc -print-file-name=Scrt1.o)" | grep -q 'x86 feature: IBT, SHSTK' || hardening+=(--nocfprotection)
pkg_check "hardening-check: PIE, stack protector, fortify, RELRO, BIND_NOW${hardening[*]:+ (not CET)}" \
    hardening-check "${hardening[@]}" "$exe"

# A copy of the sources elsewhere, with new file times, must give the same
# bytes: the build may depend on neither the place of the tree nor the
# checkout time. The copy's build folder lies where package-a lies relative to
# its sources (the compiler sees sources by relative paths from inside the
# tree, by absolute ones from outside).
copy=$PKG_BUILD/package-b
rm -rf "$copy"
mkdir -p "$copy/source"
(cd "$root" && git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$copy/source" 2>/dev/null)
case $build_a in
    "$root"/*) build_b=$copy/source/${build_a#"$root"/} ;;
    *) build_b=$copy/build ;;
esac
if ! out=$("$copy/source/scripts/package" "$build_b" 2>&1); then
    printf '%s\n' "$out" | tail -40
    echo "FAIL scripts/package of the copy"
    pkg_done
fi
same_bytes()
{
    local a=$1 b=$2
    [[ $(sha256sum <"$a") == $(sha256sum <"$b") ]] && return 0
    echo "$(basename "$a") differs between the two builds"
    if command -v diffoscope >/dev/null; then
        diffoscope --text - --max-report-size 20000 "$a" "$b" | head -60
    fi
    false
}
pkg_check "a second build gives the same package" \
    same_bytes "$deb" "$build_b/$(basename "$deb")"
pkg_check "a second build gives the same debug symbols" \
    same_bytes "$dbgsym" "$build_b/$(basename "$dbgsym")"
pkg_done
