// The screen at a terminal: which kind of screen it is, the codes that enter,
// clear and leave the game's own (alternate) screen and paint the marks, and
// what the screen shows, kept to be shown again after a stop. Whether to use
// plain lines and colours is decided above, and told here (use_screen()). The
// system files (os_*.cpp) write the bytes, catch the signals and work a
// Windows console; their handlers call give_terminal_back() and
// show_screen_again() here, which do nothing unsafe in a signal handler.
//
// Every code goes out by one route, write_all(), after the text before it:
// those that change where the screen stands as it changes, those that paint
// by emit(), which also keeps them with the text, for a redraw.
//
// Where the game's screen stands is one state:
//   terminals_own   the terminal's own screen shows, and no game is on a
//                   screen of its own (a terminal without one, a pipe, plain
//                   lines, a game's last board, the question between games);
//   games_own       a game is on its own (alternate) screen, which shows;
//   games_own_away  a game is on, but the terminal's own screen shows: the
//                   game is in the background, or stopped.
// Its transitions, each made with every caught signal held off, the state
// changed once its code is written:
//   open_screen()          terminals_own -> games_own (enter), or from the
//                          background games_own_away
//   clear_screen()         games_own_away -> games_own, once in the foreground (enter)
//   clear_screen(last),    games_own -> terminals_own (leave),
//   close_screen()         games_own_away -> terminals_own
//   give_terminal_back()   games_own -> games_own_away (leave): a signal that
//                          stops or ends the game
//   show_screen_again()    games_own_away -> games_own (enter): a continue
//                          that finds the game in the foreground
#include "console.h"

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

// The kind the terminal is, whatever the run asks for.
screen_kind terminal_kind()
{
    static const screen_kind kind = [] {
        if (!output_is_terminal())
            return screen_kind::none;
        if (os_screen_by_calls())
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
    return kind;
}

bool plain_lines = false; // use_screen(): no codes, whatever the terminal
bool colours = false;     // use_screen(): the marks coloured

// The kind the run uses.
screen_kind kind_of_screen()
{
    return plain_lines ? screen_kind::none : terminal_kind();
}

const char enter_codes[] = "\033[?1049h";
const char leave_codes[] = "\033[?1049l\033[?25h"; // the cursor shown, whatever happened
const char clear_codes[] = "\033[H\033[2J";
const char plain_codes[] = "\033[0m";
// Plain, X's red, O's cyan, and the same in reverse video in a completed line,
// as codes and as the colour number and reverse video of a Windows console.
const struct {
    const char *codes;
    int colour; // 0 plain, 1 red, 6 cyan: the numbers of the codes' 31 and 36
    bool reverse;
} paints[] = {{plain_codes, 0, false},
              {"\033[31m", 1, false},
              {"\033[36m", 6, false},
              {"\033[7;31m", 1, true},
              {"\033[7;36m", 6, true}};

enum class state { terminals_own, games_own, games_own_away };

// Read by the signal handlers, and changed only while the system holds them off.
volatile sig_atomic_t where = static_cast<sig_atomic_t>(state::terminals_own);
volatile sig_atomic_t colours_used = 0; // colour may be on: reset it on the way out
// What the screen shows since it was last cleared (its first 64 KB), colours
// included, or where nothing clears it, its last line: the line the game
// waits on. Kept as it would show in the foreground, also from the background.
char shown[65536];
volatile sig_atomic_t shown_size = 0;
volatile sig_atomic_t shown_painted = 0; // whether `shown` holds a colour

state now()
{
    return static_cast<state>(where);
}

void move_to(state s)
{
    where = static_cast<sig_atomic_t>(s);
}

// Writes all of `size` bytes to standard output; safe in a signal handler.
bool write_all(const char *text, long size)
{
    while (size > 0) {
        const long n = os_write(text, size);
        if (n <= 0)
            return false;
        text += n;
        size -= n;
    }
    return true;
}

template <size_t n> void write_codes(const char (&codes)[n])
{
    write_all(codes, n - 1);
}

// Writes what the screen showed again, from byte `from`, its colours with it.
void write_shown(long from)
{
    if (shown_painted != 0)
        colours_used = 1;
    write_all(shown + from, shown_size - from);
}

// On the way out, for good or for a stop: the terminal's own screen and colours.
void give_terminal_back()
{
    if (colours_used != 0)
        write_codes(plain_codes);
    if (now() == state::games_own) {
        write_codes(leave_codes);
        move_to(state::games_own_away);
    }
}

// Back in the foreground after any stop (Ctrl-Z, SIGSTOP, a read in the
// background), or brought there: the screen again, from the top. On the
// game's own screen, or a terminal without one, a cleared screen and all it
// showed; elsewhere (a dumb terminal, plain lines, the question after a
// game's last board) the line the game waits on.
void show_screen_again()
{
    if (!os_in_foreground())
        return;
    const screen_kind kind = kind_of_screen();
    if (kind == screen_kind::alternate && now() == state::games_own_away) {
        write_codes(enter_codes);
        move_to(state::games_own);
    }
    if (now() == state::games_own || kind == screen_kind::plain) {
        write_codes(clear_codes);
        write_shown(0);
        return;
    }
    long from = shown_size;
    while (from > 0 && shown[from - 1] != '\n')
        from--;
    write_shown(from);
}

// Forgets what the screen showed: it is cleared, or its next board is drawn.
void forget_shown()
{
    shown_size = 0;
    shown_painted = 0;
}

// Writes `codes`, which paint what follows, after what was written before
// them, and keeps them with it; from the background, keeps them only.
void emit(const char *codes)
{
    if (!std::cout.flush())
        return;
    const long size = static_cast<long>(std::strlen(codes));
    if (!output_is_terminal()) {
        write_all(codes, size);
        return;
    }
    os_hold_signals(true, false);
    if (os_in_foreground()) {
        if (codes != plain_codes)
            colours_used = 1;
        write_all(codes, size);
    }
    keep_shown(codes, size);
    if (codes != plain_codes)
        shown_painted = 1;
    os_hold_signals(false, false);
}

} // namespace

void catch_signals()
{
    if (output_is_terminal())
        os_catch_signals(give_terminal_back, show_screen_again);
    else
        os_catch_signals(nullptr, nullptr);
}

bool screen_shows_colour()
{
    return terminal_kind() != screen_kind::none;
}

void use_screen(bool plain, bool colour)
{
    plain_lines = plain;
    colours = colour;
}

bool coloured()
{
    return colours;
}

void paint_as(paint p)
{
    static bool painted = false; // so that plain follows only a colour written
    const auto &how = paints[static_cast<int>(p)];
    if (how.colour == 0 && !painted)
        return;
    painted = how.colour != 0;
    if (kind_of_screen() != screen_kind::console) {
        emit(how.codes);
    } else if (std::cout.flush()) {
        os_paint_console(how.colour, how.reverse);
    }
}

void open_screen()
{
    if (kind_of_screen() != screen_kind::alternate || now() != state::terminals_own ||
        !std::cout.flush())
        return;
    os_hold_signals(true, true);
    if (os_in_foreground()) {
        write_codes(enter_codes);
        move_to(state::games_own);
    } else {
        move_to(state::games_own_away);
    }
    forget_shown();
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
    if (now() == state::games_own_away && foreground && !last) { // brought to the foreground
        write_codes(enter_codes);
        move_to(state::games_own);
    }
    if (last && now() == state::games_own)
        write_codes(leave_codes); // the board that follows stays on the terminal's screen
    if (last)
        move_to(state::terminals_own);
    if (now() == state::games_own || (kind == screen_kind::plain && foreground))
        write_codes(clear_codes);
    forget_shown();
    os_hold_signals(false, true);
}

void close_screen()
{
    if (kind_of_screen() == screen_kind::none || !std::cout.flush())
        return;
    os_hold_signals(true, true);
    const bool was_on = now() == state::games_own;
    if (was_on)
        write_codes(leave_codes);
    move_to(state::terminals_own);
    os_hold_signals(false, true);
    if (was_on) { // its last board, again on the terminal's own
        os_hold_signals(true, false);
        write_shown(0);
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
            forget_shown();
            buf += from;
            size -= from;
        }
    }
    const long room = static_cast<long>(sizeof shown) - shown_size;
    const long kept = size < room ? size : room;
    std::memcpy(shown + shown_size, buf, static_cast<size_t>(kept));
    shown_size = shown_size + static_cast<sig_atomic_t>(kept);
}
