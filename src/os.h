// The few things the game asks of the operating system, one file per system:
// os_posix.cpp for Unix-like systems, os_windows.cpp for Windows. Only the
// console (console.cpp) calls them: everything else in the game reads the same
// everywhere. They deal in bytes; none of them knows the game's streams.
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
// entered, 0 when the end of input (Ctrl-D, or Ctrl-Z at a console) is typed
// instead, -1 when the read failed.
int os_read_line();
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
// Drops the keys typed at the terminal on standard input that nothing has read yet.
void os_discard_typed();
// Clears the terminal or console on standard output, and its scrollback, once
// what was written before has been flushed: by the system's own calls where a
// console has them, or else by the control codes it returns, for the caller
// to write ("" where the terminal takes none).
const char *os_clear_screen();
// How many processes share the console window that both standard input and
// output are: 1 when it was opened for the game alone and closes as soon as it
// exits (a double-click on Windows); 0 where there is no such window.
int os_console_processes();

#endif
