// Drawing the screen.
#include "console.h"
#include "game_state.h"

#include <cstddef>
#include <cstring>
#include <iostream>

const char title[] = "\t\t\tT I C K -- T A C -- T O E -- G A M E\t\t\t"
                     "\n\t\t\t\tFOR 2 PLAYERS\n\t\t\t";

void display_board()
{
    // The grid as a new game shows it: every digit in it is the box of that
    // number, and is replaced by what the cell now holds.
    static const char numbered[] = "\t\t     |     |    \n"
                                   "\t\t  1  |  2  |  3\n"
                                   "\t\t  ___|_____|____\n"
                                   "\t\t     |     |    \n"
                                   "\t\t  4  |  5  |  6\n"
                                   "\t\t  ___|_____|____\n"
                                   "\t\t     |     |    \n"
                                   "\t\t  7  |  8  |  9\n"
                                   "\t\t     |     |    \n";
    char grid[sizeof numbered];
    for (size_t i = 0; i < sizeof grid; i++) {
        const int box = numbered[i] - '1';
        grid[i] = box >= 0 && box < 9 ? board[box / 3][box % 3] : numbered[i];
    }

    clear_screen();
    std::cout << title;
    if (computer == 'X')
        std::cout << "COMPUTER [X]\t PLAYER - 2 [O]\n";
    else if (computer == 'O')
        std::cout << "PLAYER - 1 [X]\t COMPUTER [O]\n";
    else
        std::cout << "PLAYER - 1 [X]\t PLAYER - 2 [O]\n";
    std::cout.write(grid, sizeof grid - 1);
    // After the computer's move, which the person has only glimpsed at its
    // prompt, the screen says where it went: the person is in turn, or the
    // game is over, and `choice` still holds the computer's box.
    const bool computer_moved =
        computer != 0 && turn != computer && std::memcmp(board, "123456789", 9) != 0;
    if (computer_moved)
        std::cout << "\tComputer [" << computer << "] took box " << choice << '\n';
}
