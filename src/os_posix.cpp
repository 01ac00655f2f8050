// The game's system primitives on POSIX systems.
#include "os.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <unistd.h>

// Waits until fd is ready for `events`, has hung up or has failed; what poll saw.
static short wait_for(int fd, short events)
{
    pollfd p = {fd, events, 0};
    while (poll(&p, 1, -1) < 0)
        if (errno != EINTR)
            return POLLERR;
    return p.revents;
}

long os_read(char *buf, long size)
{
    bool waited_at_end = false;
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, buf, static_cast<size_t>(size));
        if (n > 0)
            return n;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            wait_for(STDIN_FILENO, POLLIN);
            continue;
        }
        if (n < 0)
            return -1;
        // A FIFO opened without blocking reads as ended until its first writer
        // comes: wait for input or a hang-up first (Linux reports neither before
        // the first writer, and a hang-up after the last). A file at its end is
        // always ready, so the second end in a row is final.
        const int flags = fcntl(STDIN_FILENO, F_GETFL);
        if (waited_at_end || flags < 0 || (flags & O_NONBLOCK) == 0)
            return 0;
        if ((wait_for(STDIN_FILENO, POLLIN) & POLLIN) == 0)
            return 0;
        waited_at_end = true;
    }
}

long os_write(const char *buf, long size)
{
    for (;;) {
        const ssize_t n = write(STDOUT_FILENO, buf, static_cast<size_t>(size));
        if (n >= 0)
            return n;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            wait_for(STDOUT_FILENO, POLLOUT);
        else if (errno != EINTR)
            return -1;
    }
}

void os_unread(long count)
{
    if (count > 0)
        lseek(STDIN_FILENO, -count, SEEK_CUR); // fails, harmlessly, on pipes and terminals
}

bool os_is_terminal()
{
    return isatty(STDOUT_FILENO) == 1;
}

// A terminal that calls itself dumb (Emacs' shell, some screen readers) takes no
// control codes: its boards simply follow one another. This is the one piece of
// the environment the game reads, as a terminal's own clear command would.
void os_clear_screen()
{
    static const bool dumb = [] {
        const char *term = std::getenv("TERM"); // NOLINT(concurrency-mt-unsafe): one thread
        return term != nullptr && std::strcmp(term, "dumb") == 0;
    }();
    if (!dumb)
        std::cout << "\033[H\033[2J\033[3J";
}

void os_pause()
{
    timespec left = {0, 800000000};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

bool os_own_window()
{
    return false; // a terminal outlives the programs run in it
}
