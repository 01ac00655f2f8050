#!/usr/bin/env bash
# Games played at a real terminal, checked by what the screen shows rather than
# by the bytes written (wine turns the Windows console calls into escape codes of
# its own): a shell in a tmux pane starts the game, a move is typed only once the
# screen shows the board it is meant for, and then
# - every screen holds one title and the current grid, from its first line,
#   and nothing older; at a
#   POSIX terminal, on the alternate screen, and the shell's own screen and
#   scrollback keep what they held, the final grid and verdict added once;
# - a person typing on the screens that are the game's own (alone, several
#   games) is told how to stop, and q stops the run, at a prompt or between
#   games;
# - the marks are coloured there, red and cyan, a completed line in reverse
#   video, unless NO_COLOR, --color=never or TERM=dumb says otherwise;
# - at a POSIX terminal, Ctrl-C and Ctrl-Z show the shell's own screen, and fg
#   the game's again;
# - the board after a computer's move names the computer's mark and says
#   where it went (the move itself, shown at its prompt for 0.8 s, is not
#   waited for: so short a screen cannot be caught for certain on a busy
#   machine; the terminal tests check it and its pause byte by byte);
# - the verdict stands on the final grid's screen, and the shell's prompt on the
#   line after it;
# - the scrollback keeps no old board;
# - of two games in a row, the second waits for Enter under the score; what
#   follows an answer to that question (q, a line longer than the game reads
#   at once, at a Windows console Ctrl-Z then Enter) starts on the next line,
#   no blank line between, the final score of the game finished first;
# - keys typed ahead of the computer's move, with the move it answers, whole
#   lines or part of one, never act.
# - in a window 40 or 50 columns wide, our own screens fit, no label parted
#   from its number; the classic game's run on as they always have;
# - a run against the computer ends with its record, in a folder of the
#   case's own.
# At a Windows console, Ctrl-C ends the game, and keys typed ahead all count
# where the output goes to a file.
# A Windows game started from a console of its own (as a double-click starts it)
# asks for Enter before its window closes, however it ends; started from a
# Command Prompt it does not, and a wrong command line there points to README.txt,
# since no one can type --help in it. At a Windows console, Ctrl-Z then Enter at
# the question between games ends the run, and at the window's closing question
# a Ctrl-Z after other keys is no end: Enter closes the window; and the marks
# are painted as its cells show them, read by tests/console_cells.cpp (--cells)
# in the same console right after the game. Under wine, the usual games run
# through "cmd /c", and the rest bare. Where wine64 runs a
# 32-bit game through an emulated loader (--shared-console), wine64 stays in
# the console beside the game, so no console is the game's alone: the cases of
# a window of its own are left out, and said to be.
# Each case runs on its own: a tmux server of its own, and a deadline of 60 s,
# well inside the 120 s TIMEOUT of its ctest test. A case stops at the first
# screen that is not as it should be once the screen has shown something else
# for 10 s, and fails once it has taken 60 s; it always ends its tmux server,
# and with it the games, by SIGKILL, and a watcher in a session of its own does
# the same should the script be killed, or the case overrun by 5 s. A run of
# several cases stops at the first that fails.
# Usage: tests/console_games.sh [--shared-console] [--wine WINE [--cells CELLS]] GAME [CASE...]
#        tests/console_games.sh [--shared-console] [--wine WINE] --list
# with no CASE, every case of the kind, in turn; --list names them, one a line.
# For example:
#        tests/console_games.sh build/tictactoe
#        tests/console_games.sh build/tictactoe colours own_screen
#        tests/console_games.sh --wine /usr/lib/wine/wine64 --cells build-win64/tests/console_cells.exe build-win64/tictactoe.exe
#        tests/console_games.sh --shared-console --wine WINE --cells CELLS build-win32/tictactoe.exe
# (the Windows games need their prefix's wineserver running, as ctest's fixture
# starts it: run them as ctest --preset win64 -R wine_console/NAME).
set -uo pipefail
wine= shared_console= cells=
if [ "${1:-}" = --shared-console ]; then
    shared_console=1
    shift
fi
if [ "${1:-}" = --wine ] && [ $# -ge 2 ]; then
    wine=$2
    shift 2
    if [ "${1:-}" = --cells ] && [ $# -ge 2 ]; then
        cells=$2
        shift 2
    fi
fi
usage="usage: $0 [--shared-console] [--wine WINE [--cells CELLS]] GAME [CASE...] | --list"
[ $# -ge 1 ] || { echo "$usage" >&2; exit 2; }
game=$1
shift
screen_limit=10 case_limit=60

# tmux ARGUMENT...: this case's own tmux server.
tmux() { command tmux -L "$socket" -f /dev/null "$@"; }
# end_games: kills every pane's session, so that a game that ignores the
# hang-up tmux sends it goes too, then the server.
end_games() {
    local pane
    for pane in $(tmux list-panes -a -F '#{pane_pid}' 2>/dev/null); do
        pkill -KILL -s "$pane" 2>/dev/null
    done
    tmux kill-server 2>/dev/null
}
# end: ends the case's games and tmux server, then its watcher, and removes
# its files.
end() {
    end_games
    [ -z "${watcher:-}" ] || kill -- "-$watcher" 2>/dev/null
    rm -rf "$work"
}
# watch: starts the case's watcher, in a session of its own, which no signal
# to the script's process group reaches: once the script or the case's shell
# has gone (killed, say), or the case has run 5 s past its deadline, it ends
# the case's games and tmux server.
watch() {
    local case_shell=$BASHPID
    watcher=$(setsid bash -c "socket=$(printf %q "$socket"); $(declare -f tmux end_games)"'
        while kill -0 "$1" 2>/dev/null && kill -0 "$2" 2>/dev/null && [ $SECONDS -lt "$3" ]; do sleep 0.2; done
        end_games' watch $$ "$case_shell" $((case_limit + 5)) </dev/null >/dev/null 2>&1 &
        echo $!)
}

# end_session: ends the game's session, and every process in its pane.
end_session() {
    local pane
    pane=$(tmux display-message -p -t game '#{pane_pid}' 2>/dev/null) && pkill -KILL -s "$pane"
    tmux kill-session -t game 2>/dev/null
}

# fail MESSAGE: says what went wrong and ends the run, and the games with it.
fail() {
    printf 'FAILED %s\n' "$1"
    exit 1
}

# The lines a screen shows, blank ones dropped and white space removed, so that
# tabs expanded by the terminal do not matter.
squeeze() { sed 's/[[:space:]]//g' | grep -v '^$'; }

# board GRID [LEGEND [GAME]]: the title and grid as squeezed lines; GRID lists the
# nine cells; GAME is the line of several games. A legend with the computer
# comes under the title of one player.
board() {
    local g=$1 legend=${2:-PLAYER-1[X]PLAYER-2[O]} players=FOR2PLAYERS
    [[ $legend != *COMPUTER* ]] || players=FOR1PLAYER
    printf '%s\n' 'TICK--TAC--TOE--GAME' "$players" "$legend"
    [ -z "${3:-}" ] || printf '%s\n' "$3"
    printf '%s\n' '||' \
        "${g:0:1}|${g:1:1}|${g:2:1}" '___|_____|____' '||' \
        "${g:3:1}|${g:4:1}|${g:5:1}" '___|_____|____' '||' \
        "${g:6:1}|${g:7:1}|${g:8:1}" '||'
}

# The lines a screen shows, white space removed, blank ones kept but those
# after the last line that holds something.
lines() { sed 's/[[:space:]]//g' | awk '{ l[NR] = $0; if ($0 != "") last = NR } END { for (i = 1; i <= last; i++) print l[i] }'; }

# in_time: fails the case once it has taken its 60 s.
in_time() {
    [ $SECONDS -lt "$deadline" ] || fail "the case took more than $case_limit s"
}

# wait_for WANT [LINES]: waits until the visible screen is exactly WANT, or its
# last LINES lines are; the case fails if it shows anything else for 10 s.
wait_for() {
    local want=$1 lines=${2:-1000} screen shown until=$((SECONDS + screen_limit + 1))
    while :; do
        screen=$(tmux capture-pane -p -t game) || fail "the game's pane has gone"
        shown=$(squeeze <<<"$screen" | tail -n "$lines")
        [ "$shown" = "$want" ] && return 0
        in_time
        [ $SECONDS -lt $until ] || break
        sleep 0.1
    done
    printf 'the screen shows:\n%s\n--- instead of:\n%s\n' "$shown" "$want"
    fail "a screen was wrong for $screen_limit s"
}

# launch HOW OPTIONS [ENV]: starts the game in a new pane's shell: natively, or
# under wine through "cmd /c" or bare, in a console of its own; ENV (by default
# NO_COLOR=1) is set for it. Through cmd, the case's folder holds its record.
launch() {
    local command
    case $1 in
    native) command="$(printf %q "$game") $2" ;;
    # The record is the case's own: wine sets LOCALAPPDATA for the prefix, but
    # cmd passes on what it is told.
    cmd) command="$(printf %q "$wine") cmd /c set $(printf %q "LOCALAPPDATA=Z:${work//\//\\}&&")"
        command+=" $(printf %q "$(dirname "$game")\\$(basename "$game")") $2" ;;
    bare) command="$(printf %q "$wine") $(printf %q "$game") $2" ;;
    esac
    end_session
    tmux new-session -d -s game -x "${window_width:-160}" -y 40 "env PS1='PROMPT> ' bash --norc --noprofile -i"
    # Ctrl-Z must reach the game, not stop it as a job of the shell.
    tmux send-keys -t game "stty susp undef; env -u ACCESSIBLE ${3:-NO_COLOR=1} $command" Enter
}

# record LEVEL VERDICT...: the record at LEVEL, squeezed, as a run against the
# computer ends, in a case's own state folder, after games with these VERDICTs.
record() {
    local level=$1 won=0 lost=0 drawn=0 verdict
    shift
    for verdict in "$@"; do
        case $verdict in
        *lost*) lost=$((lost + 1)) ;;
        *haswon*) won=$((won + 1)) ;;
        *) drawn=$((drawn + 1)) ;;
        esac
    done
    echo "Recordat$level:${won}won,${lost}lost,${drawn}drawn."
}

# The line under a board where a person is to type on the game's own screens,
# where each key is an answer, and where Enter ends each (--keys=never).
help=Typeafreebox,utotakeback,qtostop.
help_lines=TypeafreeboxandEnter,utotakeback,qtostop.

# play NAME HOW COMPUTER VERDICT MOVES...: plays one game, started HOW (native,
# cmd or bare), typing the MOVES of the player the COMPUTER mark (or -) is not,
# and checks it: between two players each move and Enter; against the
# computer, where each key is an answer, the key alone.
play() {
    local name=$1 how=$2 computer=$3 verdict=$4
    shift 4
    local grid=123456789 mark=X player=1 box options= legend= took=
    [ "$computer" = - ] || options="--computer $computer --seed 7"
    [ "$computer" = X ] && legend='COMPUTER(HARD)[X]YOU[O]'
    [ "$computer" = O ] && legend='YOU[X]COMPUTER(HARD)[O]'

    launch "$how" "$options"
    for box in "$@"; do
        if [ "$mark" = "$computer" ]; then
            took="Computer[$mark]tookbox$box" # on the next screen
        else
            local prompt="Player-$player[$mark]turn:" line=
            [ "$computer" = - ] || prompt="Yourturn[$mark]:" line=$help
            wait_for "$(board $grid $legend; [ -z "$took" ] || echo "$took"; [ -z "$line" ] || echo "$line"
                echo "$prompt")"
            # Each board comes on a cleared screen, from its top line.
            [ "$(tmux capture-pane -p -t game | head -n 1 | squeeze)" = 'TICK--TAC--TOE--GAME' ] ||
                fail "$name ($how): the board does not start on the screen's first line"
            if [ "$computer" = - ]; then tmux send-keys -t game "$box" Enter; else tmux send-keys -t game "$box"; fi
            took=
        fi
        grid=${grid/$box/$mark}
        if [ $mark = X ]; then mark=O player=2; else mark=X player=1; fi
    done
    local final
    final=$(board $grid $legend; [ -z "$took" ] || echo "$took"; echo "$verdict"
        [ "$computer" = - ] || record hard "$verdict")
    if [ "$how" = bare ]; then
        wait_for "$(echo "$final"; echo 'PressEntertoclosethiswindow.')"
        tmux send-keys -t game Enter
        wait_for "$(echo "$final"; echo 'PressEntertoclosethiswindow.'; echo 'PROMPT>')"
    else # the lines above are the shell's own, at a POSIX terminal
        wait_for "$(echo "$final"; echo 'PROMPT>')" $(($(echo "$final" | wc -l) + 1))
    fi
    local after titles
    after=$(tmux capture-pane -p -t game | grep -v 'Record at' | grep -A1 -E 'won the game|GAME DRAW' | sed -n 2p)
    titles=$(tmux capture-pane -p -t game -S - | grep -c 'T I C K')
    end_session
    if [ "$how" != bare ] && [[ $after != PROMPT\>* ]]; then
        fail "$name ($how): the line after the verdict is '$after', not the shell's prompt"
    fi
    [ "$titles" = 1 ] || fail "$name ($how): the screen and its scrollback hold $titles titles, not one"
    echo "ok     $name ($how)"
}

# window NAME KEYS LAST OPTION...: starts the Windows game bare, with the
# OPTIONs; once it waits for a move, if KEYS is not -, types KEYS and Enter.
# The window must then ask for Enter under the line LAST, and close only once
# Enter is pressed after the question.
window() {
    local name=$1 keys=$2 last=$3
    shift 3
    local options=
    [ $# = 0 ] || options=$(printf '%q ' "$@")
    launch bare "$options"
    if [ "$keys" != - ]; then
        wait_for 'Player-1[X]turn:' 1
        tmux send-keys -t game "$keys" Enter
    fi
    wait_for "$(printf '%s\n' "$last" 'PressEntertoclosethiswindow.')" 2
    sleep 1
    wait_for "$(printf '%s\n' "$last" 'PressEntertoclosethiswindow.')" 2
    tmux send-keys -t game Enter
    wait_for 'PROMPT>' 1
    end_session
    echo "ok     $name (bare)"
}

# from_file: a bare game whose input is a file, not the console, has no window
# of its own to keep open, whatever the console's count of processes: it ends
# without asking for Enter.
from_file() {
    local moves
    moves=$(mktemp -p "$work")
    printf '1 4 2 5 3\n' >"$moves"
    launch bare "< $(printf %q "$moves")"
    wait_for "$(printf '%s\n' "$x_wins" 'PROMPT>')" 2
    end_session
    rm -f "$moves"
    echo "ok     input from a file at a console asks nothing at the end (bare)"
}

# ctrl_c: Ctrl-C at the console ends the game, which waits for a move.
ctrl_c() {
    launch bare --games=2
    wait_for 'Player-1[X]turn:' 1
    tmux send-keys -t game C-c
    wait_for 'Player-1[X]turn:PROMPT>' 1 # the shell's prompt where the game left off
    end_session
    echo "ok     Ctrl-C ends the game (bare)"
}

# wine_console: waits until wine's console holds the pane's terminal: its
# conhost.exe runs there and has taken the terminal out of its line mode. Keys
# typed before then are the terminal's own: its line mode turns each Enter
# into a line feed, which the console then reads as Ctrl-J, no end of a line,
# and the game would wait for ever.
wine_console() {
    local tty
    tty=$(tmux display-message -p -t game '#{pane_tty}')
    local until=$((SECONDS + screen_limit + 1))
    while [ $SECONDS -lt $until ]; do
        if pgrep -t "${tty#/dev/}" -f 'conhost\.exe' >/dev/null &&
            stty -F "$tty" -a | grep -q -- '-icanon'; then
            return 0
        fi
        in_time
        sleep 0.1
    done
    fail "wine's console did not start in $screen_limit s"
}

# typed_ahead HOW [NUL]: where the output goes to a file, or with NUL to the
# null device, which show no one the computer's moves, keys typed ahead all
# count: 5, 1 and 9, then q, typed at once as soon as the game's console is
# there, play the game to its stop, with status 0.
typed_ahead() {
    local out to
    out=$(mktemp -p "$work")
    to="> $(printf %q "$out")"
    [ "${2:-}" != NUL ] || to="'>' NUL" # cmd's own redirection
    launch "$1" "--computer O --level medium --seed 1 $to; echo status=\$?"
    wine_console
    tmux send-keys -t game 5 Enter 1 Enter 9 Enter q Enter
    wait_for "$(printf '%s\n' status=0 'PROMPT>')" 2
    end_session
    if [ "${2:-}" != NUL ] && ! grep -q 'Game stopped.' "$out"; then
        fail "keys typed ahead ($1): the game did not stop"
    fi
    rm -f "$out"
    echo "ok     keys typed ahead all count where the output is ${2:-a file} ($1)"
}

# closing_keys: text, then Ctrl-Z, then Enter at a window's closing question is
# an Enter, since Ctrl-Z ends the input only at a line's start: the window closes.
closing_keys() {
    launch bare --help
    wait_for 'PressEntertoclosethiswindow.' 1
    tmux send-keys -t game abc C-z Enter
    wait_for 'PROMPT>' 1
    end_session
    echo "ok     text, Ctrl-Z and Enter close a window of its own (bare)"
}

# two_games HOW: two games in a row, each typed on one line (where Enter ends
# each answer); the second waits for Enter, and the final score stands under
# the last board.
two_games() {
    local how=$1 help=$help_lines
    launch "$how" '--games 2 --keys=never'
    wait_for 'Player-1[X]turn:' 1
    tmux send-keys -t game '1 4 2 5 3' Enter
    wait_for "$(printf '%s\n' 'Congratulations!Player-1[X]haswonthegame' 'Aftergame1of2-Player-1:1,Player-2:0,draws:0' \
        'PressEnterforgame2of2,orqtostop:')" 3
    tmux send-keys -t game Enter
    local legend='PLAYER-1[X]PLAYER-2[O]' game2='Game2of2-Player-1:1,Player-2:0,draws:0'
    wait_for "$(board 123456789 $legend $game2; echo "$help"; echo 'Player-1[X]turn:')"
    tmux send-keys -t game '1 2 3 5 4 6 8 7 9' Enter
    local last
    last=$(board XOXXOOOXX $legend $game2; echo 'GAMEDRAW!!!'
        echo 'Finalscoreafter2games-Player-1:1,Player-2:0,draws:1'; echo 'PROMPT>')
    wait_for "$last" "$(wc -l <<<"$last")"
    end_session
    echo "ok     two games in a row ($how)"
}

# blind NAME HOW KEYS...: the computer opens (9); the person's 5 and Enter,
# then the KEYS, are typed at once, so that the KEYS are certainly waiting,
# typed blind, while the computer answers the 5 (2) and shows its move, at
# whose end the game drops them: none of them may act. The person's prompt
# then waits with nothing typed, and the box typed at it (4) is the one taken.
# Each key is an answer here: the Enter after the 5 is out of habit.
blind() {
    local name=$1 how=$2 legend='COMPUTER(HARD)[X]YOU[O]'
    shift 2
    launch "$how" '--computer X --seed 7'
    wait_for "$(board 12345678X $legend; echo 'Computer[X]tookbox9'; echo "$help"; echo 'Yourturn[O]:')"
    tmux send-keys -t game 5 Enter "$@"
    wait_for "$(board 1X34O678X $legend; echo 'Computer[X]tookbox2'; echo "$help"; echo 'Yourturn[O]:')"
    tmux send-keys -t game 4 Enter
    wait_for "$(board 1X3OOX78X $legend; echo 'Computer[X]tookbox6'; echo "$help"; echo 'Yourturn[O]:')"
    end_session
    echo "ok     $name ($how)"
}

# at_question NAME HOW KEYS LINE...: after the first of three games, the KEYS
# (tmux's names, split at blanks) and Enter answer the question between games;
# the screen's last lines are then the LINEs. With `whole` set, no blank line
# stands among them, nor just before them. q stops the run with the score of
# the games finished; at a Windows console, Ctrl-Z at the start of the line
# ends the input, and the run with it, and after other keys is no end.
at_question() {
    local name=$1 how=$2 key=$3
    shift 3
    launch "$how" '--games 3 --keys=never'
    wait_for 'Player-1[X]turn:' 1
    tmux send-keys -t game '1 4 2 5 3' Enter
    wait_for 'PressEnterforgame2of3,orqtostop:' 1
    # shellcheck disable=SC2086 # the keys are split as documented
    tmux send-keys -t game $key Enter
    wait_for "$(printf '%s\n' "$@")" $#
    if [ -n "${whole:-}" ]; then
        local last
        last=$(tmux capture-pane -p -t game | lines | tail -n $(($# + 1)))
        if [ -z "$(head -n 1 <<<"$last")" ] || [ "$(tail -n $# <<<"$last")" != "$(printf '%s\n' "$@")" ]; then
            fail "$name ($how): a blank line among the last lines:
$last"
        fi
    fi
    end_session
    echo "ok     $name ($how)"
}

# colours HOW: alone, the marks are red and cyan in the grid and the legend,
# and the completed line in reverse video on the final grid; with NO_COLOR
# set, --color=never or, natively, TERM=dumb, nothing is coloured. Natively,
# as the terminal keeps them (tmux writes them out again as codes of its own);
# at a Windows console, as its cells hold them (console_cells, run in the same
# console right after the game, since wine's console shows no reverse video).
colours() {
    local how=$1 env options cells_out= codes
    for env in 'NO_COLOR=' 'NO_COLOR=1' 'NO_COLOR= TERM=dumb' 'NO_COLOR= --color=never'; do
        options='--computer X --seed 7'
        [[ $env != *--color* ]] || options+=' --color=never'
        if [ "$how" != native ]; then
            [[ $env != *dumb* ]] || continue
            [ -n "$cells" ] || fail "colours ($how): no program to read the console's cells (--cells)"
            cells_out=$(mktemp -p "$work")
            options+=" '&' $(printf %q "$(windows_path "$cells")") '>' $(printf %q "$(windows_path "$cells_out")")"
        fi
        launch "$how" "$options" "${env% --color=never}"
        # Each move only once the screen shows the board it answers: a key typed
        # while the computer's move is shown would be dropped.
        wait_for "$(printf '%s\n' 'Computer[X]tookbox9' "$help" 'Yourturn[O]:')" 3
        tmux send-keys -t game 1 Enter
        wait_for "$(printf '%s\n' 'Computer[X]tookbox3' "$help" 'Yourturn[O]:')" 3
        tmux send-keys -t game 2 Enter
        wait_for 'PROMPT>' 1
        if [ "$how" != native ]; then
            console_colours "$env" "$(tmux capture-pane -p -t game)" "$cells_out"
            end_session
            rm -f "$cells_out"
            continue
        fi
        codes=$(tmux capture-pane -e -p -t game -S - | grep -o -E $'\e\\[[0-9;]*m' | sort -u | tr '\n' ' ')
        end_session
        if [ "$env" = 'NO_COLOR=' ]; then
            for want in 31 36 7; do
                [[ " $codes" =~ \[([0-9]+\;)*$want[\;m] ]] ||
                    fail "colours ($how): no code $want among: $(printf %q "$codes")"
            done
        elif [[ $codes =~ \[(3[1-7]|7)[\;m] ]]; then
            fail "colours ($how, $env): coloured anyway: $(printf %q "$codes")"
        fi
    done
    echo "ok     colours, and none when turned off ($how)"
}

# windows_path PATH: the absolute PATH as wine names it on its drive Z:.
windows_path() {
    local path
    path=$(realpath -m "$1")
    printf 'Z:%s' "${path//\//\\}"
}

# console_colours ENV SCREEN CELLS: checks the final board of colours' game,
# OO X / 45X / 78X, won in the right column, in the console's cells listed in
# the file CELLS, whose grid rows the SCREEN shows. With ENV NO_COLOR= each X
# of the grid is red and each O cyan (FOREGROUND_RED, FOREGROUND_GREEN and
# FOREGROUND_BLUE) on the console's own background, and the line's three
# cells, and they alone, in reverse video (COMMON_LVB_REVERSE_VIDEO); else
# no X or O anywhere on the screen has other attributes than the console's.
console_colours() {
    local env=$1 screen=$2 file=$3 normal box mark attributes want found=
    sed -i 's/\r$//' "$file" # written in text mode
    [[ $(head -n 1 "$file") =~ ^attributes\ ([0-9a-f]{4})$ ]] ||
        fail "colours (cmd, $env): console_cells wrote: $(head -c 300 "$file")"
    normal=$((16#${BASH_REMATCH[1]}))
    # Each cell of the file as BOX MARK ATTRIBUTES, the grid's boxes numbered
    # from the columns of the three cells on each grid row of the screen, 0
    # for a cell outside the grid.
    while read -r box mark attributes; do
        attributes=$((16#$attributes))
        if [ "$env" != 'NO_COLOR=' ]; then
            [ "$attributes" = "$normal" ] || found+="$mark painted $(printf %04x "$attributes") "
            continue
        fi
        [ "$box" != 0 ] || continue
        want=0x3 # FOREGROUND_GREEN | FOREGROUND_BLUE
        [ "$mark" != X ] || want=0x4 # FOREGROUND_RED
        want=$(((normal & 0xf0) | want | (box % 3 == 0 ? 0x4000 : 0)))
        found+="$box $mark "
        [ "$attributes" = "$want" ] || found+="painted $(printf %04x "$attributes"), not $(printf %04x "$want") "
    done < <(awk 'NR == FNR { if ($0 ~ /^ *[1-9XO] +\| +[1-9XO] +\| +[1-9XO] *$/) {
                                  row = FNR - 1; rows++; n = 0
                                  for (c = 1; c <= length($0); c++)
                                      if (substr($0, c, 1) ~ /[1-9XO]/) box[row, c - 1] = 3 * (rows - 1) + ++n
                              }
                              next }
                  FNR > 1 { print (($1, $2) in box) ? box[$1, $2] : 0, $3, $4 }' <(printf '%s\n' "$screen") "$file")
    if [ "$env" != 'NO_COLOR=' ]; then
        [ -z "$found" ] || fail "colours (cmd, $env): coloured anyway: $found"
    elif [ "$found" != '1 O 2 O 3 X 6 X 9 X ' ]; then
        fail "colours (cmd): not a red X and a cyan O in each cell, the line 3 6 9 alone in reverse video: $found"
    fi
}

# blind_opening HOW: the computer opens; a key typed before its move is shown,
# as soon as the game's console is there, was typed blind and is dropped; the
# box typed at the prompt after it (4) is the one taken.
blind_opening() {
    local how=$1 legend='COMPUTER(HARD)[X]YOU[O]'
    launch "$how" '--computer X --seed 7'
    [ "$how" = native ] || wine_console
    tmux send-keys -t game 1
    wait_for "$(board 12345678X $legend; echo 'Computer[X]tookbox9'; echo "$help"; echo 'Yourturn[O]:')"
    tmux send-keys -t game 4
    wait_for "$(board 123OX678X $legend; echo 'Computer[X]tookbox5'; echo "$help"; echo 'Yourturn[O]:')"
    end_session
    echo "ok     a key typed before the computer's opening move is shown is dropped ($how)"
}

# keys_leave_modes: natively, a game played one key at a time, and one ended
# by Ctrl-C, leave the terminal's modes as they found them: stty -g, run by
# the shell before and after each, shows the same.
keys_leave_modes() {
    local way before after
    for way in q C-c; do
        end_session
        tmux new-session -d -s game -x 160 -y 40 "env -u ACCESSIBLE PS1='PROMPT> ' NO_COLOR=1 bash --norc --noprofile -i"
        wait_for 'PROMPT>'
        tmux send-keys -t game "stty -g; $(printf %q "$game") --computer O --seed 7; stty -g" Enter
        wait_for "$(board 123456789 'YOU[X]COMPUTER(HARD)[O]'; echo "$help"; echo 'Yourturn[X]:')"
        tmux send-keys -t game 5
        wait_for "$(echo 'Computer[O]tookbox9'; echo "$help"; echo 'Yourturn[X]:')" 3
        tmux send-keys -t game "$way"
        wait_for 'PROMPT>' 1
        before=$(tmux capture-pane -p -t game -S - | grep -m 1 -E '^[0-9a-f]+(:[0-9a-f]+){30,}')
        after=$(tmux capture-pane -p -t game -S - | grep -E '^[0-9a-f]+(:[0-9a-f]+){30,}' | tail -n 1)
        end_session
        [ -n "$before" ] && [ "$before" = "$after" ] ||
            fail "the terminal's modes after $way: '$after', not as before: '$before'"
    done
    echo "ok     the terminal's modes as found, after q and Ctrl-C (native)"
}

# console_mode_after_the_game: at a Windows console, a game that reads one key
# at a time puts the console's input mode back as it ends: the Command Prompt
# it ran from reads, and echoes, a whole line again. (Under wine, Ctrl-C ends
# every program in the console, the Command Prompt too.)
console_mode_after_the_game() {
    end_session
    tmux new-session -d -s game -x 160 -y 40 "env -u ACCESSIBLE NO_COLOR=1 $(printf %q "$wine") cmd"
    wine_console
    local until=$((SECONDS + screen_limit + 1))
    until tmux capture-pane -p -t game | squeeze | tail -n 1 | grep -q '>$'; do # its prompt
        in_time
        [ $SECONDS -lt $until ] || fail "the Command Prompt shows no prompt"
        sleep 0.1
    done
    tmux send-keys -t game "set LOCALAPPDATA=Z:${work//\//\\}" Enter # the case's own record
    tmux send-keys -t game "$(windows_path "$game") --computer O --seed 7" Enter
    wait_for "$(board 123456789 'YOU[X]COMPUTER(HARD)[O]'; echo "$help"; echo 'Yourturn[X]:')"
    tmux send-keys -t game q
    until=$((SECONDS + screen_limit + 1))
    until tmux capture-pane -p -t game | squeeze | tail -n 3 | tr -d '\n' |
        grep -q "^Gamestopped\.$(record hard).*>\$"; do
        in_time # the keys still unread as the game ends are dropped: type after it
        [ $SECONDS -lt $until ] || fail "the game did not end at q: $(tmux capture-pane -p -t game | tail -n 5)"
        sleep 0.1
    done
    tmux send-keys -t game 'echo typed a whole line' Enter
    until=$((SECONDS + screen_limit + 1))
    until tmux capture-pane -p -t game | grep -q '^typed a whole line'; do
        in_time
        [ $SECONDS -lt $until ] || fail "after the game, the console reads no line: $(tmux capture-pane -p -t game | tail -n 5)"
        sleep 0.1
    done
    tmux capture-pane -p -t game | grep -q '>echo typed a whole line' ||
        fail "after the game, the console echoes no line: $(tmux capture-pane -p -t game | tail -n 5)"
    end_session
    echo "ok     the console's input mode put back as the game ends (cmd)"
}

# own_screen: natively, a line written before the game stays on the shell's
# screen; the game plays on the alternate screen, which Ctrl-Z leaves while
# the game is stopped and fg brings back as it was; after a won game, the
# shell's screen and scrollback hold the line, the command and the final board
# with its verdict, once; Ctrl-C leaves the alternate screen too.
own_screen() {
    local command
    command="echo before the game; $(printf %q "$game")"
    end_session
    tmux new-session -d -s game -x 160 -y 40 "env -u ACCESSIBLE PS1='PROMPT> ' NO_COLOR=1 bash --norc --noprofile -i"
    wait_for 'PROMPT>' # before anything is typed, which the terminal would echo early
    tmux send-keys -t game "$command" Enter
    wait_for "$(board 123456789; echo 'Player-1[X]turn:')"
    [ "$(tmux display -p -t game '#{alternate_on}')" = 1 ] || fail "own screen: not on the alternate screen"
    tmux send-keys -t game C-z
    wait_for 'PROMPT>' 1
    [ "$(tmux display -p -t game '#{alternate_on}')" = 0 ] || fail "own screen: stopped on the alternate screen"
    tmux send-keys -t game fg Enter
    wait_for "$(board 123456789; echo 'Player-1[X]turn:')"
    [ "$(tmux display -p -t game '#{alternate_on}')" = 1 ] || fail "own screen: fg did not come back"
    tmux send-keys -t game '1 4 2 5 3' Enter
    wait_for 'PROMPT>' 1
    local want shown
    want=$(printf '%s\n' "PROMPT>$command" beforethegame | squeeze
        printf '%s\n' '[1]+Stopped' | sed 's/$/*/'
        echo 'PROMPT>fg'; echo "$(printf %q "$game")" | squeeze
        board XXXOO6789; echo "$x_wins"; echo 'PROMPT>')
    shown=$(tmux capture-pane -p -t game -S - | squeeze)
    # The stopped job's line names the command as bash writes it: any text.
    shown=$(sed 's/^\[1\]+Stopped.*/[1]+Stopped*/' <<<"$shown")
    [ "$shown" = "$want" ] || fail "own screen: the shell's screen holds
$shown
--- instead of
$want"
    tmux send-keys -t game "$(printf %q "$game")" Enter
    wait_for 'Player-1[X]turn:' 1
    tmux send-keys -t game C-c
    wait_for 'PROMPT>' 1
    [ "$(tmux display -p -t game '#{alternate_on}')" = 0 ] || fail "own screen: Ctrl-C left the alternate screen on"
    end_session
    echo "ok     the game's own screen, Ctrl-Z, fg, and Ctrl-C (native)"
}

# narrow WIDTH...: two games against the computer in a window WIDTH columns
# wide, the keys u 1 u 1 to 9 typed in turn at each prompt (some refused, one
# taking a move back) until the game ends: no line of any screen, nor of the
# shell's screen after, fills the window's width, as a line the terminal
# wraps does; and the lines that had to fit say all their words, the record
# counting the games of every window. The classic game is left as it is.
narrow() {
    local width round key screen seen last lost=0 # the case's record so far
    for width in "$@"; do
        window_width=$width launch "$how" '--computer O --games 2 --seed 7'
        seen=
        for round in 1 2; do
            for key in u 1 u 1 2 3 4 5 6 7 8 9 Enter; do
                at_prompt
                fits "$width" "$screen"
                seen+=$(squeeze <<<"$screen" | tr -d '\n')
                [ "$last" = 'Yourturn[X]:' ] || break
                [ "$key" != Enter ] || fail "narrow ($how): the game goes on past every box"
                tmux send-keys -t game "$key"
                while [ "$(tmux capture-pane -p -t game)" = "$screen" ]; do in_time; sleep 0.05; done
            done
            # An Enter within a second of the last box is taken for habit:
            # the player presses it again, until the next game is shown.
            while [ $round = 1 ] && [ "$last" = question ]; do
                tmux send-keys -t game Enter
                sleep 1
                at_prompt
            done
        done
        [ "$last" = 'PROMPT>' ] || fail "narrow ($how): the run did not end after two games, but showed
$screen"
        screen=$(tmux capture-pane -p -t game -S -)
        fits "$width" "$screen"
        seen+=$(squeeze <<<"$screen" | tr -d '\n')
        local said
        for said in 'TICK--TAC--TOE--GAMEFOR1PLAYERYOU[X]COMPUTER(HARD)[O]Game1of2-You:0,Computer:0,draws:0' \
            Typeafreebox,utotakeback,qtostop. Nothingtotakeback 'Tookbackyourbox1anditsbox' \
            'Boxalreadyfilled!nPleasechooseanother!!' Youhavelost:thecomputerhaswonthegame \
            'Aftergame1of2-You:0,Computer:1,draws:0PressEnterforgame2of2,orqtostop:' \
            "Finalscoreafter2games-You:0,Computer:2,draws:0Recordathard:0won,$((lost += 2))lost,0drawn."; do
            [[ $seen = *"$said"* ]] || fail "narrow ($how): no screen at $width columns said $said"
        done
        end_session
        echo "ok     our own screens in a window $width columns wide ($how)"
    done
    # The classic game keeps its bytes, and its title runs on as it always has.
    window_width=40 launch "$how" ''
    wait_for 'Player-1[X]turn:' 1
    [ "$(tmux capture-pane -p -t game | head -n 1)" = "$(printf '%24s' '')T I C K -- T A C" ] ||
        fail "narrow ($how): the classic game's title is not as it always was at 40 columns"
    end_session
    echo "ok     the classic game in a window 40 columns wide ($how)"
}

# at_prompt: waits until the pane shows a whole screen that ends at a prompt
# (a move's, the question's, or the shell's), the cursor just after it, the
# same screen twice: a console may draw a screen in pieces. Sets screen, and
# last to the prompt squeezed, or to "question".
at_prompt() {
    local cursor lines end
    while :; do
        screen=$(tmux capture-pane -p -t game) || fail "the game's pane has gone"
        cursor=$(tmux display -p -t game '#{cursor_x},#{cursor_y}')
        lines=$(grep -n '[^[:space:]]' <<<"$screen" | tail -n 1)
        end=${lines#*:}
        if [ "$cursor" = "$((${#end} + 1)),$((${lines%%:*} - 1))" ] &&
            [ "$(tmux capture-pane -p -t game)" = "$screen" ]; then
            last=$(squeeze <<<"$screen" | tail -n 1)
            [[ $last = Yourturn\[X\]: || $last = PROMPT\> ]] && return
            # The question may stand on two lines.
            [[ $(squeeze <<<"$screen" | tail -n 2 | tr -d '\n') = *orqtostop: ]] && last=question && return
        fi
        in_time
        sleep 0.1
    done
}

# fits WIDTH SCREEN: fails unless every line of SCREEN from the game's title
# on leaves the last of the WIDTH columns free, and no label (Computer:) is
# parted from its number.
fits() {
    local long
    long=$(sed -n '/T I C K/,$p' <<<"$2" | awk -v width="$1" 'length($0) >= width' | head -n 1)
    [ -z "$long" ] || fail "narrow ($how): at $1 columns, a line fills the window: '$long'"
    long=$(squeeze <<<"$2" | grep -A1 ':$' | grep -B1 '^[0-9]' | head -n 1)
    [ -z "$long" ] || fail "narrow ($how): at $1 columns, a label ends its line: '$long'"
}

x_wins="Congratulations!Playerwith'X'haswonthegame"
how=native
[ -z "$wine" ] || how=cmd

# play_case NAME: plays the case NAME.
play_case() {
    case $1 in
    x_wins) play "X wins along the top row" $how - "$x_wins" 1 4 2 5 3 ;;
    draw) play "draw" $how - "GAMEDRAW!!!" 1 2 3 5 4 6 8 7 9 ;;
    computer_wins) play "the computer opens and wins" $how X "Youhavelost:thecomputerhaswonthegame" 9 5 2 4 6 8 3 ;;
    two_games) two_games $how ;;
    blind_lines) blind "whole lines typed ahead of the computer's move" $how 1 Enter 3 Enter ;;
    blind_part) blind "part of a line typed ahead of the computer's move" $how 3 ;;
    q_at_question)
        whole=1 at_question "q at the question between games" $how q 'PressEnterforgame2of3,orqtostop:q' \
            'Gamestopped.' 'Finalscoreafter1of3games-Player-1:1,Player-2:0,draws:0' 'PROMPT>' ;;
    long_line_at_question)
        whole=1 at_question "a line longer than the game reads at once at the question" $how \
            "q$(printf 'y%.0s' $(seq 299))" 'Gamestopped.' \
            'Finalscoreafter1of3games-Player-1:1,Player-2:0,draws:0' 'PROMPT>' ;;
    colours) colours $how ;;
    narrow_windows) narrow 40 50 ;;
    blind_opening) blind_opening $how ;;
    keys_leave_modes) keys_leave_modes ;;
    console_mode_after_the_game) console_mode_after_the_game ;;
    own_screen) own_screen ;;
    ctrl_z_at_question)
        whole=1 at_question "Ctrl-Z at the question between games" cmd C-z \
            'PressEnterforgame2of3,orqtostop:^Z' 'Finalscoreafter1of3games-Player-1:1,Player-2:0,draws:0' \
            'tictactoe:inputendedbeforethenextgame' 'PROMPT>' ;;
    text_ctrl_z_at_question)
        at_question "text, Ctrl-Z and Enter at the question: the next game" cmd 'a C-z' "$help_lines" 'Player-1[X]turn:' ;;
    typed_ahead_file) typed_ahead cmd ;;
    typed_ahead_nul) typed_ahead cmd NUL ;;
    window_x_wins) play "X wins in a window of its own" bare - "$x_wins" 1 4 2 5 3 ;;
    window_closing_keys) closing_keys ;;
    window_ctrl_c) ctrl_c ;;
    window_input_file) from_file ;;
    window_help) window "--help in a window of its own" - 'thecommandlinewaswrong.' --help ;;
    window_bad_option)
        window "a bad option in a window of its own" - \
            "tictactoe:unknownoption'--bogus';README.txt(\"Options\")tellshowtoaddoptionstoashortcut" --bogus ;;
    window_dropped_file)
        window "a file dropped on the program" - \
            "tictactoe:unexpectedargument'C:\\games.txt';README.txt(\"Options\")tellshowtoaddoptionstoashortcut" \
            'C:\games.txt' ;;
    window_ctrl_z) window "Ctrl-Z in a window of its own" C-z 'tictactoe:inputendedbeforethegamewasover' ;;
    *) fail "no case $1 is played here" ;;
    esac
}

# cases: the cases of this kind of run, in the order a whole run plays them.
cases() {
    echo x_wins draw computer_wins two_games blind_lines blind_part q_at_question long_line_at_question colours \
        blind_opening narrow_windows
    if [ -z "$wine" ]; then
        echo own_screen keys_leave_modes
        return
    fi
    echo ctrl_z_at_question text_ctrl_z_at_question typed_ahead_file typed_ahead_nul console_mode_after_the_game
    [ -n "$shared_console" ] || echo window_x_wins window_closing_keys window_ctrl_c window_input_file \
        window_help window_bad_option window_dropped_file window_ctrl_z
}

# one NAME: plays the case NAME with a tmux server and a deadline of its own,
# in a shell of its own that ends them however it ends.
one() {
    (
        socket=tictactoe-console-$$-$1 deadline=$((SECONDS + case_limit))
        work=$(mktemp -d) || exit 1 # the case's files
        export XDG_STATE_HOME=$work/state # the record the games keep, the case's own
        trap end EXIT
        watch
        play_case "$1"
    )
}

known=$(cases | tr ' ' '\n')
if [ "$game" = --list ]; then
    echo "$known"
    exit 0
fi
[ $# -gt 0 ] || set -- $known
for name in "$@"; do
    grep -qx -- "$name" <<<"$known" || { echo "no case $name here; the cases: $(echo $known)" >&2; exit 2; }
done
for name in "$@"; do
    one "$name" || exit 1
done
[ -z "$shared_console" ] || [ $# != "$(wc -l <<<"$known")" ] ||
    echo "skipped the windows of their own: wine64 shares the console with the emulated game"
