#!/bin/sh
# Runs a program under wine with wine's standard error in a file of its own,
# written out on this script's standard error once wine has ended. Wine's own
# services (services.exe, explorer.exe, winedevice.exe...), which a program
# may start, and the wineserver, if it starts that, keep the program's
# standard error open for as long as they run, while other tests use the
# prefix. ctest ends a test only once every holder of its output has closed
# it, so a test that happened to start them would wait for the other tests,
# past its own time limit. (They hold /dev/null as their standard output.)
# Usage: tests/wine_run.sh WINE PROGRAM [ARGUMENT...]
errors=$(mktemp) || exit 1
"$@" 2>"$errors"
status=$?
cat "$errors" >&2
rm -f "$errors"
exit $status
