// Noughts and crosses for two players at one keyboard.
//
// main plays exactly one game: it draws the board before every move, lets the
// player in turn move, and once a line is complete or the grid is full draws the
// final board and names the winner. Exit status: 0 when the game was played to
// its end, 1 when standard input ended first, 2 when standard output failed.
#include "game_state.h"

#include <iostream>

// The closing message. player_turn() has already passed the turn on, so the
// winner is the mark not in turn.
static const char *verdict()
{
    if (draw)
        return "\nGAME DRAW!!!\n";
    if (turn == 'X')
        return "\nCongratulations!Player with 'O' has won the game";
    return "\nCongratulations!Player with 'X' has won the game";
}

// Ends a game that can no longer be shown to the players.
static int output_failed()
{
    std::cerr << "tictactoe: cannot write to standard output\n";
    return 2;
}

int main()
{
    open_console();

    std::cout << title;
    while (gameover()) {
        display_board();
        player_turn();
        if (!std::cout)
            return output_failed();
        if (!std::cin) {
            std::cout << '\n' << std::flush;
            std::cerr << "tictactoe: input ended before the game was over\n";
            return 1;
        }
    }
    display_board();
    std::cout << verdict();
    if (!std::cout.flush())
        return output_failed();
    return 0;
}
