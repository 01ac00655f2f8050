// The game's console: std::cin and std::cout on buffers of the game's own, and
// how a run's end is reported.
#ifndef TICTACTOE_CONSOLE_H
#define TICTACTOE_CONSOLE_H

// Puts std::cin and std::cout on the console's own buffers; call before any I/O.
void open_console();
// True when standard output is a terminal or console, not a pipe or a file.
bool on_console();
// The errno of a read of standard input that failed; 0 if none did.
int input_error();
// Leaves what the game has read but not used for the next reader, where the
// input is a file that allows it.
void hand_back_input();
// At a terminal, shows what has been written and gives the players a moment to see it.
void show_for_a_moment();
// In a window of the game's own, asks for Enter before the window closes.
void keep_window_open();
// Says on standard error that standard output failed; returns the exit status for it.
int output_failed();
// Makes standard input start afresh after its end, for running many games in one
// process (the fuzz target); the game itself never reads past the end.
void restart_input();

#endif
