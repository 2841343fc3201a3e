# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Checks for the packaging tests: each check prints ok/FAIL and the script
# ends with 1 if any failed. Source it, then call pkg_init "$@".

set -u
PKG_FAILED=0
PKG_WORK=

pkg_init()
{
    PKG_BUILD=${1:-}
    PKG_EXE=${2:-}
    if [[ -z $PKG_BUILD || -z $PKG_EXE || ! -f $PKG_BUILD/CMakeCache.txt ]]; then
        echo "usage: $0 <build folder> <file name of the executable>"
        exit 2
    fi
    local tool
    for tool in "${@:3}"; do
        command -v "$tool" >/dev/null || { echo "missing tool: $tool"; exit 2; }
    done
    PKG_WORK=$(mktemp -d "${TMPDIR:-/tmp}/twinglimpse-pkg.XXXXXX")
    trap 'rm -rf "$PKG_WORK"' EXIT
}

# pkg_check DESCRIPTION COMMAND...: runs COMMAND, shows its output on failure.
pkg_check()
{
    local what=$1 out
    shift
    if out=$("$@" 2>&1); then
        echo "ok   $what"
    else
        echo "FAIL $what"
        [[ -n $out ]] && printf '%s\n' "$out" | sed 's/^/     /'
        PKG_FAILED=1
    fi
}

pkg_done() { exit "$PKG_FAILED"; }

# Validators that also fail on warnings, which their exit code lets through.
pkg_quiet() { local out; out=$("$@" 2>&1); local rc=$?; printf '%s' "$out"; [[ $rc -eq 0 && -z $out ]]; }
pkg_no_warnings()
{
    local out
    out=$("$@" 2>&1)
    local rc=$?
    printf '%s\n' "$out"
    [[ $rc -eq 0 ]] && ! grep -q '^[EW]:' <<<"$out"
}
