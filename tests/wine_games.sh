#!/usr/bin/env bash
# Scripted games played by the Windows build under wine64 must match the native
# build byte for byte, line ends aside, with the same exit status. The games are
# the files in tests/games/, which also seed the fuzzer.
# Usage: tests/wine_games.sh path/to/tictactoe path/to/tictactoe.exe
set -uo pipefail
native=$1
exe=$2
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export WINEDEBUG=-all WINEPREFIX=${WINEPREFIX:-$work/prefix}

"$wine" wineboot --init >/dev/null 2>&1 # the first start sets up the prefix

games=$(dirname "$0")/games
failed=0
for input in "$games"/*; do
    "$native" <"$input" >"$work/native" 2>/dev/null
    want=$?
    "$wine" "$exe" <"$input" 2>/dev/null | tr -d '\r' >"$work/wine"
    got=${PIPESTATUS[0]}
    if [ "$got" = "$want" ] && cmp -s "$work/native" "$work/wine"; then
        printf 'ok     %-20s status %s\n' "${input##*/}" "$got"
    else
        printf 'FAILED %-20s status %s, native %s\n' "${input##*/}" "$got" "$want"
        diff <(od -c "$work/native") <(od -c "$work/wine") | head -n 10
        failed=1
    fi
done
exit $failed
