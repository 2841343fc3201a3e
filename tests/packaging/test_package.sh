#!/bin/bash
# SPDX-License-Identifier: MIT
# Makes the Debian package of the build with CPack and checks its name,
# control fields and contents.
# Usage: test_package.sh <build folder> <file name of the executable>

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
pkg_init "$@" cpack dpkg-deb dpkg-shlibdeps dpkg

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$PKG_BUILD/CMakeCache.txt")
deb=$PKG_WORK/twinglimpse_${version}_$(dpkg --print-architecture).deb
if ! out=$(cd "$PKG_BUILD" && cpack -G DEB -B "$PKG_WORK" 2>&1); then
    printf '%s\n' "$out"
    echo "FAIL cpack -G DEB"
    exit 1
fi
pkg_check "the package is named $(basename "$deb")" test -s "$deb"
[[ -s $deb ]] || pkg_done

field() { dpkg-deb -f "$deb" "$1"; }
field_is() { [[ $(field "$1") == "$2" ]] || { echo "$1: $(field "$1")"; false; }; }
depends_on() { grep -Eq "(^|, )$1( |,|$)" <<<"$(field Depends)" || { echo "Depends: $(field Depends)"; false; }; }
has_file() { grep -Eq " \./usr/$1\$" <<<"$contents" || { echo "not in the package: /usr/$1"; false; }; }

pkg_check "dpkg-deb -I reads the control file" dpkg-deb -I "$deb"
pkg_check "Package: twinglimpse" field_is Package twinglimpse
pkg_check "Version: $version" field_is Version "$version"
pkg_check "Section: games" field_is Section games
pkg_check "a maintainer" test -n "$(field Maintainer)"
pkg_check "a description with a long part" test "$(field Description | wc -l)" -gt 1
# The libraries come from dpkg-shlibdeps, the plugins are named by hand.
for dep in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6concurrent6 libjpeg62-turbo qt6-qpa-plugins \
    qt6-image-formats-plugins; do
    pkg_check "Depends names $dep" depends_on "$dep"
done

contents=$(dpkg-deb -c "$deb")
for file in "bin/$PKG_EXE" \
    share/applications/com.corvane.TwinGlimpse.desktop \
    share/metainfo/com.corvane.TwinGlimpse.metainfo.xml \
    share/icons/hicolor/256x256/apps/com.corvane.TwinGlimpse.png \
    share/man/man6/twinglimpse.6.gz \
    share/doc/twinglimpse/LICENSE share/doc/twinglimpse/CREDITS.md; do
    pkg_check "contains /usr/$file" has_file "$file"
done
pkg_check "nothing outside /usr" test -z "$(grep -v ' \./usr/\| \./$' <<<"$contents")"
pkg_done
