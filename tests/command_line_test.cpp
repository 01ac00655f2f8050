// The command line, read inside the process on every system (the getopt_long of
// glibc, musl, the BSDs and MinGW-w64 differ in their corners): what each one
// answers on standard output and standard error, its status, and the settings
// a game then starts with.
#include "spoken.h"
#include "tictactoe.h"
#include "version.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Feeds command lines to read_command_line() inside the test process and compares what comes back:
// the text on both streams, the status and the settings left behind. The tests get their answers
// through read(), which resets the shared settings and progress, captures the streams and packs
// the outcome into an Answer. Tables of command lines drive the checks; one table is answered both
// by eye and by ear. A read() overwrites the settings of the one before, so a test has to look at
// them before it reads again. The later tests hold the text of --help against the README and the
// manual page.
const std::string try_help = "; try 'tictactoe --help'\n";
// Stops in the middle of a line, after "MIT License", because it is compared as a prefix; the full
// text is checked once in AnswersAndRefusals.
const std::string version_first_lines =
    "tictactoe " TICTACTOE_VERSION "\n" TICTACTOE_COPYRIGHT "\nMIT License";

// Holds copies of the captured text, so two answers can be kept side by side after later reads. A
// status of -1 means that games would start, and cannot be mistaken for the 0 or 64 of the tables.
struct Answer {
    std::string out, err;
    int status;
};

// Reads `args` as the command line after the program's name, from the settings
// a run starts with, and has `shown_by` answer it as the program does: -1 for
// the games, else the exit status.
Answer read(const std::vector<std::string> &args, const view &shown_by = by_eye)
{
    // Owns the characters that argv points into. The caller's strings are const, while argv needs
    // writable ones, as main() gets them, so they are copied; the vector must not grow once the
    // pointers are taken.
    std::vector<std::string> words = {"tictactoe"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char *> argv;
    // One slot more than the words, for the null pointer at the end.
    argv.reserve(words.size() + 1);
    // By reference, since pointers into a loop copy would dangle after each pass.
    for (std::string &w : words)
        argv.push_back(w.data());
    // C promises that argv[argc] is null, and a parser may rely on it. The count passed below is
    // words.size(), which leaves this entry out.
    argv.push_back(nullptr);
    // Nothing from an earlier command line may linger, or an option given there would count here
    // too. The settings are not reset on the way out: the caller checks them after the return.
    settings = {};
    progress = {};
    // Local buffers, lent to std::cout and std::cerr until the answer has been written.
    std::stringbuf out, err;
    std::streambuf *old_out = std::cout.rdbuf(&out);
    std::streambuf *old_err = std::cerr.rdbuf(&err);
    // Filled in by read_command_line() and handed to the view only when the outcome is
    // asked::wrong.
    wrong_command_line wrong;
    const asked what = read_command_line(static_cast<int>(words.size()), argv.data(), wrong);
    // The status is worked out here from the kind of outcome, so the 0, 64 and -1 in the tables
    // check which outcome read_command_line() gave. Anything but games and wrong counts as 0.
    int status = what == asked::games ? -1 : what == asked::wrong ? 64 : 0;
    if (what == asked::help)
        shown_by.help();
    else if (what == asked::version)
        shown_by.version();
    else if (what == asked::wrong)
        shown_by.wrong(wrong);
    // Both streams get their own buffers back before the local ones are destroyed at the return;
    // otherwise the next output would go through a dangling pointer.
    std::cout.rdbuf(old_out);
    std::cerr.rdbuf(old_err);
    return {out.str(), err.str(), status};
}

// A marker, not text to look for: a row holding it is compared with the help read at the start of
// the test. It has to stay above the table, as try_help does, because strings at namespace scope
// are built in order of definition and the rows copy them.
const std::string help = "(the help)"; // stands for the whole of --help's answer
// Rows with this marker are compared only as far as version_first_lines reaches.
const std::string version = "(the version)";

// Not every row is a refusal. Rows with status 0 expect help or version and an empty err; rows
// with status 64 expect an empty out and a message ending in try_help.
struct Refusal {
    std::vector<std::string> args;
    std::string out; // help, version, or nothing
    // Compared whole, line break included.
    std::string err;
    int status;
};

// clang-format off
const Refusal answers[] = {
    {{"--help"}, help, "", 0},
    {{"-h"}, help, "", 0},
    {{"--he"}, help, "", 0},
    {{"--help", "--bogus"}, help, "", 0},
    {{"-h", "-c", "Z"}, help, "", 0},
    {{"-hV"}, help, "", 0},
    {{"--version"}, version, "", 0},
    {{"-V", "--help"}, version, "", 0},
    {{"--bogus"}, "", "tictactoe: unknown option '--bogus'" + try_help, 64},
    {{"--bogus=1"}, "", "tictactoe: unknown option '--bogus'" + try_help, 64},
    {{"--bogus", "--help"}, "", "tictactoe: unknown option '--bogus'" + try_help, 64},
    {{"--computers=X"}, "", "tictactoe: unknown option '--computers'" + try_help, 64},
    {{"--=x"}, "", "tictactoe: unknown option '--=x'" + try_help, 64},
    {{"-x"}, "", "tictactoe: unknown option '-x'" + try_help, 64},
    {{"-hx"}, help, "", 0},
    {{"-cXx"}, "", "tictactoe: -c takes X or O, not 'Xx'" + try_help, 64},
    {{"-Vx"}, version, "", 0},
    // Each option named as it was given.
    {{"-c"}, "", "tictactoe: option '-c' needs a value" + try_help, 64},
    {{"-ag"}, "", "tictactoe: option '-g' needs a value" + try_help, 64},
    {{"--computer"}, "", "tictactoe: option '--computer' needs a value" + try_help, 64},
    {{"-cO", "--lev"}, "", "tictactoe: option '--lev' needs a value" + try_help, 64},
    {{"--computer=Z"}, "", "tictactoe: --computer takes X or O, not 'Z'" + try_help, 64},
    {{"--computer="}, "", "tictactoe: --computer takes X or O, not ''" + try_help, 64},
    {{"-c", "XO"}, "", "tictactoe: -c takes X or O, not 'XO'" + try_help, 64},
    {{"-c", "0"}, "", "tictactoe: -c takes X or O, not '0'" + try_help, 64},
    {{"--comp", "XO"}, "", "tictactoe: --comp takes X or O, not 'XO'" + try_help, 64},
    {{"--level", "expert", "-c", "O"}, "",
     "tictactoe: --level takes easy, medium or hard, not 'expert'" + try_help, 64},
    {{"--level=", "-c", "O"}, "", "tictactoe: --level takes easy, medium or hard, not ''" + try_help, 64},
    {{"-lhardest", "-c", "O"}, "",
     "tictactoe: -l takes easy, medium or hard, not 'hardest'" + try_help, 64},
    {{"-cX", "--seed=-1"}, "",
     "tictactoe: --seed takes a number from 0 to 4294967295, not '-1'" + try_help, 64},
    {{"-cX", "-s", "4294967296"}, "",
     "tictactoe: -s takes a number from 0 to 4294967295, not '4294967296'" + try_help, 64},
    {{"-cX", "-s", "99999999999999999999999"}, "",
     "tictactoe: -s takes a number from 0 to 4294967295, not '99999999999999999999999'" + try_help, 64},
    {{"-cX", "-s", "+7"}, "",
     "tictactoe: -s takes a number from 0 to 4294967295, not '+7'" + try_help, 64},
    {{"-cX", "--seed="}, "",
     "tictactoe: --seed takes a number from 0 to 4294967295, not ''" + try_help, 64},
    {{"-cX", "-s", " 7"}, "",
     "tictactoe: -s takes a number from 0 to 4294967295, not ' 7'" + try_help, 64},
    {{"--games", "1.5"}, "", "tictactoe: --games takes a number from 1 to 1000, not '1.5'" + try_help, 64},
    {{"--games", "2/"}, "", "tictactoe: --games takes a number from 1 to 1000, not '2/'" + try_help, 64},
    {{"-g", ""}, "", "tictactoe: -g takes a number from 1 to 1000, not ''" + try_help, 64},
    {{"--level=easy"}, "", "tictactoe: --level needs --computer" + try_help, 64},
    {{"-s1"}, "", "tictactoe: -s needs --computer" + try_help, 64},
    {{"--games=0"}, "", "tictactoe: --games takes a number from 1 to 1000, not '0'" + try_help, 64},
    {{"-g", "1001"}, "", "tictactoe: -g takes a number from 1 to 1000, not '1001'" + try_help, 64},
    {{"-a"}, "", "tictactoe: -a swaps the marks between games: it needs --games of 2 or more" + try_help, 64},
    {{"--alt", "-g1"}, "", "tictactoe: --alt swaps the marks between games: it needs --games of 2 or more" + try_help, 64},
    {{"--games=1", "--alternate"}, "", "tictactoe: --alternate swaps the marks between games: it needs --games of 2 or more" + try_help, 64},
    {{"play"}, "", "tictactoe: unexpected argument 'play'" + try_help, 64},
    {{"play", "--help"}, "", "tictactoe: unexpected argument 'play'" + try_help, 64},
    {{"-"}, "", "tictactoe: unexpected argument '-'" + try_help, 64},
    {{"--", "-h"}, "", "tictactoe: unexpected argument '-h'" + try_help, 64},
    {{"--help=me"}, "", "tictactoe: option '--help' takes no value" + try_help, 64},
    {{"--vers=1"}, "", "tictactoe: option '--vers' takes no value" + try_help, 64},
    {{"-g2", "--alternate=yes"}, "", "tictactoe: option '--alternate' takes no value" + try_help, 64},
    // An option too long for the message is cut short in it, at 399 bytes.
    {{"--" + std::string(500, 'x')}, "",
     "tictactoe: " + ("unknown option '--" + std::string(500, 'x')).substr(0, 399) + try_help, 64},
    // A beginning that fits several options, or values for several settings.
    {{"--c", "O"}, "", "tictactoe: option '--c' is ambiguous; possibilities: '--computer' '--color' '--colour'" + try_help, 64},
    {{"--a"}, "", "tictactoe: option '--a' is ambiguous; possibilities: '--alternate' '--accessible'" + try_help, 64},
    {{"--accessible=maybe"}, "", "tictactoe: --accessible takes auto, always or never, not 'maybe'" + try_help, 64},
    {{"--co=always"}, "", "tictactoe: option '--co' is ambiguous; possibilities: '--computer' '--color' '--colour'" + try_help, 64},
    {{"--color=a"}, "", "tictactoe: --color: 'a' is ambiguous; it could be 'auto' or 'always'" + try_help, 64},
    {{"--color=A"}, "", "tictactoe: --color: 'A' is ambiguous; it could be 'auto' or 'always'" + try_help, 64},
    {{"--color=maybe"}, "", "tictactoe: --color takes auto, always or never, not 'maybe'" + try_help, 64},
    {{"--color="}, "", "tictactoe: --color takes auto, always or never, not ''" + try_help, 64},
    {{"--colour=a"}, "", "tictactoe: --colour: 'a' is ambiguous; it could be 'auto' or 'always'" + try_help, 64},
    // Only the words of the value refused are named, not those of a value before.
    {{"-cX", "-l", "e", "--color=a"}, "", "tictactoe: --color: 'a' is ambiguous; it could be 'auto' or 'always'" + try_help, 64},
};
// clang-format on

std::string shown(const std::vector<std::string> &args)
{
    // For the trace of a failing row only: words are joined by spaces without quotes, so an empty
    // argument shows as nothing but a trailing space.
    std::string all = "tictactoe";
    for (const std::string &a : args)
        all += " " + a;
    return all;
}

// --help on the screen, every byte of it.
const std::string whole_help =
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

// The help and version texts are checked in full first, then the help text becomes the yardstick
// for every row that expects help.
TEST(CommandLine, AnswersAndRefusals)
{
    const std::string help_text = read({"--help"}).out;
    // Fatal on purpose: the rows below are compared with help_text, so a wrong text would make
    // their results meaningless.
    ASSERT_EQ(help_text, whole_help);
    const std::string version_text = read({"--version"}).out;
    EXPECT_EQ(version_text, "tictactoe " TICTACTOE_VERSION "\n" TICTACTOE_COPYRIGHT "\n"
                            "MIT License: you may use, copy, change and share it; it comes with\n"
                            "no warranty. See the LICENSE file for the terms.\n");
    for (const Refusal &c : answers) {
        SCOPED_TRACE(shown(c.args));
        const Answer r = read(c.args);
        // Tells the marker from real text by its value; a row with neither marker has its out
        // compared literally.
        if (c.out == help)
            EXPECT_EQ(r.out, help_text);
        else if (c.out == version)
            EXPECT_EQ(r.out.compare(0, version_first_lines.size(), version_first_lines), 0)
                << r.out;
        else
            EXPECT_EQ(r.out, c.out);
        // Checked for the answered rows too. For --help followed by --bogus the expected err is
        // empty, which shows that the first option settled the matter and the unknown one drew no
        // complaint.
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.status, c.status);
    }
}

// By ear, every answer fits a braille display: each line of --help, of
// --version and of every refusal is at most 40 characters, its reason on a
// line of its own, then what was typed, printable characters only and cut
// to fit; --help and --version say the screen's words, in the same order.
TEST(CommandLine, ByEarEveryLineFits)
{
    // Gives back the first line over 40 bytes, so that a failure shows the line itself, or an
    // empty string when all fit.
    auto too_long = [](const std::string &text) {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            if (line.size() > 40)
                return line;
        // The type is spelled out because the lambda's return type is deduced, and both returns
        // have to give a std::string.
        return std::string();
    };
    // Splits at any white space, so two texts broken into lines differently compare equal if their
    // words and order agree.
    auto words = [](const std::string &text) {
        std::istringstream in(text);
        std::vector<std::string> all;
        for (std::string w; in >> w;)
            all.push_back(w);
        return all;
    };
    for (const Refusal &c : answers) {
        SCOPED_TRACE(shown(c.args));
        // The same command line through both views. Each Answer owns its text, so the second
        // read() does not disturb the first.
        const Answer screen = read(c.args), ear = read(c.args, by_ear);
        // Joining the two is harmless, as each row expects text on just one of the streams.
        EXPECT_EQ(too_long(ear.out + ear.err), "") << ear.out + ear.err;
        EXPECT_EQ(ear.status, screen.status);
        EXPECT_EQ(words(ear.out), words(screen.out));
        // The wording of a refusal differs between the views, so only its presence is compared
        // here; the exact words by ear are in the table below.
        EXPECT_EQ(ear.err.empty(), screen.err.empty());
    }
    // clang-format off
    const struct {
        // The rows cover each kind of refusal by ear, and the cleaning of what was typed: the tab
        // and the \x01 in "play\tnow\x01" each become a question mark, while the plain space in "a
        // b" stays.
        std::vector<std::string> args;
        // Built by ear::wrong() from the reason, the words typed and, in some rows, an explanation
        // already broken into lines. Fifty nines are expected as 37 of them and "...", since 37 +
        // 3 is exactly the 40 characters allowed.
        std::string err;
    } refusals[] = {
        {{"--bogus"}, ear::wrong("unknown option", "--bogus")},
        {{"-x"}, ear::wrong("unknown option", "-x")},
        {{"--c"}, ear::wrong("ambiguous option", "--c", "It could be --computer, --color or\n--colour.\n")},
        {{"--help=me"}, ear::wrong("this option takes no value", "--help")},
        {{"-cO", "--lev"}, ear::wrong("this option needs a value", "--lev")},
        {{"--comp", "XO"}, ear::wrong("wrong value", "XO", "--comp takes X or O.\n")},
        {{"-cX", "--seed="}, ear::wrong("wrong value", "(none)", "--seed takes a number from 0 to\n4294967295.\n")},
        {{"-g", std::string(50, '9')}, ear::wrong("wrong value", std::string(37, '9') + "...",
                                                  "-g takes a number from 1 to 1000.\n")},
        {{"--colo=a"}, ear::wrong("ambiguous value", "a", "--colo could be auto or always.\n")},
        {{"play\tnow\x01"}, ear::wrong("unexpected argument", "play?now?")},
        {{"a b\x7f"}, ear::wrong("unexpected argument", "a b?")},
        {{"-s1"}, ear::wrong("needs --computer", "-s")},
        {{"--alt", "-g1"}, ear::wrong("needs --games of 2 or more", "--alt")},
    };
    // clang-format on
    for (const auto &r : refusals) {
        SCOPED_TRACE(shown(r.args));
        const Answer a = read(r.args, by_ear);
        EXPECT_EQ(a.err, r.err);
        // No status in the rows, because each of them is a refusal.
        EXPECT_EQ(a.status, 64);
    }
}

// By ear, --help and --version fill each line as far as a word fits, to the
// 40th cell, and the names of each option stand on a line of their own.
TEST(CommandLine, ByEarTheLinesAreFull)
{
    // A set, since the test asks whether a line is present, not where or how often.
    auto lines = [](const std::string &text) {
        std::istringstream in(text);
        std::set<std::string> all;
        for (std::string line; std::getline(in, line);)
            all.insert(line);
        return all;
    };
    // Hides the marker of the same name inside this test; here it is the set of lines heard.
    const std::set<std::string> help = lines(read({"--help"}, by_ear).out);
    // Each entry must be a complete line, so an option name with its description behind it would
    // not be found. The last entry shows the filling: "with --games, the marks swap after every"
    // is exactly 40 characters.
    for (const char *whole :
         {"-c, --computer=MARK", "-l, --level=LEVEL", "-s, --seed=N", "-g, --games=N",
          "-a, --alternate", "--accessible[=WHEN]", "--color[=WHEN], --colour[=WHEN]", "-h, --help",
          "-V, --version", "with --games, the marks swap after every"})
        EXPECT_EQ(help.count(whole), 1U) << whole;
    // Checks where the lines break. The one ending in "change" has 38 characters, and " and" would
    // make it 42; the next, ending in "warranty.", fills all 40.
    EXPECT_EQ(read({"--version"}, by_ear).out,
              "tictactoe " TICTACTOE_VERSION "\n" TICTACTOE_COPYRIGHT "\n"
              "MIT License: you may use, copy, change\n"
              "and share it; it comes with no warranty.\n"
              "See the LICENSE file for the terms.\n");
}

// An accepted command line and the settings it must leave; what a row does not ask for is expected
// at its default.
struct Start {
    std::vector<std::string> args;
    // In capitals even where the argument was o or x; 0 when no computer plays.
    char computer;
    level at;
    // Wide enough for 4294967295, with -1 kept apart from 0, which is a seed in its own right
    // (-s0).
    long long seed; // the seed the computer's choices then follow, or -1 for none
    // Read as decimal, so 007 is 7; with -g1 and --gam=7 the later one counts.
    int games;
};

// Command lines that start a game: long options cut short, values after '='
// or attached, the last of a repeated option counting, and "--" alone.
// clang-format off
const Start starts[] = {
    {{}, 0, level::hard, -1, 1},
    {{"--"}, 0, level::hard, -1, 1},
    {{"--comp", "O"}, 'O', level::hard, -1, 1},
    {{"-c", "o", "-c", "X", "-s", "7"}, 'X', level::hard, 7, 1},
    {{"--computer", "x", "--level", "easy", "--level=hard", "--seed", "7"}, 'X', level::hard, 7, 1},
    {{"--lev=easy", "-cX", "--se", "4294967295"}, 'X', level::easy, 4294967295, 1},
    {{"-lmedium", "-cO"}, 'O', level::medium, -1, 1},
    {{"-lh", "-cO"}, 'O', level::hard, -1, 1},
    {{"--level=Med", "-cO"}, 'O', level::medium, -1, 1},
    {{"-lE", "-cO"}, 'O', level::easy, -1, 1},
    {{"--level", "HARD", "-cX"}, 'X', level::hard, -1, 1},
    {{"-co"}, 'O', level::hard, -1, 1}, // a short option with its value, not --co...
    {{"--games", "1000"}, 0, level::hard, -1, 1000},
    {{"-cX", "-s0", "-g", "007"}, 'X', level::hard, 0, 7},
    {{"-g1", "--gam=7"}, 0, level::hard, -1, 7},
};
// clang-format on

TEST(CommandLine, StartsAGame)
{
    for (const Start &s : starts) {
        SCOPED_TRACE(shown(s.args));
        const Answer r = read(s.args);
        EXPECT_EQ(r.status, -1);
        // Joined, because a line that starts a game must write nothing on either stream.
        EXPECT_EQ(r.out + r.err, "");
        EXPECT_EQ(settings.first_computer_mark, s.computer);
        EXPECT_EQ(settings.computer_level, s.at);
        EXPECT_EQ(settings.games, s.games);
        EXPECT_EQ(settings.seed, s.seed);
    }
    // The last row leaves seven games behind; the defaults are put back for tests that run later
    // in the same process.
    settings = {};
}

// --color's words, in full or cut short, GNU ls's synonyms among them; a
// beginning shared only by words of one setting names that setting. --colour
// is the same option, so --colo is no ambiguity.
TEST(CommandLine, ColourWords)
{
    const struct {
        const char *arg;
        // "n" begins never, no and none, which share one setting, so it is accepted; "a" begins
        // auto and always, which do not, and is among the refusals above.
        when_on when;
    } cases[] = {
        {"--color", when_on::always},         {"--color=always", when_on::always},
        {"--color=al", when_on::always},      {"--color=yes", when_on::always},
        {"--color=FORCE", when_on::always},   {"--color=f", when_on::always},
        {"--color=auto", when_on::automatic}, {"--color=au", when_on::automatic},
        {"--color=tty", when_on::automatic},  {"--color=if-tty", when_on::automatic},
        {"--color=i", when_on::automatic},    {"--color=never", when_on::never},
        {"--color=no", when_on::never},       {"--color=none", when_on::never},
        {"--color=n", when_on::never},        {"--colo=No", when_on::never},
        {"--colour", when_on::always},        {"--colour=never", when_on::never},
        {"--colou=au", when_on::automatic},   {"--colo", when_on::always},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arg);
        const Answer r = read({c.arg});
        // An accepted word starts the games; if it was refused, the message is printed with the
        // failure.
        EXPECT_EQ(r.status, -1) << r.err;
        EXPECT_EQ(settings.colour_when, c.when);
    }
}

// --accessible's rule: as asked, or by default by ACCESSIBLE (set, not empty,
// not 0) or a screen reader; never wins over both.
TEST(CommandLine, AccessibleWhen)
{
    // These stand in for the detection of a screen reader, so the result does not depend on the
    // machine running the test.
    auto reader = [] { return true; };
    auto no_reader = [] { return false; };
    const struct {
        when_on when;
        // Null is unset, "" is set but empty, and both leave the choice to the screen reader. Just
        // the exact text "0" means off: "00" turns it on.
        const char *variable;
        bool screen_reader, on;
    } cases[] = {
        {when_on::automatic, nullptr, false, false}, {when_on::automatic, "", false, false},
        {when_on::automatic, "0", false, false},     {when_on::automatic, "1", false, true},
        {when_on::automatic, "yes", false, true},    {when_on::automatic, "00", false, true},
        {when_on::automatic, nullptr, true, true},   {when_on::automatic, "0", true, true},
        {when_on::never, "1", true, false},          {when_on::always, nullptr, false, true},
        {when_on::always, "0", false, true},
    };
    for (const auto &c : cases) {
        // Null has to be replaced before the string is made, since building a std::string from a
        // null pointer is undefined.
        SCOPED_TRACE(std::string(c.variable == nullptr ? "(unset)" : c.variable) +
                     (c.screen_reader ? ", a screen reader" : ""));
        // The unary plus turns each lambda into a plain function pointer, so both arms of the
        // conditional have one type.
        EXPECT_EQ(accessible_wanted(c.when, c.variable, c.screen_reader ? +reader : +no_reader),
                  c.on);
    }
    // The option alone, with its value in full, and with both cut short: y is enough for yes. Only
    // the settings matter, so the Answer is dropped.
    for (const char *arg : {"--accessible", "--accessible=always", "--acc=y"}) {
        read({arg});
        EXPECT_EQ(settings.accessible_when, when_on::always) << arg;
    }
    read({"--accessible=n"});
    EXPECT_EQ(settings.accessible_when, when_on::never);
}

// The text of file `path`, with every run of white space, and every \- of
// the manual page's, as one space or -.
std::string squeezed(const std::string &path)
{
    // A file that cannot be opened gives an empty text, in which no figure or meaning is found, so
    // the tests that use it fail instead of passing unnoticed.
    std::ifstream file(path);
    std::stringstream all;
    all << file.rdbuf();
    std::string text;
    for (const char c : all.str()) {
        // The cast matters for bytes above 127: passing a negative char to std::isspace is
        // undefined.
        if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            // Later white space in a run is dropped because a space already ends the text; a run
            // at the very start still becomes one space.
            if (text.empty() || text.back() != ' ')
                text += ' ';
        } else if (c == '-' && !text.empty() && text.back() == '\\') {
            // The backslash was already copied, so it is overwritten: \-\-games comes out as
            // --games.
            text.back() = '-';
        } else {
            text += c;
        }
    }
    return text;
}

// Whether `text` says "LOW to HIGH", the figures whole.
bool says(const std::string &text, long long low, long long high)
{
    // A plain search would find "1 to 1000" inside "11 to 1000" and "1 to 10000" as well, so the
    // characters on both sides must not be digits. The tests for the start and end of the text
    // come first, which keeps the indexing in range.
    const std::string range = std::to_string(low) + " to " + std::to_string(high);
    // A rejected match does not end the search; it goes on one character later.
    for (size_t at = text.find(range); at != std::string::npos; at = text.find(range, at + 1))
        if ((at == 0 || std::isdigit(static_cast<unsigned char>(text[at - 1])) == 0) &&
            (at + range.size() == text.size() ||
             std::isdigit(static_cast<unsigned char>(text[at + range.size()])) == 0))
            return true;
    return false;
}

// The figures that --help, the refusals, the README and the manual page give
// for --games and --seed are the program's own limits.
TEST(CommandLine, TheFiguresGivenAreTheLimits)
{
    const struct {
        const char *option;
        // Wider than 32 bits because the test steps one past each end, to -1 and 4294967296.
        long long low, high;
    } limits[] = {{"--games", 1, 1000}, {"--seed", 0, 4294967295LL}};
    std::string help_text = read({"--help"}).out;
    // The help breaks "from 1" and "to 1000" over two lines with an indent between; line breaks
    // become spaces here, and the loop below shrinks each run to one, so that says() can find "1
    // to 1000".
    for (char &c : help_text)
        if (c == '\n')
            c = ' ';
    while (help_text.find("  ") != std::string::npos)
        help_text.erase(help_text.find("  "), 1);
    const std::string readme = squeezed(TICTACTOE_README), man = squeezed(TICTACTOE_MANPAGE);
    for (const auto &l : limits) {
        SCOPED_TRACE(l.option);
        for (const long long n : {l.low, l.high}) {
            // The computer is asked for because --seed is refused without it, and that refusal
            // would hide what the limit does.
            const Answer r = read({"-cX", l.option, std::to_string(n)});
            EXPECT_EQ(r.status, -1) << n << ": " << r.err;
        }
        // One below and one above: 0 and 1001 for --games, -1 and 4294967296 for --seed.
        for (const long long n : {l.low - 1, l.high + 1}) {
            const Answer r = read({"-cX", l.option, std::to_string(n)});
            EXPECT_EQ(r.status, 64) << n;
            // The refusal must itself name the range, so a limit changed in the code but not in
            // the message fails here.
            EXPECT_TRUE(says(r.err, l.low, l.high)) << r.err;
        }
        EXPECT_TRUE(says(help_text, l.low, l.high)) << help_text;
        EXPECT_TRUE(says(readme, l.low, l.high)) << "README.md";
        EXPECT_TRUE(says(man, l.low, l.high)) << "the manual page";
    }
    settings = {};
}

// --help, the README and the manual page give the exit statuses the game
// returns, each with its meaning.
TEST(CommandLine, TheExitStatusesGivenAreTheGames)
{
    // Takes its text by value and changes the copy; case is dropped so that a meaning is found at
    // the start of a sentence too.
    auto lower = [](std::string text) {
        for (char &c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    std::string help_text = lower(read({"--help"}).out);
    // A meaning broken over two lines then still matches its pattern, which has plain spaces.
    for (char &c : help_text)
        c = c == '\n' ? ' ' : c;
    const std::string readme = lower(squeezed(TICTACTOE_README));
    const std::string man = lower(squeezed(TICTACTOE_MANPAGE));
    const struct {
        int status;
        // Goes into a regular expression as it stands, so it must be in lower case, like the texts
        // searched, and hold no special characters.
        const char *meaning;
    } statuses[] = {{0, "every game was played"},
                    {1, "input ended"},
                    {2, "output could not be written"},
                    {64, "command line was wrong"}};
    // No digit may stand before the status, so the last 0 of 1000 is not taken for status 0. In
    // the help, 64 and "command line was wrong" are only " the " apart, well within the 30
    // characters allowed.
    for (const auto &s : statuses) {
        // The status, then its meaning within a few words, and no other figure between.
        const std::regex said("(^|[^0-9])" + std::to_string(s.status) + "[^0-9]{1,30}" + s.meaning);
        EXPECT_TRUE(std::regex_search(help_text, said)) << s.status << " in --help";
        EXPECT_TRUE(std::regex_search(readme, said)) << s.status << " in README.md";
        EXPECT_TRUE(std::regex_search(man, said)) << s.status << " in the manual page";
    }
}

// The manual page and --help name the same options.
TEST(CommandLine, HelpAndManualPageAgree)
{
    const std::string help_text = read({"--help"}).out;
    std::ifstream file(TICTACTOE_MANPAGE);
    // Stops here with the path, rather than reporting every option as missing from an empty page.
    ASSERT_TRUE(file) << TICTACTOE_MANPAGE;
    std::stringstream page;
    page << file.rdbuf();
    // The page writes each - of an option as \-.
    std::string man = page.str();
    // After the erase, at stands on the hyphen and the search resumes there: \-\-help becomes
    // -\-help, then --help.
    for (size_t at = 0; (at = man.find("\\-", at)) != std::string::npos;)
        man.erase(at, 1);
    // Every -x and --word standing on its own.
    auto options_in = [](const std::string &text) {
        // A set, so it does not matter how often or in what order either text names an option.
        std::set<std::string> names;
        // False past the end of the text, so callers may look ahead without checking the length.
        // Digits count as letters here.
        auto letter = [](size_t at, const std::string &t) {
            return at < t.size() && std::isalnum(static_cast<unsigned char>(t[at])) != 0;
        };
        // Stops one short of the end, so text[at + 1] can be read throughout the body.
        for (size_t at = 0; at + 1 < text.size(); at++) {
            // Skips hyphens inside words, as in if-tty, and any hyphen that follows another.
            if (text[at] != '-' || (at > 0 && (text[at - 1] == '-' || letter(at - 1, text))))
                continue;
            size_t end = at + 1;
            // Steps over the second hyphen, then over the letters, so --computer=MARK gives
            // --computer and --color[=WHEN] gives --color. With one hyphen, exactly one letter
            // must follow: -lh, an option with its value attached, gives no name.
            if (text[end] == '-')
                while (letter(++end, text)) {
                }
            else if (letter(end, text) && !letter(end + 1, text))
                end++;
            // Keeps --word and -x. A bare -- also ends at at + 2, which is why its second
            // character is tested; a lone hyphen ends at at + 1 and fails both conditions.
            if (end > at + 2 || (end == at + 2 && text[at + 1] != '-'))
                names.insert(text.substr(at, end - at));
            // The loop then adds one and passes over the character that ended the name. For "-c,
            // --computer" the scan resumes at the space before the second name.
            at = end;
        }
        return names;
    };
    // Equality works both ways: an option named in just one of the two texts fails, whichever it
    // is.
    EXPECT_EQ(options_in(help_text), options_in(man));
}

} // namespace
