#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What Windows reads from the deployed program and the zip around it:
#   test_executable.sh DEPLOYED-DIR VERSION
# (DEPLOYED-DIR as tests/windows/deploy.sh leaves it). The zip holds one
# folder with exactly the files the program loads, its README and the
# licences of what it ships, each library found in the files named with its
# notice; each DLL any of them
# imports is in it or is Windows' own; the executable is a hardened GUI
# program without a link time, whose version, manifest and icons are there.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../packaging/lib.sh"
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
TwinGlimpse/README.txt
TwinGlimpse/THIRD-PARTY.txt
TwinGlimpse/TwinGlimpse.exe
TwinGlimpse/imageformats/
TwinGlimpse/imageformats/qgif.dll
TwinGlimpse/imageformats/qjpeg.dll
TwinGlimpse/imageformats/qtiff.dll
TwinGlimpse/imageformats/qwebp.dll
TwinGlimpse/libgcc_s_seh-1.dll
TwinGlimpse/libstdc++-6.dll
TwinGlimpse/libwinpthread-1.dll
TwinGlimpse/licenses/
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
    diff <(printf '%s\n' "$expected") <(unzip -Z1 "$deployed/TwinGlimpse.zip" | grep -v '^TwinGlimpse/licenses/.' | LC_ALL=C sort)

# THIRD-PARTY.txt, as a table: library heading, then its Texts and Files.
third_party=$folder/THIRD-PARTY.txt
tr -d '\r' <"$third_party" >"$work/third-party.txt"
files_of() { awk -v lib="$1" '/^[^ ]/ {cur = $0} /^  Files:/ && cur == lib {sub(/^  Files: +/, ""); print}' "$work/third-party.txt"; }
every_binary_listed()
{
    local f rel missing=0
    while IFS= read -r -d '' f; do
        rel=${f#"$folder"/}
        grep -E '^  Files:' "$work/third-party.txt" | grep -qF "${rel//\//\\}" ||
            { echo "$rel is in no library's Files"; missing=1; }
    done < <(find "$folder" \( -name '*.dll' -o -name '*.exe' \) -print0)
    return $missing
}
pkg_check "THIRD-PARTY.txt names every .exe and .dll of the folder" every_binary_listed
texts_there()
{
    local named bad=0 f
    named=$(sed -n 's/^  Texts: *//p' "$work/third-party.txt" | tr ',' '\n' | sed 's/^ *//; s|\\|/|g' | sort -u)
    for f in $named; do [[ -s $folder/$f ]] || { echo "$f is named but missing or empty"; bad=1; }; done
    for f in $(cd "$folder" && find licenses -type f | sort); do
        grep -qxF "$f" <<<"$named" || { echo "$f is named by no library"; bad=1; }
    done
    return $bad
}
pkg_check "each licence text named is there, and each one there is named" texts_there
same_text() { diff <(tr -d '\r' <"$folder/licenses/$1") "$2"; }
pkg_check "LGPL-3.0 in full" same_text LGPL-3.0.txt /usr/share/common-licenses/LGPL-3
pkg_check "GPL-3.0 in full" same_text GPL-3.0.txt /usr/share/common-licenses/GPL-3
pkg_check "the GCC Runtime Library Exception 3.1 in full" \
    grep -q 'No Weakening of GCC Copyleft' "$folder/licenses/GCC-RUNTIME-LIBRARY-EXCEPTION-3.1.txt"
pkg_check "the IJG's sentence for libjpeg-turbo" \
    grep -qF 'This software is based in part on the work of the Independent JPEG Group.' "$work/third-party.txt"
pkg_check "the game's own licence and the pictures' credits" \
    eval 'same_text LICENSE.txt "$here/../../LICENSE" && grep -q photo1.jpg "$folder/licenses/CREDITS.md"'

readme_says()
{
    local what
    for what in 'TwinGlimpse.exe in this folder starts it' 'HKEY_CURRENT_USER\Software\Corvane\TwinGlimpse' \
                'reg delete "HKCU\Software\Corvane\TwinGlimpse" /f' 'licenses\LICENSE.txt' 'THIRD-PARTY.txt' "$version"; do
        tr -d '\r' <"$folder/README.txt" | grep -qF -- "$what" || { echo "README.txt lacks: $what"; return 1; }
    done
}
pkg_check "README.txt: what starts the game, where the Top 10 is, how to remove both, the licences" readme_says

# What the files say of themselves: each library found in one is listed for
# it with that version. FILE | what strings shows (a version in \1) | heading
found_listed()
{
    local file=$1 pattern=$2 heading=$3 version
    version=$(strings -n 6 "$folder/$file" | sed -nE "s/.*$pattern.*/\1/p" | head -n1)
    [[ -n $version || $pattern != *'('* ]] || { echo "$file no longer shows /$pattern/: update this table"; return 1; }
    strings -n 6 "$folder/$file" | grep -qE "$pattern" || { echo "$file no longer shows /$pattern/"; return 1; }
    heading=${heading//@/$version}
    files_of "$heading" | grep -qF "${file//\//\\}" ||
        { echo "no library '$heading' listing $file"; grep '^[^ ]' "$work/third-party.txt" | grep -iF "${heading%% *}"; return 1; }
}
while IFS='|' read -r file pattern heading; do
    pkg_check "$file: $heading" found_listed "$file" "$pattern" "$heading"
done <<'EOT'
Qt6Core.dll| deflate ([0-9.]+) Copyright|Data Compression Library (zlib) (in Qt) @
Qt6Core.dll|PCRE2 does not support|PCRE2 (in Qt) 10.40
Qt6Gui.dll|libpng version ([0-9.]+)|LibPNG (in Qt) @
Qt6Gui.dll|FreeType font engine|Freetype 2 (in Qt) 2.12.1
imageformats/qjpeg.dll|libjpeg-turbo version ([0-9.]+)|LibJPEG-turbo (in Qt) @
imageformats/qtiff.dll|LIBTIFF, Version ([0-9.]+)|TIFF Software Distribution (libtiff) (in Qt) @
imageformats/qwebp.dll|VP8L|WebP (libwebp) (in Qt) 1.2.4
TwinGlimpse.exe|The libjpeg-turbo Project|libjpeg-turbo 2.1.5
libwinpthread-1.dll|winpthreads|mingw-w64 runtime and winpthreads 10.0.0
EOT

# A DLL that comes later without an entry stops the folder from being made.
no_notice_no_folder()
{
    local copy=$work/copy out
    cp -r "$folder" "$copy" && cp "$folder/imageformats/qgif.dll" "$copy/imageformats/qnew.dll"
    tg_windows_qt_notices 2>/dev/null || { echo "no Qt notices"; return 1; }
    if out=$("$here/../../packaging/windows/add-documents" "$copy" 1.0 https://example.invalid/ "$TG_WINDOWS_QT_NOTICES" 2>&1); then
        echo "made the documents for a folder with an unknown DLL"; return 1
    fi
    grep -qF imageformats/qnew.dll <<<"$out" || { echo "the failure does not name the DLL: $out"; return 1; }
}
source "$here/../../scripts/windows-qt.sh"
pkg_check "a DLL without a licence entry fails the deploy, named" no_notice_no_folder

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
