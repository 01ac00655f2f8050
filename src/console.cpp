// The game's console: std::cin on a buffer of its own, straight on the
// system's read (os_*.cpp), and the one place that reads the players'
// answers and keeps count of what they have used; std::cout is the
// terminal's room's (tty.cpp).
//
// Faults this guards against:
// - a prompt not shown before the game waits: pending output is flushed before
//   every read of input, whatever the input is, and at a terminal before
//   every answer is taken, so that none is used unseen, from a file too;
// - a failed read taken for the end of input: its error is kept and named;
// - an end of input that is not final: a Ctrl-D must not be swallowed by the
//   clean-up after a half-typed number, so nothing is read after the end;
// - an answer that waits for a key more: Ctrl-D after keys at a terminal ends
//   the answer as Enter does, and the line the keys were echoed on is ended
//   so that the reply does not run into them;
// - an empty line left unanswered: one typed alone is reported, for the game
//   to answer or read past, and one read past is no answer used;
// - garbage read as a number, or one bad line refused many times: whatever is
//   not a number is refused once, with the rest of its line;
// - running out of memory: the buffers are fixed, in static storage, and the
//   game allocates nothing on the heap, however long the input's lines; a
//   number is read digit by digit, keeping only its value so far;
// - a file of several games eaten whole by the first: what was read but not
//   used is handed back at the end, and by the signals that end a run, which
//   find where the next reader is to start noted after every answer, and kept
//   while a read is under way;
// - keys typed blind at a terminal acting later: a question that waits for
//   Enter, and the end of the computer's move, drop them.
#include "console.h"

#include "os.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <new>
#include <thread>

namespace {

const long buffer_size = 65536;

int read_errno = 0;     // errno of the read that failed, 0 while none has
bool line_start = true; // whether input stands at the start of a line, no answer begun on it

// The answer last read, as typed: its first word, or its first 16 bytes,
// with its size, for a NUL byte typed is a byte like any other.
char word_typed[16];
size_t word_size = 0;

bool space(int c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// What a word that begins with `c` asks for: to stop the run (q, Q), to hear
// the board (b, B), or neither (not_a_number).
reply asked_by(int c)
{
    if (c == 'q' || c == 'Q')
        return reply::stop;
    if (c == 'b' || c == 'B')
        return reply::board;
    return reply::not_a_number;
}

class input : public std::streambuf {
public:
    // Forgets what was read but not used.
    void drop() { setg(buf, buf, buf); }

    // Notes that what was read up to here has been used.
    void note() { os_note_used(gptr() - eback()); }

    // Whether what follows on this line, as far as it was read, is a word
    // that a person typed after a move by mistake: no number, no q and no
    // b; if so, it is read up to that word.
    bool stray_ahead()
    {
        const char *at = gptr();
        while (at < egptr() && *at != '\n' && space(*at))
            at++;
        if (at == egptr() || *at == '\n' || (*at >= '0' && *at <= '9') ||
            asked_by(*at) != reply::not_a_number)
            return false;
        if ((*at == '+' || *at == '-') && at + 1 < egptr() && at[1] >= '0' && at[1] <= '9')
            return false;
        setg(eback(), const_cast<char *>(at), egptr());
        return true;
    }

    // Keeps the word that begins here, as far as it was read, as typed.
    void keep_word()
    {
        const long most = egptr() - gptr() < 16 ? egptr() - gptr() : 16;
        std::memcpy(word_typed, gptr(), static_cast<size_t>(most));
        word_size = 0;
        while (word_size < static_cast<size_t>(most) && !space(word_typed[word_size]))
            word_size++;
    }

protected:
    // Refills the buffer once the players' screen is up to date; end of file at
    // the end of input, on a read error, or when the screen cannot be written.
    // Out of line: a compiler that sees through the streambuf's calls would
    // copy it into each of the reads, 2.4 KB of the program's 63.
    [[gnu::noinline]] int_type underflow() override
    {
        if (ended || !std::cout.flush())
            return end();
        drop();
        static const bool terminal = os_input_is_terminal();
        long n = os_read(buf, terminal ? buffer_size - 1 : buffer_size);
        if (n < 0)
            read_errno = errno;
        if (n == 0 && terminal && players_at_terminal() && os_end_of_input_ends_its_line())
            typed("\n", 1);
        if (n <= 0)
            return end();
        // A terminal hands over a line at a time, or, at Ctrl-D, the keys
        // typed so far: these end the answer as Enter would.
        if (terminal && players_at_terminal())
            typed(buf, n);
        if (terminal && buf[n - 1] != '\n')
            buf[n++] = '\n';
        setg(buf, buf, buf + n);
        return traits_type::to_int_type(buf[0]);
    }

private:
    int_type end()
    {
        ended = true;
        return traits_type::eof();
    }

    bool ended = false;
    char buf[buffer_size];
};

// Read again, as std::cin, at exit, after the program's own static objects are
// destroyed: the buffer lives in storage that is never torn down.
alignas(input) unsigned char input_storage[sizeof(input)];
input *in = nullptr;

using traits = std::streambuf::traits_type;

const int eof = traits::eof();

// Throws away the rest of the line, its line feed included.
void skip_line(std::streambuf *from)
{
    int c = from->sgetc();
    while (c != eof && c != '\n')
        c = from->snextc();
    if (c == eof)
        std::cin.setstate(std::ios::eofbit);
    else
        from->sbumpc();
    line_start = true;
}

// Whether the game has a console window of its own, which closes as it exits,
// for the count of processes that share it: the game's alone.
bool own_window(int console_processes)
{
    return console_processes == 1;
}

} // namespace

void open_console()
{
    os_start();
    open_output();
    in = new (input_storage) input;
    std::cin.rdbuf(in);
    std::cin.tie(nullptr); // the input buffer flushes before each read
    std::cin.clear();
    read_errno = 0;
    line_start = true;
}

bool players_at_terminal()
{
    return output_is_terminal() && os_input_is_terminal();
}

bool screen_reader_running()
{
    return os_screen_reader_running();
}

bool in_own_window()
{
    return own_window(os_console_processes());
}

int input_error()
{
    return read_errno;
}

reply read_number(int &n)
{
    if (output_is_terminal()) // the prompt shown before its answer is taken, wherever it is
        std::cout.flush();
    std::streambuf *from = std::cin.rdbuf();
    // What was read for the answer is used: noted for the next reader.
    auto used = [from](reply r) {
        if (from == in)
            in->note();
        return r;
    };
    int c = from->sgetc();
    for (; space(c); c = from->snextc()) {
        if (c != '\n')
            continue;
        if (line_start) { // a line of blanks, or Enter alone: used only if answered
            from->sbumpc();
            return reply::empty;
        }
        line_start = true; // the end of the line an answer was on
    }
    if (c == eof) { // the players have gone, or their input cannot be read
        std::cin.setstate(std::ios::eofbit | std::ios::failbit);
        return reply::ended;
    }
    if (from == in)
        in->keep_word();
    if (const reply r = asked_by(c); r != reply::not_a_number) {
        skip_line(from);
        return used(r);
    }
    const bool negative = c == '-';
    if (c == '-' || c == '+')
        c = from->snextc();
    const long long most = negative ? 2147483648LL : 2147483647LL;
    long long value = 0;
    bool digits = false, too_large = false;
    for (; c >= '0' && c <= '9'; c = from->snextc()) {
        digits = true;
        value = value * 10 + (c - '0');
        if (value > most) {
            too_large = true;
            value = most;
        }
    }
    if (read_errno != 0) { // a failed read may have cut the number short
        std::cin.setstate(std::ios::eofbit | std::ios::failbit);
        return reply::ended;
    }
    if (c == eof)
        std::cin.setstate(std::ios::eofbit); // the end is seen: a next game cannot start
    n = static_cast<int>(negative ? -value : value);
    const bool number = digits && !too_large;
    line_start = false;
    if (!number)
        skip_line(from);
    return used(number ? reply::number : reply::not_a_number);
}

void answered_empty_line()
{
    if (std::cin.rdbuf() == in)
        in->note();
}

std::string_view answer_typed()
{
    return {word_typed, word_size};
}

bool stray_word(std::string_view &word)
{
    if (std::cin.rdbuf() != in || !in->stray_ahead())
        return false;
    in->keep_word();
    skip_line(in);
    in->note();
    word = answer_typed();
    return true;
}

void pause_for_a_moment()
{
    if (std::cout.flush() && output_is_terminal() && os_in_foreground())
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
}

void drop_keys_typed_blind()
{
    if (std::cout.flush() && !os_output_to_file_or_null())
        os_discard_typed();
}

reply wait_for_enter()
{
    if (in != nullptr)
        in->drop();
    line_start = true;
    os_discard_typed();
    if (!std::cout.flush())
        return reply::ended;
    char line[256];
    const long n = os_read_line(line, sizeof line);
    if (n < 0)
        read_errno = errno;
    if (n == 0 && os_end_of_input_ends_its_line())
        typed("\n", 1);
    if (n <= 0)
        return reply::ended;
    typed(line, n);
    long first = 0;
    while (first < n && space(line[first]))
        first++;
    if (first < n && (line[first] == 'n' || line[first] == 'N')) // no
        return reply::stop;
    const reply r = first < n ? asked_by(line[first]) : reply::not_a_number;
    return r == reply::not_a_number ? reply::enter : r;
}

int finish(int status)
{
    return finish(status, os_console_processes());
}

int finish(int status, int console_processes)
{
    close_screen();
    os_unread();
    if (in != nullptr)
        in->drop();
    if (!own_window(console_processes))
        return status;
    if (status == 2) { // the question goes where the error message went
        std::cout.rdbuf(std::cerr.rdbuf());
        std::cout.clear();
    }
    std::cout << "Press Enter to close this window.";
    wait_for_enter();
    return status;
}
