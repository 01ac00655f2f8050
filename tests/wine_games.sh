#!/usr/bin/env bash
# Scripted games played by the Windows build under wine must match the native
# build byte for byte, line ends aside, with the same exit status: every game in
# tests/games/ between two players, and some of them against the computer with
# a fixed seed, and in plain lines (--accessible, ACCESSIBLE); and two runs
# that share one file of two games. Each game has
# 30 s to end (timeout kills its whole process group), and the first that hangs
# ends the run, so that a hung game fails it long before the test's own time
# limit and leaves nothing running.
# Usage: tests/wine_games.sh path/to/tictactoe path/to/wine64 path/to/tictactoe.exe
set -uo pipefail
[ $# = 3 ] || { echo "usage: $0 NATIVE WINE EXE" >&2; exit 2; }
native=$1
wine=$2
exe=$3
unset ACCESSIBLE # the plain game's runs hold wherever they are run
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
games=$(dirname "$0")/games
failed=0

# game INPUT [OPTION...]: plays INPUT through both builds and compares them.
game() {
    local input=$1
    shift
    timeout -k 1 10 "$native" "$@" <"$input" >"$work/native" 2>/dev/null
    local want=$?
    timeout -k 5 30 "$wine" "$exe" "$@" <"$input" 2>"$work/err" | tr -d '\r' >"$work/wine"
    local got=${PIPESTATUS[0]}
    local name="${input##*/} $*"
    if [ "$got" = "$want" ] && cmp -s "$work/native" "$work/wine"; then
        printf 'ok     %-40s status %s\n' "$name" "$got"
    else
        printf 'FAILED %-40s status %s, native %s\n' "$name" "$got" "$want"
        diff <(od -c "$work/native") <(od -c "$work/wine") | head -n 10
        head -c 600 "$work/err"
        failed=1
        hung "$want" "$got"
    fi
}

# hung STATUS...: ends the run when a status says that timeout ended a game.
hung() {
    local s
    for s in "$@"; do
        case $s in 124 | 137) echo "FAILED a game hung: the run ends here"; exit 1 ;; esac
    done
}

# twice: a file of two games for two runs, one after the other: each run leaves
# the file just after the last number it used, for the next, and a run between
# them that reads nothing (--version) leaves it where it found it.
twice() {
    printf '1 4 2 5 3\n1 2 3 5 4 6 8 7 9\n' >"$work/two"
    { timeout -k 1 10 "$native"; echo "status $?"; timeout -k 1 10 "$native" --version >/dev/null
      timeout -k 1 10 "$native"; echo "status $?"; } <"$work/two" >"$work/native" 2>&1
    # Into a file, not a pipe: the wineserver and wine's services, if these
    # runs start them, keep their standard error open long after.
    { timeout -k 5 30 "$wine" "$exe"; echo "status $?"; timeout -k 5 30 "$wine" "$exe" --version >/dev/null
      timeout -k 5 30 "$wine" "$exe"; echo "status $?"; } <"$work/two" >"$work/both" 2>&1
    tr -d '\r' <"$work/both" >"$work/wine"
    if cmp -s "$work/native" "$work/wine"; then
        printf 'ok     %-40s\n' "two runs from one file"
    else
        printf 'FAILED %-40s\n' "two runs from one file"
        diff "$work/native" "$work/wine" | head -n 10
        failed=1
    fi
}

for input in "$games"/*; do
    game "$input"
done
twice
game "$games/x_wins" --computer=O --seed=42
game "$games/draw" -cX -s 7 --level medium
game "$games/o_wins" -c o -l easy -s 4294967295
game "$games/draw" --games 2
game "$games/x_wins" --comp=X --gam=3 --seed=11
# Played by ear: the same lines everywhere, by the option or by ACCESSIBLE.
game "$games/draw" --accessible
game "$games/refused_at_end" --accessible -cX -s7
game "$games/draw" --accessible --games 2 --alternate
export ACCESSIBLE=1
game "$games/o_wins"
game "$games/o_wins" --accessible=never
unset ACCESSIBLE
exit $failed
