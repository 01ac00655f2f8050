// What the game asks of the operating system, in bytes and signals, one file
// per system: os_posix.cpp and os_windows.cpp. Only the console (console.cpp,
// screen.cpp) calls them.
#ifndef TICTACTOE_OS_H
#define TICTACTOE_OS_H

// Readies the process: a write past a file size limit fails (EFBIG) rather
// than kill the game; notes where standard input starts, for os_unread.
void os_start();
// Reads up to `size` bytes of standard input: the count, 0 at end of file, -1
// on error (errno).
long os_read(char *buf, long size);
// Writes some of `size` bytes to standard output, waiting where it would block
// with the signals that end a run let in, even if they are held off, and in
// their own handler for a second at most: the count, or -1 on error or when
// it gave up; safe in a signal handler.
long os_write(const char *buf, long size);
// Reads a line typed at the terminal into `buf`: the count of its bytes up to
// `size` (a longer line is read whole, the rest dropped but its line end),
// its line end included unless Ctrl-D ended it; 0 at its end (Ctrl-D on an
// empty line, or Ctrl-Z then Enter at a console); -1 on error.
long os_read_line(char *buf, long size);
// Notes that the first `count` bytes of what os_read last read are used.
void os_note_used(long count);
// Seeks standard input back to the first byte not used, where it can seek;
// done once.
void os_unread();
bool os_input_is_terminal();
// Whether the end of input typed at the terminal ends the line it was typed
// on, as a console's Ctrl-Z then Enter does; a POSIX terminal's Ctrl-D
// echoes nothing.
bool os_end_of_input_ends_its_line();
bool os_output_is_terminal();
// Drops the keys typed at the terminal and not read yet; not from the
// background, where tcflush would stop the game.
void os_discard_typed();
// Whether standard output is a regular file or the null device, which show
// what is written to no one.
bool os_output_to_file_or_null();
// Whether the game's process group is the foreground group of the terminal on
// standard output (true where it cannot say); safe in a signal handler.
bool os_in_foreground();
// Holds off, or lets in, the stop and continue signals, and with `ending`
// the signals that end a run too.
void os_hold_signals(bool hold, bool ending);
// Has the signals that end a run (Ctrl-C, a hang-up, SIGPIPE) hand back the
// unused input (os_unread) and call `on_the_way_out` before they end it; with
// `on_continue`, has Ctrl-Z call `on_the_way_out` before it stops the game,
// and every continue call `on_continue`. Either may be nullptr; both must be
// safe in a signal handler. A signal ignored when the game started (nohup, a
// job in the background) stays ignored.
void os_catch_signals(void (*on_the_way_out)(), void (*on_continue)());
// Whether standard output is a console cleared and painted by the system's
// calls (Windows), not by codes; os_paint_console's `colour` is 0 for the
// console's own, or a colour numbered as the codes number them (1 red, 6 cyan).
bool os_screen_by_calls();
void os_clear_console();
void os_paint_console(int colour, bool reverse);
// Whether the system says that a screen reader is running (Windows).
bool os_screen_reader_running();
// How many processes share the console window of standard input and output: 1
// when it was opened for the game alone (a double-click on Windows), 0 where
// there is no such window.
int os_console_processes();

#endif
