#!/usr/bin/env bash
# Runs test suites again and again while busy loops keep every core this script
# may use at work, as other builds do on a shared CI machine, and says how many
# runs of each suite passed. The loops inherit the script's CPU affinity, and
# so does the suite: started under taskset, the script models a smaller
# machine. The loops are ended by their process ids however the script ends
# (its end, a failure, Ctrl-C, SIGTERM). After each run, anything the run left
# running (found by a mark in its environment) fails the run and is killed.
# A failed run's output is kept in a log, named at the end.
# Suites, each run from the source tree with its builds in place:
#   native  ctest --test-dir build -j 4 (build it first)
#   win64   ctest --preset win64 (build, and build-win64 by its workflow)
#   win32   ctest --preset win32 (build, and build-win32 by its workflow)
# Usage: tests/under_load.sh [--loops N] [--runs K] SUITE...
#   N busy loops (by default one for each core, as nproc counts them), K runs
#   of each suite (by default 3).
# Example, the project's 2-core CI machine with other builds on it:
#   taskset -c 0,1 tests/under_load.sh --loops 8 --runs 5 win64
set -uo pipefail
loops=$(nproc) runs=3
usage="usage: $0 [--loops N] [--runs K] native|win64|win32..."
while [ $# -gt 1 ] && { [ "$1" = --loops ] || [ "$1" = --runs ]; }; do
    [[ $2 =~ ^[0-9]+$ ]] || { echo "$usage" >&2; exit 2; }
    if [ "$1" = --loops ]; then loops=$2; else runs=$2; fi
    shift 2
done
[ $# -gt 0 ] || { echo "$usage" >&2; exit 2; }
for name in "$@"; do
    case $name in native | win64 | win32) ;; *) echo "$usage" >&2; exit 2 ;; esac
done
cd "$(dirname "$0")/.." || exit 2
logs=$(mktemp -d)
# Everything a run starts carries this mark, so that what it leaves is found.
export TICTACTOE_UNDER_LOAD=$$

busy=() suite=
# end: ends the busy loops, by their ids, then interrupts a suite still
# running, as Ctrl-C would, and waits for it.
end() {
    [ ${#busy[@]} = 0 ] || kill "${busy[@]}" 2>/dev/null
    [ -z "$suite" ] || kill -INT "$suite" 2>/dev/null
    wait 2>/dev/null
}
trap end EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# leftovers: the ids of processes that carry the mark, other than the script
# and its loops.
leftovers() {
    local environ pid
    for environ in /proc/[0-9]*/environ; do
        pid=${environ#/proc/}
        pid=${pid%/environ}
        if [ "$pid" = $$ ] || [ "$pid" = "$BASHPID" ] || [[ " ${busy[*]} " = *" $pid "* ]]; then
            continue
        fi
        tr '\0' '\n' 2>/dev/null <"$environ" | grep -qx "TICTACTOE_UNDER_LOAD=$$" && echo "$pid"
    done 2>/dev/null
}

# Each loop in a session of its own, as another build would be: the kernel
# shares the cores out between sessions first (autogroups), so loops in the
# script's own session would slow the script alone, not the games that tmux
# and wineserver start in sessions of their own.
for _ in $(seq "$loops"); do
    setsid sh -c 'while :; do :; done' &
    busy+=($!)
done
echo "$loops busy loops on $(nproc) cores ($(taskset -pc $$ | sed 's/.*: //'))"

failed=0
for name in "$@"; do
    passed=0
    for run in $(seq "$runs"); do
        log=$logs/$name-$run.log
        # In the background, so that a signal to the script is handled at once.
        if [ "$name" = native ]; then
            ctest --test-dir build -j 4 --output-on-failure >"$log" 2>&1 &
        else
            ctest --preset "$name" >"$log" 2>&1 &
        fi
        suite=$!
        wait "$suite"
        status=$?
        suite=
        left=$(leftovers)
        if [ -n "$left" ]; then
            {
                echo "left running after the run:"
                ps -o pid,args -p "$(tr '\n' , <<<"$left")"
            } >>"$log"
            # shellcheck disable=SC2086 # one id a line
            kill -KILL $left 2>/dev/null
            status=1
        fi
        if [ $status = 0 ]; then
            passed=$((passed + 1))
            echo "pass   $name run $run ($(grep -o 'Total Test time.*' "$log"))"
            rm -f "$log"
        else
            echo "FAILED $name run $run: $(grep -E -m 3 'FAILED|\*\*\*|Failed|left running' "$log" | tr '\n' ' ')"
            failed=1
        fi
    done
    echo "$name: $passed of $runs runs passed"
done
[ $failed = 0 ] || echo "the failed runs' output: $logs"
[ $failed = 1 ] || rmdir "$logs"
exit $failed
