#!/bin/sh
# Runs a program under wine with wine's standard error in a file of its own,
# written out on this script's standard error once wine has ended. The first
# wine program of a prefix starts the wineserver and wine's own services
# (services.exe, explorer.exe, winedevice.exe...), which keep that program's
# standard error open for as long as they run: while any other test uses the
# prefix, and some seconds after. ctest ends a test only once every holder of
# its output has closed it, so a test that happened to start them would wait
# for the other tests, past its own time limit. (They hold /dev/null as their
# standard output.)
# Usage: tests/wine_run.sh WINE PROGRAM [ARGUMENT...]
errors=$(mktemp) || exit 1
"$@" 2>"$errors"
status=$?
cat "$errors" >&2
rm -f "$errors"
exit $status
