// The few things the game asks of the operating system, one file per system:
// os_posix.cpp for Unix-like systems, os_windows.cpp for Windows. Only the
// console (console.cpp, screen.cpp) calls them: everything else in the game
// reads the same everywhere. They deal in bytes and signals; none of them
// knows the game's streams or a terminal's codes.
#ifndef TICTACTOE_OS_H
#define TICTACTOE_OS_H

// Readies the process before any input or output: a write past a file size
// limit must fail, as on a full disk, rather than kill the game; standard
// input is where it was left, for os_unread.
void os_start();
// Reads up to `size` bytes of standard input, waiting for them if need be: the
// count read, 0 at the end of input, -1 when the read failed (errno says why).
long os_read(char *buf, long size);
// Writes some of the `size` bytes to standard output, waiting if need be: the
// count written, or -1 when the write failed.
long os_write(const char *buf, long size);
// Waits for a line typed at the terminal on standard input: 1 once it is
// entered, with its first character that is not blank in `first` (0 if none),
// 0 when the end of input (Ctrl-D, or Ctrl-Z at a console) is typed instead,
// -1 when the read failed.
int os_read_line(char &first);
// Notes that the game has used the first `count` bytes of what os_read last
// read: the next reader is to start just after them.
void os_note_used(long count);
// Moves standard input back to the first byte the game has not used, where it
// is a file that can be moved back, so that the rest is left for the next
// reader; done once.
void os_unread();
// Has the signals that end a run (Ctrl-C, a hang-up, a reader gone) move
// standard input back as os_unread does before they end it as they would have;
// a signal ignored when the game started stays ignored.
void os_hand_back_on_signals();
// True when standard input, or standard output, is a terminal or a console window.
bool os_input_is_terminal();
bool os_output_is_terminal();
// Drops the keys typed at the terminal on standard input that nothing has read
// yet, unless the game is in the background, where that would stop it.
void os_discard_typed();
// False when standard output is shown to no one: a regular file, or the null device.
bool os_output_is_seen();
// False while the game is a job in the background of the terminal on standard
// output (Ctrl-Z then bg, or started with &): it then leaves the screen alone.
bool os_in_foreground();
// Writes all of `size` bytes to standard output, waiting if need be; safe
// inside a signal handler. False if a write failed.
bool os_write_all(const char *text, long size);
// Holds off, or lets in, the signals whose handlers draw on the screen (a stop,
// a continue), while what they draw changes.
void os_hold_signals(bool hold);
// Has the signals that end a run or stop it (Ctrl-Z) call `leave` before they
// act, and every continue call `come_back`; both must be safe inside a signal
// handler. A stop ignored when the game started stays ignored.
void os_on_signals(void (*leave)(), void (*come_back)());
// True where standard output is a console that is cleared and painted by the
// system's calls (Windows), not by codes; os_clear_console clears it, and
// os_paint_console paints what is written next: 0 plain, 1 X's red, 2 O's
// cyan, 3 and 4 the same in reverse video.
bool os_console_paints();
void os_clear_console();
void os_paint_console(int kind);
// True when standard output is a console and the system says that a screen
// reader is running (Windows); false elsewhere.
bool os_screen_reader_running();
// How many processes share the console window that both standard input and
// output are: 1 when it was opened for the game alone and closes as soon as it
// exits (a double-click on Windows); 0 where there is no such window.
int os_console_processes();

#endif
