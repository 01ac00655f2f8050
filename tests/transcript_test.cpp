// Whole games through the real binary, every byte of the output compared; and
// one question read inside the process, where a directory stands on its input.
#include "driver.h"
#include "lines.h"
#include "spoken.h"
#include "tictactoe.h"
#include "transcript.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <iterator>
#include <poll.h>
#include <random>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::string_literals;
using namespace text;

namespace {

struct Game {
    const char *name; // its input is the file of that name in tests/games/
    std::string out;
    int status;
};

std::string ended(const std::string &out)
{
    return out + "\n"; // the game ends the waiting prompt's line before it stops
}

// Who plays one game, as its screens show it: the legend, the prompt for each
// mark, and the mark the computer plays (' ' for none), whose moves follow
// its prompt as if typed.
struct Sides {
    Legend legend;
    std::string x_prompt, o_prompt;
    char computer;
};
const Sides players_1_2 = {two_players, p1, p2, ' '};
const Sides players_2_1 = {player_2_first,
                           "\n\tPlayer - 2 [X] turn : ", "\n\tPlayer - 1 [O] turn : ", ' '};
Sides alone(char computer, const std::string &level = "HARD")
{
    return {computer_plays(computer, level), computer == 'X' ? its_x : you_x,
            computer == 'O' ? its_o : you_o, computer};
}

// A whole piped game with no refusals: `boxes` in the order taken, X first;
// `game` is the line that names the game and the score when there are several.
std::string game_of(const Sides &sides, const std::string &boxes, const std::string &verdict,
                    const std::string &game = "")
{
    std::string grid = "123456789";
    std::string out = sides.legend.title + screen(grid, sides.legend, game);
    char mark = 'X';
    for (const char box : boxes) {
        out += mark == 'X' ? sides.x_prompt : sides.o_prompt;
        grid[box - '1'] = mark;
        if (mark == sides.computer)
            out += join({std::string(1, box), "\n",
                         after_computer(grid, mark, box - '0', sides.legend, game)});
        else
            out += screen(grid, sides.legend, game);
        mark = mark == 'X' ? 'O' : 'X';
    }
    return out + verdict;
}

// The person's moves of `boxes`, a line each, when the computer plays `computer`.
std::string moves_of(const std::string &boxes, char computer)
{
    std::string moves;
    for (size_t i = 0; i < boxes.size(); i++)
        if ((i % 2 == 0 ? 'X' : 'O') != computer)
            moves += boxes.substr(i, 1) + "\n";
    return moves;
}

// The whole game of the moves 1 4 2 5 3, and all of it from the first prompt on.
const std::string x_wins_top_row = game_of(players_1_2, "14253", x_wins);
const std::string top_row_moves = x_wins_top_row.substr((title + screen("123456789")).size());

// One row for each scripted game in tests/games/, which also seed the fuzzer and
// are played by the Windows build; its turns in the order they are shown.
// clang-format off
const Game games[] = {
    {"x_wins", x_wins_top_row, 0},
    {"crlf", x_wins_top_row, 0}, // the carriage returns are white space before the next number
    {"o_wins", // refusals on the way: 0 1 1 10 2 -1 3 +5 7 8
     join({title, screen("123456789"), p1, invalid, p1, screen("X23456789"), p2, filled, p2,
           invalid, p2, screen("XO3456789"), p1, invalid, p1, screen("XOX456789"), p2,
           screen("XOX4O6789"), p1, screen("XOX4O6X89"), p2, screen("XOX4O6XO9"), o_wins}),
     0},
    {"draw", // two numbers on a line, and 6x leaving x behind
     join({title, screen("123456789"), p1, screen("X23456789"), p2, screen("XO3456789"), p1,
           screen("XOX456789"), p2, screen("XOX4O6789"), p1, screen("XOXXO6789"), p2,
           screen("XOXXOO789"), p1, invalid, p1, screen("XOXXOO7X9"), p2, screen("XOXXOOOX9"),
           p1, screen("XOXXOOOXX"), drawn}),
     0},
    {"ninth_move_wins", game_of(players_1_2, "123465879", x_wins), 0}, // and is no draw
    {"two_lines", game_of(players_1_2, "145976283", x_wins), 0}, // a row and a diagonal at once
    {"no_final_line_feed", x_wins_top_row, 0},
    {"blank_lines", x_wins_top_row, 0}, // white space before the next number
    {"junk", // each unreadable line refused once
     join({title, screen("123456789"), p1, invalid, p1, invalid, p1, invalid, p1, invalid, p1,
           invalid, p1, invalid, top_row_moves}),
     0},
    {"no_input", ended(join({title, screen("123456789"), p1})), 1},
    {"cut_short",
     ended(join({title, screen("123456789"), p1, screen("X23456789"), p2, screen("XO3456789"),
                 p1})),
     1},
    {"junk_at_end", ended(join({title, screen("123456789"), p1, invalid, p1})), 1},
    {"too_large_at_end", ended(join({title, screen("123456789"), p1, invalid, p1})), 1},
    {"int_limits", // the smallest and the largest int are numbers, refused with the rest of the line kept
     join({title, screen("123456789"), p1, invalid, p1, screen("1234X6789"), p2, invalid, p2,
           screen("O234X6789"), p1, invalid, p1, screen("O2X4X6789"), p2, screen("OOX4X6789"),
           p1, screen("OOX4X6X89"), x_wins}),
     0},
    {"ctrl_z_byte", // a 0x1A byte is refused as any other letter, on every system
     join({title, screen("123456789"), p1, screen("1234X6789"), p2, invalid, p2,
           screen("O234X6789"), p1, screen("O234X678X"), p2, screen("OO34X678X"), p1,
           screen("OO34X67XX"), p2, screen("OOO4X67XX"), o_wins}),
     0},
    {"quit", // -q is refused; the q left after 5 stops the run at the next prompt
     join({title, screen("123456789"), p1, invalid, p1, screen("X23456789"), p2,
           screen("X23O56789"), p1, screen("XX3O56789"), p2, screen("XX3OO6789"), p1,
           stopped}),
     0},
    {"b_is_no_move", // b asks for the board only by ear: here, a word like any other
     join({title, screen("123456789"), p1, invalid, p1, invalid, p1, stopped}), 0},
    {"refused_at_end",
     ended(join({title, screen("123456789"), p1, invalid, p1, invalid, p1, invalid, p1})), 1},
};
// clang-format on

// `line` `n` times.
std::string many_lines(const std::string &line, int n)
{
    std::string lines;
    for (int i = 0; i < n; i++)
        lines += line;
    return lines;
}

std::string games_dir()
{
    return TICTACTOE_GAMES;
}

std::string input_of(const Game &g)
{
    std::ifstream file(games_dir() + "/" + g.name, std::ios::binary);
    std::ostringstream all;
    all << file.rdbuf();
    return all.str();
}

// The input cut into the lines a player types at each prompt, each keeping its
// line feed. A blank line answers no prompt: the game reads on past it, as past
// any white space, so it is typed together with the line after it.
std::vector<std::string> lines_of(const std::string &input)
{
    std::vector<std::string> lines;
    std::string typed; // what is typed at the next prompt: blank lines, then a line
    for (size_t at = 0; at < input.size();) {
        size_t end = input.find('\n', at);
        end = end == std::string::npos ? input.size() : end + 1;
        const std::string line = input.substr(at, end - at);
        typed += line;
        if (line.find_first_not_of(" \t\r\n") != std::string::npos) {
            lines.push_back(typed);
            typed.clear();
        }
        at = end;
    }
    if (!typed.empty())
        lines.push_back(typed);
    return lines;
}

void expect_outcome(const Game &g, const Outcome &r)
{
    EXPECT_FALSE(r.hung);
    EXPECT_PRED_FORMAT2(same, g.out, r.out);
    EXPECT_EQ(r.err, g.status == 0 ? "" : input_ended);
    EXPECT_EQ(r.status, g.status);
}

// A failing case is named by its game, not shown as bytes.
void PrintTo(const Game &g, std::ostream *out)
{
    *out << g.name;
}

class Transcript : public testing::TestWithParam<Game> {};

// A script that hands over all its input at once.
TEST_P(Transcript, ScriptedInput)
{
    expect_outcome(GetParam(), run_game(input_of(GetParam())));
}

// A player who types each line only once the prompt is on screen: the game must
// show every prompt before it waits, or this hangs.
TEST_P(Transcript, LineAfterEachPrompt)
{
    expect_outcome(GetParam(), play_game(lines_of(input_of(GetParam()))));
}

INSTANTIATE_TEST_SUITE_P(Games, Transcript, testing::ValuesIn(games),
                         [](const auto &info) { return std::string(info.param.name); });

// The table and tests/games/ hold the same games: no file without its expected
// output, no row without its input.
TEST(Games, EveryFileHasARow)
{
    std::set<std::string> files, rows;
    DIR *dir = opendir(games_dir().c_str());
    ASSERT_NE(dir, nullptr) << games_dir();
    while (const dirent *e = readdir(dir))
        if (e->d_name[0] != '.')
            files.insert(e->d_name);
    closedir(dir);
    for (const Game &g : games)
        rows.insert(g.name);
    for (const std::string &f : files)
        EXPECT_EQ(rows.count(f), 1U) << "tests/games/" << f << " has no row in games[]";
    for (const std::string &r : rows)
        EXPECT_EQ(files.count(r), 1U)
            << "games[] has a row for " << r << ", but no file in tests/games/";
}

bool have_dev_full()
{
    return access("/dev/full", W_OK) == 0;
}

// A game that cannot be shown is stopped and reported, never played blind to a
// status of 0, whether the output fails at once or once its buffer fills, and
// even when the input runs out too; a file that may grow no further fails the
// write as a full disk does, instead of killing the game. The message names
// the write's own error. The answers to --help and --version fail the same way.
TEST(BrokenScreen, StopsWithStatus2)
{
    std::string junk;
    for (int i = 0; i < 100000; i++)
        junk += "no\n";
    const struct {
        Output screen;
        const char *name, *cause;
    } screens[] = {{Output::full_disk, "/dev/full", "No space left on device"},
                   {Output::closed, "closed", "Bad file descriptor"},
                   {Output::small_file, "a file of at most 1 KB", "File too large"}};
    const struct {
        std::vector<std::string> args;
        std::string input;
        bool fills_a_kb; // writes more than a file of 1 KB can take
    } runs[] = {{{}, "1\n4\n2\n5\n3\n", true},
                {{}, junk + "1\n4\n2\n5\n3\n", true},
                {{}, "1\n2\n", false},
                {{"--help"}, "", false},
                {{"--version"}, "", false}};
    for (const auto &s : screens) {
        if (s.screen == Output::full_disk && !have_dev_full()) {
            std::printf("skipped /dev/full: this system has none\n");
            continue;
        }
        for (const auto &run : runs) {
            if (s.screen == Output::small_file && !run.fills_a_kb)
                continue;
            SCOPED_TRACE(std::string(s.name) + ", " + (run.args.empty() ? "" : run.args[0] + ", ") +
                         std::to_string(run.input.size()) + " bytes of input");
            Launch setup;
            setup.screen = s.screen;
            setup.args = run.args;
            const Outcome r = run_game(run.input, setup);
            EXPECT_FALSE(r.hung);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.err,
                      "tictactoe: cannot write to standard output: " + std::string(s.cause) + "\n");
        }
    }
}

// A reader that goes away before the input ends, where the game was started
// with SIGPIPE ignored, fails the run's last writes, and the run with them:
// status 2, not the end of input's 1.
TEST(BrokenScreen, AReaderGoneBeforeTheEndOfInput)
{
    Launch setup;
    setup.args = {"--games=2"};
    setup.leave_after = "turn : "; // the input ends once the reader has gone
    setup.broken_pipe_ignored = true;
    const Outcome r = play_game({""}, setup);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "tictactoe: cannot write to standard output: Broken pipe\n");
}

// Whether a FIFO opened without blocking is reported as hung up before it has had
// a writer: Linux reports nothing, so the game can wait for the first writer;
// where the system says it has hung up, the game takes that for the end.
bool fifo_waits_for_its_first_writer()
{
    char dir[] = "/tmp/tictactoe-probe-XXXXXX";
    if (mkdtemp(dir) == nullptr)
        return false;
    const std::string fifo = std::string(dir) + "/fifo";
    bool waits = false;
    if (mkfifo(fifo.c_str(), 0600) == 0) {
        const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        pollfd p = {fd, POLLIN, 0};
        waits = fd >= 0 && poll(&p, 1, 0) == 0;
        close(fd);
        unlink(fifo.c_str());
    }
    rmdir(dir);
    return waits;
}

// Descriptors left non-blocking by whoever started the game are waited on: moves
// that come a moment later are still played, whether through a pipe or a FIFO
// that had no writer yet when the game started, and a reader slower than the
// game still gets every byte. Their end, before the game is over, ends it.
TEST(NonBlocking, InputWaitedFor)
{
    const struct {
        const char *moves;
        std::string out, err;
        int status;
    } runs[] = {{"1\n4\n2\n5\n3\n", x_wins_top_row, "", 0},
                {"1\n4\n",
                 ended(join({title, screen("123456789"), p1, screen("X23456789"), p2,
                             screen("X23O56789"), p1})),
                 input_ended, 1}};
    for (Keyboard keyboard : {Keyboard::nonblocking_pipe, Keyboard::nonblocking_fifo}) {
        SCOPED_TRACE(keyboard == Keyboard::nonblocking_pipe ? "pipe" : "FIFO");
        if (keyboard == Keyboard::nonblocking_fifo && !fifo_waits_for_its_first_writer()) {
            std::printf(
                "skipped the FIFO: this system reports it hung up before its first writer\n");
            continue;
        }
        for (const auto &run : runs) {
            SCOPED_TRACE(run.moves);
            Launch setup;
            setup.keyboard = keyboard;
            const Outcome r = play_game(lines_of(run.moves), setup);
            EXPECT_FALSE(r.hung);
            EXPECT_PRED_FORMAT2(same, run.out, r.out);
            EXPECT_EQ(r.err, run.err);
            EXPECT_EQ(r.status, run.status);
        }
    }
}

TEST(NonBlocking, OutputWaitedFor)
{
    for (const bool slowly : {false, true}) { // slowly: the writes fall short
        SCOPED_TRACE(slowly ? "read slowly" : "read at once");
        const int refusals = slowly ? 30000 : 200000;
        std::string junk, want = title + screen("123456789");
        for (int i = 0; i < refusals; i++) {
            junk += "no\n";
            want += p1 + invalid;
        }
        Launch setup;
        setup.screen = Output::nonblocking_pipe;
        setup.read_slowly = slowly;
        const Outcome r = run_game(junk + "1\n4\n2\n5\n3\n", setup);
        EXPECT_FALSE(r.hung);
        EXPECT_PRED_FORMAT2(same, want + top_row_moves, r.out);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
    }
}

// Whether a socket whose peer closed with data left unread reports the reset,
// after what was sent to it, as Linux does; elsewhere it may simply end.
bool socket_reports_reset()
{
    const int fd = reset_socket("1");
    char buf[4];
    const bool resets = fd >= 0 && read(fd, buf, sizeof buf) == 1 &&
                        read(fd, buf, sizeof buf) < 0 && errno == ECONNRESET;
    if (fd >= 0)
        close(fd);
    return resets;
}

// Input that cannot be read ends the game with the reason, not as if it had
// ended, and a number that a failed read cut short is not taken: after 1 4 2 5
// the 3 that the reset connection cut off does not win the game.
// What runs the game under strace, which does `what` to its reads of the file
// at `path` (inject=read:...), the leak check of a sanitizer's runtime, which
// cannot run under strace's ptrace, left off.
std::vector<std::string> reads_of(const char *path, const std::string &what)
{
    return {"env",
            "ASAN_OPTIONS=detect_leaks=0",
            "strace",
            "-f",
            "-qq",
            "-o",
            "/dev/null",
            "-P",
            path,
            "-e",
            "trace=read",
            "-e",
            "inject=read:" + what};
}

TEST(UnreadableInput, IsNamed)
{
    struct Case {
        Keyboard keyboard;
        std::string input, out, reason;
    };
    const Case cases[] = {
        {Keyboard::directory, "1\n", join({title, screen("123456789"), p1}), "Is a directory"},
        {Keyboard::closed, "1\n", join({title, screen("123456789"), p1}), "Bad file descriptor"},
        {Keyboard::reset_socket, "1 4 2 5 3",
         join({title, screen("123456789"), p1, screen("X23456789"), p2, screen("X23O56789"), p1,
               screen("XX3O56789"), p2, screen("XX3OO6789"), p1}),
         "Connection reset by peer"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reason);
        if (c.keyboard == Keyboard::reset_socket && !socket_reports_reset()) {
            std::printf("skipped the reset socket: this system does not report the reset\n");
            continue;
        }
        Launch setup;
        setup.keyboard = c.keyboard;
        const Outcome r = run_game(c.input, setup);
        EXPECT_FALSE(r.hung);
        EXPECT_PRED_FORMAT2(same, ended(c.out), r.out);
        EXPECT_EQ(r.err, "tictactoe: cannot read standard input: " + c.reason + "\n");
        EXPECT_EQ(r.status, 1);
    }
    // Any error, the first of them too (EPERM is 1), which strace makes the
    // game's first read of its file fail with.
    if (const std::string why = strace_missing(); !why.empty()) {
        std::printf("skipped the read that fails with EPERM: %s\n", why.c_str());
        return;
    }
    char path[] = "/tmp/tictactoe-moves-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "1\n", 2), 2);
    lseek(fd, 0, SEEK_SET);
    Launch setup;
    setup.input_fd = fd;
    setup.through = reads_of(path, "error=EPERM:when=1");
    const Outcome r = run_game("", setup);
    EXPECT_PRED_FORMAT2(same, ended(join({title, screen("123456789"), p1})), r.out);
    EXPECT_EQ(r.err, "tictactoe: cannot read standard input: Operation not permitted\n");
    EXPECT_EQ(r.status, 1);
    close(fd);
    unlink(path);
}

// A question whose answer cannot be read says why, as a move's read does:
// here a directory stands on standard input.
TEST(Question, AFailedReadIsNamed)
{
    std::streambuf *old_in = std::cin.rdbuf();
    std::streambuf *old_out = std::cout.rdbuf();
    const int keyboard = dup(0);
    const int directory = open("/", O_RDONLY);
    ASSERT_GE(directory, 0);
    ASSERT_EQ(dup2(directory, 0), 0);
    open_streams(); // a fresh one, as a run starts with
    EXPECT_EQ(wait_for_enter(), answer::ended);
    EXPECT_EQ(input_error(), EISDIR);
    dup2(keyboard, 0);
    close(keyboard);
    close(directory);
    open_streams(); // no error left for the tests that follow
    std::cin.rdbuf(old_in);
    std::cout.rdbuf(old_out);
}

// What is left of `file` for the next reader.
std::string rest_of(FILE *file)
{
    std::string rest;
    char buf[256];
    for (ssize_t n; (n = read(fileno(file), buf, sizeof buf)) > 0;)
        rest.append(buf, static_cast<size_t>(n));
    return rest;
}

const std::string two_games = "1 4 2 5 3\n1\n4\n2\n5\n3\nthe rest\n";

// A file of two games played by two runs in turn: each run leaves the file just
// after the last number it took, so the next reader gets the rest.
TEST(FileInput, EachRunLeavesTheRestForTheNext)
{
    FILE *file = file_of(two_games);
    ASSERT_NE(file, nullptr);
    Launch setup;
    setup.input_fd = fileno(file);
    for (int run = 1; run <= 2; run++) {
        SCOPED_TRACE("run " + std::to_string(run));
        const Outcome r = run_game("", setup);
        EXPECT_PRED_FORMAT2(same, x_wins_top_row, r.out);
        EXPECT_EQ(r.status, 0);
        // A run that reads nothing leaves the file where it found it.
        setup.args = {"--version"};
        EXPECT_EQ(run_game("", setup).status, 0);
        setup.args.clear();
    }
    EXPECT_EQ(rest_of(file), "\nthe rest\n");
    std::fclose(file);
}

// Blank lines that the game reads past are no answers it used: the file is
// left before them for the next reader; by ear, where each is answered with
// the prompt again, after them.
TEST(FileInput, BlankLinesAreLeftUnlessAnswered)
{
    const struct {
        std::vector<std::string> args;
        std::string input, rest;
    } runs[] = {{{}, "1 4\n\n\n", "\n\n\n"},
                {{"--games=2"}, "1 4 2 5 3\n \n\n", "\n \n\n"},
                {{"--accessible"}, "1 4\n\n\n", ""}};
    for (const auto &run : runs) {
        SCOPED_TRACE(visible(run.input) + (run.args.empty() ? "" : " " + run.args[0]));
        FILE *file = file_of(run.input);
        ASSERT_NE(file, nullptr);
        Launch setup;
        setup.args = run.args;
        setup.input_fd = fileno(file);
        EXPECT_EQ(run_game("", setup).status, 1);
        EXPECT_EQ(rest_of(file), run.rest);
        std::fclose(file);
    }
}

// By ear, a stray key after a move is refused before the next player is
// asked, where the screen refuses it at the next prompt: either way the run
// leaves the file at the same byte for the next reader.
TEST(FileInput, ByEarAndOnTheScreenTheRestIsTheSame)
{
    for (const char *input : {"5x 7\n1\nq\n", "1 4 2 5 3x\nmore\n", "5 help me\n4\n", "5+\n",
                              "5 q\n4\n", "5\n\n1x\n"}) {
        SCOPED_TRACE(visible(input));
        size_t rest[2] = {};
        for (const bool by_ear : {false, true}) {
            FILE *file = file_of(input);
            ASSERT_NE(file, nullptr);
            Launch setup;
            setup.input_fd = fileno(file);
            setup.args = {by_ear ? "--accessible" : "--accessible=never"};
            run_game("", setup);
            rest[by_ear ? 1 : 0] = rest_of(file).size();
            std::fclose(file);
        }
        EXPECT_EQ(rest[1], rest[0]);
    }
}

// A run stopped with q leaves the file just after the line that held it: the
// next run plays what follows.
TEST(FileInput, AStopLeavesTheRestAfterItsLine)
{
    FILE *file = file_of("1 4 quit now 2\n1 4 2 5 3\n");
    ASSERT_NE(file, nullptr);
    Launch setup;
    setup.input_fd = fileno(file);
    const Outcome stop = run_game("", setup);
    EXPECT_PRED_FORMAT2(same,
                        join({title, screen("123456789"), p1, screen("X23456789"), p2,
                              screen("X23O56789"), p1, stopped}),
                        stop.out);
    EXPECT_EQ(stop.status, 0);
    const Outcome next = run_game("", setup);
    EXPECT_PRED_FORMAT2(same, x_wins_top_row, next.out);
    EXPECT_EQ(next.status, 0);
    std::fclose(file);
}

// By ear, a line that asks for the board is used, as a move is: a run that
// then finds the end of its input leaves the file after it, not before.
TEST(FileInput, ABoardAskedForIsUsed)
{
    FILE *file = file_of("5\nb\n");
    ASSERT_NE(file, nullptr);
    Launch setup;
    setup.input_fd = fileno(file);
    setup.args = {"--accessible"};
    const Outcome r = run_game("", setup);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(lseek(fileno(file), 0, SEEK_CUR), 4);
    std::fclose(file);
}

// What a run from a file of `input` leaves of it, its output going to a file
// that may grow no more than 1 KB; the run's status must be 2.
std::string rest_after_a_full_file(const std::string &input)
{
    FILE *file = file_of(input);
    if (file == nullptr) {
        ADD_FAILURE() << "no file";
        return "";
    }
    Launch setup;
    setup.input_fd = fileno(file);
    setup.screen = Output::small_file;
    EXPECT_EQ(run_game("", setup).status, 2);
    std::string rest = rest_of(file);
    std::fclose(file);
    return rest;
}

// A run that ends any other way after reading leaves the rest too: here the
// first game is played whole, and only its final flush finds the file full.
TEST(FileInput, AFailedRunLeavesTheRestToo)
{
    EXPECT_EQ(rest_after_a_full_file(two_games), two_games.substr(std::string("1 4 2 5 3").size()));
}

// A run whose output fails in the middle of a turn, its refusals filling a
// file that may grow no more, stops reading there: the rest of its input,
// from the line after the last one it refused, is left for the next reader.
TEST(FileInput, AnOutputFailedInATurnLeavesTheRest)
{
    const std::string input = many_lines("z\n", 3000) + "the rest\n";
    const std::string rest = rest_after_a_full_file(input);
    EXPECT_GT(rest.size(), std::string("z\nthe rest\n").size());
    EXPECT_EQ(input.compare(input.size() - rest.size(), rest.size(), rest), 0);
    EXPECT_EQ(rest.substr(0, 2), "z\n") << "not at the start of a line";
}

// A reader that leaves early ends the run by SIGPIPE, as it ends any program,
// and the file is still left just after the last number of the last game
// played, so that the next run plays the games that follow.
TEST(FileInput, AReaderGoneLeavesTheRestToo)
{
    const std::string game = "1 4 2 5 3\n";
    std::string games;
    for (int i = 0; i < 300; i++)
        games += game;
    FILE *file = file_of(games);
    ASSERT_NE(file, nullptr);
    Launch setup;
    setup.input_fd = fileno(file);
    setup.args = {"--games", "200"}; // far more than a pipe holds
    setup.leave_after = "T I C K";
    const Outcome r = run_game("", setup);
    EXPECT_EQ(r.status, 128 + SIGPIPE);
    const auto at = static_cast<long>(lseek(fileno(file), 0, SEEK_CUR));
    const auto size = static_cast<long>(game.size());
    EXPECT_GT(at, 0);
    EXPECT_LT(at, 200 * size);
    EXPECT_EQ(at % size, size - 1) << "not just after a game's last number: " << at;
    setup.args = {"--games", "2"};
    setup.leave_after.clear();
    const Outcome next = run_game("", setup);
    EXPECT_EQ(next.err, "");
    EXPECT_EQ(next.status, 0);
    std::fclose(file);
}

// A reader that leaves while the game refuses line after line of a file ends
// the run by SIGPIPE with the file just after the last line refused: the next
// run refuses only the lines that were left, then plays the game after them.
TEST(FileInput, AReaderGoneDuringRefusalsLeavesTheRest)
{
    const std::string refused = "refuse\n";
    const long lines = 30000; // their refusals fill the output many times over
    std::string input;
    for (long i = 0; i < lines; i++)
        input += refused;
    input += "1 4 2 5 3\n";
    FILE *file = file_of(input);
    ASSERT_NE(file, nullptr);
    Launch setup;
    setup.input_fd = fileno(file);
    setup.leave_after = "T I C K";
    EXPECT_EQ(run_game("", setup).status, 128 + SIGPIPE);
    const auto at = static_cast<long>(lseek(fileno(file), 0, SEEK_CUR));
    const auto size = static_cast<long>(refused.size());
    EXPECT_GT(at, 0);
    EXPECT_LT(at, lines * size);
    EXPECT_EQ(at % size, 0) << "not just after a refused line: " << at;
    std::string want = title + screen("123456789");
    for (long i = at / size; i < lines; i++)
        want += p1 + invalid;
    setup.leave_after.clear();
    const Outcome next = run_game("", setup);
    EXPECT_PRED_FORMAT2(same, want + top_row_moves, next.out);
    EXPECT_EQ(next.status, 0);
    std::fclose(file);
}

// A signal that ends a run from a file, whenever it lands, even while a read
// moves the file past bytes the game has not used, leaves the file just after
// the last byte used: strace sends it as the first, or the second, read of the
// file is made, and the next run plays what a run from that byte on plays.
TEST(FileInput, ASignalDuringAReadLeavesTheRest)
{
    if (const std::string why = strace_missing(); !why.empty())
        GTEST_SKIP() << "skipped the signals sent during a read: " << why;
    // A thousand games of 100 bytes, more than one read takes; the second read
    // starts among the blanks after a game's first move.
    const std::string game = "1" + std::string(90, ' ') + "4 2 5 3\n";
    std::string games;
    for (int i = 0; i < 1000; i++)
        games += game;
    char path[] = "/tmp/tictactoe-games-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, games.data(), games.size()), static_cast<ssize_t>(games.size()));
    const long chunk = 65536; // what the game reads at a time
    for (const int signal : {SIGINT, SIGTERM}) {
        for (const int read_number : {1, 2}) {
            SCOPED_TRACE(std::string(strsignal(signal)) + " at read " +
                         std::to_string(read_number));
            lseek(fd, 0, SEEK_SET);
            Launch setup;
            setup.input_fd = fd;
            setup.args = {"--games", "1000"};
            setup.through = reads_of(path, "signal=" + std::to_string(signal) +
                                               ":when=" + std::to_string(read_number));
            const Outcome r = run_game("", setup);
            EXPECT_EQ(r.status, 128 + signal);
            setup.args.clear();
            setup.through.clear();
            const Outcome next = run_game("", setup);
            setup.input_fd = -1;
            const Outcome want =
                run_game(games.substr(static_cast<size_t>(chunk * (read_number - 1))), setup);
            EXPECT_PRED_FORMAT2(same, want.out, next.out);
            EXPECT_EQ(next.err, want.err);
            EXPECT_EQ(next.status, want.status);
        }
    }
    close(fd);
    unlink(path);
}

// A game started with hang-ups ignored, as nohup starts it, plays on through one.
TEST(Signals, AnIgnoredHangUpStaysIgnored)
{
    Launch setup;
    setup.hangup_ignored = true;
    setup.signal_at_prompt = SIGHUP;
    const Outcome r = play_game(lines_of("1\n4\n2\n5\n3\n"), setup);
    EXPECT_FALSE(r.hung);
    EXPECT_PRED_FORMAT2(same, x_wins_top_row, r.out);
    EXPECT_EQ(r.status, 0);
}

struct OnePlayerGame {
    const char *name;
    std::vector<std::string> args; // after --computer MARK
    char computer;
    std::string level, boxes, verdict;
};

// Against the computer, the screens speak to one player, name the computer's
// level, and tell the person whether they won, lost or drew.
// clang-format off
const OnePlayerGame one_player_games[] = {
    {"ComputerXWins", {"--seed=7"}, 'X', "HARD", "91326", you_lost},
    {"ComputerXDraws", {"--seed=7"}, 'X', "HARD", "952178364", drawn},
    {"ComputerXLoses", {"--seed=5", "--level=easy"}, 'X', "EASY", "957832", you_won},
    {"ComputerOWins", {"--seed=42"}, 'O', "HARD", "152347", you_lost},
    {"ComputerODraws", {"--seed=5", "-lmedium"}, 'O', "MEDIUM", "152374698", drawn},
    {"ComputerOLoses", {"--seed=5", "--level=easy"}, 'O', "EASY", "1523794", you_won},
};
// clang-format on

// Each end of --seed's range repeats its games: the computer's moves in
// three games at easy, where it chooses among the most boxes, are the same on
// every run and every system (a clock's seed would give these in about one
// run in a billion).
TEST(GamesWithOptions, EachEndOfTheSeedsRangeRepeats)
{
    const struct {
        const char *seed, *moves; // the computer's boxes, in the order taken
    } seeds[] = {{"0", "9472879431532"}, {"4294967295", "18324371764"}};
    const std::string opens = "Computer's turn [X] : ";
    for (const auto &s : seeds) {
        SCOPED_TRACE(std::string("--seed=") + s.seed);
        Launch setup;
        setup.args = {"-cX", "-le", "-g3", std::string("--seed=") + s.seed};
        const Outcome r = run_game(many_lines("5 1 9 3 7 2 4 6 8\n", 3), setup);
        std::string taken;
        for (size_t at = r.out.find(opens); at != std::string::npos; at = r.out.find(opens, at + 1))
            taken += r.out[at + opens.size()];
        EXPECT_EQ(taken, s.moves);
        EXPECT_EQ(r.status, 0);
    }
}

// Without --seed, the computer's choices differ from run to run: of eight
// runs in which easy opens, not all open on the same box (all would by
// chance about twice in ten million).
TEST(GamesWithOptions, UnseededRunsDiffer)
{
    const std::string opens = "Computer's turn [X] : ";
    std::set<char> boxes;
    for (int run = 0; run < 8; run++) {
        Launch setup;
        setup.args = {"--computer=X", "--level=easy"};
        const Outcome r = run_game("", setup);
        const size_t at = r.out.find(opens);
        ASSERT_NE(at, std::string::npos) << r.out;
        boxes.insert(r.out[at + opens.size()]);
    }
    EXPECT_GT(boxes.size(), 1U);
}

TEST(GamesWithOptions, OnePlayer)
{
    for (const OnePlayerGame &g : one_player_games) {
        SCOPED_TRACE(g.name);
        Launch setup;
        setup.args = {"--computer", std::string(1, g.computer)};
        setup.args.insert(setup.args.end(), g.args.begin(), g.args.end());
        const Outcome r = run_game(moves_of(g.boxes, g.computer), setup);
        EXPECT_FALSE(r.hung);
        EXPECT_PRED_FORMAT2(same, game_of(alone(g.computer, g.level), g.boxes, g.verdict), r.out);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
    }
}

struct OptionsGame {
    const char *name;
    std::vector<std::string> args;
    std::string input;
    std::string out;
    std::string err;
    int status;
};

// clang-format off
const std::string draw_moves = "1 2 3 5 4 6 8 7 9\n";

// The moves 5 9 7 6 against hard playing O with seed 42: it wins after the 7 is refused.
const std::string hard_wins_after_a_refusal =
    join({title_alone, screen("123456789", computer_o), you_x, screen("1234X6789", computer_o),
          its_o, "7\n", after_computer("1234X6O89", 'O', 7), you_x, screen("1234X6O8X", computer_o),
          its_o, "1\n", after_computer("O234X6O8X", 'O', 1), you_x, filled, you_x,
          screen("O234XXO8X", computer_o), its_o, "4\n", after_computer("O23OXXO8X", 'O', 4),
          you_lost});

const Legend easy_o = computer_plays('O', "EASY");

// The line of game `k` of `n` with the score so far, and the score after it.
std::string game_line(int k, int n, const std::string &score)
{
    return "\tGame " + std::to_string(k) + " of " + std::to_string(n) + " - " + score + "\n";
}
std::string after(int k, int n, const std::string &score)
{
    return k < n ? "\tAfter game " + std::to_string(k) + " of " + std::to_string(n) + " - " + score + "\n"
                 : "\tFinal score after " + std::to_string(n) + " games - " + score + "\n";
}
// The final score of a run that ended early, after `k` of `n` games.
std::string finished(int k, int n, const std::string &score)
{
    return "\tFinal score after " + std::to_string(k) + " of " + std::to_string(n) + " games - " +
           score + "\n";
}
std::string two(int one, int two, int draws)
{
    return "Player - 1: " + std::to_string(one) + ", Player - 2: " + std::to_string(two) +
           ", draws: " + std::to_string(draws);
}
std::string you(int you, int it, int draws)
{
    return "You: " + std::to_string(you) + ", Computer: " + std::to_string(it) +
           ", draws: " + std::to_string(draws);
}
// clang-format on

// Whole games with options, from a script. Against the computer with a fixed
// seed, its moves read as typed ones, and the games are the same on every
// system. Several games in a row each start as a run does, every board names
// the game and the score so far, the score follows each verdict, and with
// --alternate the sides take turns to play X, which moves first.
// clang-format off
const OptionsGame options_games[] = {
    // u takes back your move and the computer's reply; the game then goes on
    // as those moves give it: the same 5 gets the same reply, even from easy,
    // which chooses at random. Between two players, it takes back one move;
    // in the single game between two players, u is refused as any letter is.
    {"TakeBackRepeatsTheGame", {"-cO", "-le", "-s3"}, "5\nu\n5\nq\n",
     join({title_alone, screen("123456789", easy_o), you_x, screen("1234X6789", easy_o), its_o, "3\n",
           after_computer("12O4X6789", 'O', 3, easy_o), you_x, screen("123456789", easy_o),
           "\tTook back your box 5 and its box 3\n", you_x, screen("1234X6789", easy_o), its_o, "3\n",
           after_computer("12O4X6789", 'O', 3, easy_o), you_x, stopped}),
     "", 0},
    {"TakeBackOneMove", {"-g2"}, "5\nundo\n1\nq\n",
     join({title, screen("123456789", two_players, game_line(1, 2, two(0, 0, 0))), p1,
           screen("1234X6789", two_players, game_line(1, 2, two(0, 0, 0))), p2,
           screen("123456789", two_players, game_line(1, 2, two(0, 0, 0))), "\tTook back box 5\n", p1,
           screen("X23456789", two_players, game_line(1, 2, two(0, 0, 0))), p2, stopped}),
     "", 0},
    {"NoTakeBackInTheClassicGame", {}, "5\nu\nq\n",
     join({title, screen("123456789"), p1, screen("1234X6789"), p2, invalid, p2, stopped}), "", 0},
    {"HardWinsAfterARefusal", {"--computer=O", "--seed=42"}, "5\n9\n7\n6\n",
     hard_wins_after_a_refusal, "", 0},
    {"EasyLoses", {"-cO", "--level", "easy", "-s", "3"}, "1\n4\n2\n5\n3\n",
     join({title_alone, screen("123456789", easy_o), you_x, screen("X23456789", easy_o), its_o, "4\n",
           after_computer("X23O56789", 'O', 4, easy_o), you_x, filled, you_x, screen("XX3O56789", easy_o),
           its_o, "6\n", after_computer("XX3O5O789", 'O', 6, easy_o), you_x, screen("XX3OXO789", easy_o),
           its_o, "7\n", after_computer("XX3OXOO89", 'O', 7, easy_o), you_x, screen("XXXOXOO89", easy_o),
           you_won}), "", 0},
    {"WinThenDraw", {"--games=2"}, "1 4 2 5 3\n" + draw_moves,
     join({game_of(players_1_2, "14253", won_by(1, 'X'), game_line(1, 2, two(0, 0, 0))), "\n",
           after(1, 2, two(1, 0, 0)),
           game_of(players_1_2, "123546879", drawn, game_line(2, 2, two(1, 0, 0))),
           after(2, 2, two(1, 0, 1))}), "", 0},
    {"InputEndsInTheThirdGame", {"-g", "3"}, draw_moves + "1 4 2 5 3\n",
     join({game_of(players_1_2, "123546879", drawn, game_line(1, 3, two(0, 0, 0))),
           after(1, 3, two(0, 0, 1)),
           game_of(players_1_2, "14253", won_by(1, 'X'), game_line(2, 3, two(0, 0, 1))), "\n",
           after(2, 3, two(1, 0, 1)),
           ended(join({title, screen("123456789", two_players, game_line(3, 3, two(1, 0, 1))), p1})),
           finished(2, 3, two(1, 0, 1))}),
     input_ended, 1},
    // The end of input seen in the last number: no next game is started.
    {"InputEndsWithTheFirstGame", {"--games=2"}, "1\n4\n2\n5\n3",
     join({game_of(players_1_2, "14253", won_by(1, 'X'), game_line(1, 2, two(0, 0, 0))), "\n",
           after(1, 2, two(1, 0, 0)), finished(1, 2, two(1, 0, 0))}),
     "tictactoe: input ended before the next game\n", 1},
    // By ear, the same: the final score of the games finished, then the message.
    {"InputEndsInTheSecondGameByEar", {"--accessible", "-g2"}, "1 4 2 5 3\n5\n",
     join({ear::opening(), ear::start(ear::side::player_1, ear::side::player_2, 1, 2),
           ear::prompt(ear::side::player_1, 'X'), ear::move(ear::side::player_1, 'X', 1),
           ear::prompt(ear::side::player_2, 'O'), ear::move(ear::side::player_2, 'O', 4),
           ear::prompt(ear::side::player_1, 'X'), ear::move(ear::side::player_1, 'X', 2),
           ear::prompt(ear::side::player_2, 'O'), ear::move(ear::side::player_2, 'O', 5),
           ear::prompt(ear::side::player_1, 'X'), ear::move(ear::side::player_1, 'X', 3),
           ear::wins(ear::side::player_1, "123"), ear::after(1, 2, ear::score(1, 0, 0)),
           ear::start(ear::side::player_1, ear::side::player_2, 2, 2),
           ear::prompt(ear::side::player_1, 'X'), ear::move(ear::side::player_1, 'X', 5),
           ear::prompt(ear::side::player_2, 'O'), "\n",
           ear::final_score(1, 2, ear::score(1, 0, 0))}),
     ear::input_ended, 1},
    // Player 2 plays X in game 2 and wins it, player 1 X again in game 3; the
    // verdict names the player and the mark.
    {"TwoPlayersAlternate", {"--games=3", "--alternate"}, "1 4 2 5 3\n1 4 2 5 3\n1 4 2 5 3\n",
     join({game_of(players_1_2, "14253", won_by(1, 'X'), game_line(1, 3, two(0, 0, 0))), "\n",
           after(1, 3, two(1, 0, 0)),
           game_of(players_2_1, "14253", won_by(2, 'X'), game_line(2, 3, two(1, 0, 0))), "\n",
           after(2, 3, two(1, 1, 0)),
           game_of(players_1_2, "14253", won_by(1, 'X'), game_line(3, 3, two(1, 1, 0))), "\n",
           after(3, 3, two(2, 1, 0))}), "", 0},
    // The computer plays O in games 1 and 3 and X in games 2 and 4, and wins
    // as O and as X.
    {"ComputerAlternates", {"-cO", "-a", "-g4", "-s9"},
     moves_of("152347", 'O') + moves_of("354196872", 'X') + moves_of("152374689", 'O') +
         moves_of("91326", 'X'),
     join({game_of(alone('O'), "152347", you_lost, game_line(1, 4, you(0, 0, 0))), "\n",
           after(1, 4, you(0, 1, 0)),
           game_of(alone('X'), "354196872", drawn, game_line(2, 4, you(0, 1, 0))),
           after(2, 4, you(0, 1, 1)),
           game_of(alone('O'), "152374689", drawn, game_line(3, 4, you(0, 1, 1))),
           after(3, 4, you(0, 1, 2)),
           game_of(alone('X'), "91326", you_lost, game_line(4, 4, you(0, 1, 2))), "\n",
           after(4, 4, you(0, 2, 2))}), "", 0},
    // A word that begins with q stops the run, alone or between several games.
    {"StopAlone", {"-cO", "--seed=42"}, "Quit\n",
     join({title_alone, screen("123456789", computer_o), you_x, stopped}), "", 0},
    {"StopInTheSecondGame", {"-g3"}, "1 4 2 5 3\n5 quit\nthe rest\n",
     join({game_of(players_1_2, "14253", won_by(1, 'X'), game_line(1, 3, two(0, 0, 0))), "\n",
           after(1, 3, two(1, 0, 0)), title,
           screen("123456789", two_players, game_line(2, 3, two(1, 0, 0))), p1,
           screen("1234X6789", two_players, game_line(2, 3, two(1, 0, 0))), p2, stopped,
           "\tFinal score after 1 of 3 games - Player - 1: 1, Player - 2: 0, draws: 0\n"}), "", 0},
    // q in the first of several games: no game finished, no score.
    {"StopInTheFirstGame", {"-g3"}, "5 q\n",
     join({title, screen("123456789", two_players, game_line(1, 3, two(0, 0, 0))), p1,
           screen("1234X6789", two_players, game_line(1, 3, two(0, 0, 0))), p2, stopped}), "", 0},
    // The marks coloured, into a pipe too, the completed line in reverse video.
    {"ColourAlways", {"--color=always"}, "1 4 2 5 3\n",
     join({title, painted_screen("123456789"), p1, painted_screen("X23456789"), p2,
           painted_screen("X23O56789"), p1, painted_screen("XX3O56789"), p2,
           painted_screen("XX3OO6789"), p1, painted_screen("XXXOO6789", "012"), x_wins}), "", 0},
    {"ColourOWins", {"--color=always"}, "1 4 2 5 9 6\n",
     join({title, painted_screen("123456789"), p1, painted_screen("X23456789"), p2,
           painted_screen("X23O56789"), p1, painted_screen("XX3O56789"), p2,
           painted_screen("XX3OO6789"), p1, painted_screen("XX3OO678X"), p2,
           painted_screen("XX3OOO78X", "345"), o_wins}), "", 0},
    // A draw has no line; two lines completed at once are both shown.
    {"ColourDraw", {"--color"}, draw_moves,
     join({title, painted_screen("123456789"), p1, painted_screen("X23456789"), p2,
           painted_screen("XO3456789"), p1, painted_screen("XOX456789"), p2,
           painted_screen("XOX4O6789"), p1, painted_screen("XOXXO6789"), p2,
           painted_screen("XOXXOO789"), p1, painted_screen("XOXXOO7X9"), p2,
           painted_screen("XOXXOOOX9"), p1, painted_screen("XOXXOOOXX"), drawn}), "", 0},
    {"ColourTwoLines", {"--color=always"}, "1 4 5 9 7 6 2 8 3\n",
     join({title, painted_screen("123456789"), p1, painted_screen("X23456789"), p2,
           painted_screen("X23O56789"), p1, painted_screen("X23OX6789"), p2,
           painted_screen("X23OX678O"), p1, painted_screen("X23OX6X8O"), p2,
           painted_screen("X23OXOX8O"), p1, painted_screen("XX3OXOX8O"), p2,
           painted_screen("XX3OXOXOO"), p1, painted_screen("XXXOXOXOO", "01246"), x_wins}), "", 0},
};
// clang-format on

// Played by ear: plain lines, each move said once with its place in words,
// the board said when asked (b, its line used up), refusals in words, the
// line or lines that won; several games with the marks swapped, the score
// after each, q with the final score; the end of input as ever.
using ear::side;
const side p_1 = side::player_1, p_2 = side::player_2, person = side::you, machine = side::computer;

// The moves of `boxes`, X first, as said by ear, each at its prompt but the
// computer's.
std::string heard(const std::string &boxes, side x = p_1, side o = p_2)
{
    std::string said;
    char mark = 'X';
    for (const char box : boxes) {
        const side s = mark == 'X' ? x : o;
        if (s != machine)
            said += ear::prompt(s, mark);
        said += ear::move(s, mark, box - '0');
        mark = mark == 'X' ? 'O' : 'X';
    }
    return said;
}

// clang-format off
const OptionsGame accessible_games[] = {
    {"TwoPlayersWin", {"--accessible"}, "1\n4\n2\n5\n3\n",
     ear::opening() + ear::start(p_1, p_2) + heard("14253") + ear::wins(p_1, "123"), "", 0},
    {"TwoPlayersDraw", {"--accessible"}, "5\n1\n9\n3\n2\n8\n4\n6\n7\n",
     ear::opening() + ear::start(p_1, p_2) + heard("519328467") + ear::draw, "", 0},
    {"AloneAsX", {"--accessible", "-cO", "-lm", "-s5"}, "5\n1\n9\n3\n7\n2\n4\n6\n8\nq\n",
     join({ear::opening("medium"), ear::start(person, machine),
           ear::prompt(person, 'X'), ear::move(person, 'X', 5), ear::move(machine, 'O', 4),
           ear::prompt(person, 'X'), ear::move(person, 'X', 1), ear::move(machine, 'O', 9),
           ear::prompt(person, 'X'), ear::taken('O', 9),
           ear::prompt(person, 'X'), ear::move(person, 'X', 3), ear::move(machine, 'O', 7),
           ear::prompt(person, 'X'), ear::taken('O', 7),
           ear::prompt(person, 'X'), ear::move(person, 'X', 2), ear::wins(person, "123")}),
     "", 0},
    {"AloneAsORefusalsAndTheBoard", {"--accessible", "-cX", "-s7"}, "b\n5\n9\nx\n0\nB\n4\n8\n2\n3\n6\n1\n7\n",
     join({ear::opening("hard"), ear::start(machine, person), ear::move(machine, 'X', 9),
           ear::prompt(person, 'O'), ear::board("12345678X", machine, person),
           ear::prompt(person, 'O'), ear::move(person, 'O', 5), ear::move(machine, 'X', 2),
           ear::prompt(person, 'O'), ear::taken('X', 9),
           ear::prompt(person, 'O'), ear::not_a_box("x"),
           ear::prompt(person, 'O'), ear::not_a_box("0"),
           ear::prompt(person, 'O'), ear::board("1X34O678X", machine, person),
           ear::prompt(person, 'O'), ear::move(person, 'O', 4), ear::move(machine, 'X', 6),
           ear::prompt(person, 'O'), ear::move(person, 'O', 8), ear::move(machine, 'X', 3),
           ear::wins(machine, "369")}),
     "", 0},
    {"SeveralAlternating", {"--accessible", "-g3", "-a"}, "1 4 2 5 3\n1 2 3 5 4 6 8 7 9\nb\nq\n",
     join({ear::opening(),
           ear::start(p_1, p_2, 1, 3), heard("14253"), ear::wins(p_1, "123"),
           ear::after(1, 3, ear::score(1, 0, 0)),
           ear::start(p_2, p_1, 2, 3), heard("123546879", p_2, p_1), ear::draw,
           ear::after(2, 3, ear::score(1, 0, 1)),
           ear::start(p_1, p_2, 3, 3), ear::prompt(p_1, 'X'),
           ear::board("123456789", p_1, p_2, 3, 3, ear::score(1, 0, 1)),
           ear::prompt(p_1, 'X'), ear::stopped_after(2, 3, ear::score(1, 0, 1))}),
     "", 0},
    // Two games: each counted at its start, the final score after the last.
    {"TwoGames", {"--accessible", "-g2"}, "1 4 2 5 3\n5 1 9 3 2 8 4 6 7\n",
     join({ear::opening(), ear::start(p_1, p_2, 1, 2), heard("14253"), ear::wins(p_1, "123"),
           ear::after(1, 2, ear::score(1, 0, 0)), ear::start(p_1, p_2, 2, 2), heard("519328467"),
           ear::draw, ear::after(2, 2, ear::score(1, 0, 1))}),
     "", 0},
    // The score by side against the computer, which wins both games.
    {"TheComputerWinsBoth", {"--accessible", "-cO", "-g2", "-s42"}, "1\n2\n4\n1\n2\n4\n",
     join({ear::opening("hard"), ear::start(person, machine, 1, 2),
           heard("152347", person, machine), ear::wins(machine, "357"),
           ear::after(1, 2, ear::score(0, 1, 0, true)), ear::start(person, machine, 2, 2),
           heard("152347", person, machine), ear::wins(machine, "357"),
           ear::after(2, 2, ear::score(0, 2, 0, true))}),
     "", 0},
    {"TwoLinesAtOnce", {"--accessible"}, "1\n2\n9\n4\n3\n6\n7\n8\n5\n",
     ear::opening() + ear::start(p_1, p_2) + heard("129436785") + ear::wins(p_1, "159", "357"),
     "", 0},
    {"InputEndsAtAPrompt", {"--accessible"}, "5\n",
     ear::opening() + ear::start(p_1, p_2) + heard("5") + ear::prompt(p_2, 'O') + "\n",
     ear::input_ended, 1},
    // A line of blanks, or Enter alone, is answered with the prompt again, on
    // a line of its own where the keys are not echoed; the end of a line a
    // number was on is no empty line.
    {"EmptyLines", {"--accessible"}, "5\n\n  \n1\n\nq\n",
     join({ear::opening(), ear::start(p_1, p_2), heard("5"), ear::prompt(p_2, 'O'), "\n",
           ear::prompt(p_2, 'O'), "\n", ear::prompt(p_2, 'O'), ear::move(p_2, 'O', 1),
           ear::prompt(p_1, 'X'), "\n", ear::prompt(p_1, 'X'), ear::stopped}),
     "", 0},
    // Enter after each kind of refusal is an empty line like any other: the
    // prompt again.
    {"EmptyLinesAfterRefusals", {"--accessible"},
     "x\n\n0\n\n99999999999\n\n5\n5\n\n+\n\nq\n",
     join({ear::opening(), ear::start(p_1, p_2),
           ear::prompt(p_1, 'X'), ear::not_a_box("x"), ear::prompt(p_1, 'X'), "\n",
           ear::prompt(p_1, 'X'), ear::not_a_box("0"), ear::prompt(p_1, 'X'), "\n",
           ear::prompt(p_1, 'X'), ear::not_a_box("999..."), ear::prompt(p_1, 'X'), "\n",
           ear::prompt(p_1, 'X'), ear::move(p_1, 'X', 5),
           ear::prompt(p_2, 'O'), ear::taken('X', 5), ear::prompt(p_2, 'O'), "\n",
           ear::prompt(p_2, 'O'), ear::not_a_box("+"), ear::prompt(p_2, 'O'), "\n",
           ear::prompt(p_2, 'O'), ear::stopped}),
     "", 0},
    // Every refusal names what was typed, as much as fits after the prompt,
    // printable characters only (a NUL byte too), and the keys.
    {"RefusalsSayWhatWasTyped", {"--accessible"},
     "?\nhelp me\nh\nabcdefghijkl\n\x01x\na\x7f\n+\n\0abc\na\0bc\nq\n"s,
     join({ear::opening(), ear::start(p_1, p_2),
           ear::prompt(p_1, 'X'), ear::not_a_box("?"), ear::prompt(p_1, 'X'), ear::not_a_box("help"),
           ear::prompt(p_1, 'X'), ear::not_a_box("h"), ear::prompt(p_1, 'X'), ear::not_a_box("abc..."),
           ear::prompt(p_1, 'X'), ear::not_a_box("?x"), ear::prompt(p_1, 'X'), ear::not_a_box("a?"),
           ear::prompt(p_1, 'X'), ear::not_a_box("+"), ear::prompt(p_1, 'X'), ear::not_a_box("?abc"),
           ear::prompt(p_1, 'X'), ear::not_a_box("a?bc"),
           ear::prompt(p_1, 'X'), ear::stopped}),
     "", 0},
    // u takes back the computer's reply and your move, each said.
    {"TakeBackByEar", {"--accessible", "-cO", "-le", "-s3"}, "5\nu\n5\nq\n",
     join({ear::opening("easy"), ear::start(person, machine), ear::prompt(person, 'X'),
           ear::move(person, 'X', 5), ear::move(machine, 'O', 3), ear::prompt(person, 'X'),
           ear::taken_back(3, true), ear::taken_back(5), ear::prompt(person, 'X'),
           ear::move(person, 'X', 5), ear::move(machine, 'O', 3), ear::prompt(person, 'X'), ear::stopped}),
     "", 0},
    // With nothing of yours to take back, u is refused.
    {"NothingToTakeBackByEar", {"--accessible", "-cX", "-s7"}, "undo\nq\n",
     join({ear::opening("hard"), ear::start(machine, person), ear::move(machine, 'X', 9),
           ear::prompt(person, 'O'), ear::refused("undo", "no move yet"), ear::prompt(person, 'O'),
           ear::stopped}),
     "", 0},
    // A word at the end of the input, shorter than the one refused before it.
    {"AShortWordAtTheEnd", {"--accessible"}, "abcdefghijklmnop\nxy",
     join({ear::opening(), ear::start(p_1, p_2), ear::prompt(p_1, 'X'), ear::not_a_box("abc..."),
           ear::prompt(p_1, 'X'), ear::not_a_box("xy"), ear::prompt(p_1, 'X'), "\n"}),
     ear::input_ended, 1},
    // A stray key after a move is refused as the mover's, before the next
    // player is asked; numbers after it, and q, are the next player's.
    {"AStrayKeyIsTheMovers", {"--accessible"}, "5x\n1 2\n4\0x\nq\n"s,
     join({ear::opening(), ear::start(p_1, p_2), heard("5"), ear::not_a_box("x"),
           ear::prompt(p_2, 'O'), ear::move(p_2, 'O', 1), ear::prompt(p_1, 'X'), ear::move(p_1, 'X', 2),
           ear::prompt(p_2, 'O'), ear::move(p_2, 'O', 4), ear::not_a_box("?x"),
           ear::prompt(p_1, 'X'), ear::stopped}),
     "", 0},
    {"AStrayKeyAgainstTheComputer", {"--accessible", "-cO", "-s42"}, "5 help\nq\n",
     join({ear::opening("hard"), ear::start(person, machine), ear::prompt(person, 'X'),
           ear::move(person, 'X', 5), ear::not_a_box("help"), ear::move(machine, 'O', 7),
           ear::prompt(person, 'X'), ear::stopped}),
     "", 0},
    // A number after a move, with its sign, is the next player's answer, and
    // so is what stands on the next line.
    {"NumbersAfterAMoveAreTheNextPlayers", {"--accessible"}, "5 -3\n+1 0\nx\nq\n",
     join({ear::opening(), ear::start(p_1, p_2), heard("5"), ear::prompt(p_2, 'O'),
           ear::not_a_box("-3"), ear::prompt(p_2, 'O'), ear::move(p_2, 'O', 1),
           ear::prompt(p_1, 'X'), ear::not_a_box("0"), ear::prompt(p_1, 'X'), ear::not_a_box("x"),
           ear::prompt(p_1, 'X'), ear::stopped}),
     "", 0},
    // After a move that ends the game, the rest of its line is left unread.
    {"NoStrayKeyAfterTheLastMove", {"--accessible"}, "1 4 2 5 3x\n",
     ear::opening() + ear::start(p_1, p_2) + heard("14253") + ear::wins(p_1, "123"), "", 0},
    // q in the first of several games: no game finished, no score.
    {"StopInTheFirstGame", {"--accessible", "-g3"}, "5 q\n",
     join({ear::opening(), ear::start(p_1, p_2, 1, 3), heard("5"), ear::prompt(p_2, 'O'),
           ear::stopped_after(0, 3, "")}),
     "", 0},
    // ACCESSIBLE turns it on, unless --accessible=never.
    {"ByTheEnvironment", {}, "5\nq\n",
     ear::opening() + ear::start(p_1, p_2) + heard("5") + ear::prompt(p_2, 'O') + ear::stopped,
     "", 0},
    {"NeverWins", {"--accessible=never"}, "1 4 2 5 3\n",
     join({title, screen("123456789"), p1, screen("X23456789"), p2, screen("X23O56789"), p1,
           screen("XX3O56789"), p2, screen("XX3OO6789"), p1, screen("XXXOO6789"), x_wins}),
     "", 0},
};
// clang-format on

// The opening line names the computer's level.
TEST(Accessible, TheOpeningNamesTheLevel)
{
    for (const char *level : {"easy", "medium", "hard"}) {
        SCOPED_TRACE(level);
        Launch setup;
        setup.args = {"--accessible", "-cO", "--level", level};
        const Outcome r = run_game("q\n", setup);
        EXPECT_PRED_FORMAT2(same,
                            join({ear::opening(level), ear::start(person, machine),
                                  ear::prompt(person, 'X'), ear::stopped}),
                            r.out);
    }
}

// `n` of the boxes in `boxes` whose marks make no line.
std::string without_a_line(const std::string &boxes, size_t n)
{
    for (unsigned set = 0; set < 1U << boxes.size(); set++) {
        std::string grid(9, ' '), chosen;
        for (size_t i = 0; i < boxes.size(); i++)
            if ((set & 1U << i) != 0) {
                grid[boxes[i] - '1'] = 'X';
                chosen += boxes[i];
            }
        if (chosen.size() == n && !has_line(grid.c_str(), 'X'))
            return chosen;
    }
    return "";
}

// Every one of the eight lines named in the verdict, won by either side: the
// winner takes the line's boxes in order, the other side boxes off it that
// make no line.
TEST(Accessible, EveryLineNamed)
{
    for (const std::string line : {"123", "456", "789", "147", "258", "369", "159", "357"}) {
        std::string off; // the boxes off the line
        for (char box = '1'; box <= '9'; box++)
            if (line.find(box) == std::string::npos)
                off += box;
        for (const char winner : {'X', 'O'}) {
            SCOPED_TRACE(std::string(1, winner) + " along " + line);
            const std::string other = without_a_line(off, winner == 'X' ? 2 : 3);
            std::string boxes, moves;
            for (size_t i = 0; i < 3; i++)
                boxes += winner == 'X' ? line.substr(i, 1) + other.substr(i, 1)
                                       : other.substr(i, 1) + line.substr(i, 1);
            for (const char box : boxes)
                moves += std::string(1, box) + "\n";
            Launch setup;
            setup.args = {"--accessible"};
            const Outcome r = run_game(moves, setup);
            EXPECT_PRED_FORMAT2(same,
                                join({ear::opening(), ear::start(p_1, p_2), heard(boxes),
                                      ear::wins(winner == 'X' ? p_1 : p_2, line)}),
                                r.out);
        }
    }
}

const size_t braille_cells = 40; // a common braille display's line

// The first line of `text` longer than a braille display, or "" if none.
std::string too_long(const std::string &text)
{
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        if (end - at > braille_cells)
            return text.substr(at, end - at);
        at = end + 1;
    }
    return "";
}

// By ear, every line a run writes, on standard output (a prompt and what
// follows it on its line together) and on standard error, fits a braille
// display of 40 cells: the games of the table, and random games, their
// answers drawn from numbers, refusals, b, blank lines and q, up to a
// thousand games in a row against the computer.
TEST(Accessible, EveryLineFitsABrailleDisplay)
{
    for (const OptionsGame &g : accessible_games) {
        SCOPED_TRACE(g.name);
        if (g.args.empty() || g.args[0] != "--accessible=never") {
            EXPECT_EQ(too_long(g.out + g.err), "");
        }
    }
    std::mt19937 random(2026); // the same games on every run
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const char *const answers[] = {"1",  "2",  "3", "4", "5", "6", "7",  "8",           "9", "0",
                                   "10", "-7", "x", "b", "B", "",  "  ", "99999999999", "5x"};
    for (int run = 0; run < 200; run++) {
        const int games = run == 0 ? 1000 : 1 + pick(3);
        std::vector<std::string> args = {"--accessible", "--games", std::to_string(games)};
        if (run == 0 || pick(2) == 0) {
            args.insert(args.end(), {"--computer", pick(2) == 0 ? "X" : "O", "--level",
                                     level_names[pick(3)], "--seed", std::to_string(run)});
        }
        if (games > 1 && pick(2) == 0)
            args.emplace_back("--alternate");
        std::string input;
        for (int i = 0; i < games * 30; i++)
            input += std::string(answers[pick(std::size(answers))]) + (pick(3) == 0 ? " " : "\n");
        if (pick(4) == 0)
            input += "q\n";
        SCOPED_TRACE("run " + std::to_string(run) + ": " + std::to_string(input.size()) +
                     " bytes of input");
        Launch setup;
        setup.args = args;
        const Outcome r = run_game(input, setup);
        ASSERT_FALSE(r.hung);
        EXPECT_EQ(too_long(r.out), "");
        EXPECT_EQ(too_long(r.err), "");
        if (run == 0) {
            EXPECT_NE(r.out.find("Final score:\n"), std::string::npos) << "not all 1000 played";
        }
    }
}

// By ear, each message on standard error, wherever a run can end with one,
// in its own words, the reason on a line of its own, within a braille
// display's 40 cells.
TEST(Accessible, EveryMessageInAFewWords)
{
    const struct {
        const char *name;
        std::vector<std::string> args; // after --accessible
        std::string input;
        Keyboard keyboard;
        Output screen;
        std::string err;
        int status;
    } runs[] = {
        // clang-format off
        {"input ends in a game", {}, "5\n", Keyboard::pipe, Output::pipe, ear::input_ended, 1},
        {"input ends in the second game", {"-g2"}, "1 4 2 5 3\n", Keyboard::pipe, Output::pipe,
         ear::input_ended, 1},
        {"input ends against the computer", {"-cO", "-s1"}, "5\n", Keyboard::pipe, Output::pipe,
         ear::input_ended, 1},
        {"input ends with the first of two games", {"-g2"}, "1 4 2 5 3", Keyboard::pipe,
         Output::pipe, ear::input_ended_between, 1},
        {"input that cannot be read", {}, "", Keyboard::directory, Output::pipe,
         ear::unreadable("Is a directory"), 1},
        {"input closed", {"-g2"}, "", Keyboard::closed, Output::pipe,
         ear::unreadable("Bad file descriptor"), 1},
        {"a connection reset", {}, "1 4 2 5 3", Keyboard::reset_socket, Output::pipe,
         ear::unreadable("Connection reset by peer"), 1},
        {"output to a full disk", {}, "5\n", Keyboard::pipe, Output::full_disk,
         ear::unwritable("No space left on device"), 2},
        {"output closed", {"-g2"}, "5\n", Keyboard::pipe, Output::closed,
         ear::unwritable("Bad file descriptor"), 2},
        {"output to a file that may grow no more", {}, many_lines("x\n", 100) + "1 4 2 5 3\n",
         Keyboard::pipe, Output::small_file, ear::unwritable("File too large"), 2},
        // clang-format on
    };
    for (const auto &run : runs) {
        SCOPED_TRACE(run.name);
        if ((run.keyboard == Keyboard::reset_socket && !socket_reports_reset()) ||
            (run.screen == Output::full_disk && !have_dev_full())) {
            std::printf("skipped %s: this system cannot make it\n", run.name);
            continue;
        }
        Launch setup;
        setup.args = {"--accessible"};
        setup.args.insert(setup.args.end(), run.args.begin(), run.args.end());
        setup.keyboard = run.keyboard;
        setup.screen = run.screen;
        const Outcome r = run_game(run.input, setup);
        EXPECT_EQ(r.err, run.err);
        EXPECT_EQ(too_long(r.err), "");
        EXPECT_EQ(r.status, run.status);
    }
}

// The command line is answered by ear where the game is played by ear: by
// --accessible, or by ACCESSIBLE alone where --accessible is itself what is
// wrong; --help fails by ear too where its output cannot be written.
TEST(Accessible, TheCommandLineAnsweredByEar)
{
    const std::string try_help = "; try 'tictactoe --help'\n";
    const struct {
        std::vector<std::string> args;
        const char *accessible; // ACCESSIBLE, or nullptr for unset
        Output screen;
        std::string err;
        int status;
    } runs[] = {
        {{"-a"}, "1", Output::pipe, ear::wrong("needs --games of 2 or more", "-a"), 64},
        {{"--accessible", "-g0"},
         nullptr,
         Output::pipe,
         ear::wrong("wrong value", "0", "-g takes a number from 1 to 1000.\n"),
         64},
        {{"--accessible=maybe"},
         "1",
         Output::pipe,
         ear::wrong("wrong value", "maybe", "--accessible takes auto, always or\nnever.\n"),
         64},
        {{"--accessible=maybe"},
         nullptr,
         Output::pipe,
         "tictactoe: --accessible takes auto, always or never, not 'maybe'" + try_help,
         64},
        {{"-a", "--accessible=never"},
         "1",
         Output::pipe,
         "tictactoe: -a swaps the marks between games: it needs --games of 2 or more" + try_help,
         64},
        {{"--help"}, "1", Output::full_disk, ear::unwritable("No space left on device"), 2},
    };
    for (const auto &run : runs) {
        SCOPED_TRACE(run.args[0] + (run.accessible != nullptr ? ", ACCESSIBLE=1" : ""));
        if (run.screen == Output::full_disk && !have_dev_full())
            continue;
        Launch setup;
        setup.args = run.args;
        setup.accessible = run.accessible;
        setup.screen = run.screen;
        const Outcome r = run_game("", setup);
        EXPECT_EQ(r.err, run.err);
        EXPECT_EQ(r.status, run.status);
        EXPECT_EQ(r.out, "");
    }
}

// Each table's games, the games by ear with ACCESSIBLE=1 in the environment.
TEST(GamesWithOptions, PipedTranscripts)
{
    const struct {
        const OptionsGame *games;
        size_t count;
        const char *accessible;
    } tables[] = {{options_games, std::size(options_games), nullptr},
                  {accessible_games, std::size(accessible_games), "1"}};
    for (const auto &table : tables) {
        for (size_t i = 0; i < table.count; i++) {
            const OptionsGame &g = table.games[i];
            SCOPED_TRACE(g.name);
            Launch setup;
            setup.args = g.args;
            setup.accessible = table.accessible;
            const Outcome r = run_game(g.input, setup);
            EXPECT_FALSE(r.hung);
            EXPECT_PRED_FORMAT2(same, g.out, r.out);
            EXPECT_EQ(r.err, g.err);
            EXPECT_EQ(r.status, g.status);
        }
    }
}

} // namespace
