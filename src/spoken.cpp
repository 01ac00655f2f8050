// The game by ear, in plain lines, for a player who listens (a screen reader)
// or reads by touch (a braille display): each line says something new, once,
// in few words, in the order it happens; no picture of the grid, no control
// codes, nothing laid out with tabs; and no line longer than a common braille
// display's 40 cells, a prompt and what follows it on its line counted
// together, up to a thousand games. The prompt is the mark alone, the move
// its box and place; the board, who plays which mark and the score are said
// when the player asks (b).
#include "console.h"
#include "tictactoe.h"

#include <cstring>
#include <iostream>

namespace {

const char *const places[9] = {"top-left",    "top-middle",    "top-right",
                               "middle-left", "centre",        "middle-right",
                               "bottom-left", "bottom-middle", "bottom-right"};

// The names of the eight lines, in the order of `lines`, to start a line.
const char *const line_names[8] = {"Top row",
                                   "Middle row",
                                   "Bottom row",
                                   "Left column",
                                   "Middle column",
                                   "Right column",
                                   "Diagonal from top-left",
                                   "Diagonal from top-right"};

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

// Who plays X and who O, and `then` between them: "Player 1 is X; player 2, O.";
// with `swap`, as the next game swaps them: X then goes to the side of O.
void marks(const char *then, bool swap = false)
{
    const char x = swap ? 'O' : 'X'; // the mark whose side plays X
    who(x, true);
    std::cout << (yours(x) ? " are X" : " is X") << then;
    who(other(x), false);
    std::cout << ", O.\n";
}

// Each side's wins, then the draws, a line each.
void scores()
{
    if (!against_computer())
        std::cout << "Wins: player 1, " << progress.wins[0] << "; player 2, " << progress.wins[1];
    else
        std::cout << "Wins: you, " << progress.wins[0] << "; the computer, " << progress.wins[1];
    std::cout << ".\nDraws: " << progress.draws << ".\n";
}

// Plain lines, and the opening: the game, the computer's level, how the
// boxes are numbered, b and q.
void start()
{
    use_screen(true, false);
    std::cout << "Noughts and crosses";
    if (against_computer())
        std::cout << ", computer at " << level_names[static_cast<int>(settings.computer_level)];
    std::cout << ".\nBoxes 1 to 9 by rows, from top left.\nb: board, q: stop.\n";
}

// Which game, and who plays which mark and starts.
void game_start()
{
    if (settings.games > 1)
        std::cout << "Game " << progress.game_number << " of " << settings.games << ".\n";
    marks(yours('X') ? " and start; " : " and starts; ");
}

// Nothing: the board is said when the player asks.
void no_board() {}

void prompt()
{
    std::cout << turn << ": ";
}

void not_a_box()
{
    std::cout << "Not a box: type 1 to 9.\n";
}

void box_taken(int box)
{
    std::cout << cell_of(box) << " has " << box << ".\n";
}

// The move said once, its box and place, after the prompt that asked for it;
// the computer's named as its own, with no pause, keys typed before it is
// said dropped.
void moved(int box)
{
    const bool computer = last_mover() == computer_mark();
    if (computer)
        std::cout << "Computer ";
    std::cout << box << ' ' << places[box - 1] << ".\n";
    if (computer)
        drop_keys_typed_blind();
}

// Enter alone, or blanks: the prompt again, on a line of its own where the
// keys were not echoed.
bool empty_line()
{
    if (!players_at_terminal())
        std::cout << '\n';
    return true;
}

// The board, row by row; who plays which mark (between games, in the next);
// with several games, the game at a prompt (the question names the next) and
// the score so far.
bool board_asked(bool between_games)
{
    static const char *const rows[] = {"Top row: ", "Middle row: ", "Bottom row: "};
    for (int r = 0; r < 3; r++)
        std::cout << rows[r] << board[r][0] << ", " << board[r][1] << ", " << board[r][2] << ".\n";
    if (settings.games > 1 && !between_games)
        std::cout << "Game " << progress.game_number << " of " << settings.games << ".\n";
    marks("; ", between_games && settings.alternate);
    if (settings.games > 1)
        scores();
    return true;
}

// The winner, then each line that won, or a draw.
void verdict()
{
    if (draw) {
        std::cout << "Draw.\n";
        return;
    }
    who(last_mover(), true);
    std::cout << (yours(last_mover()) ? " win.\n" : " wins.\n");
    for (int l = 0; l < 8; l++)
        if (complete(l))
            std::cout << line_names[l] << ", " << lines[l][0] + 1 << ", " << lines[l][1] + 1 << ", "
                      << lines[l][2] + 1 << ".\n";
}

// The score after a game, and the final one after the last.
void score()
{
    if (progress.game_number < settings.games)
        std::cout << "After game " << progress.game_number << " of " << settings.games << ":\n";
    else
        std::cout << "Final score:\n";
    scores();
}

// With several games, the score of those finished, if any was.
void stopped(int finished)
{
    std::cout << "Game stopped.\n";
    if (settings.games > 1 && finished > 0) {
        std::cout << "Final score after " << finished << " of " << settings.games << " games:\n";
        scores();
    }
}

// Which game comes next, and the keys that answer; what is typed after it
// stands apart.
void question()
{
    std::cout << "Next: game " << progress.game_number + 1 << " of " << settings.games
              << ". Enter, b or q? ";
}

// The message in a few words, its reason on a line of its own.
void failed(trouble what, int error)
{
    static const char *const messages[] = {"input ended in a game", "input ended between games",
                                           "cannot read input", "cannot write output"};
    std::cerr << "tictactoe: " << messages[static_cast<int>(what)];
    if (error != 0)
        std::cerr << ":\n" << std::strerror(error) << '.';
    std::cerr << '\n';
}

} // namespace

const view by_ear = {start,      game_start,  no_board, prompt, not_a_box, box_taken, moved,
                     empty_line, board_asked, verdict,  score,  stopped,   question,  failed};
