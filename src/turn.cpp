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

// Puts the mark in turn in the located box and passes the turn on; the
// computer's choices had drawn `draws` numbers before the move.
void take_box(unsigned long long draws)
{
    if (moves_count < 9) // a game's nine moves; a grid set up by hand has no more
        moves_made[moves_count++] = {choice, draws};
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
        case answer::take_back: { // the position again, for the same player
            const int moves = moves_count;
            if (!take_back()) {
                run_view->cannot_take_back(answer_typed());
                continue;
            }
            run_view->taken_back(moves_made[moves_count].box,
                                 moves - moves_count > 1 ? moves_made[moves_count + 1].box : 0);
            return;
        }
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
        take_box(computer_draws());
        run_view->moved(choice);
        if (std::string_view stray; gameover() && stray_word(stray))
            run_view->not_a_box(stray);
        return;
    }
}

void computer_turn()
{
    const unsigned long long draws = computer_draws();
    choice = computer_choice();
    locate();
    take_box(draws);
    run_view->moved(choice);
    drop_keys_typed_blind();
}

bool take_back()
{
    int from = moves_count - 1; // the first move taken back
    while (from >= 0 && against_computer() && (from % 2 == 0 ? 'X' : 'O') == computer_mark())
        from--;
    if (from < 0)
        return false;
    for (int i = from; i < moves_count; i++) {
        const int box = moves_made[i].box;
        board[(box - 1) / 3][(box - 1) % 3] = static_cast<char>('0' + box);
    }
    computer_draws_back(moves_made[from].draws);
    turn = from % 2 == 0 ? 'X' : 'O';
    moves_count = from;
    return true;
}
