// Whole games through the real binary, every byte of the output compared.
#include "driver.h"
#include "transcript.h"

#include <gtest/gtest.h>

using namespace std::string_literals;
using namespace text;

namespace {

struct Game {
    const char *name;
    std::string input;
    std::string out;
    int status;
};

void PrintTo(const Game &g, std::ostream *os)
{
    *os << g.name;
}

std::string ended(const std::string &out)
{
    return out + "\n"; // the game ends the waiting prompt's line before it stops
}

// The moves 1 4 2 5 3 from the first prompt on, and the whole game they make.
const std::string top_row_moves =
    join({p1, screen("X23456789"), p2, screen("X23O56789"), p1, screen("XX3O56789"), p2,
          screen("XX3OO6789"), p1, screen("XXXOO6789"), x_wins});
const std::string x_wins_top_row = title + screen("123456789") + top_row_moves;

// One row a game, its turns in the order they are shown. The inputs of the
// scripted games also stand as files in tests/games/, which seed the fuzzer and
// which tests/wine_games.sh plays on Windows: a new game belongs there too.
// clang-format off
const Game games[] = {
    {"XWinsTopRow", "1\n4\n2\n5\n3\n", x_wins_top_row, 0},
    {"OWinsMiddleColumnAfterRefusals", "0\n1\n1\n10\n2\n-1 3\n +5\n7\n8\n",
     join({title, screen("123456789"), p1, invalid, p1, screen("X23456789"), p2, filled, p2,
           invalid, p2, screen("XO3456789"), p1, invalid, p1, screen("XOX456789"), p2,
           screen("XOX4O6789"), p1, screen("XOX4O6X89"), p2, screen("XOX4O6XO9"), o_wins}),
     0},
    {"DrawWithTwoNumbersOnALineAndTrailingJunk", "1 2\n3 5\n4\n6x\n8\n7\n9\n",
     join({title, screen("123456789"), p1, screen("X23456789"), p2, screen("XO3456789"), p1,
           screen("XOX456789"), p2, screen("XOX4O6789"), p1, screen("XOXXO6789"), p2,
           screen("XOXXOO789"), p1, invalid, p1, screen("XOXXOO7X9"), p2, screen("XOXXOOOX9"),
           p1, screen("XOXXOOOXX"), drawn}),
     0},
    {"NinthMoveWinsAndIsNoDraw", "1\n2\n3\n  +4\n6\n5\n8\n7\n9\n",
     join({title, screen("123456789"), p1, screen("X23456789"), p2, screen("XO3456789"), p1,
           screen("XOX456789"), p2, screen("XOXO56789"), p1, screen("XOXO5X789"), p2,
           screen("XOXOOX789"), p1, screen("XOXOOX7X9"), p2, screen("XOXOOXOX9"), p1,
           screen("XOXOOXOXX"), x_wins}),
     0},
    {"MoveCompletingTwoLines", "1\n4\n5\n9\n7\n6\n2\n8\n3\n",
     join({title, screen("123456789"), p1, screen("X23456789"), p2, screen("X23O56789"), p1,
           screen("X23OX6789"), p2, screen("X23OX678O"), p1, screen("X23OX6X8O"), p2,
           screen("X23OXOX8O"), p1, screen("XX3OXOX8O"), p2, screen("XX3OXOXOO"), p1,
           screen("XXXOXOXOO"), x_wins}),
     0},
    {"LastNumberWithoutLineFeedCounts", "1\n4\n2\n5\n3", x_wins_top_row, 0},
    {"EachUnreadableLineRefusedOnce",
     "abc\n+\n-\n99999999999\n-99999999999 5\n\0\xff\xfe\n1\n4\n2\n5\n3\n"s,
     join({title, screen("123456789"), p1, invalid, p1, invalid, p1, invalid, p1, invalid, p1,
           invalid, p1, invalid, top_row_moves}),
     0},
    {"NoInputAtAll", "", ended(join({title, screen("123456789"), p1})), 1},
    {"InputEndsMidGame", "1\n2\n",
     ended(join({title, screen("123456789"), p1, screen("X23456789"), p2, screen("XO3456789"),
                 p1})),
     1},
    {"JunkThenEndOfInput", "abc", ended(join({title, screen("123456789"), p1, invalid, p1})), 1},
    {"NumberTooLargeThenEndOfInput", "99999999999",
     ended(join({title, screen("123456789"), p1, invalid, p1})), 1},
    {"RefusedNumbersThenEndOfInput", "0 10 -1",
     ended(join({title, screen("123456789"), p1, invalid, p1, invalid, p1, invalid, p1})), 1},
};
// clang-format on

// The input cut into lines, each keeping its line feed.
std::vector<std::string> lines_of(const std::string &input)
{
    std::vector<std::string> lines;
    for (size_t at = 0; at < input.size();) {
        size_t end = input.find('\n', at);
        end = end == std::string::npos ? input.size() : end + 1;
        lines.push_back(input.substr(at, end - at));
        at = end;
    }
    return lines;
}

void expect_outcome(const Game &g, const Outcome &r)
{
    EXPECT_FALSE(r.hung);
    EXPECT_EQ(r.out, g.out);
    EXPECT_EQ(r.err, g.status == 0 ? "" : input_ended);
    EXPECT_EQ(r.status, g.status);
}

class Transcript : public testing::TestWithParam<Game> {};

// A script that hands over all its input at once.
TEST_P(Transcript, ScriptedInput)
{
    expect_outcome(GetParam(), run_game(GetParam().input));
}

// A player who types each line only once the prompt is on screen: the game must
// show every prompt before it waits, or this hangs.
TEST_P(Transcript, LineAfterEachPrompt)
{
    expect_outcome(GetParam(), play_game(lines_of(GetParam().input)));
}

INSTANTIATE_TEST_SUITE_P(Games, Transcript, testing::ValuesIn(games),
                         [](const auto &info) { return std::string(info.param.name); });

// A game that cannot be shown is stopped and reported, never played blind to a
// status of 0, whether the output fails at once or once its buffer fills, and
// even when the input runs out too.
TEST(BrokenScreen, StopsWithStatus2)
{
    std::string junk;
    for (int i = 0; i < 100000; i++)
        junk += "no\n";
    for (Screen screen : {Screen::full_disk, Screen::closed}) {
        for (const std::string &input :
             {std::string("1\n4\n2\n5\n3\n"), junk + "1\n4\n2\n5\n3\n", std::string("1\n2\n")}) {
            const Outcome r = run_game(input, screen);
            EXPECT_FALSE(r.hung);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.err, "tictactoe: cannot write to standard output\n");
        }
    }
}

// Descriptors left non-blocking by whoever started the game are waited on: moves
// that come a moment later are still played, and a reader slower than the game
// still gets every byte.
TEST(NonBlocking, InputWaitedFor)
{
    const Outcome r = play_game(lines_of("1\n4\n2\n5\n3\n"), Keyboard::nonblocking_pipe);
    EXPECT_FALSE(r.hung);
    EXPECT_EQ(r.out, x_wins_top_row);
    EXPECT_EQ(r.status, 0);
}

TEST(NonBlocking, OutputWaitedFor)
{
    const int refusals = 200000;
    std::string junk, want = title + screen("123456789");
    for (int i = 0; i < refusals; i++) {
        junk += "no\n";
        want += p1 + invalid;
    }
    const Outcome r = run_game(junk + "1\n4\n2\n5\n3\n", Screen::nonblocking_pipe);
    EXPECT_FALSE(r.hung);
    EXPECT_TRUE(r.out == want + top_row_moves) << "output lost or mangled";
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

// Input that cannot be read ends the game with the reason, not as if it had ended.
TEST(UnreadableInput, IsNamed)
{
    const std::pair<Keyboard, std::string> cases[] = {
        {Keyboard::directory, "Is a directory"},
        {Keyboard::closed, "Bad file descriptor"},
    };
    for (const auto &[keyboard, reason] : cases) {
        const Outcome r = run_game("1\n", Screen::pipe, keyboard);
        EXPECT_FALSE(r.hung);
        EXPECT_EQ(r.out, ended(join({title, screen("123456789"), p1})));
        EXPECT_EQ(r.err, "tictactoe: cannot read standard input: " + reason + "\n");
        EXPECT_EQ(r.status, 1);
    }
}

} // namespace
