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
#include <utility>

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

// The game's own screen: the terminal's alternate screen, on which the boards
// are drawn while a game goes on, so that the shell's screen and scrollback
// stay as they were. What has been written since the screen was last cleared
// is kept (its first 64 KB), to be shown again when the game comes back to the
// foreground, and on the terminal's own screen when a run ends without a
// verdict. The signal handlers read these; stops and continues are held off
// while they change.
static volatile sig_atomic_t on_own_screen = 0;     // the alternate screen is showing
static volatile sig_atomic_t own_screen_wanted = 0; // a game is on, and would show on it
static volatile sig_atomic_t colours_used = 0;      // colour may be on: reset it on the way out
static char shown[65536];
static volatile sig_atomic_t shown_size = 0;

const char enter_own_screen[] = "\033[?1049h";
const char leave_own_screen[] = "\033[?1049l\033[?25h"; // the cursor shown, whatever happened
const char clear_codes[] = "\033[H\033[2J";
const char plain_codes[] = "\033[0m";

// What the terminal on standard output can do with the screen, from its TERM,
// as a terminal's own clear command would read it (the game reads only TERM
// and NO_COLOR of its environment): a terminal that calls itself dumb (Emacs' shell, some screen
// readers) takes no control codes, and its boards simply follow one another;
// the consoles and old terminals named here, or one that gives no name, have no
// alternate screen.
enum class screen_kind { none, plain, alternate };
static bool plain_lines = false; // os_plain_screen: none, whatever TERM says
static screen_kind kind_of_screen()
{
    if (plain_lines)
        return screen_kind::none;
    static const screen_kind kind = [] {
        if (isatty(STDOUT_FILENO) != 1)
            return screen_kind::none;
        const char *term = std::getenv("TERM"); // NOLINT(concurrency-mt-unsafe): one thread
        if (term == nullptr)
            return screen_kind::plain;
        if (std::strcmp(term, "dumb") == 0)
            return screen_kind::none;
        for (const char *old : {"", "linux", "vt52", "vt100", "vt102", "vt220", "ansi", "cons25"})
            if (std::strcmp(term, old) == 0)
                return screen_kind::plain;
        return screen_kind::alternate;
    }();
    return kind;
}

// Writes all of `text` to standard output, from a signal handler too; false
// if a write failed.
static bool write_all(const char *text, size_t size)
{
    while (size > 0) {
        const ssize_t n = write(STDOUT_FILENO, text, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        text += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

template <size_t n> static bool write_all(const char (&text)[n])
{
    return write_all(text, n - 1);
}

// Holds off a stop (Ctrl-Z) and the redraw of a continue while the screen and
// what it keeps change, or lets them in.
static void hold_stops(bool hold)
{
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTSTP);
    sigaddset(&stops, SIGCONT);
    sigprocmask(hold ? SIG_BLOCK : SIG_UNBLOCK, &stops, nullptr);
}

// Keeps what was written on the screen: where nothing clears it, only its
// last line, the one the game waits on.
static void keep_shown(const char *buf, long size)
{
    if (kind_of_screen() == screen_kind::none) {
        long from = size;
        while (from > 0 && buf[from - 1] != '\n')
            from--;
        if (from > 0) {
            shown_size = 0;
            buf += from;
            size -= from;
        }
    }
    const long room = static_cast<long>(sizeof shown) - shown_size;
    const int kept = static_cast<int>(size < room ? size : room);
    std::memcpy(shown + shown_size, buf, static_cast<size_t>(kept));
    shown_size = shown_size + kept;
}

// Writes some of `buf`, waiting if need be: the count, or -1 on failure.
static long write_some(const char *buf, long size)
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

long os_write(const char *buf, long size)
{
    static const bool terminal = isatty(STDOUT_FILENO) == 1;
    if (!terminal)
        return write_some(buf, size);
    hold_stops(true); // a board is never split by a stop
    const long written = write_some(buf, size);
    if (written > 0)
        keep_shown(buf, written);
    hold_stops(false);
    return written;
}

int os_read_line(char &first)
{
    // A terminal hands over one line a read, or what was typed before Ctrl-D,
    // which ends the answer as Enter does.
    char line[256];
    long n = 0;
    first = 0;
    do {
        n = os_read(line, sizeof line);
        for (long i = 0; i < n; i++)
            if (first == 0 && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
                line[i] != '\n')
                first = line[i];
    } while (n == static_cast<long>(sizeof line) && line[n - 1] != '\n');
    return n > 0 ? 1 : static_cast<int>(n);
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

// Whether the game's process group is the terminal's foreground group, or the
// terminal cannot say: a game in the background (Ctrl-Z then bg, or started
// with &) keeps its hands off the screen and writes plain text.
static bool in_foreground()
{
    const pid_t group = tcgetpgrp(STDOUT_FILENO);
    return group < 0 || group == getpgrp();
}

// Leaves the game's own screen, and puts the colours back to the terminal's:
// on the way out of the game, for good or for a stop.
static void leave_screen()
{
    if (colours_used != 0)
        write_all(plain_codes);
    if (on_own_screen != 0)
        write_all(leave_own_screen);
    on_own_screen = 0;
}

// Hands the input back, then leaves the game's own screen, then lets the
// signal end the run as it would have: its default action is back
// (SA_RESETHAND), and it comes again.
static void hand_back_and_end(int signal)
{
    os_unread();
    leave_screen();
    raise(signal);
}

// Back in the foreground after any stop (Ctrl-Z, SIGSTOP, a read or write in
// the background), or brought there: the screen again, from the top. On the
// game's own screen, or a terminal without one, a cleared screen and all it
// showed; elsewhere (a dumb terminal, the question after a game's last board)
// the line the game waits on.
static void come_back(int)
{
    const int saved = errno;
    const screen_kind kind = kind_of_screen();
    if (in_foreground()) {
        if (kind == screen_kind::alternate && own_screen_wanted != 0 && on_own_screen == 0) {
            write_all(enter_own_screen);
            on_own_screen = 1;
        }
        if (on_own_screen != 0 || kind == screen_kind::plain) {
            write_all(clear_codes);
            write_all(shown, static_cast<size_t>(shown_size));
        } else {
            long from = shown_size;
            while (from > 0 && shown[from - 1] != '\n')
                from--;
            write_all(shown + from, static_cast<size_t>(shown_size - from));
        }
    }
    errno = saved;
}

// Ctrl-Z: the terminal's own screen and colours while the game is stopped; it
// stops by SIGTSTP itself, as the shell expects, and comes back by come_back.
static void stop(int)
{
    const int saved = errno;
    leave_screen();
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTSTP, &action, nullptr);
    raise(SIGTSTP); // held until let in: the game stops there
    hold_stops(false);
    hold_stops(true);
    action.sa_handler = stop;
    action.sa_flags = SA_RESTART;
    sigaction(SIGTSTP, &action, nullptr);
    errno = saved;
}

// Catches Ctrl-Z and every continue, once, at a terminal; a stop ignored when
// the game started stays ignored.
static void catch_stops()
{
    static bool caught = false;
    if (caught || isatty(STDOUT_FILENO) != 1)
        return;
    caught = true;
    using handler_t = void (*)(int);
    const std::pair<int, handler_t> handlers[] = {{SIGTSTP, stop}, {SIGCONT, come_back}};
    for (const auto &[signal, handler] : handlers) {
        struct sigaction action = {};
        if (sigaction(signal, nullptr, &action) != 0 || action.sa_handler == SIG_IGN)
            continue;
        action = {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        sigaddset(&action.sa_mask, SIGTSTP);
        sigaddset(&action.sa_mask, SIGCONT);
        action.sa_flags = SA_RESTART;
        sigaction(signal, &action, nullptr);
    }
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
    // From the background, tcflush would stop the game (SIGTTOU).
    if (os_input_is_terminal() && os_in_foreground())
        tcflush(STDIN_FILENO, TCIFLUSH);
}

void os_plain_screen()
{
    plain_lines = true;
    catch_stops(); // after a stop, the line the game waits on is written again
}

bool os_screen_reader_running()
{
    return false; // a reader says what the terminal shows: ACCESSIBLE asks for it
}

bool os_output_is_seen()
{
    struct stat out, null;
    if (fstat(STDOUT_FILENO, &out) != 0)
        return true;
    if (S_ISREG(out.st_mode))
        return false;
    return !(S_ISCHR(out.st_mode) && stat("/dev/null", &null) == 0 && out.st_rdev == null.st_rdev);
}

bool os_in_foreground()
{
    return in_foreground();
}

const char *os_paint(int kind)
{
    static const char *const codes[] = {"\033[0m", "\033[31m", "\033[36m", "\033[7;31m",
                                        "\033[7;36m"};
    static bool painted = false; // so that plain follows only a colour written
    if (kind == 0) {
        const bool was = painted;
        painted = false;
        return was ? codes[0] : "";
    }
    if (isatty(STDOUT_FILENO) == 1 && !in_foreground())
        return ""; // plain text from the background
    colours_used = 1;
    painted = true;
    return codes[kind];
}

bool os_colours_wanted()
{
    static const bool wanted = [] {
        const char *off = std::getenv("NO_COLOR"); // NOLINT(concurrency-mt-unsafe): one thread
        return kind_of_screen() != screen_kind::none && (off == nullptr || *off == '\0');
    }();
    return wanted;
}

void os_open_screen()
{
    catch_stops();
    if (kind_of_screen() != screen_kind::alternate || own_screen_wanted != 0)
        return;
    hold_stops(true);
    own_screen_wanted = 1;
    if (in_foreground()) {
        write_all(enter_own_screen);
        on_own_screen = 1;
    }
    shown_size = 0;
    hold_stops(false);
}

void os_clear_screen(bool last)
{
    const screen_kind kind = kind_of_screen();
    hold_stops(true);
    const bool foreground = in_foreground();
    if (last) {
        own_screen_wanted = 0;
        if (on_own_screen != 0) {
            on_own_screen = 0;
            write_all(leave_own_screen); // the board that follows stays on the terminal's screen
        } else if (kind == screen_kind::plain && foreground) {
            write_all(clear_codes);
        }
    } else if (on_own_screen != 0 || (kind == screen_kind::plain && foreground)) {
        write_all(clear_codes);
    } else if (own_screen_wanted != 0 && foreground) { // brought to the foreground meanwhile
        write_all(enter_own_screen);
        on_own_screen = 1;
        write_all(clear_codes);
    }
    shown_size = 0;
    hold_stops(false);
}

void os_close_screen()
{
    hold_stops(true);
    own_screen_wanted = 0;
    if (on_own_screen != 0) {
        on_own_screen = 0;
        write_all(leave_own_screen);
        write_all(shown, static_cast<size_t>(shown_size));
    }
    hold_stops(false);
}

int os_console_processes()
{
    return 0; // a terminal outlives the programs run in it
}
