// The game state, the number of games a run plays, and the end-of-game test.
#include "game_state.h"

#include <cstring>

char board[3][3] = {{'1', '2', '3'}, {'4', '5', '6'}, {'7', '8', '9'}};
char turn = 'X';
int choice = 0;
int row = 0;
int column = 0;
bool draw = false;
int games = 1;

void new_game()
{
    std::memcpy(board, "123456789", 9);
    turn = 'X';
    choice = row = column = 0;
    draw = false;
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
            if (cell != 'X' && cell != 'O')
                return true;
    draw = true;
    return false;
}
