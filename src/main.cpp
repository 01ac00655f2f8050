// Noughts and crosses for two players at one keyboard, or for one against the
// computer.
//
// main plays exactly one game: it draws the board before every move, lets the
// player in turn move, and once a line is complete or the grid is full draws the
// final board and names the winner. Exit status: 0 when the game was played to
// its end (or --help or --version answered), 1 when standard input ended or
// could not be read first, 2 when standard output failed, whatever else
// happened, and 64 for a wrong command line.
#include "console.h"
#include "game_state.h"

#include <cstring>
#include <iostream>

// The closing message. The turn has already passed on, so the winner is the
// mark not in turn.
static const char *verdict()
{
    if (draw)
        return "\nGAME DRAW!!!\n";
    if (turn == 'X')
        return "\nCongratulations!Player with 'O' has won the game";
    return "\nCongratulations!Player with 'X' has won the game";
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

// Plays the game the command line asks for; the exit status.
static int play(int argc, char *argv[])
{
    if (const int status = read_command_line(argc, argv); status >= 0)
        return status;

    std::cout << title;
    while (gameover()) {
        display_board();
        if (turn == computer)
            computer_turn();
        else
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

// However the run ends, what was read but not used is left for the next reader,
// and a window of the game's own stays open until its message has been read.
int main(int argc, char *argv[])
{
    open_console();
    const int status = play(argc, argv);
    hand_back_input();
    keep_window_open(status == 2);
    return status;
}
