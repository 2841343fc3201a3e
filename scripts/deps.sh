#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian 12 packages that building, playing and testing need.
# Sourced by scripts/play and scripts/test; installs only what is missing.

tg_install_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What building the game needs; lupdate and lrelease with their CMake
# functions compile the catalogues of its texts.
TG_BUILD_PACKAGES=(
    cmake make g++ pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
    qt6-tools-dev qt6-l10n-tools
    libjpeg62-turbo-dev
    fonts-dejavu-core
)

# What making the Debian packages adds: dpkg-buildflags and dpkg-shlibdeps,
# the file type check CPack runs before it, objcopy and readelf for the debug
# symbols, and git for the time of the last commit.
TG_PACKAGE_PACKAGES=(
    dpkg-dev file binutils git
)

# What the tests add: a headless X server, input and window tools, screenshots,
# a second window manager (xfwm4, which reads its settings through xfconf), a
# Wayland compositor with Qt's Wayland platform, xrandr for two monitors,
# a private session bus with the accessibility bus and its Python binding,
# the screen reader whose speech the tests check,
# clang with its fuzzing runtime, the validators of the installed files, and
# unshare, setpriv and mount for stores that cannot be written although the
# tests run as root, and the checkers of the Debian package: lintian,
# hardening-check (devscripts) and diffoscope to show where two builds differ.
TG_TEST_PACKAGES=(
    xvfb xauth xdotool x11-utils imagemagick openbox
    xfwm4 xfconf wmctrl x11-xserver-utils weston qt6-wayland
    dbus at-spi2-core gir1.2-atspi-2.0 python3-gi
    orca speech-dispatcher python3-pyatspi
    clang libclang-rt-14-dev
    procps util-linux mount
    desktop-file-utils appstream binutils gzip groff-base
    lintian devscripts diffoscope-minimal
    "${TG_PACKAGE_PACKAGES[@]}"
)

# A desktop session needs the X11 platform plugin's runtime libraries, Qt's
# own catalogues for its buttons in the player's language, and Qt's extra
# image readers for the player's own photos in WebP and TIFF.
TG_PLAY_PACKAGES=(
    libqt6gui6 qt6-qpa-plugins qt6-translations-l10n qt6-image-formats-plugins
)

# What the Windows build adds (scripts/package-windows, the Windows part of
# scripts/test): the mingw-w64 cross compiler with the posix thread model,
# Ninja, Python for the icon, Wine to run the tests and the program, zip for
# the portable zip (unzip to check it) and NSIS for the setup, osslsigncode to
# sign them (openssl makes the tests' throwaway certificate); and, to build Qt
# for Windows from Debian's sources when none is given (and to read the
# notices of its sources), nasm for libjpeg-turbo's SIMD, dpkg-source and xz.
TG_WINDOWS_PACKAGES=(
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 ninja-build python3
    wine wine64 zip unzip nsis osslsigncode openssl
    nasm dpkg-dev xz-utils
    qt6-translations-l10n xvfb xauth xdotool x11-utils openbox
)
