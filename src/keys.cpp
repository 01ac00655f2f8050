// What the players' keys mean: the one reader that turns what they type into
// the game's answers, from one table of keys, a line at a time or a key at a
// time, at a prompt and at the question between games; and how a run ends.
#include "tictactoe.h"

#include <chrono>
#include <cstring>
#include <iostream>

namespace {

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

// Keeps `word`, its first 16 bytes, as typed.
void keep(std::string_view word)
{
    word_size = word.size() < sizeof word_typed ? word.size() : sizeof word_typed;
    if (word_size > 0) // an empty word may have no bytes at all
        std::memcpy(word_typed, word.data(), word_size);
}

// Keeps the word that begins the input read and not used, as far as it was read.
void keep_word()
{
    std::string_view ahead = input_ahead().substr(0, sizeof word_typed);
    size_t size = 0;
    while (size < ahead.size() && !space(ahead[size]))
        size++;
    keep(ahead.substr(0, size));
}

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
answer used(answer a)
{
    input_mark_used();
    return a;
}

// The next key typed, as far as it was read: a byte, an escape sequence (an
// arrow key, a function key) or a character of several bytes, kept as typed
// and taken; its size, 0 at the end.
long next_key()
{
    std::streambuf *from = std::cin.rdbuf();
    if (traits::eq_int_type(from->sgetc(), eof))
        return 0;
    const std::string_view at = input_ahead();
    size_t n = 1;
    auto more = [&](unsigned lowest, unsigned highest) {
        while (n < at.size() && static_cast<unsigned char>(at[n]) >= lowest &&
               static_cast<unsigned char>(at[n]) <= highest)
            n++;
    };
    if (at.size() > 1 && at[0] == '\033' && (at[1] == '[' || at[1] == 'O')) {
        n = 2;
        if (at[1] == '[')
            more(0x20, 0x3f);       // its parameters
        n += n < at.size() ? 1 : 0; // its last byte
    } else if (!at.empty() && static_cast<unsigned char>(at[0]) >= 0xc0) {
        more(0x80, 0xbf);
    }
    keep(at.substr(0, n));
    for (size_t i = 0; i < n; i++)
        from->sbumpc();
    return static_cast<long>(n);
}

// The next answer at a prompt, or at the question, read one key at a time:
// Enter right after a key is out of habit, an escape sequence is one key,
// Ctrl-D is the end of input, and each key is echoed where the terminal
// would have echoed it.
answer key_answer(bool question)
{
    for (;;) {
        const long n = next_key();
        if (n == 0 || word_typed[0] == '\x04') {
            std::cin.setstate(std::ios::eofbit | std::ios::failbit);
            return answer::ended;
        }
        input_mark_used();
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
    keep_word();
    if (const answer a = meaning(c, false, answer::box); a != answer::box) {
        skip_line(from);
        return used(a);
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
    if (input_error() != 0) { // a failed read may have cut the number short
        std::cin.setstate(std::ios::eofbit | std::ios::failbit);
        return answer::ended;
    }
    if (c == eof)
        std::cin.setstate(std::ios::eofbit); // the end is seen: a next game cannot start
    choice = static_cast<int>(negative ? -value : value);
    line_start = false;
    if (!digits || too_large) { // no number at all: refused once, with the rest of its line
        skip_line(from);
        return used(answer::refused);
    }
    return used(choice >= 1 && choice <= 9 ? answer::box : answer::refused);
}

// Whether what follows on the line, as far as it was read, is a word that a
// person typed after a move by mistake: no number and no key of the table; if
// so, it is read up to that word.
bool stray_ahead()
{
    const std::string_view ahead = input_ahead();
    size_t at = 0;
    while (at < ahead.size() && ahead[at] != '\n' && space(ahead[at]))
        at++;
    if (at == ahead.size() || ahead[at] == '\n' || (ahead[at] >= '0' && ahead[at] <= '9'))
        return false;
    if (const answer a = meaning(ahead[at], false, answer::box);
        a != answer::box && a != answer::refused)
        return false;
    if ((ahead[at] == '+' || ahead[at] == '-') && at + 1 < ahead.size() && ahead[at + 1] >= '0' &&
        ahead[at + 1] <= '9')
        return false;
    for (size_t i = 0; i < at; i++)
        std::cin.rdbuf()->sbumpc();
    return true;
}

} // namespace

void start_reading(bool by_ear)
{
    // One key an answer at a terminal, beyond the classic game unless asked.
    const when_on when = settings.keys_when;
    one_by_one = players_at_terminal() && when != when_on::never &&
                 (when == when_on::always || by_ear || !classic_game());
    input_by_keys(one_by_one);
    use_keys(one_by_one);
    recap_key = by_ear;
    take_back_key = by_ear || !classic_game();
    strays_refused = by_ear && !one_by_one;
    // Blank lines are read past, as formatted input skips them, but by ear
    // and, on the screen, for a person at a terminal beyond the classic game.
    empty_answered = by_ear || one_by_one || (!classic_game() && players_at_terminal());
    line_start = true;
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
    return a == answer::empty ? used(a) : a;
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
    if (!strays_refused || !input_is_own() || !stray_ahead())
        return false;
    keep_word();
    skip_line(std::cin.rdbuf());
    input_mark_used();
    word = answer_typed();
    return true;
}

answer wait_for_enter()
{
    input_drop(true); // before the question is shown: what is typed after it counts
    line_start = true;
    if (one_by_one)
        return key_answer(true);
    char line[256];
    const long n = input_line(line, sizeof line);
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
    return finish(status, in_own_window() ? 1 : 0);
}

int finish(int status, int console_processes)
{
    close_screen();
    use_keys(false);
    std::cout.flush();
    std::cerr.flush();
    input_hand_back();
    if (!in_own_window(console_processes))
        return status;
    if (status == 2) { // the question goes where the error message went
        std::cout.rdbuf(std::cerr.rdbuf());
        std::cout.clear();
    }
    std::cout << "Press Enter to close this window.";
    wait_for_enter();
    return status;
}
