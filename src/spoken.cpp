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

struct line {
    int boxes[3]; // box numbers, 1 to 9
    const char *name;
};
const line lines[8] = {
    {{1, 2, 3}, "top row"},
    {{4, 5, 6}, "middle row"},
    {{7, 8, 9}, "bottom row"},
    {{1, 4, 7}, "left column"},
    {{2, 5, 8}, "middle column"},
    {{3, 6, 9}, "right column"},
    {{1, 5, 9}, "diagonal from top-left"},
    {{3, 5, 7}, "diagonal from top-right"},
};

// What box `n` holds: its mark, or its number while it is free.
char cell(int n)
{
    return board[(n - 1) / 3][(n - 1) % 3];
}

// The other mark.
char other(char mark)
{
    return mark == 'X' ? 'O' : 'X';
}

// Who plays `mark`, to start a sentence or within one: "Player 1", "player 1";
// alone, "You" or "The computer".
void who(char mark, bool capital)
{
    const int player = player_of(mark);
    if (computer == 0)
        std::cout << (capital ? "Player " : "player ") << player;
    else if (player == 2)
        std::cout << (capital ? "The computer" : "the computer");
    else
        std::cout << (capital ? "You" : "you");
}

// Each side's wins, then the draws.
void scores()
{
    if (computer == 0)
        std::cout << "player 1, " << wins[0] << "; player 2, " << wins[1];
    else
        std::cout << "you, " << wins[0] << "; the computer, " << wins[1];
    std::cout << "; draws, " << draws << ".\n";
}

} // namespace

void say_opening()
{
    static const char *const levels[] = {"easy", "medium", "hard"};
    std::cout << "Noughts and crosses";
    if (computer != 0)
        std::cout << " against the computer, " << levels[static_cast<int>(computer_level)];
    std::cout << ". Boxes 1 to 9, left to right, top row first. b: board, q: stop.\n";
}

void say_game_start()
{
    if (games > 1)
        std::cout << "Game " << game_number << " of " << games << ". ";
    who('X', true);
    std::cout << (computer != 0 && player_of('X') == 1 ? " are X and start; "
                                                       : " is X and starts; ");
    who('O', false);
    std::cout << ", O.\n";
}

void say_prompt()
{
    if (computer == 0)
        std::cout << "Player " << player_of(turn);
    else
        std::cout << "You";
    std::cout << ", " << turn << ": ";
}

void say_move(int box)
{
    const char mark = other(turn); // the turn has passed on
    if (computer == 0)
        std::cout << mark << " takes ";
    else
        std::cout << (mark == computer ? "Computer takes " : "You take ");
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
    std::cout << (computer != 0 && player_of(winner) == 1 ? " win" : " wins");
    const char *between = ": ";
    for (const line &l : lines) {
        if (cell(l.boxes[0]) != winner || cell(l.boxes[1]) != winner || cell(l.boxes[2]) != winner)
            continue;
        std::cout << between << l.name << ", " << l.boxes[0] << ", " << l.boxes[1] << ", "
                  << l.boxes[2];
        between = "; ";
    }
    std::cout << ".\n";
}

void say_score()
{
    if (game_number < games)
        std::cout << "After game " << game_number << " of " << games << ": ";
    else
        std::cout << "Final score: ";
    scores();
}

void say_stopped(int finished)
{
    std::cout << "Game stopped.\n";
    if (games > 1) {
        std::cout << "Final score after " << finished << " of " << games << " games: ";
        scores();
    }
}

void say_next_game()
{
    std::cout << "Press Enter for game " << game_number + 1 << ".";
}
