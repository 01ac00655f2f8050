#!/usr/bin/env bash
# Hostile input at scale: each case must end with the right exit status and the
# right number of refusals, with the game's peak resident memory under 10 MB
# however large the input; endless input must not keep the first board from the
# screen; and a limit on the address space may stop the game from loading, but
# never kills it with a signal. A run that takes over 2 minutes is killed, with
# all it started. Run it on a plain build: sanitizers and emulators cannot run
# under the address-space limit.
# Usage: tests/hostile_input.sh [path/to/tictactoe]
set -uo pipefail
game=$(realpath "${1:-build/tictactoe}")
unset ACCESSIBLE # the plain game's texts are counted
limit_kb=10240
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

game_moves() { printf '1\n4\n2\n5\n3\n'; }
junk_lines() { yes 'not a number' | head -n 2000000; }
long_line() { head -c 100000000 /dev/zero | tr '\0' "$1"; }
huge_numbers() { yes 99999999999 | head -n 2000000; }
binary_lines() { for _ in $(seq 100000); do printf '\0\0\0\n\377\376\303\050\n'; done; }

# case NAME STATUS REFUSALS GENERATOR...: feeds the generators' output to the game.
case_() {
    local name=$1 want_status=$2 want_refusals=$3
    shift 3
    ( for gen in "$@"; do $gen; done ) |
        timeout -k 5 120 /usr/bin/time -f %M -o "$work/rss" "$game" >"$work/out" 2>"$work/err"
    local status=${PIPESTATUS[1]}
    local rss refusals
    rss=$(tail -n 1 "$work/rss")
    refusals=$(grep -o 'Invalid Move' "$work/out" | wc -l)
    local verdict=ok
    if [ "$status" != "$want_status" ] || [ "$refusals" != "$want_refusals" ] || [ "$rss" -ge "$limit_kb" ]; then
        verdict=FAILED
        failed=1
    fi
    printf '%-6s %-40s status %s (want %s)  refusals %s (want %s)  peak RSS %s KB\n' \
        "$verdict" "$name" "$status" "$want_status" "$refusals" "$want_refusals" "$rss"
}

case_ "2 million junk lines" 1 2000000 junk_lines
case_ "2 million junk lines, then a game" 0 2000000 junk_lines game_moves
case_ "one 100 MB line of letters" 1 1 "long_line a"
case_ "one 100 MB number" 1 1 "long_line 9"
case_ "2 million numbers beyond 32 bits" 1 2000000 huge_numbers
case_ "NUL bytes and invalid UTF-8, then a game" 0 200000 binary_lines game_moves
# endless NAME INPUT: the first board and prompt show at once, though the
# input's first line never ends and there is always more of it ready.
endless() {
    local name=$1
    timeout -k 1 2 "$game" <"$2" >"$work/out" 2>/dev/null
    local verdict=ok
    if [[ $(tail -c 24 "$work/out") != $'\n\tPlayer - 1 [X] turn : ' ]] ||
        ! grep -q 'T I C K' "$work/out"; then
        verdict=FAILED
        failed=1
    fi
    printf '%-6s %-40s shows the board and prompt while it reads\n' "$verdict" "$name"
}
mkfifo "$work/spaces"
tr '\0' ' ' </dev/zero >"$work/spaces" 2>/dev/null &
endless "endless NUL bytes (/dev/zero)" /dev/zero
endless "endless spaces" "$work/spaces"

# Address-space limits from 2 MB to 12 MB: each run either fails to load (status
# 127, with a message of the loader's, not the game's), or plays the game to its
# end; at least one plays.
played=0
bad=""
for kb in $(seq 2000 100 12000); do
    printf '1 4 2 5 3\n' | (ulimit -v "$kb" && exec "$game") >/dev/null 2>"$work/err"
    status=$?
    if [ "$status" = 0 ]; then
        played=$((played + 1))
    elif [ "$status" != 127 ] || [ ! -s "$work/err" ] || grep -q '^tictactoe:' "$work/err"; then
        bad="$bad $kb KB: status $status $(head -c 80 "$work/err");"
    fi
done
if [ -n "$bad" ] || [ "$played" = 0 ]; then
    printf 'FAILED address-space limits: %s plays;%s\n' "$played" "$bad"
    failed=1
else
    printf 'ok     address-space limits 2-12 MB: %s of 101 play, the rest fail to load\n' "$played"
fi
exit $failed
