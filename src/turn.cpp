// One move: the prompt, then a box number from a player, checked against the
// rules, or chosen by the computer.
//
// Every answer gets a reply and no input can make the game ask forever: a
// number outside 1 to 9 or a taken box is refused and the same player asked
// again, and so is anything that is not a number (the console throws the rest
// of its line away, so one bad line costs one refusal). Only when the player
// asks to stop, or the input has ended or failed, does the turn end with no
// mark placed, instead of retrying input that can never recover.
#include "console.h"
#include "game_state.h"

#include <iostream>

namespace {

// Asks the player in turn for a move; alone, the person or the computer.
void prompt()
{
    if (settings.accessible) {
        say_prompt();
        return;
    }
    const int player = player_of(turn);
    if (settings.computer == 0)
        std::cout << "\n\t" << name_of(player) << " [" << turn << "] turn : ";
    else
        std::cout << (player == 2 ? "\n\tComputer's turn [" : "\n\tYour turn [") << turn << "] : ";
}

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
        prompt();
        if (!std::cout)
            return;
        const reply r = read_number(choice);
        if (r == reply::ended)
            return;
        if (r == reply::stop) {
            progress.stopped = true;
            return;
        }
        if (r == reply::board && settings.accessible) { // nobody's move, nobody's mistake
            say_board();
            continue;
        }
        if (r != reply::number || choice < 1 || choice > 9) {
            if (settings.accessible)
                say_not_a_box();
            else
                std::cout << "Invalid Move";
            continue;
        }
        locate();
        if (!taken(board[row][column])) {
            take_box();
            progress.computer_took = 0;
            if (settings.accessible)
                say_move(choice);
            return;
        }
        if (settings.accessible)
            say_taken(choice);
        else
            std::cout << "Box already filled!n Please choose another!!\n";
    }
}

void computer_turn()
{
    choice = computer_choice();
    progress.computer_took = choice;
    if (settings.accessible) { // said once, with no pause
        locate();
        take_box();
        say_move(choice);
        show_for_a_moment(false);
        return;
    }
    prompt();
    std::cout << choice << '\n'; // as a player's typed move would read
    locate();
    take_box();
    show_for_a_moment();
}
