// The game's input: std::cin on a buffer of its own, straight on the
// system's read (os_*.cpp), and the one reader that turns what the players
// type into the game's answers, from one table of keys; the question between
// games; the computer's pause; and how a run ends. It keeps count of what
// was used, so that what was read but not used is handed back to the next
// reader at the end, and by the signals that end a run.
#include "os.h"
#include "tictactoe.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <new>

namespace {

const long buffer_size = 65536;

int read_errno = 0;     // errno of the read that failed, 0 while none has
bool line_start = true; // whether input stands at the start of a line, no answer begun on it

// How the keys are read, as start_reading() decided.
bool one_by_one = false;     // each key an answer, no Enter
bool recap_key = false;      // b asks for the board
bool take_back_key = false;  // u takes a move back
bool empty_answered = false; // an empty line is answered, not read past
bool strays_refused = false; // a stray word after a move is the mover's
// One by one, when the last key that answered was read: an Enter within a
// second of it is typed out of habit, and no answer.
std::chrono::steady_clock::time_point key_read;
bool after_key = false;

// What a word means by its first key, at a prompt and at the question
// between games: `box` where it is read as a number (refused unless it is 1
// to 9), and b or u, where they do not ask for the board or take back,
// refused at a prompt and Enter at the question. At the question, any other
// word is Enter.
const struct {
    char key;
    answer at_prompt, at_question;
} keys[] = {{'q', answer::stop, answer::stop},       {'Q', answer::stop, answer::stop},
            {'n', answer::box, answer::stop},        {'N', answer::box, answer::stop},
            {'b', answer::recap, answer::recap},     {'B', answer::recap, answer::recap},
            {'u', answer::take_back, answer::enter}, {'U', answer::take_back, answer::enter}};

// What a word that begins with `c` means, at a prompt or at the question;
// `none` where the table names no such key.
answer meaning(int c, bool question, answer none)
{
    for (const auto &k : keys) {
        if (k.key != c)
            continue;
        const answer a = question ? k.at_question : k.at_prompt;
        if ((a == answer::recap && !recap_key) || (a == answer::take_back && !take_back_key))
            return question ? answer::enter : answer::refused;
        return a;
    }
    return none;
}

bool space(int c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The answer last read, as typed: its first word, or its first 16 bytes,
// with its size, for a NUL byte typed is a byte like any other.
char word_typed[16];
size_t word_size = 0;

class input : public std::streambuf {
public:
    // Forgets what was read but not used.
    void drop() { setg(buf, buf, buf); }

    // Notes that what was read up to here has been used.
    void mark_used() { os_mark_used(gptr() - eback()); }

    // Whether what follows on this line, as far as it was read, is a word
    // that a person typed after a move by mistake: no number and no key of
    // the table; if so, it is read up to that word.
    bool stray_ahead()
    {
        const char *at = gptr();
        while (at < egptr() && *at != '\n' && space(*at))
            at++;
        if (at == egptr() || *at == '\n' || (*at >= '0' && *at <= '9'))
            return false;
        if (const answer a = meaning(*at, false, answer::box);
            a != answer::box && a != answer::refused)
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

    // Reads the next key typed, kept as typed, as far as it was read: a byte,
    // an escape sequence (an arrow key, a function key) or a character of
    // several bytes; its size, 0 at the end.
    long next_key()
    {
        if (gptr() == egptr() && traits_type::eq_int_type(underflow(), traits_type::eof()))
            return 0;
        const char *at = gptr();
        long n = 1;
        auto more = [&](unsigned lowest, unsigned highest) {
            while (at + n < egptr() && static_cast<unsigned char>(at[n]) >= lowest &&
                   static_cast<unsigned char>(at[n]) <= highest)
                n++;
        };
        if (*at == '\033' && at + 1 < egptr() && (at[1] == '[' || at[1] == 'O')) {
            n = 2;
            if (at[1] == '[')
                more(0x20, 0x3f);          // its parameters
            n += at + n < egptr() ? 1 : 0; // its last byte
        } else if (static_cast<unsigned char>(*at) >= 0xc0) {
            more(0x80, 0xbf);
        }
        word_size = static_cast<size_t>(n < 16 ? n : 16);
        std::memcpy(word_typed, at, word_size);
        setg(eback(), gptr() + n, egptr());
        return n;
    }

protected:
    // Refills the buffer once the players' screen is up to date; end of file at
    // the end of input, on a read error, or when the screen cannot be written.
    // Out of line: a compiler that sees through the streambuf's calls would
    // copy it into each of the reads.
    [[gnu::noinline]] int_type underflow() override
    {
        if (ended)
            return end();
        drop();
        static const bool terminal = os_input_is_terminal();
        long n = os_woken;
        while (n == os_woken) { // a continue: the screen shown again first
            if (!std::cout.flush())
                return end();
            n = os_read(buf, terminal ? buffer_size - 1 : buffer_size);
        }
        if (n < 0)
            read_errno = errno;
        if (n == 0 && terminal && players_at_terminal() && os_end_of_input_ends_its_line())
            echoed("\n", 1);
        if (n <= 0)
            return end();
        // A terminal hands over a line at a time, or, at Ctrl-D, the keys
        // typed so far: these end the answer as Enter would. One by one,
        // each key is echoed as it is read.
        if (terminal && players_at_terminal() && !one_by_one)
            echoed(buf, n);
        if (terminal && buf[n - 1] != '\n' && !one_by_one)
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

    bool ended = false; // nothing is read after the end: a Ctrl-D is final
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

// Notes what was read for an answer as used, for the next reader; `a`.
answer used(std::streambuf *from, answer a)
{
    if (from == in)
        in->mark_used();
    return a;
}

// The next answer at a prompt, or at the question, read one key at a time:
// Enter right after a key is out of habit, an escape sequence is one key,
// Ctrl-D is the end of input, and each key is echoed where the terminal
// would have echoed it.
answer key_answer(bool question)
{
    for (;;) {
        const long n = in->next_key();
        if (n == 0 || word_typed[0] == '\x04') {
            std::cin.setstate(std::ios::eofbit | std::ios::failbit);
            return answer::ended;
        }
        in->mark_used();
        const bool enter = n == 1 && word_typed[0] == '\n';
        const auto now = std::chrono::steady_clock::now();
        if (enter && after_key && now - key_read < std::chrono::seconds(1)) {
            after_key = false;
            continue;
        }
        after_key = !enter;
        key_read = now;
        echoed(word_typed, static_cast<long>(word_size));
        if (enter)
            return question ? answer::enter : answer::empty;
        const answer none = question ? answer::enter : answer::refused;
        const answer a = n == 1 ? meaning(word_typed[0], question, answer::box) : none;
        if (a != answer::box || question)
            return a == answer::box ? none : a;
        choice = word_typed[0] >= '0' && word_typed[0] <= '9' ? word_typed[0] - '0' : 0;
        return choice >= 1 && choice <= 9 ? answer::box : answer::refused;
    }
}

// The next answer at a prompt, read as formatted input reads an int:
// blanks and line ends skipped, an optional sign, digits up to the first
// other character, which is left for the next answer. A line of blanks alone
// (not the end of a line an answer was on) is empty, and not used.
answer next_answer()
{
    if (output_is_terminal()) // the prompt shown before its answer is taken, wherever it is
        std::cout.flush();
    std::streambuf *from = std::cin.rdbuf();
    int c = from->sgetc();
    for (; space(c); c = from->snextc()) {
        if (c != '\n')
            continue;
        if (line_start) { // a line of blanks, or Enter alone
            from->sbumpc();
            return answer::empty;
        }
        line_start = true; // the end of the line an answer was on
    }
    if (c == eof) { // the players have gone, or their input cannot be read
        std::cin.setstate(std::ios::eofbit | std::ios::failbit);
        return answer::ended;
    }
    if (from == in)
        in->keep_word();
    if (const answer a = meaning(c, false, answer::box); a != answer::box) {
        skip_line(from);
        return used(from, a);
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
        return answer::ended;
    }
    if (c == eof)
        std::cin.setstate(std::ios::eofbit); // the end is seen: a next game cannot start
    choice = static_cast<int>(negative ? -value : value);
    line_start = false;
    if (!digits || too_large) { // no number at all: refused once, with the rest of its line
        skip_line(from);
        return used(from, answer::refused);
    }
    return used(from, choice >= 1 && choice <= 9 ? answer::box : answer::refused);
}

// Whether the game has a console window of its own, which closes as it exits,
// for the count of processes that share it: the game's alone.
bool own_window(int console_processes)
{
    return console_processes == 1;
}

} // namespace

void open_streams()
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

void start_reading(bool by_ear)
{
    // One key an answer at a terminal, beyond the classic game unless asked.
    const when_on when = settings.keys_when;
    one_by_one = players_at_terminal() && when != when_on::never &&
                 (when == when_on::always || by_ear || !classic_game());
    use_keys(one_by_one);
    recap_key = by_ear;
    take_back_key = by_ear || !classic_game();
    strays_refused = by_ear && !one_by_one;
    // Blank lines are read past, as formatted input skips them, but by ear
    // and, on the screen, for a person at a terminal beyond the classic game.
    empty_answered = by_ear || one_by_one || (!classic_game() && players_at_terminal());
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

answer read_answer()
{
    if (one_by_one) {
        if (output_is_terminal())
            std::cout.flush();
        return key_answer(false);
    }
    answer a = next_answer();
    while (a == answer::empty && !empty_answered) // read past, and left for the next reader
        a = next_answer();
    if (a == answer::empty && std::cin.rdbuf() == in)
        in->mark_used();
    return a;
}

bool reading_keys()
{
    return one_by_one;
}

std::string_view answer_typed()
{
    return {word_typed, word_size};
}

bool stray_word(std::string_view &word)
{
    if (!strays_refused || std::cin.rdbuf() != in || !in->stray_ahead())
        return false;
    in->keep_word();
    skip_line(in);
    in->mark_used();
    word = answer_typed();
    return true;
}

void pause_for_a_moment()
{
    if (!std::cout.flush() || !output_is_terminal() || !os_in_foreground())
        return;
    for (int left = 800; (left = os_pause(left)) > 0;) // after a continue, the screen again
        std::cout.flush();
}

void drop_keys_typed_blind()
{
    if (!std::cout.flush() || os_output_to_file_or_null())
        return;
    if (one_by_one) // the keys read already were typed blind too
        in->drop();
    os_discard_typed();
}

answer wait_for_enter()
{
    if (in != nullptr)
        in->drop();
    line_start = true;
    os_discard_typed(); // before the question is shown: what is typed after it counts
    if (one_by_one)
        return key_answer(true);
    char line[256];
    long n = os_woken;
    while (n == os_woken) {
        if (!std::cout.flush())
            return answer::ended;
        n = os_read_line(line, sizeof line);
    }
    if (n < 0)
        read_errno = errno;
    if (n == 0 && os_end_of_input_ends_its_line())
        echoed("\n", 1);
    if (n <= 0)
        return answer::ended;
    echoed(line, n);
    long first = 0;
    while (first < n && space(line[first]))
        first++;
    return first < n ? meaning(line[first], true, answer::enter) : answer::enter;
}

int finish(int status)
{
    return finish(status, os_console_processes());
}

int finish(int status, int console_processes)
{
    close_screen();
    use_keys(false);
    std::cout.flush();
    std::cerr.flush();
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
