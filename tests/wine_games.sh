#!/usr/bin/env bash
# Scripted games played by the Windows build under wine64 must match the native
# build byte for byte, line ends aside, with the same exit status.
# Usage: tests/wine_games.sh path/to/tictactoe path/to/tictactoe.exe
set -uo pipefail
native=$1
exe=$2
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export WINEDEBUG=-all WINEPREFIX=${WINEPREFIX:-$work/prefix}

"$wine" wineboot --init >/dev/null 2>&1 # the first start sets up the prefix

games=(
    '1\n4\n2\n5\n3\n'
    '0\n1\n1\n10\n2\n-1 3\n +5\n7\n8\n'
    '1 2\n3 5\n4\n6x\n8\n7\n9\n'
    '1\n2\n3\n  +4\n6\n5\n8\n7\n9\n'
    'abc\n+\n-\n99999999999\n1 4 2 5 3'
    '1\r\n4\r\n2\r\n5\r\n3\r\n'
    '1\n2\n'
    ''
)
failed=0
for input in "${games[@]}"; do
    printf "$input" >"$work/in"
    "$native" <"$work/in" >"$work/native" 2>/dev/null
    want=$?
    "$wine" "$exe" <"$work/in" 2>/dev/null | tr -d '\r' >"$work/wine"
    got=${PIPESTATUS[0]}
    if [ "$got" = "$want" ] && cmp -s "$work/native" "$work/wine"; then
        printf 'ok     %-40s status %s\n' "$input" "$got"
    else
        printf 'FAILED %-40s status %s, native %s\n' "$input" "$got" "$want"
        diff <(od -c "$work/native") <(od -c "$work/wine") | head -n 10
        failed=1
    fi
done
exit $failed
