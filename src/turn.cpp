// One move: the prompt, then a box from a player, checked against the rules,
// or chosen by the computer; and the view the run shows them by. Every answer
// gets a reply, and only a stop or the end of input ends a turn unmoved, so
// that no input can make the game ask forever.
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
        switch (read_answer()) {
        case answer::ended:
            return;
        case answer::stop:
            progress.stopped = true;
            return;
        case answer::empty: // the prompt again
            run_view->empty_line();
            continue;
        case answer::recap: // nobody's move, nobody's mistake
            run_view->recap(false);
            continue;
        case answer::box:
            break;
        default:
            run_view->not_a_box(answer_typed());
            continue;
        }
        locate();
        if (taken(board[row][column])) {
            run_view->box_taken(choice);
            continue;
        }
        take_box();
        run_view->moved(choice);
        if (std::string_view stray; gameover() && stray_word(stray))
            run_view->not_a_box(stray);
        return;
    }
}

void computer_turn()
{
    choice = computer_choice();
    locate();
    take_box();
    run_view->moved(choice);
    drop_keys_typed_blind();
}
