// The game in plain lines, for a player who listens (a screen reader) or reads
// by touch (a braille display): each line says something new, once, in words,
// in the order it happens; no picture of the grid, no control codes, nothing
// laid out with tabs. The board is said, row by row, when the player asks (b).
#include "game_state.h"

#include <iostream>

namespace {

const char *const places[9] = {"top-left",    "top-middle",    "top-right",
                               "middle-left", "centre",        "middle-right",
                               "bottom-left", "bottom-middle", "bottom-right"};

// The names of the eight lines, in the order of `lines`.
const char *const line_names[8] = {"top row",
                                   "middle row",
                                   "bottom row",
                                   "left column",
                                   "middle column",
                                   "right column",
                                   "diagonal from top-left",
                                   "diagonal from top-right"};

// What box `n` holds: its mark, or its number while it is free.
char cell(int n)
{
    return board[(n - 1) / 3][(n - 1) % 3];
}

// Who plays `mark`, to start a sentence or within one: "Player 1", "player 1";
// alone, "You" or "The computer".
void who(char mark, bool capital)
{
    const int player = player_of(mark);
    if (settings.computer == 0)
        std::cout << (capital ? "Player " : "player ") << player;
    else if (player == 2)
        std::cout << (capital ? "The computer" : "the computer");
    else
        std::cout << (capital ? "You" : "you");
}

// Whether `mark` is the person's, playing alone: "You are", not "is".
bool yours(char mark)
{
    return settings.computer != 0 && player_of(mark) == 1;
}

// Each side's wins, then the draws.
void scores()
{
    if (settings.computer == 0)
        std::cout << "player 1, " << progress.wins[0] << "; player 2, " << progress.wins[1];
    else
        std::cout << "you, " << progress.wins[0] << "; the computer, " << progress.wins[1];
    std::cout << "; draws, " << progress.draws << ".\n";
}

} // namespace

void say_opening()
{
    static const char *const levels[] = {"easy", "medium", "hard"};
    std::cout << "Noughts and crosses";
    if (settings.computer != 0)
        std::cout << " against the computer, " << levels[static_cast<int>(settings.computer_level)];
    std::cout << ". Boxes 1 to 9, left to right, top row first. b: board, q: stop.\n";
}

void say_game_start()
{
    if (settings.games > 1)
        std::cout << "Game " << progress.game_number << " of " << settings.games << ". ";
    who('X', true);
    std::cout << (yours('X') ? " are X and start; " : " is X and starts; ");
    who('O', false);
    std::cout << ", O.\n";
}

void say_prompt()
{
    if (settings.computer == 0)
        std::cout << "Player " << player_of(turn);
    else
        std::cout << "You";
    std::cout << ", " << turn << ": ";
}

void say_move(int box)
{
    const char mark = other(turn); // the turn has passed on
    if (settings.computer == 0)
        std::cout << mark << " takes ";
    else
        std::cout << (mark == computer_mark() ? "Computer takes " : "You take ");
    std::cout << box << ", " << places[box - 1] << ".\n";
}

void say_taken(int box)
{
    std::cout << cell(box) << " has " << box << ".\n";
}

void say_not_a_box()
{
    std::cout << "Not a box: type 1 to 9.\n";
}

void say_board()
{
    static const char *const rows[] = {"Top row: ", "Middle row: ", "Bottom row: "};
    for (int r = 0; r < 3; r++)
        std::cout << rows[r] << board[r][0] << ", " << board[r][1] << ", " << board[r][2] << ".\n";
}

void say_verdict()
{
    if (draw) {
        std::cout << "Draw.\n";
        return;
    }
    const char winner = other(turn);
    who(winner, true);
    std::cout << (yours(winner) ? " win" : " wins");
    const char *between = ": ";
    for (int l = 0; l < 8; l++) {
        const int *box = lines[l];
        if (cell(box[0] + 1) != winner || cell(box[1] + 1) != winner || cell(box[2] + 1) != winner)
            continue;
        std::cout << between << line_names[l] << ", " << box[0] + 1 << ", " << box[1] + 1 << ", "
                  << box[2] + 1;
        between = "; ";
    }
    std::cout << ".\n";
}

void say_score()
{
    if (progress.game_number < settings.games)
        std::cout << "After game " << progress.game_number << " of " << settings.games << ": ";
    else
        std::cout << "Final score: ";
    scores();
}

void say_stopped(int finished)
{
    std::cout << "Game stopped.\n";
    if (settings.games > 1) {
        std::cout << "Final score after " << finished << " of " << settings.games << " games: ";
        scores();
    }
}

void say_next_game()
{
    std::cout << "Press Enter for game " << progress.game_number + 1 << ".";
}
