// Noughts and crosses for two players at one keyboard.
//
// main plays exactly one game: it draws the board before every move, lets the
// player in turn move, and once a line is complete or the grid is full draws the
// final board and names the winner. Exit status: 0 when the game was played to
// its end, 1 when standard input ended or could not be read first, 2 when
// standard output failed, whatever else happened.
#include "game_state.h"

#include <cstring>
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

// Ends a game that has run out of moves: the prompt's line is ended, and the
// reason told, unless the screen itself has failed.
static int input_failed()
{
    if (!(std::cout << '\n').flush())
        return output_failed();
    if (const int error = input_error())
        std::cerr << "tictactoe: cannot read standard input: " << std::strerror(error) << '\n';
    else
        std::cerr << "tictactoe: input ended before the game was over\n";
    return 1;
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
        if (!std::cin)
            return input_failed();
    }
    display_board();
    const char *message = verdict();
    std::cout << message;
    // A shell at a terminal starts its prompt where the cursor is left.
    if (on_console() && message[std::strlen(message) - 1] != '\n')
        std::cout << '\n';
    if (!std::cout.flush())
        return output_failed();
    return 0;
}
