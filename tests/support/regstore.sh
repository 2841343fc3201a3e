# SPDX-License-Identifier: MIT
# The one writer of Top 10 files for shell tests and scripts. Source it.

# Prints a Top 10 file as regedit lays one out (CRLF, rank by rank): ranks 1
# to 10 with 100 down to 10 points, the name $1 (default "Ann") and level 1;
# then, when $2 is given, that many values of others under another key, to
# make the file larger (50 bytes each).
reg_store_print()
{
    local name=${1:-Ann} others=${2:-0} rank i
    printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Corvane\\TwinGlimpse]\r\n'
    for rank in 1 2 3 4 5 6 7 8 9 10; do
        printf '"%d.1"=dword:%08x\r\n"%d.2"="%s"\r\n"%d.3"=dword:00000001\r\n' \
            "$rank" $((110 - 10 * rank)) "$rank" "$name" "$rank"
    done
    ((others > 0)) || return 0
    printf '\r\n[HKEY_CURRENT_USER\\Software\\Others]\r\n'
    for ((i = 1; i <= others; i++)); do
        printf '"value %d"="%040d"\r\n' "$i" "$i"
    done
}
