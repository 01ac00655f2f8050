// One move: the prompt, then a box number read from a player and checked, or
// chosen by the computer.
//
// Every input gets an answer and no input can make the game ask forever:
// a number outside 1 to 9 or a taken box is refused and the same player asked
// again; anything the number reader cannot take (a letter, a lone sign, a number
// too large for an int) is refused the same way and the rest of its line thrown
// away, so one bad line costs one refusal. Only when nothing but white space is
// left before the end of input, or a read has failed, does the turn end with no
// mark placed, instead of retrying a stream that can never recover.
#include "console.h"
#include "game_state.h"

#include <iostream>
#include <limits>

// Asks the player in turn for a move.
static void prompt()
{
    std::cout << (turn == 'X' ? "\n\tPlayer - 1 [X] turn : " : "\n\tPlayer - 2 [O] turn : ");
}

// Names box `choice`, 1 to 9, by its row and column.
static void locate()
{
    row = (choice - 1) / 3;
    column = (choice - 1) % 3;
}

// Puts the mark in turn in the located box and passes the turn on.
static void take_box()
{
    board[row][column] = turn;
    turn = turn == 'X' ? 'O' : 'X';
}

void player_turn()
{
    for (;;) {
        prompt();
        if (!std::cout)
            return;
        if (!(std::cin >> std::ws) || std::cin.eof()) {
            std::cin.setstate(std::ios::failbit); // the players have gone
            return;
        }
        const bool number = static_cast<bool>(std::cin >> choice);
        if (input_error() != 0) {
            std::cin.setstate(std::ios::failbit); // the number may have been cut short
            return;
        }
        if (!number) {
            std::cin.clear();
            std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
            std::cout << "Invalid Move";
            continue;
        }
        if (choice < 1 || choice > 9) {
            std::cout << "Invalid Move";
            continue;
        }
        locate();
        const char cell = board[row][column];
        if (cell != 'X' && cell != 'O') {
            take_box();
            return;
        }
        std::cout << "Box already filled!n Please choose another!!\n";
    }
}

void computer_turn()
{
    choice = computer_choice();
    prompt();
    std::cout << choice << '\n'; // as a player's typed move would read
    locate();
    take_box();
    show_for_a_moment();
}
