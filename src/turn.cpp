// One move: the prompt, then a box number from a player, checked against the
// rules, or chosen by the computer; and the view the run shows them by.
//
// Every answer gets a reply and no input can make the game ask forever: a
// number outside 1 to 9 or a taken box is refused and the same player asked
// again, and so is anything that is not a number (the console throws the rest
// of its line away, so one bad line costs one refusal). Only when the player
// asks to stop, or the input has ended or failed, does the turn end with no
// mark placed, instead of retrying input that can never recover.
#include "console.h"
#include "tictactoe.h"

#include <iostream>

const view *run_view = nullptr;

namespace {

// Names box `choice`, 1 to 9, by its row and column.
void locate()
{
    row = (choice - 1) / 3;
    column = (choice - 1) % 3;
}

// Puts the mark in turn in the located box and passes the turn on.
void take_box()
{
    board[row][column] = turn;
    turn = other(turn);
}

} // namespace

void player_turn()
{
    for (;;) {
        run_view->prompt();
        if (!std::cout)
            return;
        reply r = read_number(choice);
        while (r == reply::empty && !run_view->empty_line()) // blank lines read past
            r = read_number(choice);
        if (r == reply::empty) { // answered: the prompt again
            answered_empty_line();
            continue;
        }
        if (r == reply::ended)
            return;
        if (r == reply::stop) {
            progress.stopped = true;
            return;
        }
        if (r == reply::board && run_view->board_asked(false)) // nobody's move, nobody's mistake
            continue;
        if (r != reply::number || choice < 1 || choice > 9) {
            run_view->not_a_box(answer_typed());
            continue;
        }
        locate();
        if (!taken(board[row][column])) {
            take_box();
            run_view->moved(choice);
            return;
        }
        run_view->box_taken(choice);
    }
}

void computer_turn()
{
    choice = computer_choice();
    locate();
    take_box();
    run_view->moved(choice);
}
