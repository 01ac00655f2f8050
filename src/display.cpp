// Drawing the screen.
#include "console.h"
#include "game_state.h"

#include <cstddef>
#include <cstring>
#include <iostream>

const char *title()
{
    if (computer != 0)
        return "\t\t\tT I C K -- T A C -- T O E -- G A M E\t\t\t"
               "\n\t\t\t\tFOR 1 PLAYER\n\t\t\t";
    return "\t\t\tT I C K -- T A C -- T O E -- G A M E\t\t\t"
           "\n\t\t\t\tFOR 2 PLAYERS\n\t\t\t";
}

void write_score()
{
    std::cout << name_of(1) << ": " << wins[0] << ", " << name_of(2) << ": " << wins[1]
              << ", draws: " << draws;
}

// Who plays `mark`, in capitals, for the legend: the computer with its level.
static void legend_name(char mark)
{
    static const char *const levels[] = {"EASY", "MEDIUM", "HARD"};
    const int player = player_of(mark);
    if (computer == 0)
        std::cout << "PLAYER - " << player;
    else if (player == 2)
        std::cout << "COMPUTER (" << levels[static_cast<int>(computer_level)] << ")";
    else
        std::cout << "YOU";
    std::cout << " [" << mark << "]";
}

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
    std::cout << title();
    legend_name('X');
    std::cout << "\t ";
    legend_name('O');
    std::cout << '\n';
    if (games > 1) {
        std::cout << "\tGame " << game_number << " of " << games << " - ";
        write_score();
        std::cout << '\n';
    }
    std::cout.write(grid, sizeof grid - 1);
    // After the computer's move, which the person has only glimpsed at its
    // prompt, the screen says where it went: the person is in turn, or the
    // game is over, and `choice` still holds the computer's box.
    const bool computer_moved =
        computer != 0 && turn != computer && std::memcmp(board, "123456789", 9) != 0;
    if (computer_moved)
        std::cout << "\tComputer [" << computer << "] took box " << choice << '\n';
}
