// The command line, read by the system's getopt_long as GNU programs read theirs:
// a long option may be cut to any unique beginning (--comp), its value follows
// a space or '=', a short option's a space or is attached (-cO), "--" or the
// first argument that is not an option ends the options, the last of a repeated
// option wins, and the first --help, --version or error decides. Nothing is
// written here: what the command line asks for, and what is wrong with it,
// are kept for the view to say, by ear or on the screen.
#include "tictactoe.h"
#include "version.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <getopt.h>
#include <string_view>

const char help_text[] =
    "Usage: tictactoe [OPTION]...\n"
    "Noughts and crosses for two players at one keyboard, or for one player\n"
    "against the computer.\n"
    "\n"
    "  -c, --computer=MARK  the computer plays MARK: X (it moves first) or O\n"
    "  -l, --level=LEVEL    how well it plays: easy, medium or hard (the default),\n"
    "                       or any beginning of them (-lh)\n"
    "  -s, --seed=N         make its choices repeat: N from 0 to 4294967295\n"
    "  -g, --games=N        play N games in a row and keep the score: N from 1\n"
    "                       to 1000 (the default is 1)\n"
    "  -a, --alternate      with --games, the marks swap after every game, so\n"
    "                       each side moves first in turn\n"
    "      --accessible[=WHEN]\n"
    "                       plain lines for a screen reader or a braille display:\n"
    "                       auto (the default: where ACCESSIBLE is set and not\n"
    "                       0), always (--accessible alone) or never; there, b\n"
    "                       at a prompt or between games says the board\n"
    "      --color[=WHEN], --colour[=WHEN]\n"
    "                       colour the marks: auto (the default: alone or with\n"
    "                       --games, at a terminal, unless NO_COLOR is set),\n"
    "                       always (--color alone) or never; also, as ls takes\n"
    "                       them, tty and if-tty, yes and force, no and none\n"
    "      --keys[=WHEN]    at a terminal, each key an answer, with no Enter:\n"
    "                       auto (the default: alone, with --games or by ear),\n"
    "                       always (--keys alone) or never\n"
    "      --record         show the record against the computer, won, lost and\n"
    "                       drawn at each level, and exit\n"
    "  -h, --help           show this help and exit\n"
    "  -V, --version        show the version and the license and exit\n"
    "\n"
    "At each prompt, type the number of a free box, and where keys are not\n"
    "read one by one, press Enter; the boxes are numbered 1 to 9, left to\n"
    "right and top to bottom. Type u (or any word that begins with u) instead\n"
    "to take the last move back, alone, with --games or by ear (against the\n"
    "computer, yours and its reply), or q to stop, at a prompt or between\n"
    "games, where n (no) stops too.\n"
    "\n"
    "Exit status: 0 every game was played to its end, or a player stopped, 1\n"
    "input ended or could not be read first, 2 output could not be written, 64\n"
    "the command line was wrong.\n";

const char version_text[] = "tictactoe " TICTACTOE_VERSION "\n" TICTACTOE_COPYRIGHT "\n"
                            "MIT License: you may use, copy, change and share it; it comes with\n"
                            "no warranty. See the LICENSE file for the terms.\n";

namespace {

const int color_option = 256; // --color, --accessible and --keys have no short names
const int accessible_option = 257;
const int keys_option = 258;
const int record_option = 259;
const int most_games = 1000;

// '+': the options end at the first argument that is not one; ':': a missing
// value is told apart from an unknown option.
const char short_options[] = "+:c:l:s:g:ahV";
const option long_options[] = {
    {"computer", required_argument, nullptr, 'c'},
    {"level", required_argument, nullptr, 'l'},
    {"seed", required_argument, nullptr, 's'},
    {"games", required_argument, nullptr, 'g'},
    {"alternate", no_argument, nullptr, 'a'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"color", optional_argument, nullptr, color_option},
    {"colour", optional_argument, nullptr, color_option}, // one option: --colo is no ambiguity
    {"accessible", optional_argument, nullptr, accessible_option},
    {"keys", optional_argument, nullptr, keys_option},
    {"record", no_argument, nullptr, record_option},
    {nullptr, 0, nullptr, 0},
};

// The option whose short name is `c`, or nullptr.
const option *option_of(int c)
{
    for (const option &o : long_options)
        if (o.name != nullptr && o.val == c)
            return &o;
    return nullptr;
}

// Notes what is wrong with the command line, in `w`; asked::wrong.
asked wrong(wrong_command_line &w, fault what, const char *option, const char *typed = "",
            const char *expected = "")
{
    w.what = what;
    w.option = option;
    w.typed = typed;
    w.expected = expected;
    return asked::wrong;
}

// A short option named: -c for `c`.
const char *short_name(int c)
{
    static const char names[] = "-c\0-l\0-s\0-g\0-a\0-h\0-V";
    for (const char *n = names; n < names + sizeof names; n += 3)
        if (n[1] == c)
            return n;
    return "-";
}

// Long option `arg` as typed: the argument itself, cut at its '=' when a name
// stands before it (the value, after it, stays whole).
const char *typed_name(char *arg)
{
    if (char *equals = std::strchr(arg, '='); equals != nullptr && equals > arg + 2)
        *equals = '\0';
    return arg;
}

// The option getopt_long has just read, named as it was given: -g, or --gam
// as typed; `long_option` when it was a long one.
const char *as_given(char *argv[], int c, bool long_option)
{
    if (!long_option)
        return short_name(c);
    char *arg = argv[optind - 1];
    if (optarg != nullptr && optarg == arg) // its value the next argument
        arg = argv[optind - 2];
    return typed_name(arg);
}

// What getopt_long refused: an unknown option, a missing value, or a value
// given to an option that takes none (glibc says '?', MinGW-w64 ':'), each
// named as it was given.
asked refused(char *argv[], wrong_command_line &w)
{
    const option *o = option_of(optopt);
    if (o == nullptr && optopt != 0) {
        static char name[] = "-?";
        name[1] = static_cast<char>(optopt);
        return wrong(w, fault::unknown_option, name);
    }
    const bool long_option = std::strncmp(argv[optind - 1], "--", 2) == 0;
    const char *given = long_option ? typed_name(argv[optind - 1]) : short_name(optopt);
    if (o == nullptr) {
        const std::string_view typed = long_option ? given + 2 : "";
        for (const option &l : long_options)
            if (l.name != nullptr && !typed.empty() &&
                std::string_view(l.name).substr(0, typed.size()) == typed)
                w.candidates[w.count++] = l.name;
        return wrong(w, w.count > 1 ? fault::ambiguous_option : fault::unknown_option, given);
    }
    return wrong(w, o->has_arg == no_argument ? fault::takes_no_value : fault::needs_a_value,
                 given);
}

// The number in `text`, digits only and all of it, or -1 when it is not one or
// is above `most`.
long long number_from(const char *text, long long most)
{
    unsigned long long n = 0;
    const char *end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, n);
    if (error != std::errc() || stop != end || n > static_cast<unsigned long long>(most))
        return -1;
    return static_cast<long long>(n);
}

// A word an option's value may be, and the setting it stands for.
struct word {
    const char *name;
    int value;
};

const word levels[] = {{level_names[0], 0}, {level_names[1], 1}, {level_names[2], 2}};
// --color's words, with GNU ls's synonyms.
const word whens[] = {{"auto", 0},  {"tty", 0},   {"if-tty", 0}, {"always", 1}, {"yes", 1},
                      {"force", 1}, {"never", 2}, {"no", 2},     {"none", 2}};
const int no_word = -1, ambiguous = -2;

// Whether `text` begins `name`, in either case.
bool begins(const char *text, const char *name)
{
    for (; *text != '\0'; text++, name++)
        if (std::tolower(static_cast<unsigned char>(*text)) != *name)
            return false;
    return true;
}

// The setting that the text names, as GNU programs read such values: a word
// in full, or the beginning of words that all stand for one setting (-lh,
// --color=n), in either case. no_word for none or an empty text; ambiguous
// when it begins words for several, which `w` then lists.
template <size_t n> int value_of(const char *text, const word (&words)[n], wrong_command_line &w)
{
    if (*text == '\0')
        return no_word;
    for (const word &each : words)
        if (begins(text, each.name) && std::strlen(text) == std::strlen(each.name))
            return each.value;
    int found = no_word;
    w.count = 0;
    for (const word &each : words) {
        if (!begins(text, each.name))
            continue;
        w.candidates[w.count++] = each.name;
        found = found == no_word || found == each.value ? each.value : ambiguous;
    }
    return found;
}

// Refuses the value of option `name`, which must be one of `expected`.
asked bad_value(wrong_command_line &w, const char *name, const char *value, int found,
                const char *expected)
{
    return wrong(w, found == ambiguous ? fault::ambiguous_value : fault::bad_value, name, value,
                 expected);
}

// Takes the value of option `c`, given as `name`; asked::games when it is
// good, else asked::wrong.
asked take(int c, const char *name, const char *value, wrong_command_line &w)
{
    switch (c) {
    case 'c':
        if (std::strlen(value) != 1 || std::strchr("XxOo", value[0]) == nullptr)
            return wrong(w, fault::bad_value, name, value, "X or O");
        settings.first_computer_mark = value[0] == 'x' || value[0] == 'X' ? 'X' : 'O';
        break;
    case 'l': {
        const int found = value_of(value, levels, w);
        if (found < 0)
            return bad_value(w, name, value, found, "easy, medium or hard");
        settings.computer_level = static_cast<level>(found);
        break;
    }
    case color_option:
    case accessible_option:
    case keys_option: {
        const int found = value == nullptr ? 1 : value_of(value, whens, w); // alone: always
        if (found < 0)
            return bad_value(w, name, value, found, "auto, always or never");
        (c == color_option        ? settings.colour_when
         : c == accessible_option ? settings.accessible_when
                                  : settings.keys_when) = static_cast<when_on>(found);
        break;
    }
    case 's': {
        const long long seed = number_from(value, 0xffffffffLL);
        if (seed < 0)
            return wrong(w, fault::bad_value, name, value, "a number from 0 to 4294967295");
        settings.seed = seed;
        break;
    }
    case 'g': {
        const long long n = number_from(value, most_games);
        if (n < 1)
            return wrong(w, fault::bad_value, name, value, "a number from 1 to 1000");
        settings.games = static_cast<int>(n);
        break;
    }
    case 'a':
        settings.alternate = true;
        break;
    }
    return asked::games;
}

} // namespace

bool accessible_wanted(when_on when, const char *variable, bool (*screen_reader)())
{
    if (when != when_on::automatic)
        return when == when_on::always;
    if (variable != nullptr && *variable != '\0' && std::strcmp(variable, "0") != 0)
        return true;
    return screen_reader();
}

asked read_command_line(int argc, char *argv[], wrong_command_line &w)
{
    const char *needs_computer = nullptr; // the last --level or --seed, as given
    const char *alternate = nullptr;      // --alternate, as given
    optind = 0; // a fresh start, for each command line read in one process
    opterr = 0; // the messages are the game's own
    int long_index = -1;
    for (int c; (c = getopt_long(argc, argv, short_options, long_options, &long_index)) != -1;
         long_index = -1) {
        switch (c) {
        case 'h':
            return asked::help;
        case 'V':
            return asked::version;
        case record_option:
            return asked::record;
        case '?':
        case ':':
            return refused(argv, w);
        default: {
            const char *given = as_given(argv, c, long_index >= 0);
            if (take(c, given, optarg, w) == asked::wrong)
                return asked::wrong;
            if (c == 'l' || c == 's')
                needs_computer = given;
            if (c == 'a')
                alternate = given;
        }
        }
    }
    if (optind < argc)
        return wrong(w, fault::unexpected_argument, "", argv[optind]);
    if (needs_computer != nullptr && !against_computer())
        return wrong(w, fault::needs_computer, needs_computer);
    if (alternate != nullptr && settings.games == 1)
        return wrong(w, fault::needs_games, alternate);
    return asked::games;
}

void describe(char *out, size_t size, const char *format, const wrong_command_line &w)
{
    size_t used = 0;
    auto add = [&](const char *text) {
        for (; *text != '\0' && used + 1 < size; text++)
            out[used++] = *text;
    };
    for (const char *at = format; *at != '\0'; at++) {
        const char part[] = {*at, '\0'};
        if (*at != '%') {
            add(part);
            continue;
        }
        const char what = *++at;
        if (what == 'o' || what == 't' || what == 'e')
            add(what == 'o' ? w.option : what == 't' ? w.typed : w.expected);
        for (int i = 0; what != 'o' && what != 't' && what != 'e' && i < w.count; i++) {
            add(what == 'c' ? " '--" : i == 0 ? "" : i == w.count - 1 ? " or " : ", ");
            add(what == 'v' ? "'" : what == 'l' && w.what == fault::ambiguous_option ? "--" : "");
            add(w.candidates[i]);
            add(what == 'l' ? "" : "'");
        }
    }
    out[used] = '\0';
}
