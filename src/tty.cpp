// The terminal's owner, as tmux's struct tty is: every byte the game writes
// leaves through it. It holds std::cout's buffer, the frame being built; the
// kind of screen the run uses, where it stands and whether a colour is on;
// and what it shows, to show it again after a stop. A frame leaves in one
// write at each wait (a read, the computer's pause), every caught signal held
// off, and then hands the system (os_*.cpp) the way out that its signal
// handlers write: the codes that give the terminal its own screen and colours.
#include "os.h"
#include "tictactoe.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iostream>
#include <new>

namespace {

// What the screen can do, as the run uses it: no codes (a pipe or a file, a
// dumb terminal, text only), cleared but with no screen but its own, or with
// an alternate screen for the game.
enum class kind { no_codes, clear_only, alternate };
// Where it stands: the terminal's own screen; the game's, showing; or the
// game's, hidden (in the background, or stopped).
enum class place { own, game, hidden };

const char enter_codes[] = "\033[?1049h";
const char leave_codes[] = "\033[?1049l\033[?25h"; // the cursor shown, whatever happened
const char clear_codes[] = "\033[H\033[2J";
// The terminal's own colours, X's red, O's cyan, and each in reverse video
// in a completed line, in the order of `paint`.
const char *const paint_codes[] = {"\033[0m", "\033[31m", "\033[36m", "\033[7;31m", "\033[7;36m"};

// The kind of terminal on standard output, as a terminal's own clear command
// reads TERM: one that calls itself dumb (Emacs' shell, some screen readers)
// takes no codes; the consoles and old terminals named here, one that gives
// no name, or a Windows console, are cleared but have no alternate screen.
kind terminal_kind()
{
    static const kind found = [] {
        if (!output_is_terminal())
            return kind::no_codes;
        const char *term = std::getenv("TERM"); // NOLINT(concurrency-mt-unsafe): one thread
        if (os_output_is_console() || term == nullptr)
            return kind::clear_only;
        if (std::strcmp(term, "dumb") == 0)
            return kind::no_codes;
        for (const char *old : {"", "linux", "vt52", "vt100", "vt102", "vt220", "ansi", "cons25"})
            if (std::strcmp(term, old) == 0)
                return kind::clear_only;
        return kind::alternate;
    }();
    return found;
}

// A buffer that writes itself out when it is full.
class buffer : public std::streambuf {
protected:
    int_type overflow(int_type c) override
    {
        if (sync() != 0)
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            sputc(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }
};

class terminal : public buffer {
public:
    terminal() { setp(frame, frame + frame_size); }
    using buffer::pbase, buffer::pptr;

    kind screen = kind::no_codes; // as use_screen() chose
    bool marks_coloured = false;
    bool keys = false;      // read one at a time, as use_keys() chose
    place at = place::own;  // as the frame leaves it
    bool colour_on = false; // as the frame leaves it
    bool line_open = false; // the last byte written ends no line: a prompt, a question
    int write_errno = 0;    // of the write that failed: nothing is written after it
    long leave_at = -1;     // where in the frame the game's screen is left, if it is
    char shown[65536];      // what the screen shows since it was cleared (its first
    long shown_size = 0;    // 64 KB), or where nothing clears it, its last line

    // Remembers `size` bytes as shown, at a terminal.
    void remember(const char *text, long size)
    {
        if (!output_is_terminal())
            return;
        for (long i = size; screen == kind::no_codes && i > 0; i--)
            if (text[i - 1] == '\n') { // a new last line
                shown_size = 0;
                text += i;
                size -= i;
                break;
            }
        const long kept =
            size < long(sizeof shown) - shown_size ? size : long(sizeof shown) - shown_size;
        std::memcpy(shown + shown_size, text, static_cast<size_t>(kept));
        shown_size += kept;
    }

    // Remembers the text of the frame so far as shown.
    void remember_frame()
    {
        remember(pbase() + remembered, pptr() - pbase() - remembered);
        remembered = pptr() - pbase();
    }

    // Adds to the frame what is not to be remembered as shown, after its
    // text: codes, or what the screen showed, written again (`again`).
    void add(const char *bytes, long size)
    {
        remember_frame();
        if (epptr() - pptr() < 32) // a code never cut in two between frames
            sync();
        while (size > 0 && (pptr() < epptr() || sync() == 0)) {
            const long n = size < epptr() - pptr() ? size : epptr() - pptr();
            std::memcpy(pptr(), bytes, static_cast<size_t>(n));
            pbump(static_cast<int>(n));
            remembered = pptr() - pbase();
            bytes += n;
            size -= n;
        }
    }
    void add(const char *codes) { add(codes, static_cast<long>(std::strlen(codes))); }
    void again(long from) { add(shown + from, shown_size - from); }

    // Whether the game's process group has the terminal, asked once a frame.
    bool foreground()
    {
        if (in_front < 0)
            in_front = os_in_foreground() ? 1 : 0;
        return in_front == 1;
    }

protected:
    // Writes the frame out: at a terminal, after a continue, the screen shown
    // again instead, and every caught signal held off meanwhile, until the
    // way out fits the screen as written.
    int sync() override
    {
        const bool at_terminal = output_is_terminal();
        if (at_terminal) {
            remember_frame();
            os_hold_signals(true);
            if (const int how = os_continued(); how != 0)
                show_again(how == 2);
            if (keys && !os_reading_keys()) // from the start, and after any stop, in the foreground
                os_read_keys(true);
        }
        const long size = pptr() - pbase();
        const long n = size == 0 || write_errno != 0 ? 0 : os_write(pbase(), size);
        if (n < size && write_errno == 0)
            write_errno = errno != 0 ? errno : EIO;
        if (n > 0)
            line_open = pbase()[n - 1] != '\n';
        if (at_terminal) {
            char way_out[32] = "";
            std::strcat(way_out, colour_on ? paint_codes[0] : "");
            std::strcat(way_out, at == place::game ? leave_codes : "");
            os_way_out(way_out, static_cast<long>(std::strlen(way_out)));
            os_hold_signals(false);
        }
        setp(frame, frame + frame_size);
        remembered = 0;
        leave_at = in_front = -1;
        return n == size ? 0 : -1;
    }

private:
    // After any stop (Ctrl-Z, SIGSTOP, a read in the background), back in the
    // foreground: the screen again from the top, in place of the frame. On the
    // game's own screen, or a terminal without one, a cleared screen and all
    // it showed; elsewhere (a dumb terminal, text only, after a game's last
    // board) what the frame adds to the terminal's own screen, or if nothing,
    // the line the game waits on. A stop that wrote the way out hid the game's
    // screen and left the colours, and maybe the screen in the frame, already.
    void show_again(bool given_back)
    {
        at = given_back && at == place::game ? place::hidden : at;
        if (!foreground())
            return;
        if (at != place::own || screen == kind::clear_only) {
            setp(frame, frame + frame_size);
            remembered = 0;
            add(at == place::hidden ? enter_codes : "");
            at = at == place::own ? at : place::game;
            add(clear_codes);
            again(0);
            colour_on = marks_coloured;
            return;
        }
        if (given_back && leave_at >= 0) {
            const long rest = pptr() - pbase() - leave_at;
            std::memmove(pbase(), pbase() + leave_at, static_cast<size_t>(rest));
            setp(frame, frame + frame_size);
            pbump(static_cast<int>(rest));
            remembered = rest;
        }
        if (pptr() > pbase()) // the frame shows what is new
            return;
        long from = shown_size;
        while (from > 0 && shown[from - 1] != '\n')
            from--;
        again(from);
        colour_on = marks_coloured;
    }

    static const long frame_size = 65536 + 64; // room for all the screen showed, shown again
    char frame[frame_size];
    long remembered = 0; // the frame's bytes up to here are remembered as shown
    int in_front = -1;   // foreground(): 1, 0, or not asked yet this frame
};

// Standard error's own buffer: a message leaves in one write, after all that
// standard output has yet to show.
class errors : public buffer {
public:
    errors() { setp(buf, buf + sizeof buf); }

protected:
    int sync() override;

private:
    char buf[1024];
};

// The owner and standard error's buffer, in storage that is never torn down:
// std::cout is flushed once more at exit, after the program's own static
// objects are destroyed.
alignas(terminal) unsigned char terminal_storage[sizeof(terminal)];
alignas(errors) unsigned char errors_storage[sizeof(errors)];
terminal *made = nullptr;

terminal &tty()
{
    if (made == nullptr)
        made = new (terminal_storage) terminal;
    return *made;
}

int errors::sync()
{
    tty().pubsync();
    const long size = pptr() - pbase();
    setp(buf, buf + sizeof buf);
    return size == 0 || os_write(buf, size, true) == size ? 0 : -1;
}

} // namespace

void open_output()
{
    made = new (terminal_storage) terminal; // a fresh one for each run
    std::cout.rdbuf(made);
    std::cerr.rdbuf(new (errors_storage) errors);
    std::cerr.unsetf(std::ios::unitbuf);
}

bool output_is_terminal()
{
    static const bool terminal = os_output_is_terminal();
    return terminal;
}

int screen_columns()
{
    return output_is_terminal() ? os_columns() : 0;
}

int output_error()
{
    return tty().write_errno;
}

void catch_signals()
{
    os_catch_signals(output_is_terminal());
}

bool screen_shows_colour()
{
    return terminal_kind() != kind::no_codes;
}

void use_screen(bool text_only, bool coloured)
{
    tty().screen = text_only ? kind::no_codes : terminal_kind();
    tty().marks_coloured = coloured;
}

bool coloured()
{
    return tty().marks_coloured;
}

// Written in the foreground; remembered as shown always, so that fg shows the
// colours of a board drawn in the background too.
void paint_as(paint p)
{
    const char *codes = paint_codes[static_cast<int>(p)];
    terminal &t = tty();
    if (!output_is_terminal()) { // --color=always, into a pipe or a file
        std::cout << codes;
        return;
    }
    t.add(t.foreground() ? codes : "");
    t.colour_on = t.foreground() ? p != paint::default_colours : t.colour_on;
    t.remember(codes, static_cast<long>(std::strlen(codes)));
}

void open_screen()
{
    terminal &t = tty();
    if (t.screen != kind::alternate || t.at != place::own)
        return;
    t.at = t.foreground() ? place::game : place::hidden;
    t.add(t.at == place::game ? enter_codes : "");
    t.shown_size = 0;
}

void clear_screen(bool last)
{
    terminal &t = tty();
    if (t.screen == kind::no_codes)
        return;
    t.add("");
    if (t.at == place::hidden && t.foreground() && !last) { // brought to the foreground
        t.add(enter_codes);
        t.at = place::game;
    }
    if (last && t.at == place::game) {
        t.add(leave_codes);
        t.leave_at = t.pptr() - t.pbase();
    }
    t.at = last ? place::own : t.at;
    if (t.at == place::game || (t.screen == kind::clear_only && t.foreground()))
        t.add(clear_codes);
    t.shown_size = 0;
}

void close_screen()
{
    terminal &t = tty();
    const bool was_on = t.at == place::game;
    t.at = place::own;
    if (!was_on)
        return;
    t.add(leave_codes);
    t.again(0);
    t.colour_on = t.marks_coloured;
}

void use_keys(bool on)
{
    tty().keys = on;
    if (on)
        return;
    std::cout.flush();
    os_hold_signals(true);
    os_read_keys(false);
    os_hold_signals(false);
}

void echoed(const char *keys, long size)
{
    terminal &t = tty();
    if (size == 0)
        return;
    const bool entered = keys[size - 1] == '\n';
    if (!t.keys) // the terminal has echoed them, but the line end after Ctrl-D
        t.add(entered ? "" : "\n");
    for (long i = 0; i < size; i++) { // a control character as ^ and a letter
        const auto c = static_cast<unsigned char>(keys[i]);
        const bool control = (c < ' ' && c != '\t' && c != '\n') || c == 0x7f;
        const char echo[2] = {'^', static_cast<char>(c ^ 0x40)};
        if (t.keys)
            std::cout.write(control ? echo : keys + i, control ? 2 : 1);
        else
            t.remember(control ? echo : keys + i, control ? 2 : 1);
    }
    if (t.keys && !entered)
        std::cout << '\n';
    t.remember("\n", entered || t.keys ? 0 : 1);
    t.line_open = false;
}

void end_line()
{
    terminal &t = tty();
    if (t.pptr() > t.pbase() ? t.pptr()[-1] != '\n' : t.line_open)
        std::cout << '\n';
}
