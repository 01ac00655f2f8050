// The screen at a terminal or console: which kind of screen it is, the codes
// that enter, clear and leave the game's own (alternate) screen and paint the
// marks, whether the marks are coloured, and what the screen shows, kept to be
// drawn again. The system files (os_*.cpp) only write the bytes, catch the
// signals and paint a console; their handlers call leave() and come_back()
// here, which do nothing that is unsafe inside a signal handler.
#include "console.h"
#include "game_state.h"

#include "os.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iostream>

namespace {

// What the screen on standard output can do, as a terminal's own clear
// command would read TERM: a pipe or file, a terminal that calls itself dumb
// (Emacs' shell, some screen readers) or plain lines asked for take no
// codes; the consoles and old terminals named here, or a terminal that gives
// no name, are cleared but have no alternate screen; a Windows console clears
// and paints itself.
enum class screen_kind { none, plain, alternate, console };
bool plain_lines = false; // plain_screen(): none, whatever the terminal

screen_kind kind_of_screen()
{
    static const screen_kind kind = [] {
        if (!on_console())
            return screen_kind::none;
        if (os_console_paints())
            return screen_kind::console;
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
    return plain_lines ? screen_kind::none : kind;
}

const char enter_codes[] = "\033[?1049h";
const char leave_codes[] = "\033[?1049l\033[?25h"; // the cursor shown, whatever happened
const char clear_codes[] = "\033[H\033[2J";
const char plain_codes[] = "\033[0m";
// Plain, X's red, O's cyan, and the same in reverse video in a completed line.
const char *const paint_codes[] = {plain_codes, "\033[31m", "\033[36m", "\033[7;31m", "\033[7;36m"};

// Read by the signal handlers, and changed only while the system holds them off.
volatile sig_atomic_t on_own_screen = 0;     // the alternate screen is showing
volatile sig_atomic_t own_screen_wanted = 0; // a game is on, and would show on it
volatile sig_atomic_t colours_used = 0;      // colour may be on: reset it on the way out
// What has been written since the screen was last cleared (its first 64 KB),
// or where nothing clears it, its last line: the line the game waits on.
char shown[65536];
volatile sig_atomic_t shown_size = 0;

template <size_t n> void write_codes(const char (&codes)[n])
{
    os_write_all(codes, n - 1);
}

// On the way out, for good or for a stop: the terminal's own screen and colours.
void leave()
{
    if (colours_used != 0)
        write_codes(plain_codes);
    if (on_own_screen != 0)
        write_codes(leave_codes);
    on_own_screen = 0;
}

// Back in the foreground after any stop (Ctrl-Z, SIGSTOP, a read in the
// background), or brought there: the screen again, from the top. On the
// game's own screen, or a terminal without one, a cleared screen and all it
// showed; elsewhere (a dumb terminal, plain lines, the question after a
// game's last board) the line the game waits on.
void come_back()
{
    if (!os_in_foreground())
        return;
    const screen_kind kind = kind_of_screen();
    if (kind == screen_kind::alternate && own_screen_wanted != 0 && on_own_screen == 0) {
        write_codes(enter_codes);
        on_own_screen = 1;
    }
    if (on_own_screen != 0 || kind == screen_kind::plain) {
        write_codes(clear_codes);
        os_write_all(shown, shown_size);
        return;
    }
    long from = shown_size;
    while (from > 0 && shown[from - 1] != '\n')
        from--;
    os_write_all(shown + from, shown_size - from);
}

// Has the system call leave() and come_back() from its signal handlers, once.
void catch_stops()
{
    static bool caught = false;
    if (caught || !on_console())
        return;
    caught = true;
    os_on_signals(leave, come_back);
}

} // namespace

void plain_screen()
{
    plain_lines = true;
    catch_stops(); // after a stop, the line the game waits on is written again
}

bool coloured()
{
    if (settings.accessible)
        return false;
    if (settings.colour_when != when_on::automatic)
        return settings.colour_when == when_on::always;
    const char *off = std::getenv("NO_COLOR"); // NOLINT(concurrency-mt-unsafe): one thread
    return (settings.computer != 0 || settings.games > 1) &&
           kind_of_screen() != screen_kind::none && (off == nullptr || *off == '\0');
}

void paint_as(paint p)
{
    static bool painted = false; // so that plain follows only a colour written
    if (!std::cout.flush())
        return;
    const int kind = static_cast<int>(p);
    if (kind_of_screen() == screen_kind::console) {
        os_paint_console(kind);
        return;
    }
    if (kind == 0) {
        if (painted)
            std::cout << paint_codes[0];
        painted = false;
        return;
    }
    if (on_console() && !os_in_foreground())
        return; // plain text from the background
    colours_used = 1;
    painted = true;
    std::cout << paint_codes[kind];
}

void open_screen()
{
    if (!on_console() || !std::cout.flush())
        return;
    catch_stops();
    if (kind_of_screen() != screen_kind::alternate || own_screen_wanted != 0)
        return;
    os_hold_signals(true, true);
    own_screen_wanted = 1;
    if (os_in_foreground()) {
        write_codes(enter_codes);
        on_own_screen = 1;
    }
    shown_size = 0;
    os_hold_signals(false, true);
}

void clear_screen(bool last)
{
    const screen_kind kind = kind_of_screen();
    if (kind == screen_kind::none || !std::cout.flush())
        return;
    if (kind == screen_kind::console) {
        os_clear_console(); // the last board too: a console has no other screen
        return;
    }
    os_hold_signals(true, true);
    const bool foreground = os_in_foreground();
    if (last) {
        own_screen_wanted = 0;
        if (on_own_screen != 0) {
            write_codes(leave_codes); // the board that follows stays on the terminal's screen
            on_own_screen = 0;
        } else if (kind == screen_kind::plain && foreground) {
            write_codes(clear_codes);
        }
    } else if (on_own_screen != 0 || (kind == screen_kind::plain && foreground)) {
        write_codes(clear_codes);
    } else if (own_screen_wanted != 0 && foreground) { // brought to the foreground meanwhile
        write_codes(enter_codes);
        on_own_screen = 1;
        write_codes(clear_codes);
    }
    shown_size = 0;
    os_hold_signals(false, true);
}

void close_screen()
{
    if (kind_of_screen() == screen_kind::none || !std::cout.flush())
        return;
    os_hold_signals(true, true);
    own_screen_wanted = 0;
    const bool was_on = on_own_screen != 0;
    if (was_on)
        write_codes(leave_codes);
    on_own_screen = 0;
    os_hold_signals(false, true);
    if (was_on) { // its last board, again on the terminal's own
        os_hold_signals(true, false);
        os_write_all(shown, shown_size);
        os_hold_signals(false, false);
    }
}

void keep_shown(const char *buf, long size)
{
    if (kind_of_screen() == screen_kind::none) { // only the line the game waits on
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
    const long kept = size < room ? size : room;
    std::memcpy(shown + shown_size, buf, static_cast<size_t>(kept));
    shown_size = shown_size + static_cast<sig_atomic_t>(kept);
}
