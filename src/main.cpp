// Noughts and crosses for two players at one keyboard, or for one against the
// computer.
//
// main plays one game, or as many as --games asks for, each from a new grid: it
// draws the board before every move, lets the player in turn move, and once a
// line is complete or the grid is full draws the final board and names the
// winner; after each of several games it gives the score so far, and with
// --alternate swaps the marks for the next. A player may stop the run at any
// prompt or question with a word that begins with q. Exit status: 0 when every
// game was played to its end, a player stopped the run, or --help or --version
// was answered; 1 when standard input ended or could not be read first; 2 when
// standard output failed, whatever else happened; 64 for a wrong command line.
#include "console.h"
#include "game_state.h"

#include <cstring>
#include <iostream>

// Writes the closing message. The turn has already passed on, so the winner is
// the mark not in turn. Alone, the person is told whether they won or lost;
// of several games between two players, the winner is named as the legend and
// the score name them.
static void verdict()
{
    const char winner = other(turn);
    if (settings.accessible)
        say_verdict();
    else if (draw)
        std::cout << "\nGAME DRAW!!!\n";
    else if (settings.computer != 0)
        std::cout << (winner == computer_mark() ? "\nYou have lost: the computer has won the game"
                                                : "\nCongratulations! You have won the game");
    else if (settings.games > 1)
        std::cout << "\nCongratulations! " << name_of(player_of(winner)) << " [" << winner
                  << "] has won the game";
    else
        std::cout << "\nCongratulations!Player with '" << winner << "' has won the game";
}

// Ends a run whose input has run out or failed `when`: a line left open (a
// prompt, a question) is ended, and the reason told, unless the screen itself
// has failed.
static int input_failed(const char *when, bool line_open = true)
{
    close_screen();
    if (line_open)
        std::cout << '\n';
    if (!std::cout.flush())
        return output_failed();
    if (const int error = input_error())
        std::cerr << "tictactoe: cannot read standard input: " << std::strerror(error) << '\n';
    else
        std::cerr << "tictactoe: input ended " << when << '\n';
    return 1;
}

// Ends a run that a player has stopped after `finished` games: the line left
// open (a prompt, a question) is ended, and with several games the score of
// those finished is given; the game stopped counts for no one.
static int game_stopped(int finished)
{
    close_screen();
    if (settings.accessible)
        say_stopped(finished);
    else
        std::cout << "\n\tGame stopped.\n";
    if (settings.games > 1 && !settings.accessible) {
        std::cout << "\tFinal score after " << finished << " of " << settings.games << " games - ";
        write_score();
        std::cout << '\n';
    }
    return std::cout.flush() ? 0 : output_failed();
}

// Plays one game to its verdict; -1 when it got there, or else the exit status.
static int play_game()
{
    open_screen();
    if (settings.accessible)
        say_game_start();
    else
        std::cout << title();
    while (gameover()) {
        display_board();
        if (turn == computer_mark())
            computer_turn();
        else
            player_turn();
        if (!std::cout)
            return output_failed();
        if (progress.stopped)
            return game_stopped(progress.game_number - 1);
        if (!std::cin)
            return input_failed("before the game was over");
    }
    display_board();
    verdict();
    return -1;
}

// The score after the game just played, on a line of its own.
static void score_line()
{
    if (settings.accessible) {
        say_score();
        return;
    }
    if (progress.game_number < settings.games)
        std::cout << "\tAfter game " << progress.game_number << " of " << settings.games << " - ";
    else
        std::cout << "\tFinal score after " << settings.games << " games - ";
    write_score();
    std::cout << '\n';
}

// Plays the games the command line asks for; the exit status.
static int play(int argc, char *argv[])
{
    if (const int status = read_command_line(argc, argv); status >= 0)
        return status;
    if (settings.accessible) {
        plain_screen();
        say_opening();
    }

    for (progress.game_number = 1; progress.game_number <= settings.games; progress.game_number++) {
        if (progress.game_number > 1)
            new_game();
        if (progress.game_number > 1 && settings.alternate) { // the other side moves first
            progress.swapped = !progress.swapped;
        }
        if (const int status = play_game(); status >= 0)
            return status;
        // A shell, or the score, starts where the cursor is left.
        if ((on_console() || settings.games > 1) && !draw && !settings.accessible)
            std::cout << '\n';
        if (settings.games > 1) {
            if (draw)
                progress.draws++;
            else
                progress.wins[player_of(other(turn)) - 1]++;
            score_line();
        }
        const bool last = progress.game_number == settings.games;
        // An end of input already seen leaves no one to play the next game.
        if (!last && std::cin.eof())
            return input_failed("before the next game", false);
        if (!last && players_at_console()) {
            reply r = reply::board;
            while (r == reply::board) {
                if (settings.accessible)
                    say_next_game();
                else
                    std::cout << "\tPress Enter for game " << progress.game_number + 1 << " of "
                              << settings.games << '.';
                r = wait_for_enter();
                if (r == reply::board && !settings.accessible)
                    r = reply::enter; // any line starts the next game
                if (r == reply::board)
                    say_board();
            }
            if (r == reply::stop)
                return game_stopped(progress.game_number);
            if (r != reply::enter)
                return std::cout ? input_failed("before the next game") : output_failed();
        }
        if (!std::cout.flush())
            return output_failed();
    }
    return 0;
}

int main(int argc, char *argv[])
{
    open_console();
    return finish(play(argc, argv));
}
