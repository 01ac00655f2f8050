// The game's system primitives on POSIX systems.
#include "os.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <initializer_list>
#include <sys/select.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

// Waits until standard input can be read, has hung up or has failed; false if
// the wait itself failed. select, not poll: macOS's poll does not work on terminals.
static bool wait_to_read()
{
    for (;;) {
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(STDIN_FILENO, &fds);
        if (select(STDIN_FILENO + 1, &fds, nullptr, nullptr, nullptr) >= 0)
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
            if (!wait_to_read())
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
        if (!wait_to_read())
            return -1;
        waited_at_end = true;
    }
}

// The signals that end a run, which hand the input back first.
static const int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

// The stop and the continue, and with `ending` the signals that end a run:
// every signal the game catches.
static sigset_t signals(bool ending)
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    sigaddset(&set, SIGCONT);
    if (ending)
        for (const int signal : ending_signals)
            sigaddset(&set, signal);
    return set;
}

void os_hold_signals(bool hold, bool ending)
{
    const sigset_t held = signals(ending);
    sigprocmask(hold ? SIG_BLOCK : SIG_UNBLOCK, &held, nullptr);
}

// While a signal that ends the run is handled, its writes give up at
// `give_up`, a time of the monotonic clock; both are set only there.
static volatile sig_atomic_t ending = 0;
static timespec give_up{};

// The monotonic clock's time now.
static timespec now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t;
}

// Waits until standard output takes bytes, with the signals that end a run let
// in meanwhile, even where they are held off around the write itself: a frozen
// terminal (Ctrl-S) or a reader that has stopped reading cannot keep them out.
// In their own handler, waits only until it gives up. False if the wait failed
// or gave up.
static bool wait_to_write()
{
    for (;;) {
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(STDOUT_FILENO, &fds);
        sigset_t let_in;
        sigprocmask(SIG_SETMASK, nullptr, &let_in);
        timespec left{}, *limit = nullptr;
        if (ending != 0) {
            const timespec t = now();
            const long long ns =
                (give_up.tv_sec - t.tv_sec) * 1000000000LL + give_up.tv_nsec - t.tv_nsec;
            if (ns <= 0)
                return false;
            left.tv_sec = static_cast<time_t>(ns / 1000000000);
            left.tv_nsec = static_cast<long>(ns % 1000000000);
            limit = &left;
        } else {
            for (const int signal : ending_signals)
                sigdelset(&let_in, signal);
        }
        const int ready = pselect(STDOUT_FILENO + 1, nullptr, &fds, nullptr, limit, &let_in);
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

long os_write(const char *buf, long size)
{
    for (;;) {
        if (!wait_to_write())
            return -1;
        const ssize_t n = write(STDOUT_FILENO, buf, static_cast<size_t>(size));
        if (n >= 0)
            return n;
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return -1;
    }
}

long os_read_line(char *buf, long size)
{
    // A terminal hands over one line a read, or what was typed before Ctrl-D.
    long n = os_read(buf, size);
    for (char rest[256]; n == size && buf[size - 1] != '\n';) {
        const long more = os_read(rest, sizeof rest);
        if (more <= 0)
            break;
        if (rest[more - 1] == '\n')
            buf[size - 1] = '\n'; // the line end of a line too long to keep whole
    }
    return n;
}

void os_note_used(long count)
{
    // The handler that reads it runs on this thread: it needs the value whole,
    // and no order against other memory (a plain store on x86, after every answer).
    if (chunk_at >= 0)
        resume_at.store(chunk_at + count, std::memory_order_relaxed);
}

void os_unread()
{
    const std::int64_t at = resume_at.exchange(-1);
    if (at >= 0)
        lseek(STDIN_FILENO, static_cast<off_t>(at), SEEK_SET);
}

// What the screen's owner has the signals do on the way out, and on every
// continue; nothing until it says.
static void (*volatile leaving)() = nullptr;
static void (*volatile coming_back)() = nullptr;

// Has `handler` catch `signal`, every caught signal held off while it runs;
// a signal ignored when the game started (nohup, a job in the background)
// stays ignored.
static void install(int signal, void (*handler)(int), int flags)
{
    struct sigaction action = {};
    if (sigaction(signal, nullptr, &action) != 0 || action.sa_handler == SIG_IGN)
        return;
    action = {};
    action.sa_handler = handler;
    action.sa_mask = signals(true);
    action.sa_flags = flags;
    sigaction(signal, &action, nullptr);
}

// Hands the input back, then leaves the screen, then lets the signal end the
// run as it would have: its default action is back (SA_RESETHAND), and it
// comes again as the handler returns.
static void hand_back_and_end(int signal)
{
    give_up = now();
    give_up.tv_sec += 1; // a second for its writes, in all
    ending = 1;
    os_unread();
    // Output frozen by Ctrl-S lets the codes that give the terminal back
    // out: suspended, then restarted (TCOON alone is no restart); from the
    // background, tcflow would stop the game instead.
    if (leaving != nullptr && isatty(STDOUT_FILENO) == 1 && os_in_foreground()) {
        tcflow(STDOUT_FILENO, TCOOFF);
        tcflow(STDOUT_FILENO, TCOON);
    }
    if (leaving != nullptr)
        leaving();
    raise(signal);
}

// Ctrl-Z: the screen left while the game is stopped; it stops by SIGTSTP
// itself, as the shell expects, and comes back by continued() once this
// handler is in place again: the continue stays held meanwhile, so that a
// second Ctrl-Z as the screen is shown again finds it.
static void stop(int)
{
    const int saved = errno;
    if (leaving != nullptr)
        leaving();
    std::signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP); // held until let in: the game stops there
    sigset_t stop_only;
    sigemptyset(&stop_only);
    sigaddset(&stop_only, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop_only, nullptr);
    sigprocmask(SIG_BLOCK, &stop_only, nullptr);
    install(SIGTSTP, stop, SA_RESTART);
    errno = saved;
}

// Any continue: after Ctrl-Z, SIGSTOP, or a read or write in the background.
static void continued(int)
{
    const int saved = errno;
    if (coming_back != nullptr)
        coming_back();
    errno = saved;
}

void os_catch_signals(void (*on_the_way_out)(), void (*on_continue)())
{
    leaving = on_the_way_out;
    coming_back = on_continue;
    for (const int signal : ending_signals)
        install(signal, hand_back_and_end, SA_RESETHAND);
    if (on_continue == nullptr)
        return;
    install(SIGTSTP, stop, SA_RESTART);
    install(SIGCONT, continued, SA_RESTART);
}

bool os_input_is_terminal()
{
    return isatty(STDIN_FILENO) == 1;
}

bool os_end_of_input_ends_its_line()
{
    return false;
}

bool os_output_is_terminal()
{
    return isatty(STDOUT_FILENO) == 1;
}

bool os_in_foreground()
{
    const pid_t group = tcgetpgrp(STDOUT_FILENO);
    return group < 0 || group == getpgrp();
}

void os_discard_typed()
{
    // From the background, tcflush would stop the game (SIGTTOU).
    if (os_input_is_terminal() && os_in_foreground())
        tcflush(STDIN_FILENO, TCIFLUSH);
}

bool os_output_to_file_or_null()
{
    struct stat out, null;
    if (fstat(STDOUT_FILENO, &out) != 0)
        return false;
    if (S_ISREG(out.st_mode))
        return true;
    return S_ISCHR(out.st_mode) && stat("/dev/null", &null) == 0 && out.st_rdev == null.st_rdev;
}

// A terminal is cleared and painted by the codes written to it.
bool os_screen_by_calls()
{
    return false;
}

void os_clear_console() {}

void os_paint_console(int, bool) {}

bool os_screen_reader_running()
{
    return false; // a reader says what the terminal shows: ACCESSIBLE asks for it
}

int os_console_processes()
{
    return 0; // a terminal outlives the programs run in it
}
