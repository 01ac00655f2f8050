// The game by ear, in plain lines, for a player who listens (a screen reader)
// or reads by touch (a braille display): each line says something new, once,
// in words, in the order it happens; no picture of the grid, no control codes,
// nothing laid out with tabs. The board is said, row by row, when the player
// asks (b).
#include "console.h"
#include "tictactoe.h"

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

// Who plays `mark`, to start a sentence or within one: "Player 1", "player 1";
// alone, "You" or "The computer".
void who(char mark, bool capital)
{
    const int player = player_of(mark);
    if (!against_computer())
        std::cout << (capital ? "Player " : "player ") << player;
    else if (player == 2)
        std::cout << (capital ? "The computer" : "the computer");
    else
        std::cout << (capital ? "You" : "you");
}

// Whether `mark` is the person's, playing alone: "You are", not "is".
bool yours(char mark)
{
    return against_computer() && player_of(mark) == 1;
}

// Each side's wins, then the draws.
void scores()
{
    if (!against_computer())
        std::cout << "player 1, " << progress.wins[0] << "; player 2, " << progress.wins[1];
    else
        std::cout << "you, " << progress.wins[0] << "; the computer, " << progress.wins[1];
    std::cout << "; draws, " << progress.draws << ".\n";
}

// Plain lines, and the opening: the game, how the boxes are numbered, b and q.
void start()
{
    use_screen(true, false);
    std::cout << "Noughts and crosses";
    if (against_computer())
        std::cout << " against the computer, "
                  << level_names[static_cast<int>(settings.computer_level)];
    std::cout << ". Boxes 1 to 9, left to right, top row first. b: board, q: stop.\n";
}

// Who plays which mark, and who starts.
void game_start()
{
    if (settings.games > 1)
        std::cout << "Game " << progress.game_number << " of " << settings.games << ". ";
    who('X', true);
    std::cout << (yours('X') ? " are X and start; " : " is X and starts; ");
    who('O', false);
    std::cout << ", O.\n";
}

// Nothing: the board is said when the player asks.
void no_board() {}

void prompt()
{
    if (!against_computer())
        std::cout << "Player " << player_of(turn);
    else
        std::cout << "You";
    std::cout << ", " << turn << ": ";
}

void not_a_box()
{
    std::cout << "Not a box: type 1 to 9.\n";
}

void box_taken(int box)
{
    std::cout << cell_of(box) << " has " << box << ".\n";
}

// The move said once, with its place, by the player the turn has passed
// from; the computer's with no pause, keys typed before it is said dropped.
void moved(int box)
{
    const char mark = last_mover();
    if (!against_computer())
        std::cout << mark << " takes ";
    else
        std::cout << (mark == computer_mark() ? "Computer takes " : "You take ");
    std::cout << box << ", " << places[box - 1] << ".\n";
    if (mark == computer_mark())
        drop_keys_typed_blind();
}

// The board, row by row.
bool board_asked()
{
    static const char *const rows[] = {"Top row: ", "Middle row: ", "Bottom row: "};
    for (int r = 0; r < 3; r++)
        std::cout << rows[r] << board[r][0] << ", " << board[r][1] << ", " << board[r][2] << ".\n";
    return true;
}

// The winner, with the line or lines that won, or a draw.
void verdict()
{
    if (draw) {
        std::cout << "Draw.\n";
        return;
    }
    const char winner = last_mover();
    who(winner, true);
    std::cout << (yours(winner) ? " win" : " wins");
    const char *between = ": ";
    for (int l = 0; l < 8; l++) {
        if (!complete(l))
            continue;
        std::cout << between << line_names[l] << ", " << lines[l][0] + 1 << ", " << lines[l][1] + 1
                  << ", " << lines[l][2] + 1;
        between = "; ";
    }
    std::cout << ".\n";
}

// The score after a game, and the final one after the last.
void score()
{
    if (progress.game_number < settings.games)
        std::cout << "After game " << progress.game_number << " of " << settings.games << ": ";
    else
        std::cout << "Final score: ";
    scores();
}

void stopped(int finished)
{
    std::cout << "Game stopped.\n";
    if (settings.games > 1) {
        std::cout << "Final score after " << finished << " of " << settings.games << " games: ";
        scores();
    }
}

void question()
{
    std::cout << "Press Enter for game " << progress.game_number + 1 << ".";
}

} // namespace

const view by_ear = {start, game_start,  no_board, prompt, not_a_box, box_taken,
                     moved, board_asked, verdict,  score,  stopped,   question};
