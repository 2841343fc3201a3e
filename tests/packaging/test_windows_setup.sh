#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows setup under Wine, on a private Xvfb and in a Wine prefix of its
# own: a silent install and what it leaves (files, shortcut, Apps & features
# entry), a second install, the installed game writing its Top 10, a setup and
# an uninstaller that meet a running game and change nothing, an upgrade from
# an older version in a folder of the player's choice, the silent uninstall,
# others' files that the setup and the uninstaller never touch, upgrades that
# fail half-way (a file held open, a full disk) and leave the old version,
# the pages' language, and the setup made again from the deployed files.
#
# Usage: test_windows_setup.sh SETUP.exe DEPLOYED-FOLDER [PORTABLE.zip [ICON.ico]]
#        test_windows_setup.sh --build WINDOWS-BUILD-FOLDER
# The second deploys that build and packs its zip and setup as
# scripts/package-windows does. TG_WINE_TEMPLATE names a prefix to start
# from instead of a new one.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$here/lib.sh"
source "$root/tests/e2e/wine.sh"

for tool in wine wineboot wineserver winepath makensis xdotool Xvfb zip unzip; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool"; exit 2; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/twinglimpse-setup-test.XXXXXX")
cleanup()
{
    wine_stop_prefix "$work/prefix"
    [[ -n $TG_XVFB_PID ]] && { kill "$TG_XVFB_PID" 2>/dev/null; wait "$TG_XVFB_PID" 2>/dev/null; }
    rm -rf "$work"
}
trap cleanup EXIT
trap "exit 1" INT TERM HUP

if [[ ${1:-} == --build ]]; then
    [[ -f ${2:-}/CMakeCache.txt ]] || { echo "usage: $0 --build WINDOWS-BUILD-FOLDER"; exit 2; }
    TG_WINDOWS_BUILD_DIR=$2 source "$root/scripts/package-windows"
    name=twinglimpse-$(windows_version)-windows-x64
    { windows_deploy "$work/deploy/$name" && windows_zip "$work/deploy/$name" "$work/$name.zip" &&
        windows_setup "$work/deploy/$name" "$work/$name-setup.exe"; } >"$work/make-setup.log" 2>&1 ||
        { cat "$work/make-setup.log"; echo "the build could not be deployed and packed"; exit 1; }
    set -- "$work/$name-setup.exe" "$work/deploy/$name" "$work/$name.zip" "$2/resources/windows/twinglimpse.ico"
fi
setup=${1:-}
deployed=${2:-}
zip=${3:-}
icon=${4:-}
[[ -f $icon ]] || icon=
if [[ ! -f $setup || ! -f $deployed/TwinGlimpse.exe ]]; then
    echo "usage: $0 SETUP.exe DEPLOYED-FOLDER [PORTABLE.zip [ICON.ico]]"
    exit 2
fi
setup=$(cd "$(dirname "$setup")" && pwd)/$(basename "$setup")
deployed=$(cd "$deployed" && pwd)
version=$(basename "$setup")
version=${version#twinglimpse-}
version=${version%-windows-x64-setup.exe}

# The installed game finds its DLLs and plug-ins in its folder, as on Windows.
unset QT_QPA_PLATFORM QT_PLUGIN_PATH WINEPATH
# Wine's own messages, which the checks read, in English; a check of the
# pages' language sets its own.
export LANG=C.UTF-8
unset LC_ALL LC_MESSAGES LANGUAGE
tg_start_xvfb "$work" || exit 1
if [[ -f ${TG_WINE_TEMPLATE:-}/system.reg ]]; then
    wine_copy_prefix "$TG_WINE_TEMPLATE" "$work/prefix" || exit 1
else
    export WINEPREFIX=$work/prefix
    wine_make_prefix "$WINEPREFIX" || exit 1
fi
# A server that outlives the checks: one started inside a check would hold
# the output the check is read from.
restart_server() { wineserver -k 2>/dev/null; wineserver -w; wineserver -p >/dev/null 2>&1; }
wineserver -p >/dev/null 2>&1

UNINSTALL_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\TwinGlimpse'
TOP10_KEY='HKCU\Software\Corvane\TwinGlimpse'

# win COMMAND...: a Windows command's output. Now and then Wine fails to
# start one at once (start.exe's "ShellExecuteEx failed"); it is asked again.
win()
{
    local out
    for _ in 1 2 3 4 5; do
        out=$(wine "$@" 2>/dev/null | tr -d '\r')
        [[ $out == *"ShellExecuteEx failed"* ]] || break
        sleep 0.5
    done
    printf '%s\n' "$out"
}
unix_path() { winepath -u "$1" 2>/dev/null; }
windows_path() { winepath -w "$1" 2>/dev/null; }
localappdata=$(win cmd /c 'echo %LOCALAPPDATA%')
appdata=$(win cmd /c 'echo %APPDATA%')
userprofile=$(win cmd /c 'echo %USERPROFILE%')
default_dir_win="$localappdata\\Programs\\Twin Glimpse"
setup_win=$(windows_path "$setup")
default_dir=$(unix_path "$default_dir_win")
start_menu=$(unix_path "$appdata\\Microsoft\\Windows\\Start Menu\\Programs")
desktop=$(unix_path "$userprofile\\Desktop")

# reg_value KEY NAME: the data of one value (a REG_DWORD as 0x...).
reg_value()
{
    win reg query "$1" /v "$2" | awk -v name="$2" '$1 == name && $2 ~ /^REG_/ {
        sub(/^[ \t]*[^ \t]+[ \t]+REG_[A-Z_]+[ \t]*/, ""); print; found = 1 } END {exit !found}'
}
has_key()
{
    local out rc
    for _ in 1 2 3 4 5; do
        out=$(wine reg query "$1" 2>&1)
        rc=$?
        [[ $out == *"ShellExecuteEx failed"* ]] || return "$rc"
        sleep 0.5
    done
    return 1
}
uninstall_entries() { win reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s | grep -c 'DisplayName    REG_SZ    Twin Glimpse$'; }

# Processes of this prefix whose command line matches a pattern.
prefix_processes()
{
    local pid
    for pid in $(pgrep -f "$1"); do
        tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$pid"
    done
}
# A plain uninstall.exe runs on from a copy in %TEMP% and returns at once.
no_uninstaller_left() { [[ -z $(prefix_processes '\\~nsu[^\\]*\.tmp\\') ]]; }
wait_for_uninstaller() { tg_wait_for 60 no_uninstaller_left; }

# run_line LINE: runs a Windows command line as it is; wine would quote an
# argument with a space, and the uninstaller takes _?= only unquoted.
run_line()
{
    printf '@%s\r\n@exit /b %%ERRORLEVEL%%\r\n' "$1" >"$work/run-line.bat"
    wine cmd /c "$(windows_path "$work/run-line.bat")"
}

GAME_PID=
start_game()
{
    wine "$1/TwinGlimpse.exe" >/dev/null 2>&1 &
    GAME_PID=$!
    # Ended by others' hands too (wineserver -k), which bash need not report.
    disown "$GAME_PID"
    tg_wait_for 60 xdotool search --name '^Twin Glimpse$' >/dev/null 2>&1
}
# Ends the game as a Windows logout does; it writes its Top 10 on the way out.
stop_game()
{
    wineboot -e >/dev/null 2>&1
    tg_wait_for 30 eval "! kill -0 $GAME_PID 2>/dev/null"
}

# What the setup and the uninstaller may change: files, shortcuts, entry, Top 10.
snapshot()
{
    (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -path './users/*/Temp' -prune \
        -o -type f -printf '%p %s %T@\n' | LC_ALL=C sort)
    win reg query "$UNINSTALL_KEY" /s | grep -v '^$'
    win reg query "$TOP10_KEY" /s | grep -v '^$'
}

# The files of a folder relative to it, each with its checksum.
tree_sums() { (cd "$1" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum); }

check_installed()
{
    local dir=$1 want
    want=$( (tree_sums "$deployed"; cd "$dir" && sha256sum ./uninstall.exe ./uninstall.lst) | LC_ALL=C sort -k2)
    [[ $(tree_sums "$dir") == "$want" ]] || { diff <(echo "$want") <(tree_sums "$dir"); return 1; }
}

check_entry()
{
    local dir_win=$1 v kib
    for v in "DisplayName=Twin Glimpse" "DisplayVersion=$version" "Publisher=Corvane" \
             "URLInfoAbout=https://www.example.com/" \
             "DisplayIcon=$dir_win\\TwinGlimpse.exe,0" "InstallLocation=$dir_win" \
             "UninstallString=\"$dir_win\\uninstall.exe\"" \
             "QuietUninstallString=\"$dir_win\\uninstall.exe\" /S" \
             "NoModify=0x1" "NoRepair=0x1"; do
        [[ $(reg_value "$UNINSTALL_KEY" "${v%%=*}") == "${v#*=}" ]] \
            || { echo "${v%%=*}: '$(reg_value "$UNINSTALL_KEY" "${v%%=*}")', not '${v#*=}'"; return 1; }
    done
    # Apps & features shows the size in KiB; within 10 % of the files'.
    kib=$(($(du -sb --apparent-size "$deployed" | cut -f1) / 1024))
    v=$(($(reg_value "$UNINSTALL_KEY" EstimatedSize)))
    ((v * 10 >= kib * 9 && v * 10 <= kib * 11)) || { echo "EstimatedSize $v KiB, files $kib KiB"; return 1; }
}

# The Start-menu shortcut leads to the installed game.
check_shortcut()
{
    [[ -f $1 ]] && grep -qaF "$2\\TwinGlimpse.exe" "$1" || strings -el "$1" | grep -qF "$2\\TwinGlimpse.exe"
}

check_install_rc() { local rc; wine "$@" >/dev/null 2>&1; rc=$?; [[ $rc == 0 ]] || { echo "exit code $rc"; return 1; }; }

echo "# silent install of $(basename "$setup")"
pkg_check "setup /S ends with 0" check_install_rc "$setup" /S
pkg_check "installs the deployed files and uninstall.exe, nothing else" check_installed "$default_dir"
if [[ -n $zip ]]; then
    mkdir "$work/zip" && unzip -q "$zip" -d "$work/zip"
    zip_root=$work/zip
    [[ $(ls "$zip_root" | wc -l) == 1 && -d $zip_root/$(ls "$zip_root") ]] && zip_root=$zip_root/$(ls "$zip_root")
    pkg_check "the portable zip holds the same files" \
        diff <(tree_sums "$zip_root") <(tree_sums "$default_dir" | grep -v ' \./uninstall\.\(exe\|lst\)$')
fi
pkg_check "Start-menu shortcut to the game" check_shortcut "$start_menu/Twin Glimpse.lnk" "$default_dir_win"
pkg_check "no desktop shortcut unless asked" test ! -e "$desktop/Twin Glimpse.lnk"
pkg_check "Apps & features entry" check_entry "$default_dir_win"

echo "# the same setup again, with a desktop shortcut"
pkg_check "setup /S /DESKTOP ends with 0" check_install_rc "$setup" /S /DESKTOP
pkg_check "one Apps & features entry" test "$(uninstall_entries)" = 1
pkg_check "the same files" check_installed "$default_dir"
pkg_check "desktop shortcut to the game" check_shortcut "$desktop/Twin Glimpse.lnk" "$default_dir_win"

echo "# the installed game"
wine reg delete "$TOP10_KEY" /f >/dev/null 2>&1
check_game_runs()
{
    start_game "$default_dir" || { echo "no game window"; return 1; }
    stop_game || { echo "the game did not end"; return 1; }
}
check_default_top10()
{
    local r
    for r in 1 2 3 4 5 6 7 8 9 10; do
        [[ $(reg_value "$TOP10_KEY" "$r.1") == "$(printf '0x%x' $((110 - 10 * r)))" &&
           $(reg_value "$TOP10_KEY" "$r.2") == "..." && $(reg_value "$TOP10_KEY" "$r.3") == 0x1 ]] \
            || { win reg query "$TOP10_KEY"; return 1; }
    done
}
pkg_check "starts from its folder, shows its window and ends" check_game_runs
pkg_check "writes the default Top 10" check_default_top10

# A Top 10 of the player's own, which nothing below may touch.
wine reg add "$TOP10_KEY" /v 1.1 /t REG_DWORD /d 4321 /f >/dev/null 2>&1
wine reg add "$TOP10_KEY" /v 1.2 /t REG_SZ /d "Anna" /f >/dev/null 2>&1
wine reg add "$TOP10_KEY" /v 1.3 /t REG_DWORD /d 7 /f >/dev/null 2>&1
top10=$(win reg query "$TOP10_KEY")

echo "# while the game runs"
# check_unchanged_by CODE|- COMMAND...: COMMAND ends with CODE (- for any)
# and leaves everything as it was.
check_unchanged_by()
{
    local want=$1 before rc
    shift
    before=$(snapshot)
    "$@" >/dev/null 2>&1
    rc=$?
    wait_for_uninstaller
    [[ $(snapshot) == "$before" ]] || { diff <(echo "$before") <(snapshot); return 1; }
    [[ $want == - || $rc == "$want" ]] || { echo "exit code $rc, not $want"; return 1; }
}
if start_game "$default_dir"; then
    pkg_check "setup /S ends with 2 and changes nothing" check_unchanged_by 2 wine "$setup" /S
    pkg_check "setup /S /D=elsewhere ends with 2 and changes nothing" \
        check_unchanged_by 2 run_line "\"$setup_win\" /S /D=C:\\Elsewhere\\Twin Glimpse"
    pkg_check "uninstall.exe /S _?= ends with 2 and changes nothing" \
        check_unchanged_by 2 run_line "\"$default_dir_win\\uninstall.exe\" /S _?=$default_dir_win"
    # It runs on from a copy in %TEMP%, which cannot report.
    pkg_check "uninstall.exe /S changes nothing" check_unchanged_by - wine "$default_dir/uninstall.exe" /S
    stop_game
    pkg_check "the game closes and keeps the player's Top 10" test "$(win reg query "$TOP10_KEY")" = "$top10"
else
    pkg_check "the installed game shows its window" false
fi

echo "# the uninstaller waits for the game"
# Its windows in any of the four languages, not the game's.
uninstaller_windows() { xdotool search --name 'Twin Glimpse.|.Twin Glimpse' 2>/dev/null; }
window_count() { [[ $(uninstaller_windows | wc -l) == "$1" ]]; }
check_uninstaller_waits()
{
    local un page box
    start_game "$default_dir" || { echo "no game window"; return 1; }
    run_line "\"$default_dir_win\\uninstall.exe\" _?=$default_dir_win" >"$work/uninstall.rc" 2>&1 &
    un=$!
    tg_wait_for 30 window_count 1 || { echo "no uninstaller window"; return 1; }
    page=$(uninstaller_windows)
    xdotool key --window "$page" Return 2>/dev/null
    tg_wait_for 30 window_count 2 || { echo "no message about the running game"; return 1; }
    box=$(uninstaller_windows | grep -vx "$page")
    sleep 1
    [[ -f $default_dir/TwinGlimpse.exe ]] || { echo "files removed under the running game"; return 1; }
    kill "$GAME_PID"
    tg_wait_for 30 eval "! kill -0 $GAME_PID 2>/dev/null"
    xdotool key --window "$box" Return 2>/dev/null
    tg_wait_for 60 test ! -e "$default_dir/TwinGlimpse.exe" || { echo "Retry did not uninstall"; return 1; }
    # Close, once the last page enables it.
    tg_wait_for 30 eval "xdotool key --window $page Return 2>/dev/null; sleep 0.5; ! kill -0 $un 2>/dev/null" ||
        { echo "the last page did not close"; return 1; }
    wait "$un" || { echo "exit code $?"; return 1; }
    ! has_key "$UNINSTALL_KEY" || { echo "the entry is left"; return 1; }
    [[ $(win reg query "$TOP10_KEY") == "$top10" ]] || { echo "the Top 10 changed"; return 1; }
}
pkg_check "says so, removes nothing, goes on after Retry once the game is closed" check_uninstaller_waits
restart_server
pkg_check "setup /S installs again" check_install_rc "$setup" /S

echo "# silent uninstall"
check_uninstalled()
{
    local dir=$1
    [[ ! -e $dir ]] || { find "$dir"; return 1; }
    [[ ! -e "$start_menu/Twin Glimpse.lnk" && ! -e "$desktop/Twin Glimpse.lnk" ]] || { echo "a shortcut is left"; return 1; }
    ! has_key "$UNINSTALL_KEY" || { echo "the Apps & features entry is left"; return 1; }
    [[ $(win reg query "$TOP10_KEY") == "$top10" ]] || { echo "the Top 10 changed"; return 1; }
}
wine "$default_dir/uninstall.exe" /S >/dev/null 2>&1
wait_for_uninstaller
pkg_check "removes the folder, shortcuts and entry, keeps the Top 10" check_uninstalled "$default_dir"

echo "# upgrade from an older version in a folder of the player's choice"
# An older version with a file the new one no longer has.
mkdir -p "$work/old/extra"
cp -a "$deployed/." "$work/old/"
echo "old" >"$work/old/extra/old-only.txt"
# It had no README.txt (a player's file of that name is tested below).
rm "$work/old/README.txt"
if SOURCE_DATE_EPOCH=1 "$root/packaging/windows/make-setup" "$work/old" 0.9.0.0 \
    "$work/twinglimpse-0.9.0.0-windows-x64-setup.exe" >"$work/old-setup.log" 2>&1; then
    chosen_win='C:\Spiele\Twin Glimpse'
    chosen=$(unix_path "$chosen_win")
    installed_old() { run_line "\"$(windows_path "$work/twinglimpse-0.9.0.0-windows-x64-setup.exe")\" /S /D=$chosen_win" && [[ -f $chosen/extra/old-only.txt ]]; }
    pkg_check "older setup /S /D= installs into the chosen folder" installed_old
    pkg_check "setup /S upgrades it in its folder" check_install_rc "$setup" /S
    pkg_check "the new files only, in the chosen folder" check_installed "$chosen"
    pkg_check "one entry, of the new version" check_entry "$chosen_win"
    pkg_check "one Apps & features entry" test "$(uninstall_entries)" = 1
    pkg_check "the Top 10 kept" test "$(win reg query "$TOP10_KEY")" = "$top10"
    pkg_check "setup /S /D=another folder moves the game" run_line "\"$setup_win\" /S /D=$default_dir_win"
    pkg_check "nothing left in the old folder" test ! -e "$chosen"
    pkg_check "the entry names the new folder" check_entry "$default_dir_win"
    wine "$default_dir/uninstall.exe" /S >/dev/null 2>&1
    wait_for_uninstaller
    pkg_check "uninstall after the upgrade leaves nothing but the Top 10" check_uninstalled "$default_dir"
else
    pkg_check "make-setup makes an older version" cat "$work/old-setup.log"
fi

echo "# others' files are never replaced or removed"
# A folder of others: the game goes into a "Twin Glimpse" folder of its own.
shared_win='C:\Shared' shared=$(unix_path 'C:\Shared')
mkdir -p "$shared/docs" && echo "theirs" >"$shared/other.txt" && echo "theirs" >"$shared/docs/notes.txt"
others_kept() { [[ $(cat "$shared/other.txt" "$shared/docs/notes.txt") == $'theirs\ntheirs' ]]; }
pkg_check "setup /S /D=a folder of others ends with 0" run_line "\"$setup_win\" /S /D=$shared_win"
pkg_check "and installs into its Twin Glimpse folder" check_installed "$shared/Twin Glimpse"
pkg_check "whose entry names it" check_entry "$shared_win\\Twin Glimpse"
pkg_check "the others' files as they were" others_kept
echo "mine" >"$shared/Twin Glimpse/my-notes.txt"
wine "$shared/Twin Glimpse/uninstall.exe" /S >/dev/null 2>&1
wait_for_uninstaller
only_players_left()
{
    others_kept || return 1
    [[ $(cd "$shared/Twin Glimpse" && find . -type f) == ./my-notes.txt ]] || { find "$shared"; return 1; }
}
pkg_check "uninstall removes the game's files only: the player's own stay" only_players_left
rm -rf "$shared/Twin Glimpse"
mkdir -p "$shared/Twin Glimpse" && echo "theirs too" >"$shared/Twin Glimpse/theirs.txt"
pkg_check "setup /S into a folder of others whose Twin Glimpse folder is too ends with 2 and changes nothing" \
    check_unchanged_by 2 run_line "\"$setup_win\" /S /D=$shared_win"

if [[ -f $work/twinglimpse-0.9.0.0-windows-x64-setup.exe ]]; then
    old_setup_win=$(windows_path "$work/twinglimpse-0.9.0.0-windows-x64-setup.exe")
    # An older version in place, its files as they were, the game starting
    # from them and the Top 10 kept; nothing of a stopped setup left.
    install_old()
    {
        wine "$default_dir/uninstall.exe" /S >/dev/null 2>&1
        wait_for_uninstaller
        rm -rf "$default_dir"
        run_line "\"$old_setup_win\" /S" >/dev/null 2>&1 && [[ -f $default_dir/extra/old-only.txt ]]
    }
    old_intact()
    {
        [[ $(tree_sums "$default_dir") == "$old_tree" ]] || { diff <(echo "$old_tree") <(tree_sums "$default_dir"); return 1; }
        [[ $(reg_value "$UNINSTALL_KEY" DisplayVersion) == 0.9.0.0 ]] || { echo "the entry is not the old version's"; return 1; }
        [[ $(win reg query "$TOP10_KEY") == "$top10" ]] || { echo "the Top 10 changed"; return 1; }
        check_game_runs
    }
    # check_upgrade_stopped CODE COMMAND...: COMMAND, a setup that cannot
    # finish, ends with CODE (2: stopped by the setup, or NSIS's own code for
    # a setup that failed) and leaves the old version.
    check_upgrade_stopped()
    {
        local want=$1 rc
        shift
        "$@" >/dev/null 2>&1
        rc=$?
        [[ $rc == "$want" ]] || { echo "exit code $rc"; return 1; }
        old_intact
    }
    pkg_check "an older version installed" install_old
    old_tree=$(tree_sums "$default_dir")

    echo "# an upgrade that fails half-way leaves the old version"
    # A Windows program that holds a file open, as an editor or a virus
    # scanner may: no sharing for writing or deleting, so it cannot be moved.
    cat >"$work/hold.c" <<'EOC'
#include <windows.h>
int wmain(int argc, wchar_t **argv)
{
    if (argc != 3)
        return 2;
    HANDLE file = CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    CloseHandle(CreateFileW(argv[2], GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL));
    Sleep(INFINITE);
    return 0;
}
EOC
    held_open()
    {
        x86_64-w64-mingw32-gcc-posix -municode -o "$work/hold.exe" "$work/hold.c" || return 1
        rm -f "$work/held"
        wine "$work/hold.exe" "$(windows_path "$default_dir/imageformats/qwebp.dll")" "$(windows_path "$work/held")" >/dev/null 2>&1 &
        hold_pid=$!
        disown "$hold_pid"
        tg_wait_for 30 test -e "$work/held" || { echo "hold.exe did not open the file"; return 1; }
        local rc=0
        check_upgrade_stopped 2 wine "$setup" /S || rc=1
        kill "$hold_pid" 2>/dev/null
        tg_wait_for 30 eval "! kill -0 $hold_pid 2>/dev/null"
        return $rc
    }
    pkg_check "a file held open by another program: ends with 2, the old version starts, Top 10 kept" held_open
    # The disk fills while the new files are copied: a process may write no
    # file larger than 7 MB, less than Qt's GUI DLL.
    full_disk() { (trap '' XFSZ; ulimit -f 7000; exec wine "$setup" /S); }
    pkg_check "a full disk: the setup fails, the old version starts, Top 10 kept" check_upgrade_stopped 2 full_disk
    pkg_check "nothing of the stopped setups is left" eval "! ls -d '$default_dir'/~setup.* 2>/dev/null"
    pkg_check "the setup works afterwards" check_install_rc "$setup" /S
    pkg_check "and leaves the new files only" check_installed "$default_dir"

    echo "# a read-only file of the old version is replaced"
    pkg_check "an older version installed again" install_old
    old_tree=$(tree_sums "$default_dir")
    wine cmd /c attrib +r "$(windows_path "$default_dir/TwinGlimpse.exe")" >/dev/null 2>&1
    pkg_check "setup /S ends with 0" check_install_rc "$setup" /S
    pkg_check "and leaves the new files only" check_installed "$default_dir"

    echo "# a player's file under a name the new version brings"
    players_file()
    {
        install_old || return 1
        echo "my own readme" >"$default_dir/README.txt"
        old_tree=$(tree_sums "$default_dir")
        check_upgrade_stopped 2 wine "$setup" /S
    }
    pkg_check "setup /S ends with 2: the player's file is kept, the old version starts" players_file
fi

echo "# the pages' language follows the user's"
page_language()
{
    local lang=$1 title=$2 pid ok=0
    LANG=$lang LC_ALL=$lang wine "$setup" >/dev/null 2>&1 &
    pid=$!
    tg_wait_for 30 xdotool search --name "^$title\$" >/dev/null 2>&1 && ok=1
    kill "$pid" 2>/dev/null
    restart_server
    wait "$pid" 2>/dev/null
    ((ok)) || { echo "windows: $(xdotool search --name . getwindowname %@ 2>/dev/null | sort -u | tr '\n' ' ')"; return 1; }
}
while read -r lang title; do
    pkg_check "$lang: $title" page_language "$lang" "$title"
done <<'EOF'
nl_NL.UTF-8 Twin Glimpse-installatie
en_GB.UTF-8 Twin Glimpse Setup
de_AT.UTF-8 Installation von Twin Glimpse
fr_CA.UTF-8 Installation de Twin Glimpse
ja_JP.UTF-8 Twin Glimpse-installatie
EOF

echo "# made again from the deployed files"
check_same_setup()
{
    local copy=$work/again/deployed
    mkdir -p "$copy" && cp -r "$deployed/." "$copy/" && touch "$copy/TwinGlimpse.exe"
    # The deployed files carry the time the setup was made with.
    SOURCE_DATE_EPOCH=$(stat -c %Y "$deployed/TwinGlimpse.exe") \
        "$root/packaging/windows/make-setup" "$copy" "$version" "$work/again/$(basename "$setup")" ${icon:+"$icon"} >/dev/null || return 1
    cmp "$setup" "$work/again/$(basename "$setup")"
}
pkg_check "make-setup in another folder gives the same bytes" check_same_setup

pkg_done
