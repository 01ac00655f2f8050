// The command line through the real binary: what each one writes and its status,
// and whole games against the computer with a fixed seed.
#include "driver.h"
#include "transcript.h"
#include "version.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

using namespace text;

namespace {

const std::string try_help = "; try 'tictactoe --help'\n";
const std::string help_first_line = "Usage: tictactoe [OPTION]...\n";
const std::string version_first_lines =
    "tictactoe " TICTACTOE_VERSION "\n" TICTACTOE_COPYRIGHT "\nMIT License";
const std::string help = "(the help)"; // stands for the whole of --help's answer
const std::string version = "(the version)";

struct CommandLine {
    std::vector<std::string> args;
    std::string out; // help, version, or exactly what is written
    std::string err;
    int status;
};

// clang-format off
const CommandLine command_lines[] = {
    {{"--help"}, help, "", 0},
    {{"-h"}, help, "", 0},
    {{"--help", "--bogus"}, help, "", 0},
    {{"-h", "-c", "Z"}, help, "", 0},
    {{"-hV"}, help, "", 0},
    {{"--version"}, version, "", 0},
    {{"-V", "--help"}, version, "", 0},
    {{"--bogus"}, "", "tictactoe: unknown option '--bogus'" + try_help, 64},
    {{"--bogus", "--help"}, "", "tictactoe: unknown option '--bogus'" + try_help, 64},
    {{"--comp", "X"}, "", "tictactoe: unknown option '--comp'" + try_help, 64},
    {{"-x"}, "", "tictactoe: unknown option '-x'" + try_help, 64},
    {{"-c"}, "", "tictactoe: option '-c' needs a value" + try_help, 64},
    {{"--computer"}, "", "tictactoe: option '--computer' needs a value" + try_help, 64},
    {{"--computer=Z"}, "", "tictactoe: --computer takes X or O, not 'Z'" + try_help, 64},
    {{"--computer="}, "", "tictactoe: --computer takes X or O, not ''" + try_help, 64},
    {{"-c", "XO"}, "", "tictactoe: -c takes X or O, not 'XO'" + try_help, 64},
    {{"--level", "expert", "-c", "O"}, "",
     "tictactoe: --level takes easy, medium or hard, not 'expert'" + try_help, 64},
    {{"-cX", "--seed=-1"}, "",
     "tictactoe: --seed takes a number from 0 to 4294967295, not '-1'" + try_help, 64},
    {{"-cX", "-s", "4294967296"}, "",
     "tictactoe: -s takes a number from 0 to 4294967295, not '4294967296'" + try_help, 64},
    {{"-cX", "-s", "99999999999999999999999"}, "",
     "tictactoe: -s takes a number from 0 to 4294967295, not '99999999999999999999999'" + try_help, 64},
    {{"--level=easy"}, "", "tictactoe: --level needs --computer" + try_help, 64},
    {{"-s1"}, "", "tictactoe: --seed needs --computer" + try_help, 64},
    {{"play"}, "", "tictactoe: unexpected argument 'play'" + try_help, 64},
    {{"-"}, "", "tictactoe: unexpected argument '-'" + try_help, 64},
    {{"--", "-h"}, "", "tictactoe: unexpected argument '-h'" + try_help, 64},
    {{"--help=me"}, "", "tictactoe: option '--help' takes no value" + try_help, 64},
    // Options that start a game; the input is empty, so each stops at its first
    // wait: the last --computer counts, and "--" alone changes nothing.
    {{"-c", "o", "-c", "X", "-s", "7"}, join({title, screen("123456789"), p1, "1\n",
                                              screen("X23456789"), p2, "\n"}),
     input_ended, 1},
    {{"--computer", "x", "--level", "easy", "--level=hard", "--seed", "7"},
     join({title, screen("123456789"), p1, "1\n", screen("X23456789"), p2, "\n"}), input_ended, 1},
    {{"--"}, join({title, screen("123456789"), p1, "\n"}), input_ended, 1},
};
// clang-format on

std::string shown(const std::vector<std::string> &args)
{
    std::string all;
    for (const std::string &a : args)
        all += " " + a;
    return all;
}

TEST(CommandLine, AnswersAndStatuses)
{
    Launch help_launch;
    help_launch.args = {"--help"};
    const std::string help_text = run_game("", help_launch).out;
    ASSERT_EQ(help_text.compare(0, help_first_line.size(), help_first_line), 0) << help_text;
    for (const CommandLine &c : command_lines) {
        SCOPED_TRACE("tictactoe" + shown(c.args));
        Launch setup;
        setup.args = c.args;
        const Outcome r = run_game("", setup);
        EXPECT_FALSE(r.hung);
        if (c.out == help)
            EXPECT_EQ(r.out, help_text);
        else if (c.out == version)
            EXPECT_EQ(r.out.compare(0, version_first_lines.size(), version_first_lines), 0)
                << r.out;
        else
            EXPECT_PRED_FORMAT2(same, c.out, r.out);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.status, c.status);
    }
}

// An answer that cannot be written is a failure, as for a game.
TEST(CommandLine, AnswerToAClosedScreenFails)
{
    for (const char *option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        Launch setup;
        setup.args = {option};
        setup.screen = Screen::closed;
        const Outcome r = run_game("", setup);
        EXPECT_EQ(r.err, "tictactoe: cannot write to standard output\n");
        EXPECT_EQ(r.status, 2);
    }
}

// The manual page and --help name the same options.
TEST(CommandLine, HelpAndManualPageAgree)
{
    Launch setup;
    setup.args = {"--help"};
    const std::string help_text = run_game("", setup).out;
    std::ifstream file(TICTACTOE_MANPAGE);
    ASSERT_TRUE(file) << TICTACTOE_MANPAGE;
    std::stringstream page;
    page << file.rdbuf();
    // The page writes each - of an option as \-.
    std::string man = page.str();
    for (size_t at = 0; (at = man.find("\\-", at)) != std::string::npos;)
        man.erase(at, 1);
    // Every -x and --word standing on its own.
    auto options_in = [](const std::string &text) {
        std::set<std::string> names;
        auto letter = [](size_t at, const std::string &t) {
            return at < t.size() && std::isalnum(static_cast<unsigned char>(t[at])) != 0;
        };
        for (size_t at = 0; at + 1 < text.size(); at++) {
            if (text[at] != '-' || (at > 0 && (text[at - 1] == '-' || letter(at - 1, text))))
                continue;
            size_t end = at + 1;
            if (text[end] == '-')
                while (letter(++end, text)) {
                }
            else if (letter(end, text) && !letter(end + 1, text))
                end++;
            if (end > at + 2 || (end == at + 2 && text[at + 1] != '-'))
                names.insert(text.substr(at, end - at));
            at = end;
        }
        return names;
    };
    EXPECT_EQ(options_in(help_text), options_in(man));
}

struct ComputerGame {
    const char *name;
    std::vector<std::string> args;
    std::string input;
    std::string out;
};

// Whole games against the computer with a fixed seed: the computer's moves read
// as typed ones, and the games are the same on every system.
// clang-format off
const ComputerGame computer_games[] = {
    {"HardWinsAfterARefusal", {"--computer=O", "--seed=42"}, "5\n9\n7\n6\n",
     join({title, screen("123456789"), p1, screen("1234X6789"), p2, "7\n", screen("1234X6O89"),
           p1, screen("1234X6O8X"), p2, "1\n", screen("O234X6O8X"), p1, filled, p1,
           screen("O234XXO8X"), p2, "4\n", screen("O23OXXO8X"), o_wins})},
    {"EasyLoses", {"-cO", "--level", "easy", "-s", "3"}, "1\n4\n2\n5\n3\n",
     join({title, screen("123456789"), p1, screen("X23456789"), p2, "4\n", screen("X23O56789"),
           p1, filled, p1, screen("XX3O56789"), p2, "6\n", screen("XX3O5O789"), p1,
           screen("XX3OXO789"), p2, "7\n", screen("XX3OXOO89"), p1, screen("XXXOXOO89"),
           x_wins})},
};
// clang-format on

TEST(ComputerGames, PipedTranscripts)
{
    for (const ComputerGame &g : computer_games) {
        SCOPED_TRACE(g.name);
        Launch setup;
        setup.args = g.args;
        const Outcome r = run_game(g.input, setup);
        EXPECT_FALSE(r.hung);
        EXPECT_PRED_FORMAT2(same, g.out, r.out);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
    }
}

} // namespace
