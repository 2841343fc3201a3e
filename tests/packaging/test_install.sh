#!/bin/bash
# SPDX-License-Identifier: MIT
# Installs the build into a temporary DESTDIR under /usr, as a package would,
# and checks what a desktop and a packager find there.
# Usage: test_install.sh <build folder> <file name of the executable>

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
pkg_init "$@" cmake desktop-file-validate appstreamcli readelf gzip groff

root=$PKG_WORK/root
usr=$root/usr
id=com.corvane.TwinGlimpse
if ! out=$(DESTDIR=$root cmake --install "$PKG_BUILD" --prefix /usr 2>&1); then
    printf '%s\n' "$out"
    echo "FAIL cmake --install"
    exit 1
fi

no_runpath() { ! readelf -d "$1" | grep -E 'RPATH|RUNPATH'; }
exec_is() { grep -qx "Exec=$2" "$1"; }
renders_clean() { zcat "$1" | LC_ALL=C.UTF-8 pkg_quiet groff -man -Tutf8 -ww -z; }

pkg_check "the command is bin/$PKG_EXE" test -x "$usr/bin/$PKG_EXE"
pkg_check "the command has no RPATH or RUNPATH" no_runpath "$usr/bin/$PKG_EXE"
pkg_check "the desktop entry starts the command" exec_is "$usr/share/applications/$id.desktop" "$PKG_EXE"
pkg_check "desktop-file-validate finds nothing" \
    pkg_quiet desktop-file-validate "$usr/share/applications/$id.desktop"
pkg_check "appstreamcli validate finds no error or warning" \
    pkg_no_warnings appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml"
pkg_check "appstreamcli validate-tree finds no error or warning" \
    pkg_no_warnings appstreamcli validate-tree --no-net "$usr"
for size in 16 24 32 48 64 128 256; do
    pkg_check "icon ${size}x$size" test -s "$usr/share/icons/hicolor/${size}x$size/apps/$id.png"
done
pkg_check "the manual page is compressed" gzip -t "$usr/share/man/man6/twinglimpse.6.gz"
pkg_check "the manual page renders without warnings" renders_clean "$usr/share/man/man6/twinglimpse.6.gz"
pkg_check "the copyright file is machine-readable" \
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$usr/share/doc/twinglimpse/copyright"
pkg_check "the changelog is compressed" gzip -t "$usr/share/doc/twinglimpse/changelog.Debian.gz"
pkg_check "the pictures' credits are installed" test -s "$usr/share/doc/twinglimpse/CREDITS.md"
pkg_done
