# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Helpers for running the Windows build under Wine: the prefix, paths, the
# registry. Sourced by the Windows tests' runner (tests/windows) and, with
# lib.sh, by the Windows end-to-end tests:
#
#   source tests/e2e/lib.sh; source tests/e2e/wine.sh
#   wine_e2e_init <deployed folder>     a private prefix, user and X display
#   wine_start_desktop                  Xvfb and openbox
#   wine_start_main                     the game, its window in E2E_WINDOW (settled)
#   wine_wait_exit 20                   its end, its exit code in E2E_RC
#   wine_reg_value 'HKCU\Software\Corvane\TwinGlimpse' 1.1   (and wine_reg_type)
#
# The game runs as a Dutch Windows user (E2E_WINE_LOCALE), whose texts are
# the program's own.
#
# Environment: TG_WINE_TEMPLATE names a prefix made by
# tests/windows/wine-prefix.sh to copy instead of making a new one (seconds).

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"

# Quiet logs; no offer to download Mono or Gecko into a fresh prefix (nothing
# here needs .NET or an HTML engine).
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

# wine_make_prefix DIR: a new initialised prefix (needs DISPLAY).
wine_make_prefix()
{
    mkdir -p "$1"
    WINEPREFIX=$1 wineboot -i >/dev/null 2>&1 && WINEPREFIX=$1 wineserver -w
    [[ -f $1/system.reg ]] || { echo "wineboot did not make a prefix in $1" >&2; return 1; }
    wine_private_folders "$1"
}

# wine_private_folders DIR: Wine links the user's Desktop, Documents and
# the like to this machine's home, which every prefix and copy would then
# share: a shortcut one test's setup puts on the desktop would be another
# test's, and land in the real home. Each becomes a folder of the prefix.
wine_private_folders()
{
    local link
    for link in "$1"/drive_c/users/*/*; do
        [[ -L $link ]] || continue
        rm -f "$link" && mkdir "$link" || return 1
    done
}

# wine_copy_prefix TEMPLATE DIR: a prefix of its own for one run, exported as
# WINEPREFIX.
# A full copy is some 700 MB, nearly all of it Wine's programs and DLLs,
# which it only ever reads: those are linked to the template's instead, and
# every other file (the registry, the ini files, Wine's notes) is copied, so
# that nothing a run writes reaches the template.
wine_copy_prefix()
{
    local file
    if cp -al "$1" "$2" 2>/dev/null; then
        while IFS= read -r -d '' file; do
            cp --remove-destination -p "$1/${file#"$2"/}" "$file" || return 1
        done < <(find "$2" -type f ! -iname '*.dll' ! -iname '*.exe' ! -iname '*.nls' ! -iname '*.sys' \
                     ! -iname '*.drv' ! -iname '*.ocx' ! -iname '*.cpl' ! -iname '*.acm' ! -iname '*.tlb' -print0)
    else
        rm -rf "$2"
        cp -a "$1" "$2" || return 1
    fi
    export WINEPREFIX=$2
}

# wine_stop_prefix DIR: ends every process of that prefix and waits for
# its server, which writes the registry files as it goes.
wine_stop_prefix()
{
    [[ -d $1 ]] || return 0
    # Fails when no server runs: nothing to end then.
    WINEPREFIX=$1 wineserver -k 2>/dev/null || true
    WINEPREFIX=$1 wineserver -w 2>/dev/null || true
}

# wine_path PATH: the Windows name of a file of this machine (drive Z:).
wine_path() { local p=${1//\//\\}; printf 'Z:%s\n' "$p"; }

# wine_path_list "DIR:DIR...": the same for a list, ;-separated as WINEPATH
# and QT_PLUGIN_PATH take them.
wine_path_list()
{
    local dir out=() IFS=:
    for dir in $1; do
        [[ -n $dir ]] && out+=("$(wine_path "$dir")")
    done
    IFS=';'
    printf '%s\n' "${out[*]}"
}

# Wine keeps the Unix QT_* variables from Windows programs (they would be
# the Unix Qt's) and hands on WINEQT_* as QT_* instead: this passes the
# caller's QT_* settings on that way.
wine_pass_qt_environment()
{
    local var
    for var in $(compgen -e); do
        [[ $var == QT_* ]] && export "WINE$var=${!var}"
    done
    return 0
}

# wine_reg_value KEY NAME: the data of one value as `reg query` shows it
# (a REG_DWORD as 0x...), spaces at its ends kept; fails when the key or
# value is missing. reg puts four spaces before the name, the type and the data.
wine_reg_value()
{
    local out
    out=$(wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r') || return 1
    awk -v name="$2" '$1 == name && $2 ~ /^REG_/ {
        sub(/^    [^ ]+    REG_[A-Z_]+    /, ""); print; found = 1
    } END {exit !found}' <<<"$out"
}

# wine_reg_type KEY NAME: REG_SZ, REG_DWORD ...
wine_reg_type()
{
    wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
        awk -v name="$2" '$1 == name && $2 ~ /^REG_/ {print $2; found = 1} END {exit !found}'
}

# The end-to-end part; needs lib.sh.

E2E_WINE_DIR=
# Wine makes a Windows user of the Unix locale, and a C locale's user reads
# English: a Dutch user gets the program's own texts, as the C locale does on
# Linux. A test of another language sets its own before starting the game.
E2E_WINE_LOCALE=nl_NL.UTF-8

# wine_e2e_init DIR: the deployed folder DIR (TwinGlimpse.exe and what it
# needs) under test, with a prefix of its own: a fresh Windows user.
wine_e2e_init()
{
    E2E_WINE_DIR=${1:-}
    if [[ -z $E2E_WINE_DIR || ! -f $E2E_WINE_DIR/TwinGlimpse.exe ]]; then
        e2e_log "usage: $0 <deployed folder with TwinGlimpse.exe>"
        exit 2
    fi
    local tool
    for tool in wine wineserver wineboot; do
        command -v "$tool" >/dev/null || { e2e_log "SKIP: missing tool: $tool (apt-get install wine wine64)"; exit 77; }
    done
    e2e_init "$E2E_WINE_DIR/TwinGlimpse.exe"
    trap wine_e2e_cleanup EXIT
    # The program loads what was deployed beside it, as on Windows, and no
    # Qt settings or DLL folders of this machine.
    unset QT_QPA_PLATFORM QT_PLUGIN_PATH WINEPATH
    export WINEPREFIX=$E2E_WORK/prefix
}

wine_e2e_cleanup()
{
    local status=$?
    wine_stop_prefix "$WINEPREFIX"
    (exit "$status")
    e2e_cleanup
}

# Xvfb and a window manager; then the prefix, which needs the display.
wine_start_desktop()
{
    e2e_start_xvfb
    e2e_start_wm
    if [[ -n ${TG_WINE_TEMPLATE:-} && -f $TG_WINE_TEMPLATE/system.reg ]]; then
        wine_copy_prefix "$TG_WINE_TEMPLATE" "$WINEPREFIX" || e2e_fail "cannot copy the Wine prefix $TG_WINE_TEMPLATE"
    else
        wine_make_prefix "$WINEPREFIX" || e2e_fail "wineboot did not make a prefix"
    fi
}

# wine_start_game [ARGUMENTS...]: the deployed game in the background; the
# process (Wine's loader, which becomes the Windows process) is E2E_LAST_PID.
wine_start_game()
{
    LC_ALL=$E2E_WINE_LOCALE wine "$E2E_EXE" "$@" >>"$E2E_WORK/game.log" 2>&1 &
    E2E_LAST_PID=$!
    E2E_PIDS+=($!)
}

# wine_start_main [ARGUMENTS...]: the game and its main window, settled and
# with the keyboard, in E2E_WINDOW. Wine's first start in a prefix is slower.
wine_start_main()
{
    wine_start_game "$@"
    # Polled rather than one `xdotool search --sync`, which can come back
    # empty at once while Wine brings a session back up after a logout; a
    # start that ends instead of showing its window fails at once.
    local pid=$E2E_LAST_PID deadline=$((SECONDS + E2E_WAIT * 3))
    E2E_WINDOW=
    while ((SECONDS < deadline)); do
        E2E_WINDOW=$(xdotool search --all --onlyvisible --pid "$pid" --name "$E2E_TITLE" 2>/dev/null | head -n1)
        [[ -n $E2E_WINDOW ]] && break
        if wine_ended "$pid"; then
            wait "$pid" 2>/dev/null
            e2e_fail "the game ended (exit code $?) instead of showing its window"
        fi
        sleep 0.2
    done
    [[ -n $E2E_WINDOW ]] || e2e_fail "no window titled 'Twin Glimpse' from process $pid"
    e2e_focus "$E2E_WINDOW"
}

# Process $1 has ended (a child of this shell stays a zombie until waited for).
wine_ended() { [[ ! -e /proc/$1 || $(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) == Z ]]; }

# wine_wait_exit SECONDS: waits for the game started last to end; its exit
# code is left in E2E_RC (124 when it did not end in time).
wine_wait_exit()
{
    local pid=$E2E_LAST_PID
    if ! e2e_wait_for "$1" wine_ended "$pid"; then
        E2E_RC=124
        return 1
    fi
    wait "$pid"
    E2E_RC=$?
}
