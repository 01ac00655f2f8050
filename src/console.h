// The game's console: std::cin and std::cout on buffers of the game's own, the
// screen, the questions that wait for Enter, and how a run's end is reported.
#ifndef TICTACTOE_CONSOLE_H
#define TICTACTOE_CONSOLE_H

// Puts std::cin and std::cout on fresh buffers of the console's own; call before any I/O.
void open_console();
// True when standard output is a terminal or console, not a pipe or a file.
bool on_console();
// True when the players both read and type at a terminal: standard output and
// standard input are one.
bool players_at_console();
// The errno of a read of standard input that failed; 0 if none did.
int input_error();
// Clears the screen before a board, at a terminal only: piped output gets no control codes.
void clear_screen();
// Leaves what the game has read but not used for the next reader, where the
// input is a file that allows it.
void hand_back_input();
// Keeps the count of what was read but not used up to date, for a signal that
// ends the run: call after each move.
void note_input_used();
// At a terminal, shows what has been written and gives the players a moment to
// see it; keys typed meanwhile at a terminal are dropped, as typed blind.
void show_for_a_moment();
// Drops what was read or typed so far, shows what has been written (a question),
// and waits for a line typed after it; false when output or input failed, or
// input ended, first.
bool wait_for_enter();
// In a window of the game's own, asks for Enter before the window closes.
void keep_window_open(bool screen_failed);
// Asks for Enter and waits for it: on standard error when standard output has
// failed, where the error message went.
void ask_to_close(bool screen_failed);
// Says on standard error that standard output failed; returns the exit status for it.
int output_failed();

#endif
