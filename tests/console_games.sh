#!/usr/bin/env bash
# Games played at a real terminal, checked by what the screen shows rather than
# by the bytes written (wine turns the Windows console calls into escape codes of
# its own): a shell in a tmux pane starts the game, a move is typed only once the
# screen shows the board it is meant for, and then
# - every screen holds one title and the current grid, and nothing older;
# - a computer's move stays on the screen, below its board, for a moment, and
#   the next board names the computer's mark and says where it went;
# - the verdict stands on the final grid's screen, and the shell's prompt on the
#   line after it;
# - the scrollback keeps no old board;
# - of two games in a row, the second waits for Enter under the score.
# A Windows game started from a console of its own (as a double-click starts it)
# asks for Enter before its window closes, however it ends; started from a
# Command Prompt it does not. Under wine, the usual games run through "cmd /c",
# and the rest bare.
# Usage: tests/console_games.sh build/tictactoe
#        tests/console_games.sh --wine path/to/wine64 build-win64/tictactoe.exe
set -uo pipefail
wine=
if [ "${1:-}" = --wine ]; then
    wine=$2
    shift 2
fi
[ $# = 1 ] || { echo "usage: $0 [--wine WINE] GAME" >&2; exit 2; }
game=$1
socket=tictactoe-console-$$
tmux() { command tmux -L "$socket" -f /dev/null "$@"; }
trap 'tmux kill-server 2>/dev/null' EXIT

# The lines a screen shows, blank ones dropped and white space removed, so that
# tabs expanded by the terminal do not matter.
squeeze() { sed 's/[[:space:]]//g' | grep -v '^$'; }

# board GRID [LEGEND]: the title and grid as squeezed lines; GRID lists the nine cells.
board() {
    local g=$1
    printf '%s\n' 'TICK--TAC--TOE--GAME' 'FOR2PLAYERS' "${2:-PLAYER-1[X]PLAYER-2[O]}" '||' \
        "${g:0:1}|${g:1:1}|${g:2:1}" '___|_____|____' '||' \
        "${g:3:1}|${g:4:1}|${g:5:1}" '___|_____|____' '||' \
        "${g:6:1}|${g:7:1}|${g:8:1}" '||'
}

# wait_for WANT [LINES]: waits up to 60 s for the visible screen to be exactly
# WANT, or for its last LINES lines to be.
wait_for() {
    local want=$1 lines=${2:-1000} shown
    for _ in $(seq 600); do
        shown=$(tmux capture-pane -p -t game | squeeze | tail -n "$lines")
        [ "$shown" = "$want" ] && return 0
        sleep 0.1
    done
    printf 'the screen shows:\n%s\n--- instead of:\n%s\n' "$shown" "$want"
    return 1
}

# play NAME HOW COMPUTER VERDICT MOVES...: plays one game, started HOW (native,
# cmd or bare), typing the MOVES of the player the COMPUTER mark (or -) is not,
# and checks it.
play() {
    local name=$1 how=$2 computer=$3 verdict=$4
    shift 4
    local grid=123456789 mark=X player=1 box command options= legend= took=
    [ "$computer" = - ] || options=" --computer $computer --seed 7"
    [ "$computer" = X ] && legend='COMPUTER[X]PLAYER-2[O]'
    [ "$computer" = O ] && legend='PLAYER-1[X]COMPUTER[O]'

    case $how in
    native) command="$(printf %q "$game")$options" ;;
    cmd) command="$(printf %q "$wine") cmd /c $(printf %q "$(dirname "$game")\\$(basename "$game")")$options" ;;
    bare) command="$(printf %q "$wine") $(printf %q "$game")$options" ;;
    esac
    tmux kill-session -t game 2>/dev/null
    tmux new-session -d -s game -x 100 -y 40 "env PS1='PROMPT> ' bash --norc --noprofile -i"
    tmux send-keys -t game "$command" Enter
    for box in "$@"; do
        if [ "$mark" = "$computer" ]; then
            wait_for "$(board $grid $legend; echo "Player-$player[$mark]turn:$box")" || return 1
            took="Computer[$mark]tookbox$box"
        else
            wait_for "$(board $grid $legend; [ -z "$took" ] || echo "$took"; echo "Player-$player[$mark]turn:")" || return 1
            tmux send-keys -t game "$box" Enter
            took=
        fi
        grid=${grid/$box/$mark}
        if [ $mark = X ]; then mark=O player=2; else mark=X player=1; fi
    done
    local final
    final=$(board $grid $legend; [ -z "$took" ] || echo "$took"; echo "$verdict")
    if [ "$how" = bare ]; then
        wait_for "$(echo "$final"; echo 'PressEntertoclosethiswindow.')" || return 1
        tmux send-keys -t game Enter
        wait_for "$(echo "$final"; echo 'PressEntertoclosethiswindow.'; echo 'PROMPT>')" || return 1
    else
        wait_for "$(echo "$final"; echo 'PROMPT>')" || return 1
    fi
    local after titles
    after=$(tmux capture-pane -p -t game | grep -A1 -E 'has won the game|GAME DRAW' | sed -n 2p)
    titles=$(tmux capture-pane -p -t game -S - | grep -c 'T I C K')
    tmux kill-session -t game
    if [ "$how" != bare ] && [[ $after != PROMPT\>* ]]; then
        echo "the line after the verdict is '$after', not the shell's prompt"
        return 1
    fi
    if [ "$titles" != 1 ]; then
        echo "the screen and its scrollback hold $titles titles, not one"
        return 1
    fi
    echo "ok     $name ($how)"
}

# window NAME KEYS LAST OPTION...: starts the Windows game bare, with the
# OPTIONs; once it waits for a move, if KEYS is not -, types KEYS and Enter.
# The window must then ask for Enter under the line LAST, and close only once
# Enter is pressed after the question.
window() {
    local name=$1 keys=$2 last=$3
    shift 3
    tmux kill-session -t game 2>/dev/null
    tmux new-session -d -s game -x 100 -y 40 "env PS1='PROMPT> ' bash --norc --noprofile -i"
    # Ctrl-Z must reach the game, not stop it as a job of the shell.
    tmux send-keys -t game "stty susp undef; $(printf '%q ' "$wine" "$game" "$@")" Enter
    if [ "$keys" != - ]; then
        wait_for 'Player-1[X]turn:' 1 || return 1
        tmux send-keys -t game "$keys" Enter
    fi
    wait_for "$(printf '%s\n' "$last" 'PressEntertoclosethiswindow.')" 2 || return 1
    sleep 1
    wait_for "$(printf '%s\n' "$last" 'PressEntertoclosethiswindow.')" 2 || return 1
    tmux send-keys -t game Enter
    wait_for 'PROMPT>' 1 || return 1
    tmux kill-session -t game
    echo "ok     $name (bare)"
}

# two_games HOW: two games in a row, each typed on one line; the second waits
# for Enter, and the final score stands under the last board.
two_games() {
    local how=$1 command
    case $how in
    native) command="$(printf %q "$game") --games 2" ;;
    cmd) command="$(printf %q "$wine") cmd /c $(printf %q "$(dirname "$game")\\$(basename "$game")") --games 2" ;;
    esac
    tmux kill-session -t game 2>/dev/null
    tmux new-session -d -s game -x 100 -y 40 "env PS1='PROMPT> ' bash --norc --noprofile -i"
    tmux send-keys -t game "$command" Enter
    wait_for 'Player-1[X]turn:' 1 || return 1
    tmux send-keys -t game '1 4 2 5 3' Enter
    wait_for "$(printf '%s\n' "$x_wins" 'Aftergame1of2:Player1[X]1,Player2[O]0,draws0' \
        'PressEnterforgame2of2.')" 3 || return 1
    tmux send-keys -t game Enter
    wait_for "$(board 123456789; echo 'Player-1[X]turn:')" || return 1
    tmux send-keys -t game '1 2 3 5 4 6 8 7 9' Enter
    wait_for "$(board XOXXOOOXX; echo 'GAMEDRAW!!!'
        echo 'Finalscoreafter2games:Player1[X]1,Player2[O]0,draws1'; echo 'PROMPT>')" || return 1
    tmux kill-session -t game
    echo "ok     two games in a row ($how)"
}

x_wins="Congratulations!Playerwith'X'haswonthegame"
how=native
[ -z "$wine" ] || how=cmd
failed=0
play "X wins along the top row" $how - "$x_wins" 1 4 2 5 3 || failed=1
play "draw" $how - "GAMEDRAW!!!" 1 2 3 5 4 6 8 7 9 || failed=1
play "the computer opens and wins" $how X "$x_wins" 9 5 2 4 6 8 3 || failed=1
two_games $how || failed=1
if [ -n "$wine" ]; then
    play "X wins in a window of its own" bare - "$x_wins" 1 4 2 5 3 || failed=1
    window "--help in a window of its own" - 'wrong.' --help || failed=1
    window "a bad option in a window of its own" - \
        "tictactoe:unknownoption'--bogus';try'tictactoe--help'" --bogus || failed=1
    window "Ctrl-Z in a window of its own" C-z 'tictactoe:inputendedbeforethegamewasover' || failed=1
fi
exit $failed
