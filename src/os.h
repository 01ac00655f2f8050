// What the game asks of the operating system, in bytes and signals, one file
// per system: os_posix.cpp and os_windows.cpp. The input (input.cpp) and the
// terminal (tty.cpp) alone call them; no rule of the game lives there.
#ifndef TICTACTOE_OS_H
#define TICTACTOE_OS_H

// Readies the process: a write past a file size limit fails (EFBIG) rather
// than kill the game; notes where standard input starts, for os_unread.
void os_start();

// What a wait returns when a continue came first: the screen is to be shown
// again (os_continued() says how it was left) before waiting again.
const long os_woken = -2;
// Reads up to `size` bytes of standard input: the count, 0 at end of file, -1
// on error (errno), or os_woken.
long os_read(char *buf, long size);
// Reads a line typed at the terminal into `buf`: the count of its bytes up to
// `size` (a longer line is read whole, the rest dropped but its line end),
// its line end included unless Ctrl-D ended it; 0 at its end (Ctrl-D on an
// empty line, or Ctrl-Z then Enter at a console); -1 on error; or os_woken.
long os_read_line(char *buf, long size);
// Waits `ms` milliseconds: 0 once they are over, or what is left of them when
// a continue came first.
int os_pause(int ms);
// Notes that the first `count` bytes of what os_read last read are used.
void os_mark_used(long count);
// Seeks standard input back to the first byte not used, where it can seek;
// done once.
void os_unread();

// Writes `size` bytes to standard output (`error`: standard error), waiting
// where it would block with the signals that end a run let in, even if they
// are held off; at a Windows console, the game's codes for clearing and
// colours become the console's calls. The count written, short on an error
// (errno). In the handler of a signal that ends the run, gives up after a
// second.
long os_write(const char *buf, long size, bool error = false);

bool os_input_is_terminal();
bool os_output_is_terminal();
// The width of the terminal or console on standard output, in columns; 0
// where it is unknown.
int os_columns();
// Whether standard output is a Windows console, cleared and painted by the
// system's calls whatever TERM says, with no screen but its own.
bool os_output_is_console();
// Whether the end of input typed at the terminal ends the line it was typed
// on, as a console's Ctrl-Z then Enter does; a POSIX terminal's Ctrl-D
// echoes nothing.
bool os_end_of_input_ends_its_line();
// Whether standard output is a regular file or the null device, which show
// what is written to no one.
bool os_output_to_file_or_null();
// Whether the game's process group is the foreground group of the terminal on
// standard output (true where it cannot say); safe in a signal handler.
bool os_in_foreground();
// Drops the keys typed at the terminal and not read yet; not from the
// background, where tcflush would stop the game.
void os_discard_typed();

// Has the signals that end a run (Ctrl-C, a hang-up, SIGPIPE...) hand back
// the unused input (os_unread) and write the way out before they end it, and,
// with `terminal`, Ctrl-Z write the way out before it stops the game and
// every continue wake the waits (os_woken). A signal ignored when the game
// started (nohup, a job in the background) stays ignored.
void os_catch_signals(bool terminal);
// Holds off, or lets in again, every signal the game catches.
void os_hold_signals(bool hold);
// The bytes that give the terminal back as it was (its own screen, its own
// colours), which a stop or an end writes; copied. Set with the signals held.
void os_way_out(const char *bytes, long size);
// How the terminal was left since the last call: 0, no continue came; 1,
// continued with the screen as it was (SIGSTOP); 2, continued after a stop
// wrote the way out. Asked with the signals held.
int os_continued();

// Reads the terminal a key at a time, as typed, echoing nothing (`on`), or as
// the game found it: the modes it found are saved the first time, and put
// back however the run ends, but SIGKILL, and at a stop; the keys still
// unread then are dropped. Only at a terminal in the foreground: from the
// background tcsetattr would stop the game. Called with the signals held.
void os_read_keys(bool on);
// Whether the terminal reads keys one at a time now.
bool os_reading_keys();

// The record of games against the computer, one short text file in the
// user's state folder: $XDG_STATE_HOME (an absolute path), else
// ~/.local/state, then tictactoe/record; on Windows,
// %LOCALAPPDATA%\tictactoe\record. Each call returns false, errno set, where
// it fails.
// Takes the record's lock, waiting while another run holds it; the system
// drops it should the game die. With `make`, the folder is made (mode 0700)
// where it is missing; without it, a record that is not there yet is no error.
bool os_record_lock(bool make);
// Where the record is, for messages (UTF-8).
const char *os_record_path();
// Reads the record whole into `buf`: its size, 0 where there is none yet, -1 on
// error, a record larger than `size` included.
long os_record_read(char *buf, long size);
// Writes `size` bytes as the whole record: to a file of its own, flushed to
// the disk, then renamed over the old one, which is left as it was otherwise.
bool os_record_write(const char *text, long size);
// Drops the record's lock.
void os_record_unlock();

// Whether the system says that a screen reader is running (Windows).
bool os_screen_reader_running();
// How many processes share the console window of standard input and output: 1
// when it was opened for the game alone (a double-click on Windows), 0 where
// there is no such window.
int os_console_processes();

#endif
