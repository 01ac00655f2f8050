// The terminal's room, shared by its two files: tty.cpp writes every byte
// that goes to standard output and keeps what the screen shows; screen.cpp,
// which calls it and which it never calls, knows the screen and writes its
// codes through it.
#ifndef TICTACTOE_TTY_H
#define TICTACTOE_TTY_H

#include "os.h"

// Holds off, while it lives, the stop and the continue, and with `ending`
// the signals that end a run too.
class held {
public:
    explicit held(bool ending) : ending(ending) { os_hold_signals(true, ending); }
    ~held() { os_hold_signals(false, ending); }
    held(const held &) = delete;
    held &operator=(const held &) = delete;

private:
    bool ending;
};

// Writes `size` bytes to standard output, unless it fails: the count written.
// The one loop that writes; safe in a signal handler.
long write_all(const char *text, long size);
// Keeps `size` bytes that the screen now shows, to show them again: all of
// them, or where nothing clears the screen (`last_line_only`), its last line,
// the line the game waits on.
void keep(const char *text, long size);
void keep_last_line_only(bool only);
// Forgets what the screen showed: it is cleared, or its next board is drawn.
void forget_shown();
// Writes what the screen showed again, all of it or its last line; safe in a
// signal handler.
void write_shown(bool last_line);

#endif
