#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/package-windows twice, into two build folders at different paths:
# the two zips must be the same bytes, and so must the two setups and their
# SHA256SUMS, which `sha256sum -c` accepts. Then both signed with a throwaway
# CA's certificate: the same bytes again, signatures that verify against the
# CA (the program, the setup and the uninstaller the setup installs under
# Wine) and fail for one changed byte, the password in no log or file, and a
# rebuild with the detached signatures attached that gives the published
# files (scripts/rebuild-windows-signed; no timestamp server here, so the
# signatures carry none).
#   test_reproducible.sh QT-FOR-WINDOWS
# (a folder as TG_WINDOWS_QT takes it). On a difference the two unpacked
# trees are compared, so that the files that differ are named.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/tests/packaging/lib.sh"
source "$root/tests/e2e/wine.sh"
[[ -n ${1:-} ]] || { echo "usage: $0 <Qt for Windows>"; exit 2; }
for tool in osslsigncode openssl wine unzip; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool"; exit 2; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/twinglimpse-repro.XXXXXX")
cleanup()
{
    wine_stop_prefix "$work/prefix"
    [[ -n ${TG_XVFB_PID:-} ]] && { kill "$TG_XVFB_PID" 2>/dev/null; wait "$TG_XVFB_PID" 2>/dev/null; }
    rm -rf "$work"
}
trap cleanup EXIT
# The same commit time for both, also in a tree with uncommitted changes.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$here" log -1 --format=%ct)}
one=$work/one/build two="$work/two/a longer path/build"

# package LOG [VAR=VALUE...]: both builds, each one's output in LOG.
package()
{
    local log=$1 build
    shift
    for build in "$one" "$two"; do
        env "$@" TG_WINDOWS_QT="$QT" TG_WINDOWS_BUILD_DIR="$build" "$root/scripts/package-windows" \
            >>"$work/$log" 2>&1 || { cat "$work/$log"; echo "scripts/package-windows failed"; return 1; }
    done
}
QT=$1
# pkg_needed: a check that the ones after it cannot do without.
pkg_needed()
{
    local before=$PKG_FAILED
    PKG_FAILED=0
    pkg_check "$@"
    ((PKG_FAILED)) && pkg_done
    PKG_FAILED=$before
}
pkg_needed "two builds at different paths" package package.log

same_zip()
{
    local a b
    a=$(echo "$one"/*-x64.zip) b=$(echo "$two"/*-x64.zip)
    cmp -s "$a" "$b" && return 0
    mkdir -p "$work/x" "$work/y"
    (cd "$work/x" && unzip -q "$a") && (cd "$work/y" && unzip -q "$b")
    diff -r "$work/x" "$work/y"
    echo "the zips differ"
    return 1
}
pkg_check "give the same zip" same_zip
pkg_check "and the same setup" cmp "$one"/*-setup.exe "$two"/*-setup.exe
sums_check()
{
    (cd "$1" && sha256sum -c SHA256SUMS) || return 1
    diff <(awk '{print $2}' "$1/SHA256SUMS" | LC_ALL=C sort) <(cd "$1" && ls twinglimpse-*.zip twinglimpse-*.exe | LC_ALL=C sort)
}
pkg_check "SHA256SUMS checks the zip and the setup (sha256sum -c)" sums_check "$one"
pkg_check "and is the same in both" cmp "$one/SHA256SUMS" "$two/SHA256SUMS"
pkg_check "no developer warning from CMake" eval "! grep -B2 -A8 'CMake Warning' '$work/package.log'"

echo "# signed with a throwaway certificate"
keys=$work/keys
password=pw-$RANDOM-$RANDOM-not-for-logs
make_certificate()
{
    mkdir -p "$keys" && (umask 077 && printf '%s\n' "$password" >"$keys/password")
    printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n' >"$keys/ext"
    openssl req -x509 -newkey rsa:2048 -nodes -keyout "$keys/ca.key" -out "$keys/ca.pem" -days 2 \
        -subj '/CN=Twin Glimpse test CA' -addext 'basicConstraints=critical,CA:TRUE' \
        -addext 'keyUsage=critical,keyCertSign,cRLSign' &&
    openssl req -newkey rsa:2048 -nodes -keyout "$keys/signer.key" -out "$keys/signer.csr" -subj '/CN=Corvane test' &&
    openssl x509 -req -in "$keys/signer.csr" -CA "$keys/ca.pem" -CAkey "$keys/ca.key" -CAcreateserial \
        -out "$keys/signer.pem" -days 2 -extfile "$keys/ext" &&
    openssl pkcs12 -export -inkey "$keys/signer.key" -in "$keys/signer.pem" -out "$keys/signer.p12" \
        -passout "file:$keys/password"
}
pkg_needed "openssl makes a CA and a code-signing certificate" make_certificate
pkg_needed "both builds signed" package signed.log \
    TG_SIGN_PKCS12="$keys/signer.p12" TG_SIGN_PASSWORD_FILE="$keys/password"
pkg_check "give the same zip" same_zip
pkg_check "and the same setup" cmp "$one"/*-setup.exe "$two"/*-setup.exe
pkg_check "and the same detached signatures" cmp "$one"/*-signatures.zip "$two"/*-signatures.zip
pkg_check "SHA256SUMS checks the zip, the setup and the signatures" sums_check "$one"

verify() { osslsigncode verify -CAfile "$keys/ca.pem" -in "$1" >"$work/verify.log" 2>&1 || { cat "$work/verify.log"; return 1; }; }
mkdir -p "$work/unpacked" && unzip -q "$one"/*-x64.zip -d "$work/unpacked"
exe=$(echo "$work"/unpacked/*/TwinGlimpse.exe)
pkg_check "the program in the zip verifies against the CA" verify "$exe"
pkg_check "so does Qt's core DLL" verify "$(dirname "$exe")/Qt6Core.dll"
pkg_check "so does the setup" verify "$(echo "$one"/*-setup.exe)"
pkg_check "the signature names the program and its site" \
    eval "osslsigncode verify -CAfile '$keys/ca.pem' -in '$exe' | grep -q 'Text description: Twin Glimpse$' &&
          osslsigncode verify -CAfile '$keys/ca.pem' -in '$exe' | grep -q 'URL description: https://www.example.com/'"
changed_byte_fails()
{
    local copy=$work/changed-$(basename "$1") size
    cp "$1" "$copy"
    size=$(stat -c %s "$copy")
    # A byte in the middle: code or packed data, covered by the hash.
    printf '\xa5' | dd of="$copy" bs=1 seek=$((size / 2)) conv=notrunc status=none
    cmp -s "$1" "$copy" && printf '\x5a' | dd of="$copy" bs=1 seek=$((size / 2)) conv=notrunc status=none
    ! osslsigncode verify -CAfile "$keys/ca.pem" -in "$copy" >/dev/null 2>&1
}
pkg_check "one changed byte fails the program's check" changed_byte_fails "$exe"
pkg_check "one changed byte fails the setup's check" changed_byte_fails "$(echo "$one"/*-setup.exe)"
no_password()
{
    ! grep -rlF -- "$password" "$work/package.log" "$work/signed.log" "$work/one" "$work/two" 2>/dev/null
}
pkg_check "the password is in no log and no file of the builds" no_password

installed_uninstaller_verifies()
{
    [[ -f ${TG_WINE_TEMPLATE:-}/system.reg ]] || { echo "no Wine prefix (TG_WINE_TEMPLATE)"; return 1; }
    tg_start_xvfb "$work" || return 1
    wine_copy_prefix "$TG_WINE_TEMPLATE" "$work/prefix" || return 1
    wine "$(echo "$one"/*-setup.exe)" /S '/D=C:\Signed\TwinGlimpse' >/dev/null 2>&1 || { echo "setup /S failed"; return 1; }
    verify "$work/prefix/drive_c/Signed/TwinGlimpse/uninstall.exe"
}
pkg_check "the uninstaller the setup installs (under Wine) verifies" installed_uninstaller_verifies

echo "# a rebuild with the detached signatures attached"
published=$work/published
mkdir -p "$published" && cp "$one"/twinglimpse-* "$one/SHA256SUMS" "$published/"
rebuild() { TG_WINDOWS_QT="$QT" TG_WINDOWS_BUILD_DIR="$two" "$root/scripts/rebuild-windows-signed" "$1"; }
pkg_check "gives the published zip and setup (scripts/rebuild-windows-signed)" rebuild "$published"
wrong_signature_fails()
{
    local wrong=$work/wrong sigs
    mkdir -p "$wrong/x" && cp "$published"/* "$wrong/"
    (cd "$wrong/x" && unzip -q "$wrong"/*-signatures.zip) || return 1
    sigs=$(echo "$wrong"/x/*/)
    cp "$sigs/uninstall.exe.p7s" "$sigs/setup.exe.p7s"
    rm "$wrong"/*-signatures.zip
    (cd "$wrong/x" && zip -q -X -r "$(basename "$(echo "$published"/*-signatures.zip)")" . && mv ./*.zip "$wrong/")
    (cd "$wrong" && sha256sum twinglimpse-* >SHA256SUMS)
    ! rebuild "$wrong" >"$work/wrong.log" 2>&1 || { cat "$work/wrong.log"; return 1; }
}
pkg_check "and fails with another signature in place of the setup's" wrong_signature_fails
pkg_done
