// Everything the parts of the game share: the state of the one game a run plays,
// and the functions that work on it. The state is defined once, in game.cpp.
#ifndef TICTACTOE_GAME_STATE_H
#define TICTACTOE_GAME_STATE_H

extern char board[3][3]; // the grid, row by row; a free cell holds its own box digit
extern char turn;        // mark of the player to move: 'X' (player 1) or 'O' (player 2)
extern int choice;       // the last number read from the players
extern int row;          // row of the last box number read that was 1 to 9
extern int column;       // column of that box number
extern bool draw;        // set by gameover() when the grid fills without a line

extern const char title[]; // the two title lines every screen starts with

// Puts std::cin and std::cout on the console's own buffers; call before any I/O.
void open_console();
// True when standard output is a terminal or console, not a pipe or a file.
bool on_console();
// The errno of a read of standard input that failed; 0 if none did.
int input_error();
// True while the game goes on, false once a line is complete or the grid is full.
bool gameover();
// Clears the screen (on a console only) and draws the title and the grid.
void display_board();
// Plays one move of the player in turn, asking again until a free box is named.
// Returns early, with no mark placed, only when standard input has ended or failed
// (std::cin is then false) or standard output can no longer be written.
void player_turn();

#endif
