// The game's console: std::cin on a buffer of its own, the players' answers,
// the questions that wait for Enter, how a run ends (console.cpp); and the
// terminal's room, std::cout on a buffer of its own with every byte it
// writes and what the screen shows (tty.cpp), and the screen's kind, codes
// and state (screen.cpp), which console.cpp calls and which call nothing back.
// These alone speak to the system (os.h). A terminal here is any screen a
// person types at: a POSIX terminal or a Windows console.
#ifndef TICTACTOE_CONSOLE_H
#define TICTACTOE_CONSOLE_H

#include <string_view>

// console.cpp: the input, the answers, the questions, the end of a run.

// Puts std::cin and std::cout on fresh buffers of the game's own; call before
// any I/O.
void open_console();
// True when the players both read and type at a terminal: standard output and
// standard input are one.
bool players_at_terminal();
// True when the system says that a screen reader is running for the terminal.
bool screen_reader_running();
// True when the game runs in a console window opened for it alone.
bool in_own_window();
// The errno of a read of standard input that failed; 0 if none did.
int input_error();

// What the players answered: at a prompt, a number, something else, an empty
// line, or a word that begins with q (quit, Q...) to stop the run; at a
// question, Enter or such a word; at either, a word that begins with b or B,
// to hear the board; or nothing, the input having ended or failed.
enum class reply { number, not_a_number, empty, enter, stop, board, ended };
// Reads the next answer into `n` as formatted input reads an int: blanks and
// line ends skipped, an optional sign, digits up to the first other character,
// which is left for the next answer. Anything else, or a number beyond an int,
// is not_a_number, the rest of its line thrown away; a word that begins with q
// or Q is stop, with b or B board, its line used; a line of blanks alone
// (not the end of a line an answer was on) is empty, and not used unless
// answered (answered_empty_line()). ended, std::cin false,
// at the end of input or a failed read; an end seen just after a number
// leaves std::cin at its end.
reply read_number(int &n);
// Counts the empty line just read as an answer used, for the next reader: one
// that was answered, not read past.
void answered_empty_line();
// The answer last read as typed: its first word, or its first 16 bytes.
std::string_view answer_typed();
// After a move, whether a stray word stands on the move's line, as far as it
// has been read: one that is no number, no q and no b, used up as a refused
// answer is, with the rest of its line, and put in `word` as typed.
bool stray_word(std::string_view &word);
// Shows what has been written and, at a terminal in the foreground, gives the
// players a moment to see it.
void pause_for_a_moment();
// Shows what has been written, then drops the keys typed at the terminal so
// far, as typed blind: not where the output shows nothing (a file, /dev/null).
void drop_keys_typed_blind();
// Drops what was read or typed so far, shows what has been written (a question),
// and waits for a line typed after it: enter, or stop when its first word
// begins with q or Q, or n or N (no), or board when with b or B; ended when
// output or input failed, or input ended, first.
reply wait_for_enter();
// Ends the run with `status`, and returns it: what was read but not used is
// left for the next reader, and a window of the game's own stays open until its
// last words, on the screen or on standard error when the screen failed
// (status 2), are read.
int finish(int status);
// The same, where `console_processes` processes share the game's console
// window: 1, the game alone, is a window of its own; 0 is none.
int finish(int status, int console_processes);

// tty.cpp: every byte that goes to standard output.

// Puts std::cout on the terminal's room's own buffer; call before any output.
void open_output();
// True when standard output is a terminal, not a pipe or a file.
bool output_is_terminal();
// The errno of a write to standard output that failed; 0 if none did.
int output_error();
// The keys of a line typed at the terminal, which it has echoed: kept with
// what the screen shows; after Ctrl-D, which echoes no line end, the line is
// ended, so that what follows starts on a line of its own, as after Enter.
void typed(const char *keys, long size);
// Ends the line left open, a prompt or a question, unless the keys typed
// after it have ended it.
void end_line();
// screen.cpp: the screen at a terminal; piped output gets no codes.

// Has the signals that end a run hand back its unused input and leave the
// screen, and at a terminal Ctrl-Z leave it and every continue show it again;
// once, as the run starts.
void catch_signals();
// Whether the screen on standard output shows colours: a terminal that is not dumb.
bool screen_shows_colour();
// The run's choice: text only (no screen of the game's own, no clearing, no
// colours, whatever the terminal), and whether the marks are coloured.
void use_screen(bool text_only, bool coloured);
// Whether the marks are coloured, as use_screen() was told.
bool coloured();
// What is written next is painted as: the terminal's own colours, a mark, or
// a mark in a completed line (in reverse video).
enum class paint { default_colours, x, o, x_in_line, o_in_line };
void paint_as(paint p);
// A game opens the alternate screen where the terminal has one; each board
// clears the screen first; the `last` board of a game is drawn on the
// terminal's own screen instead, where it stays; a run that ends without a
// verdict closes the game's screen, writing its last board and what followed
// again on the terminal's own. After any stop the screen is shown again from
// the top; from the background, text only.
void open_screen();
void clear_screen(bool last);
void close_screen();

#endif
