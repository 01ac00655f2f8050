// The game's system primitives on POSIX systems.
#include "os.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <initializer_list>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

// Where the next reader of standard input is to start, in the file, and where
// the chunk last read began; -1 where no file can be moved back. The first
// stays on the last byte used even while a read moves the file on, so that a
// signal handler can move the file there at any instant.
static std::atomic<std::int64_t> resume_at{-1};
static_assert(std::atomic<std::int64_t>::is_always_lock_free);
static std::int64_t chunk_at = -1;

// The signals that end a run, which hand the input back first, and those of
// a crash, which do the same.
static const int ending_signals[] = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGPIPE,
                                     SIGSEGV, SIGBUS,  SIGFPE, SIGILL,  SIGABRT};

// The terminal's modes as the game found them, once saved; whether the game's
// own, keys one at a time, are on.
static termios found_modes{};
static bool found = false;
static volatile sig_atomic_t keys_on = 0;

// Puts the terminal's modes back as found, unread keys dropped; handler-safe.
static void put_modes_back()
{
    if (keys_on == 0 || !os_in_foreground())
        return;
    tcsetattr(STDIN_FILENO, TCSANOW, &found_modes);
    tcflush(STDIN_FILENO, TCIFLUSH);
    keys_on = 0;
}

static bool watching = false; // Ctrl-Z and the continues are caught: a terminal
// Set by the handlers: a continue has come (and a stop wrote the way out).
static volatile sig_atomic_t continues = 0, given_back = 0;
// The way out, as the screen's owner last set it; written by a stop or an end.
static char way_out_bytes[64];
static volatile sig_atomic_t way_out_size = 0;
// While a signal that ends the run is handled, its writes give up at
// `give_up`, in milliseconds of the monotonic clock; both are set only there.
static volatile sig_atomic_t ending = 0;
static long long give_up = 0;

static long long ms_now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

// The stop and the continue, and with `ending` the ends: all the game catches.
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

// Waits until `fd` can be read, or written (`out`), or with none (-1) for `ms`
// milliseconds at most (-1 for no end): 1, 0 once they have passed, -1 on
// error, or os_woken where a continue `wakes` it, let in only within the wait
// so that none comes unseen; with `let_end_in`, the ends too, even if held off.
static int wait_for(int fd, bool out, long long ms, bool wakes, bool let_end_in)
{
    sigset_t held, mask;
    const sigset_t stops = signals(false);
    sigprocmask(SIG_BLOCK, &stops, &held);
    mask = held;
    for (const int signal : ending_signals)
        if (let_end_in)
            sigdelset(&mask, signal);
    if (wakes) {
        sigdelset(&mask, SIGTSTP);
        sigdelset(&mask, SIGCONT);
    }
    int ready = 0;
    const long long until = ms_now() + ms;
    for (long long left = ms; !(wakes && continues != 0) && (ms < 0 || left > 0);
         left = until - ms_now()) {
        fd_set fds;
        FD_ZERO(&fds);
        if (fd >= 0)
            FD_SET(fd, &fds);
        const timespec limit = {static_cast<time_t>(left / 1000),
                                static_cast<long>(left % 1000 * 1000000)};
        ready = pselect(fd + 1, out ? nullptr : &fds, out ? &fds : nullptr, nullptr,
                        ms >= 0 ? &limit : nullptr, &mask);
        if (ready > 0 || (ready < 0 && errno != EINTR))
            break;
    }
    const int saved = errno;
    sigprocmask(SIG_SETMASK, &held, nullptr);
    errno = saved;
    return wakes && continues != 0 ? static_cast<int>(os_woken) : ready > 0 ? 1 : ready;
}

// True when standard input is a FIFO (or pipe) opened without blocking.
static bool nonblocking_fifo()
{
    struct stat st;
    const int flags = fcntl(STDIN_FILENO, F_GETFL);
    return fstat(STDIN_FILENO, &st) == 0 && S_ISFIFO(st.st_mode) && flags >= 0 &&
           (flags & O_NONBLOCK) != 0;
}

void os_start()
{
    std::signal(SIGXFSZ, SIG_IGN); // the write then fails with EFBIG
    resume_at.store(lseek(STDIN_FILENO, 0, SEEK_CUR));
}

long os_read(char *buf, long size)
{
    chunk_at = lseek(STDIN_FILENO, 0, SEEK_CUR); // -1, harmlessly, on pipes and terminals
    // From the background, a terminal's read itself stops the game (SIGTTIN)
    // until fg continues it; elsewhere the wait before it ends at a continue.
    const bool wakes = watching && !(os_input_is_terminal() && !os_in_foreground());
    bool waited_at_end = false;
    for (;;) {
        if (watching && continues != 0)
            return os_woken;
        if (const int ready = wakes ? wait_for(STDIN_FILENO, false, -1, true, false) : 1;
            ready != 1)
            return ready;
        const ssize_t n = read(STDIN_FILENO, buf, static_cast<size_t>(size));
        if (n > 0)
            return n;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (wait_for(STDIN_FILENO, false, -1, false, false) < 0)
                return -1;
            continue;
        }
        if (n < 0)
            return -1;
        // A FIFO opened without blocking reads as ended until its first writer:
        // wait for input or a hang-up (Linux reports neither before it); at its
        // end it stays ready, so a second end is final, as a terminal's is at once.
        if (waited_at_end || !nonblocking_fifo())
            return 0;
        if (wait_for(STDIN_FILENO, false, -1, false, false) < 0)
            return -1;
        waited_at_end = true;
    }
}

long os_read_line(char *buf, long size)
{
    // A terminal hands over one line a read, or what was typed before Ctrl-D;
    // the rest of a line too long to keep is there already.
    const long n = os_read(buf, size);
    for (char rest[256]; n == size && buf[size - 1] != '\n';) {
        const ssize_t more = read(STDIN_FILENO, rest, sizeof rest);
        if (more < 0 && errno == EINTR)
            continue;
        if (more <= 0)
            break;
        if (rest[more - 1] == '\n')
            buf[size - 1] = '\n'; // the line end of a line too long to keep whole
    }
    return n;
}

int os_pause(int ms)
{
    const long long until = ms_now() + ms;
    const long long left = wait_for(-1, false, ms, true, false) == os_woken ? until - ms_now() : 0;
    return left > 0 ? static_cast<int>(left) : 0;
}

void os_mark_used(long count)
{
    // Read by a handler on this thread: whole, in no order (a plain store on x86).
    if (chunk_at >= 0)
        resume_at.store(chunk_at + count, std::memory_order_relaxed);
}

void os_unread()
{
    const std::int64_t at = resume_at.exchange(-1);
    if (at >= 0)
        lseek(STDIN_FILENO, static_cast<off_t>(at), SEEK_SET);
}

// Writes all of `size` bytes to `fd`, the ends let in as it waits, and in their
// handler only until it gives up: the count written. Safe in a signal handler.
static long write_all(int fd, const char *buf, long size)
{
    long done = 0;
    while (done < size) {
        const long long left = ending != 0 ? give_up - ms_now() : -1;
        if ((ending != 0 && left <= 0) || wait_for(fd, true, left, false, ending == 0) != 1)
            break;
        const ssize_t n = write(fd, buf + done, static_cast<size_t>(size - done));
        if (n > 0)
            done += n;
        else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            break;
    }
    return done;
}

long os_write(const char *buf, long size, bool error)
{
    return write_all(error ? STDERR_FILENO : STDOUT_FILENO, buf, size);
}

// Has `handler` catch `signal`, every caught signal held off while it runs; a
// signal ignored when the game started (nohup, in the background) stays so.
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

// Hands the input and the terminal back (output frozen by Ctrl-S restarted:
// TCOON alone restarts nothing; tcflow would stop a game in the background),
// then lets the signal, its default back (SA_RESETHAND), end the run.
static void hand_back_and_end(int signal)
{
    give_up = ms_now() + 1000; // a second for its writes, in all
    ending = 1;
    os_unread();
    if (watching && os_in_foreground()) {
        tcflow(STDOUT_FILENO, TCOOFF);
        tcflow(STDOUT_FILENO, TCOON);
    }
    write_all(STDOUT_FILENO, way_out_bytes, way_out_size);
    put_modes_back();
    raise(signal);
}

// Ctrl-Z: the terminal given back while SIGTSTP itself stops the game, as the
// shell expects; the continue held until this handler is in place again.
static void stop(int)
{
    const int saved = errno;
    write_all(STDOUT_FILENO, way_out_bytes, way_out_size);
    way_out_size = 0; // nothing more to give back until the screen is shown again
    put_modes_back();
    given_back = 1;
    std::signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP); // held until let in: the game stops there
    sigset_t stop_only;
    sigemptyset(&stop_only);
    sigaddset(&stop_only, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop_only, nullptr);
    sigprocmask(SIG_BLOCK, &stop_only, nullptr);
    install(SIGTSTP, stop, 0);
    errno = saved;
}

// Any continue: after Ctrl-Z, SIGSTOP, or a read or write in the background.
static void continued(int)
{
    continues = 1;
}

void os_catch_signals(bool terminal)
{
    watching = terminal;
    for (const int signal : ending_signals)
        install(signal, hand_back_and_end, SA_RESETHAND);
    if (!terminal)
        return;
    // Without SA_RESTART: a read interrupted by either returns, to be woken.
    install(SIGTSTP, stop, 0);
    install(SIGCONT, continued, 0);
}

void os_hold_signals(bool hold)
{
    const sigset_t held = signals(true);
    sigprocmask(hold ? SIG_BLOCK : SIG_UNBLOCK, &held, nullptr);
}

void os_way_out(const char *bytes, long size)
{
    const long kept = size < static_cast<long>(sizeof way_out_bytes) ? size : 0;
    std::memcpy(way_out_bytes, bytes, static_cast<size_t>(kept));
    way_out_size = static_cast<sig_atomic_t>(kept);
}

int os_continued()
{
    const int how = continues == 0 ? 0 : given_back != 0 ? 2 : 1;
    continues = given_back = 0;
    return how;
}

void os_read_keys(bool on)
{
    if ((keys_on != 0) == on || !os_input_is_terminal() || !os_in_foreground())
        return;
    if (!on) {
        put_modes_back();
        return;
    }
    if (!found && tcgetattr(STDIN_FILENO, &found_modes) != 0)
        return;
    found = true;
    // The keys that send signals, and the line end (Enter, CR, as a line
    // feed), stay as they were; no line is collected, nothing echoed.
    termios keys = found_modes;
    keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL);
    keys.c_cc[VMIN] = 1;
    keys.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &keys) == 0)
        keys_on = 1;
}

bool os_reading_keys()
{
    return keys_on != 0;
}

bool os_input_is_terminal()
{
    return isatty(STDIN_FILENO) == 1;
}

bool os_output_is_terminal()
{
    return isatty(STDOUT_FILENO) == 1;
}

int os_columns()
{
    struct winsize size = {};
    return ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

bool os_output_is_console()
{
    return false; // a terminal is cleared and painted by the codes written to it
}

bool os_end_of_input_ends_its_line()
{
    return false;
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

bool os_screen_reader_running()
{
    return false; // a reader says what the terminal shows: ACCESSIBLE asks for it
}

int os_console_processes()
{
    return 0; // a terminal outlives the programs run in it
}
