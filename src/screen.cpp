// The screen at a terminal: which kind of screen it is, the codes that enter,
// clear and leave the game's own (alternate) screen and paint the marks, and
// where the screen stands, written through the terminal's room (tty.cpp),
// which keeps what the screen shows. Whether to write text only, and whether
// to colour the marks, is decided above and told here (use_screen()). The
// system files (os_*.cpp) write the bytes, catch the signals and work a
// Windows console; their handlers call give_terminal_back() and
// show_screen_again() here, which do nothing unsafe in a signal handler.
//
// The screen's state is one value, read by the handlers and changed only while
// the system holds them off, each change made once its code is written. It
// says where the screen stands:
//   normal      the terminal's own screen shows, and no game is on the
//               alternate one (a terminal without one, a pipe, text only, a
//               game's last board, the question between games);
//   alternate   a game is on the alternate screen, which shows;
//   set_aside   a game is on, but the terminal's own screen shows: the game
//               is in the background, or stopped;
// and whether a colour may be on (painted). Its transitions:
//   open_screen()          normal -> alternate (enter), or from the background set_aside
//   clear_screen()         set_aside -> alternate, once in the foreground (enter)
//   clear_screen(last),    alternate -> normal (leave),
//   close_screen()         set_aside -> normal
//   give_terminal_back()   alternate -> set_aside (leave), and painted -> not
//                          (the terminal's own colours): a signal that stops
//                          or ends the game
//   show_screen_again()    set_aside -> alternate (enter): a continue that
//                          finds the game in the foreground; painted, where
//                          the marks are coloured, as what it showed is written
//   paint_as()             painted as a colour is written, not once the
//                          terminal's own colours are
#include "console.h"
#include "tty.h"

#include "os.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iostream>

namespace {

// What the screen on standard output can do, as a terminal's own clear
// command would read TERM: a pipe or file, or a terminal that calls itself
// dumb (Emacs' shell, some screen readers), takes no codes; the consoles and
// old terminals named here, or a terminal that gives no name, are cleared
// but have no alternate screen; a Windows console clears and paints itself.
enum class screen_kind { no_codes, clear_only, alternate, console };

// The kind the terminal is, whatever the run asks for.
screen_kind terminal_kind()
{
    static const screen_kind kind = [] {
        if (!output_is_terminal())
            return screen_kind::no_codes;
        if (os_screen_by_calls())
            return screen_kind::console;
        const char *term = std::getenv("TERM"); // NOLINT(concurrency-mt-unsafe): one thread
        if (term == nullptr)
            return screen_kind::clear_only;
        if (std::strcmp(term, "dumb") == 0)
            return screen_kind::no_codes;
        for (const char *old : {"", "linux", "vt52", "vt100", "vt102", "vt220", "ansi", "cons25"})
            if (std::strcmp(term, old) == 0)
                return screen_kind::clear_only;
        return screen_kind::alternate;
    }();
    return kind;
}

bool text_only = false;      // use_screen(): no codes, whatever the terminal
bool marks_coloured = false; // use_screen(): the marks coloured

// The kind the run uses.
screen_kind kind_of_screen()
{
    return text_only ? screen_kind::no_codes : terminal_kind();
}

const char enter_codes[] = "\033[?1049h";
const char leave_codes[] = "\033[?1049l\033[?25h"; // the cursor shown, whatever happened
const char clear_codes[] = "\033[H\033[2J";
const char default_codes[] = "\033[0m";
// The terminal's own colours, X's red, O's cyan, and the same in reverse
// video in a completed line, as codes and as the colour number and reverse
// video of a Windows console.
const struct {
    const char *codes;
    int colour; // 0 the terminal's own, 1 red, 6 cyan: the numbers of the codes' 31 and 36
    bool reverse;
} paints[] = {{default_codes, 0, false},
              {"\033[31m", 1, false},
              {"\033[36m", 6, false},
              {"\033[7;31m", 1, true},
              {"\033[7;36m", 6, true}};

// The screen's state: where it stands, and whether a colour may be on.
enum class place { normal, alternate, set_aside };
const sig_atomic_t painted = 4;
volatile sig_atomic_t state = static_cast<sig_atomic_t>(place::normal);

place now()
{
    return static_cast<place>(state & 3);
}

void move_to(place p)
{
    state = (state & painted) | static_cast<sig_atomic_t>(p);
}

void paint_on(bool on)
{
    state = on ? state | painted : state & ~painted;
}

template <size_t n> void write_codes(const char (&codes)[n])
{
    write_all(codes, n - 1);
}

// Writes what the screen showed again, all of it or its last line, its
// colours with it.
void show_again(bool last_line)
{
    if (marks_coloured)
        paint_on(true);
    write_shown(last_line);
}

// On the way out, for good or for a stop: the terminal's own screen and colours.
void give_terminal_back()
{
    if ((state & painted) != 0) {
        write_codes(default_codes);
        paint_on(false);
    }
    if (now() == place::alternate) {
        write_codes(leave_codes);
        move_to(place::set_aside);
    }
}

// Back in the foreground after any stop (Ctrl-Z, SIGSTOP, a read in the
// background), or brought there: the screen again, from the top. On the
// game's own screen, or a terminal without one, a cleared screen and all it
// showed; elsewhere (a dumb terminal, text only, the question after a
// game's last board) the line the game waits on.
void show_screen_again()
{
    if (!os_in_foreground())
        return;
    const screen_kind kind = kind_of_screen();
    if (kind == screen_kind::alternate && now() == place::set_aside) {
        write_codes(enter_codes);
        move_to(place::alternate);
    }
    const bool cleared = now() == place::alternate || kind == screen_kind::clear_only;
    if (cleared)
        write_codes(clear_codes);
    show_again(!cleared);
}

// Writes `codes`, which paint what follows (a `colour`, or the terminal's own
// colours), after what was written before them, and keeps them with it; from
// the background, keeps them only.
void emit(const char *codes, bool colour)
{
    if (!std::cout.flush())
        return;
    const long size = static_cast<long>(std::strlen(codes));
    if (!output_is_terminal()) {
        write_all(codes, size);
        return;
    }
    const held stops(false);
    if (os_in_foreground()) {
        if (colour)
            paint_on(true);
        write_all(codes, size);
        if (!colour)
            paint_on(false);
    }
    keep(codes, size);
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
    return terminal_kind() != screen_kind::no_codes;
}

void use_screen(bool text_only_asked, bool coloured_asked)
{
    text_only = text_only_asked;
    marks_coloured = coloured_asked;
    keep_last_line_only(kind_of_screen() == screen_kind::no_codes);
}

bool coloured()
{
    return marks_coloured;
}

void paint_as(paint p)
{
    const auto &how = paints[static_cast<int>(p)];
    if (kind_of_screen() != screen_kind::console)
        emit(how.codes, how.colour != 0);
    else if (std::cout.flush())
        os_paint_console(how.colour, how.reverse);
}

void open_screen()
{
    if (kind_of_screen() != screen_kind::alternate || now() != place::normal || !std::cout.flush())
        return;
    const held signals(true);
    if (os_in_foreground()) {
        write_codes(enter_codes);
        move_to(place::alternate);
    } else {
        move_to(place::set_aside);
    }
    forget_shown();
}

void clear_screen(bool last)
{
    const screen_kind kind = kind_of_screen();
    if (kind == screen_kind::no_codes || !std::cout.flush())
        return;
    if (kind == screen_kind::console) {
        os_clear_console(); // the last board too: a console has no other screen
        return;
    }
    const held signals(true);
    const bool foreground = os_in_foreground();
    if (now() == place::set_aside && foreground && !last) { // brought to the foreground
        write_codes(enter_codes);
        move_to(place::alternate);
    }
    if (last && now() == place::alternate)
        write_codes(leave_codes); // the board that follows stays on the terminal's screen
    if (last)
        move_to(place::normal);
    if (now() == place::alternate || (kind == screen_kind::clear_only && foreground))
        write_codes(clear_codes);
    forget_shown();
}

void close_screen()
{
    if (kind_of_screen() == screen_kind::no_codes || !std::cout.flush())
        return;
    bool was_on = false;
    {
        const held signals(true);
        was_on = now() == place::alternate;
        if (was_on)
            write_codes(leave_codes);
        move_to(place::normal);
    }
    if (was_on) { // its last board, again on the terminal's own
        const held stops(false);
        show_again(false);
    }
}
