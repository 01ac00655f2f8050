#!/bin/sh
# The wineserver of the Windows tests' prefix ($WINEPREFIX), for a whole ctest
# run: the fixture that sets up the prefix starts it, the cleanup test ends it.
# The wineserver that wine starts by itself (Debian's wineserver command, with
# -p0) shuts down as soon as no Windows program runs, and a program that
# starts at that moment is ended with it a few seconds later, silently: so a
# game of the console test once vanished under load, between two in-process
# tests. This one stays until it is ended, by "end" or, should ctest be killed
# or interrupted first, by a watcher that ends it once ctest has gone.
# Usage, as ctest's tests (ctest is the parent of "start"):
#   tests/wine_server.sh start WINESERVER WINE...  ends a server that a killed
#       run left, starts the run's server and its watcher, then sets up the
#       prefix by WINE... wineboot --init (WINE... is how wine is started),
#       whose output it keeps in $WINEPREFIX.boot
#   tests/wine_server.sh end WINESERVER            ends the server and watcher
set -u
action=$1 server=$2
shift 2
watcher=$WINEPREFIX.watcher # the watcher's process id, the id of its group too

# stop_watcher: ends the watcher a run started, with its sleep.
stop_watcher() {
    [ -f "$watcher" ] && kill -- "-$(cat "$watcher")" 2>/dev/null
    rm -f "$watcher"
}

case $action in
start)
    stop_watcher
    "$server" -k 2>/dev/null
    mkdir -p "$WINEPREFIX" || exit 1 # where the server keeps its socket's name
    # Into a file, which the server, once in the background, keeps open.
    "$server" -p </dev/null >"$WINEPREFIX.server" 2>&1
    status=$?
    if [ $status != 0 ]; then
        echo "the prefix's wineserver did not start (status $status):"
        cat "$WINEPREFIX.server"
        exit 1
    fi
    setsid sh -c 'while kill -0 "$1" 2>/dev/null; do sleep 1; done; "$2" -k' sh "$PPID" "$server" \
        </dev/null >/dev/null 2>&1 &
    echo $! >"$watcher"
    # Through a file: the services that wineboot starts keep what it writes to
    # open, and the server, which holds it for them, stays for the run.
    "$@" wineboot --init >"$WINEPREFIX.boot" 2>&1
    status=$?
    cat "$WINEPREFIX.boot"
    exit $status
    ;;
end)
    stop_watcher
    "$server" -k 2>/dev/null
    exit 0
    ;;
*)
    echo "usage: $0 start WINESERVER WINE... | end WINESERVER" >&2
    exit 2
    ;;
esac
