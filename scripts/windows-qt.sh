# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Finds or makes the Qt for Windows that the cross build links against.
# Sourced by scripts/package-windows and scripts/test; call
#
#   tg_windows_qt      sets TG_WINDOWS_QT_PREFIX and TG_WINDOWS_JPEG_PREFIX
#
# TG_WINDOWS_QT names either a tarball (qt6/ and libjpeg/ at its top, as
# ../shared/windows/qt6.4.2-mingw-x86_64.tar.xz), unpacked once into the
# cache, or an unpacked folder: one holding qt6/ and libjpeg/, or a Qt
# prefix itself (libjpeg then in the same prefix or beside it). Unset, Qt's
# qtbase and qtimageformats and libjpeg-turbo are built from Debian's source
# packages of the versions this machine's Qt tools come from, once; both go
# into ${XDG_CACHE_HOME:-~/.cache}/twinglimpse/.
#
# tg_windows_qt returns 2 (after saying why) only when no Qt can be had:
# none named, none cached and none that can be built here.

tg_windows_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
tg_windows_cache=${XDG_CACHE_HOME:-$HOME/.cache}/twinglimpse
TG_WINDOWS_QT_PREFIX=
TG_WINDOWS_JPEG_PREFIX=
# The build machine's Qt tools (moc, rcc, uic, the Linguist tools) serve the
# Windows build, so its Qt for Windows must be the same version.
TG_WINDOWS_QT_VERSION=6.4.2

tg_windows_log() { echo "windows-qt: $*" >&2; }

# Takes a folder with qt6/ and libjpeg/, or a Qt prefix.
_tg_windows_use_dir()
{
    local dir=$1
    if [[ -f $dir/qt6/lib/cmake/Qt6/Qt6Config.cmake ]]; then
        TG_WINDOWS_QT_PREFIX=$dir/qt6
        TG_WINDOWS_JPEG_PREFIX=$dir/libjpeg
    elif [[ -f $dir/lib/cmake/Qt6/Qt6Config.cmake ]]; then
        TG_WINDOWS_QT_PREFIX=$dir
        TG_WINDOWS_JPEG_PREFIX=$dir
        if [[ ! -f $dir/include/jpeglib.h && -f $dir/../libjpeg/include/jpeglib.h ]]; then
            TG_WINDOWS_JPEG_PREFIX=$dir/../libjpeg
        fi
    else
        tg_windows_log "$dir holds no Qt for Windows (no lib/cmake/Qt6 in it or in its qt6/)"
        return 1
    fi
    if [[ ! -f $TG_WINDOWS_JPEG_PREFIX/include/jpeglib.h ]]; then
        tg_windows_log "no libjpeg for Windows beside the Qt in $dir"
        return 1
    fi
    local version
    version=$(sed -n 's/^set(PACKAGE_VERSION "\(.*\)")$/\1/p' "$TG_WINDOWS_QT_PREFIX/lib/cmake/Qt6/Qt6ConfigVersionImpl.cmake" 2>/dev/null)
    if [[ -n $version && $version != "$TG_WINDOWS_QT_VERSION" ]]; then
        tg_windows_log "the Qt in $dir is $version; the build machine's Qt tools are $TG_WINDOWS_QT_VERSION"
        return 1
    fi
    TG_WINDOWS_QT_PREFIX=$(cd "$TG_WINDOWS_QT_PREFIX" && pwd)
    TG_WINDOWS_JPEG_PREFIX=$(cd "$TG_WINDOWS_JPEG_PREFIX" && pwd)
}

# Unpacks a tarball into the cache, under its checksum: a new tarball at the
# same name is unpacked again.
_tg_windows_use_tarball()
{
    local tarball=$1 sum dir part
    sum=$(sha256sum "$tarball" | cut -c1-16) || return 1
    dir=$tg_windows_cache/windows-qt-tarball-$sum
    if [[ ! -f $dir/.complete ]]; then
        tg_windows_log "unpacking $tarball into $dir"
        rm -rf "$dir"
        part=$dir.part.$$
        mkdir -p "$part" && tar -xf "$tarball" -C "$part" || { rm -rf "$part"; return 1; }
        mv "$part" "$dir" && touch "$dir/.complete" || return 1
    fi
    _tg_windows_use_dir "$dir"
}

tg_windows_qt()
{
    local given=${TG_WINDOWS_QT:-}
    if [[ -n $given ]]; then
        if [[ -d $given ]]; then
            _tg_windows_use_dir "$given" || return 1
        elif [[ -f $given ]]; then
            _tg_windows_use_tarball "$given" || return 1
        else
            tg_windows_log "TG_WINDOWS_QT=$given is neither a tarball nor a folder"
            return 1
        fi
        return 0
    fi
    local built=$tg_windows_cache/windows-qt-$TG_WINDOWS_QT_VERSION
    if [[ ! -f $built/.complete ]]; then
        tg_windows_can_build || return 2
        tg_windows_build_qt "$built" || return 1
    fi
    _tg_windows_use_dir "$built"
}

# The versions of Debian's source packages behind this machine's Qt and
# libjpeg, "package=version" each.
_tg_windows_sources()
{
    local binary source
    for binary in qt6-base-dev qt6-image-formats-plugins libjpeg62-turbo-dev; do
        source=$(dpkg-query -W -f='${source:Package}=${source:Version}' "$binary" 2>/dev/null) || return 1
        echo "$source"
    done
}

# The deb-src entries of the machine's own deb822 sources: every enabled
# stanza that has "deb" among its Types, with the Types "deb-src" instead.
_tg_windows_derive_sources()
{
    local file found=1
    for file in /etc/apt/sources.list.d/*.sources; do
        [[ -r $file ]] || continue
        awk '
            function flush() {
                if (n && deb && !disabled) { print "Types: deb-src"; for (i = 1; i <= n; i++) print line[i]; print "" }
                n = 0; deb = 0; disabled = 0
            }
            /^[ \t]*#/ { next }
            /^[ \t]*$/ { flush(); next }
            tolower($1) == "types:" { for (i = 2; i <= NF; i++) if ($i == "deb") deb = 1; next }
            tolower($1) == "enabled:" && tolower($2) == "no" { disabled = 1 }
            { line[++n] = $0 }
            END { flush() }' "$file"
        found=0
    done
    return $found
}

# apt-get on a private state: the derived sources, its own lists and cache;
# /etc/apt and /var/lib/apt are only read.
_tg_windows_apt()
{
    local apt=$1
    shift
    apt-get -q -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt/sources.list.d" \
        -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" \
        -o APT::Sandbox::User=root "$@"
}

# Whether a Qt for Windows can be built here: the tools are there and the
# machine's package sources give source packages.
tg_windows_can_build()
{
    local tool missing=()
    for tool in x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-windres cmake ninja nasm apt-get dpkg-source /usr/lib/qt6/libexec/moc; do
        command -v "$tool" >/dev/null || missing+=("$tool")
    done
    if ((${#missing[@]})); then
        tg_windows_log "cannot build Qt for Windows: missing ${missing[*]} (scripts/deps.sh installs them)"
        return 1
    fi
    if ! _tg_windows_sources >/dev/null; then
        tg_windows_log "cannot build Qt for Windows: this machine's Qt $TG_WINDOWS_QT_VERSION development packages are not installed"
        return 1
    fi
    if ! _tg_windows_derive_sources | grep -q '^URIs:'; then
        tg_windows_log "cannot build Qt for Windows: no package sources in /etc/apt/sources.list.d/*.sources to fetch the sources from"
        return 1
    fi
}

# tg_windows_build_qt PREFIX: Qt 6.4.2 (qtbase, qtimageformats) and
# libjpeg-turbo for 64-bit Windows into PREFIX/qt6 and PREFIX/libjpeg.
tg_windows_build_qt()
{
    local prefix=$1 work jobs=${TG_JOBS:-6} toolchain=$tg_windows_root/cmake/mingw-w64-x86_64.cmake
    local start=$SECONDS sources=() source
    mapfile -t sources < <(_tg_windows_sources)
    work=$tg_windows_cache/windows-qt-build
    rm -rf "$work" "$prefix"
    mkdir -p "$work/apt/sources.list.d" "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src"
    _tg_windows_derive_sources >"$work/apt/sources.list.d/derived.sources"

    tg_windows_log "building Qt $TG_WINDOWS_QT_VERSION and libjpeg-turbo for Windows into $prefix (10 to 30 minutes, $jobs jobs)"
    tg_windows_log "[1/5] reading the package sources' indexes of source packages"
    _tg_windows_apt "$work/apt" update >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; tg_windows_log "apt-get update failed"; return 1; }
    tg_windows_log "[2/5] fetching ${sources[*]}"
    (cd "$work/src" && _tg_windows_apt "$work/apt" source --download-only "${sources[@]}") >>"$work/apt.log" 2>&1 ||
        { cat "$work/apt.log" >&2; tg_windows_log "apt-get source failed"; return 1; }
    local dsc
    for dsc in "$work"/src/*.dsc; do
        (cd "$work/src" && dpkg-source --no-check -x "$(basename "$dsc")") >>"$work/unpack.log" 2>&1 ||
            { cat "$work/unpack.log" >&2; tg_windows_log "dpkg-source -x $dsc failed"; return 1; }
    done
    local qtbase qtimageformats jpeg
    qtbase=$(ls -d "$work"/src/qt6-base-*/)
    qtimageformats=$(ls -d "$work"/src/qt6-imageformats-*/)
    jpeg=$(ls -d "$work"/src/libjpeg-turbo-*/)

    tg_windows_log "[3/5] libjpeg-turbo (static, with SIMD)"
    _tg_windows_cmake "$work/jpeg.log" -S "$jpeg" -B "$work/build-jpeg" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix/libjpeg" \
        -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DCMAKE_ASM_NASM_COMPILER=nasm || return 1
    _tg_windows_ninja "$work/jpeg.log" "$work/build-jpeg" "$jobs" || return 1

    tg_windows_log "[4/5] qtbase (the longest step)"
    _tg_windows_cmake "$work/qtbase.log" -S "$qtbase" -B "$work/build-qtbase" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix/qt6" -DBUILD_SHARED_LIBS=ON \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
        -DFEATURE_tabletevent=OFF -DFEATURE_sql=OFF -DFEATURE_printsupport=OFF -DFEATURE_dbus=OFF \
        -DFEATURE_vulkan=OFF -DFEATURE_xml=OFF -DFEATURE_openssl=OFF || return 1
    _tg_windows_ninja "$work/qtbase.log" "$work/build-qtbase" "$jobs" || return 1

    tg_windows_log "[5/5] qtimageformats (WebP and TIFF from its own sources)"
    _tg_windows_cmake "$work/qtimageformats.log" -S "$qtimageformats" -B "$work/build-qtimageformats" \
        -DCMAKE_BUILD_TYPE=Release -DFEATURE_jasper=OFF -DFEATURE_mng=OFF \
        -DCMAKE_PREFIX_PATH="$prefix/qt6" -DQT_HOST_PATH=/usr \
        -DCMAKE_TOOLCHAIN_FILE="$prefix/qt6/lib/cmake/Qt6/qt.toolchain.cmake" || return 1
    _tg_windows_ninja "$work/qtimageformats.log" "$work/build-qtimageformats" "$jobs" || return 1

    touch "$prefix/.complete"
    rm -rf "$work"
    tg_windows_log "done in $(((SECONDS - start) / 60)) min: $prefix"
}

# Configure and build steps with their output in a log, shown when they fail.
_tg_windows_cmake()
{
    local log=$1
    shift
    cmake -G Ninja "$@" >>"$log" 2>&1 || { tail -n 60 "$log" >&2; tg_windows_log "configuring failed (log: $log)"; return 1; }
}

# Builds and installs, printing how far the build has come now and then.
_tg_windows_ninja()
{
    local log=$1 dir=$2 jobs=$3
    NINJA_STATUS='[%f/%t] ' ninja -C "$dir" -j "$jobs" >>"$log" 2>&1 &
    local pid=$! last=
    while kill -0 "$pid" 2>/dev/null; do
        sleep 30
        last=$(grep -o '^\[[0-9]*/[0-9]*\]' "$log" | tail -n1)
        [[ -n $last ]] && tg_windows_log "    $last steps"
    done
    wait "$pid" || { tail -n 60 "$log" >&2; tg_windows_log "building failed (log: $log)"; return 1; }
    ninja -C "$dir" install >>"$log" 2>&1 || { tail -n 60 "$log" >&2; tg_windows_log "installing failed (log: $log)"; return 1; }
}

# tg_windows_qt_notices: sets TG_WINDOWS_QT_NOTICES to a folder with the
# third-party notices of Qt's sources, qtbase/ and qtimageformats/: each
# qt_attribution.json and the licence files it names, taken from Debian's
# source packages that the Qt for Windows is built from (fetched once into
# the cache; the binary packages' copyright files lack some of them).
tg_windows_qt_notices()
{
    local sources=() dir work tarball
    mapfile -t sources < <(_tg_windows_sources | grep '^qt6-')
    ((${#sources[@]} == 2)) || { tg_windows_log "this machine's Qt $TG_WINDOWS_QT_VERSION development packages are not installed"; return 1; }
    dir=$tg_windows_cache/qt-notices-$(IFS=_; echo "${sources[*]}" | tr '=:' '-.')
    TG_WINDOWS_QT_NOTICES=$dir
    [[ -f $dir/.complete ]] && return 0
    if ! _tg_windows_derive_sources | grep -q '^URIs:'; then
        tg_windows_log "cannot fetch Qt's third-party notices: no package sources in /etc/apt/sources.list.d/*.sources"
        return 1
    fi
    tg_windows_log "fetching the third-party notices of ${sources[*]}"
    work=$dir.part.$$
    rm -rf "$work" "$dir"
    mkdir -p "$work/apt/sources.list.d" "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src"
    _tg_windows_derive_sources >"$work/apt/sources.list.d/derived.sources"
    { _tg_windows_apt "$work/apt" update &&
        (cd "$work/src" && _tg_windows_apt "$work/apt" source --download-only "${sources[@]}"); } >"$work/apt.log" 2>&1 ||
        { cat "$work/apt.log" >&2; tg_windows_log "fetching ${sources[*]} failed"; rm -rf "$work"; return 1; }
    for tarball in "$work"/src/qt6-base_*.orig.tar.* "$work"/src/qt6-imageformats_*.orig.tar.*; do
        _tg_windows_extract_notices "$tarball" "$work/out" || { rm -rf "$work"; return 1; }
    done
    # Tests deploy side by side: the first one's folder is kept.
    touch "$work/out/.complete"
    mv -T "$work/out" "$dir" 2>/dev/null || [[ -f $dir/.complete ]] || { rm -rf "$work"; return 1; }
    rm -rf "$work"
}

# Extracts qt_attribution.json files and the licence files they name from a
# Qt source tarball into OUT/<module>/ (qtbase, qtimageformats).
_tg_windows_extract_notices()
{
    local tarball=$1 out=$2 top module
    top=$(tar -tf "$tarball" | head -n1 | cut -d/ -f1)
    module=${top%%-everywhere-src-*}
    mkdir -p "$out/$module"
    tar -xf "$tarball" -C "$out/$module" --strip-components=1 --wildcards '*/qt_attribution.json' || return 1
    python3 - "$out/$module" <<'PY' >"$out/$module.files" || return 1
import json, os, sys
root = sys.argv[1]
for folder, _, names in os.walk(root):
    if 'qt_attribution.json' not in names:
        continue
    with open(os.path.join(folder, 'qt_attribution.json'), encoding='utf-8') as f:
        entries = json.loads(f.read(), strict=False)
    for entry in entries if isinstance(entries, list) else [entries]:
        for name in (entry.get('LicenseFile') or '').split(','):
            if name.strip():
                print(os.path.normpath(os.path.join(os.path.relpath(folder, root), name.strip())))
PY
    sed "s|^|$top/|" "$out/$module.files" | sort -u >"$out/$module.wanted"
    # A file a json names but the tarball lacks (Debian's +dfsg removals) is
    # left out; the notices step says so if a shipped part needs it.
    tar -tf "$tarball" | grep -Fxf "$out/$module.wanted" >"$out/$module.present" || true
    tar -xf "$tarball" -C "$out/$module" --strip-components=1 -T "$out/$module.present" || return 1
    rm -f "$out/$module.files" "$out/$module.wanted" "$out/$module.present"
}
