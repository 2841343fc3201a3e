#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What Windows reads from the deployed program and the zip around it:
#   test_executable.sh DEPLOYED-DIR VERSION
# (DEPLOYED-DIR as tests/windows/deploy.sh leaves it). The zip holds one
# folder with exactly the files the program loads; each DLL any of them
# imports is in it or is Windows' own; the executable is a hardened GUI
# program without a link time, whose version, manifest and icons are there.
source "$(dirname "${BASH_SOURCE[0]}")/../packaging/lib.sh"
deployed=${1:-} version=${2:-}
if [[ ! -f $deployed/TwinGlimpse.zip || -z $version ]]; then
    echo "usage: $0 <folder deploy.sh filled> <four-part version>"
    exit 2
fi
for tool in unzip x86_64-w64-mingw32-objdump x86_64-w64-mingw32-windres strings; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool"; exit 2; }
done
folder=$deployed/unpacked/TwinGlimpse
exe=$folder/TwinGlimpse.exe
system_libs=/usr/x86_64-w64-mingw32/lib
work=$(mktemp -d "${TMPDIR:-/tmp}/twinglimpse-exe.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Qt's own plug-ins for the program: the Windows platform, the native style
# and the readers of photo formats QtGui lacks; its catalogues in the
# program's languages; Qt's and the compiler's DLLs.
expected="TwinGlimpse/
TwinGlimpse/Qt6Core.dll
TwinGlimpse/Qt6Gui.dll
TwinGlimpse/Qt6Widgets.dll
TwinGlimpse/TwinGlimpse.exe
TwinGlimpse/imageformats/
TwinGlimpse/imageformats/qgif.dll
TwinGlimpse/imageformats/qjpeg.dll
TwinGlimpse/imageformats/qtiff.dll
TwinGlimpse/imageformats/qwebp.dll
TwinGlimpse/libgcc_s_seh-1.dll
TwinGlimpse/libstdc++-6.dll
TwinGlimpse/libwinpthread-1.dll
TwinGlimpse/platforms/
TwinGlimpse/platforms/qwindows.dll
TwinGlimpse/styles/
TwinGlimpse/styles/qwindowsvistastyle.dll
TwinGlimpse/translations/
TwinGlimpse/translations/qtbase_de.qm
TwinGlimpse/translations/qtbase_en.qm
TwinGlimpse/translations/qtbase_fr.qm
TwinGlimpse/translations/qtbase_nl.qm"
pkg_check "the zip holds one folder with what the program loads, nothing else" \
    diff <(printf '%s\n' "$expected") <(unzip -Z1 "$deployed/TwinGlimpse.zip" | LC_ALL=C sort)

# Every DLL imported by a file of the folder: beside the program, or one
# that mingw-w64 has an import library for, which Windows brings (the API
# sets are names the loader maps to those).
imports_resolved()
{
    local file dll lower missing=0
    while IFS= read -r -d '' file; do
        while read -r dll; do
            lower=${dll,,}
            [[ $lower == api-ms-* || $lower == ext-ms-* ]] && continue
            [[ -n $(find "$folder" -maxdepth 1 -iname "$dll") || -f $system_libs/lib${lower%.dll}.a ]] && continue
            echo "$(basename "$file") imports $dll, which is neither in the folder nor part of Windows"
            missing=1
        done < <(x86_64-w64-mingw32-objdump -p "$file" | awk '/DLL Name:/ {print $3}')
    done < <(find "$folder" \( -name '*.dll' -o -name '*.exe' \) -print0)
    return $missing
}
pkg_check "every DLL imported is deployed or Windows' own" imports_resolved

x86_64-w64-mingw32-objdump -p "$exe" >"$work/headers"
header_has() { grep -Eq "$1" "$work/headers" || { echo "no line matching '$1' in the headers"; return 1; }; }
pkg_check "a GUI program: no console window" header_has '^Subsystem[[:space:]]+00000002'
for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
    pkg_check "DllCharacteristics has $flag (ASLR, 64-bit ASLR, DEP)" header_has "^[[:space:]]+$flag\$"
done
pkg_check "no link time in the headers" header_has '^Time/Date[[:space:]]+Thu Jan  1 00:00:00 1970$'

x86_64-w64-mingw32-windres -i "$exe" -O rc >"$work/resources.rc" 2>"$work/windres.log" || cat "$work/windres.log"
commas=${version//./, }
resource_has() { grep -Fq -- "$1" "$work/resources.rc" || { echo "no '$1' among the resources"; return 1; }; }
pkg_check "four-part FileVersion $version" resource_has "FILEVERSION $commas"
pkg_check "four-part ProductVersion $version" resource_has "PRODUCTVERSION $commas"
while IFS='|' read -r name value; do
    pkg_check "version text $name" resource_has "VALUE \"$name\", \"$value\""
done <<EOT
ProductName|Twin Glimpse
CompanyName|Corvane
FileDescription|Twin Glimpse
FileVersion|$version
ProductVersion|$version
OriginalFilename|TwinGlimpse.exe
EOT
pkg_check "a copyright notice" grep -Eq 'VALUE "LegalCopyright", "Copyright \(C\) [0-9]{4}-[0-9]{4} Corvane"' "$work/resources.rc"
# The group icon lists width and height of each image (0 for 256).
icon_sizes()
{
    sed -n 's/^ *"\\\([0-9]*\)\\[0-9]*\\000\\000", 1, 32,.*/\1/p' "$work/resources.rc" | tr '\n' ' '
}
pkg_check "icons of 16, 32, 48 and 256 pixels" test "$(icon_sizes)" == "020 040 060 000 "

strings -n 6 "$exe" | sed -n '/<assembly /,/<\/assembly>/p' >"$work/manifest.xml"
manifest_has() { grep -Fq -- "$1" "$work/manifest.xml" || { echo "the manifest lacks $1"; return 1; }; }
pkg_check "manifest: runs as the invoker" manifest_has 'level="asInvoker"'
pkg_check "manifest: per-monitor DPI aware, version 2" manifest_has '>PerMonitorV2<'
pkg_check "manifest: made for Windows 10 and 11" manifest_has '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>'
pkg_done
