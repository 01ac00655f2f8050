// The game's system primitives on POSIX systems.
#include "os.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <sys/select.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

// Waits until fd can be read (or written), has hung up or has failed; false if
// the wait itself failed. select, not poll: macOS's poll does not work on terminals.
static bool wait_for(int fd, bool for_writing)
{
    for (;;) {
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        if (select(fd + 1, for_writing ? nullptr : &fds, for_writing ? &fds : nullptr, nullptr,
                   nullptr) >= 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

// True when standard input is a FIFO (or pipe) opened without blocking.
static bool nonblocking_fifo()
{
    struct stat st;
    const int flags = fcntl(STDIN_FILENO, F_GETFL);
    return fstat(STDIN_FILENO, &st) == 0 && S_ISFIFO(st.st_mode) && flags >= 0 &&
           (flags & O_NONBLOCK) != 0;
}

// Where the next reader of standard input is to start, as an offset in the
// file, and where the chunk last read began; -1 where it is no file that can
// be moved back. The first is kept up to date before, during and after every
// read, so that a signal handler can move the file there at any instant: it
// stays on the last byte used, even while a read moves the file past bytes
// not used yet.
static std::atomic<std::int64_t> resume_at{-1};
static_assert(std::atomic<std::int64_t>::is_always_lock_free);
static std::int64_t chunk_at = -1;

void os_start()
{
    std::signal(SIGXFSZ, SIG_IGN); // the write then fails with EFBIG
    resume_at.store(lseek(STDIN_FILENO, 0, SEEK_CUR));
}

long os_read(char *buf, long size)
{
    chunk_at = lseek(STDIN_FILENO, 0, SEEK_CUR); // -1, harmlessly, on pipes and terminals
    bool waited_at_end = false;
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, buf, static_cast<size_t>(size));
        if (n > 0)
            return n;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!wait_for(STDIN_FILENO, false))
                return -1;
            continue;
        }
        if (n < 0)
            return -1;
        // A FIFO opened without blocking reads as ended until its first writer
        // comes: wait for input or a hang-up first (Linux reports neither before
        // the first writer, and a hang-up after the last). A FIFO at its end
        // stays ready, so the second end in a row is final. A terminal's end
        // (Ctrl-D) is final at once.
        if (waited_at_end || !nonblocking_fifo())
            return 0;
        if (!wait_for(STDIN_FILENO, false))
            return -1;
        waited_at_end = true;
    }
}

long os_write(const char *buf, long size)
{
    for (;;) {
        const ssize_t n = write(STDOUT_FILENO, buf, static_cast<size_t>(size));
        if (n >= 0)
            return n;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!wait_for(STDOUT_FILENO, true))
                return -1;
        } else if (errno != EINTR) {
            return -1;
        }
    }
}

int os_read_line()
{
    char c = 0;
    long n = 0;
    while ((n = os_read(&c, 1)) == 1 && c != '\n') {
    }
    return static_cast<int>(n);
}

void os_note_used(long count)
{
    if (chunk_at >= 0)
        resume_at.store(chunk_at + count);
}

void os_unread()
{
    const std::int64_t at = resume_at.exchange(-1);
    if (at >= 0)
        lseek(STDIN_FILENO, static_cast<off_t>(at), SEEK_SET);
}

// Hands the input back, then lets the signal end the run as it would have:
// its default action is back (SA_RESETHAND), and it comes again.
static void hand_back_and_end(int signal)
{
    os_unread();
    raise(signal);
}

void os_hand_back_on_signals()
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
        struct sigaction action = {};
        if (sigaction(signal, nullptr, &action) != 0 || action.sa_handler == SIG_IGN)
            continue; // nohup, or a job in the background
        action = {};
        action.sa_handler = hand_back_and_end;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        sigaction(signal, &action, nullptr);
    }
}

bool os_input_is_terminal()
{
    return isatty(STDIN_FILENO) == 1;
}

bool os_output_is_terminal()
{
    return isatty(STDOUT_FILENO) == 1;
}

void os_discard_typed()
{
    if (os_input_is_terminal())
        tcflush(STDIN_FILENO, TCIFLUSH);
}

// A terminal that calls itself dumb (Emacs' shell, some screen readers) takes no
// control codes: its boards simply follow one another. This is the one piece of
// the environment the game reads, as a terminal's own clear command would.
const char *os_clear_screen()
{
    static const bool dumb = [] {
        const char *term = std::getenv("TERM"); // NOLINT(concurrency-mt-unsafe): one thread
        return term != nullptr && std::strcmp(term, "dumb") == 0;
    }();
    return dumb ? "" : "\033[H\033[2J\033[3J";
}

int os_console_processes()
{
    return 0; // a terminal outlives the programs run in it
}
