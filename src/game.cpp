// The game state, the run's settings and progress, who plays which mark, and
// the rules: the lines, and the end-of-game test.
#include "tictactoe.h"

#include <cstring>

char board[3][3] = {{'1', '2', '3'}, {'4', '5', '6'}, {'7', '8', '9'}};
char turn = 'X';
int choice = 0;
int row = 0;
int column = 0;
bool draw = false;
move_made moves_made[9];
int moves_count = 0;

run_settings settings;
run_progress progress;
const char *const level_names[3] = {"easy", "medium", "hard"};

void new_game()
{
    std::memcpy(board, "123456789", 9);
    turn = 'X';
    choice = row = column = 0;
    draw = false;
    moves_count = 0;
}

char other(char mark)
{
    return mark == 'X' ? 'O' : 'X';
}

bool taken(char cell)
{
    return cell == 'X' || cell == 'O';
}

char cell_of(int box)
{
    return board[(box - 1) / 3][(box - 1) % 3];
}

bool complete(int l)
{
    const char *cells = &board[0][0];
    return cells[lines[l][0]] == cells[lines[l][1]] && cells[lines[l][0]] == cells[lines[l][2]];
}

char last_mover()
{
    return other(turn);
}

bool against_computer()
{
    return settings.first_computer_mark != 0;
}

bool classic_game()
{
    return !against_computer() && settings.games == 1;
}

char computer_mark()
{
    if (!against_computer() || !progress.swapped)
        return settings.first_computer_mark;
    return other(settings.first_computer_mark);
}

int player_of(char mark)
{
    if (against_computer())
        return mark == computer_mark() ? 2 : 1;
    return (mark == 'X') != progress.swapped ? 1 : 2;
}

// Free cells hold nine different digits, so three equal cells are always one
// player's marks: the line tests never need to look at 'X' or 'O'.
bool gameover()
{
    for (int i = 0; i < 3; i++) {
        if (board[i][0] == board[i][1] && board[i][0] == board[i][2])
            return false;
        if (board[0][i] == board[1][i] && board[0][i] == board[2][i])
            return false;
    }
    if (board[0][0] == board[1][1] && board[0][0] == board[2][2])
        return false;
    if (board[0][2] == board[1][1] && board[0][2] == board[2][0])
        return false;
    for (const auto &cells : board)
        for (char cell : cells)
            if (!taken(cell))
                return true;
    draw = true;
    return false;
}
