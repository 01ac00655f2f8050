// One player's move: the prompt, the reading of a box number and its checks.
//
// Every input gets an answer and no input can make the game ask forever:
// a number outside 1 to 9 or a taken box is refused and the same player asked
// again; anything the number reader cannot take (a letter, a lone sign, a number
// too large for an int) is refused the same way and the rest of its line thrown
// away, so one bad line costs one refusal. Only when nothing but white space is
// left before the end of input (or a read error) does the turn end with no mark
// placed, instead of retrying a stream that can never recover.
#include "game_state.h"

#include <iostream>
#include <limits>

void player_turn()
{
    for (;;) {
        std::cout << (turn == 'X' ? "\n\tPlayer - 1 [X] turn : " : "\n\tPlayer - 2 [O] turn : ");
        if (!std::cout)
            return;
        if (!(std::cin >> std::ws) || std::cin.eof()) {
            std::cin.setstate(std::ios::failbit); // the players have gone
            return;
        }
        if (!(std::cin >> choice)) {
            std::cin.clear();
            std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
            std::cout << "Invalid Move";
            continue;
        }
        if (choice < 1 || choice > 9) {
            std::cout << "Invalid Move";
            continue;
        }
        row = (choice - 1) / 3;
        column = (choice - 1) % 3;
        char &cell = board[row][column];
        if (cell != 'X' && cell != 'O') {
            cell = turn;
            turn = turn == 'X' ? 'O' : 'X';
            return;
        }
        std::cout << "Box already filled!n Please choose another!!\n";
    }
}
