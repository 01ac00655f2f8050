// The game at a real terminal: what a player sees, byte for byte.
//
// Most of it is a table of cases: how the game is started (a Session), what
// is typed once the terminal shows what the game waits for, all that the
// terminal then shows, and the exit status. The rest checks what a whole
// transcript cannot show: pauses, drops and handlers through strace, colours
// and codes at each kind of terminal, signals at every write.
#include "driver.h"
#include "spoken.h"
#include "transcript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace text;

namespace {

// The game's own screen is entered before the first byte, cleared before each
// board, and left for the terminal's own before the last board of a game.
const std::string enter = "\033[?1049h";
const std::string clear = "\033[H\033[2J";
const std::string leave = "\033[?1049l\033[?25h";
// Under each board where a person is to type, on the screens that are the game's
// own: where lines are read, and where each key is an answer.
const std::string help = "\tType a free box and Enter, u to take back, q to stop.\n";
const std::string help_keys = "\tType a free box, u to take back, q to stop.\n";

// What a terminal shows for `s`: it turns every line feed into a carriage return
// and a line feed.
std::string on_terminal(const std::string &s)
{
    std::string t;
    for (char c : s) {
        if (c == '\n')
            t += '\r';
        t += c;
    }
    return t;
}

// What runs the game under strace with `options`, for a game that ends of
// itself: a sanitizer build's leak check, which cannot run under strace's
// ptrace, left off.
std::vector<std::string> strace_of(std::vector<std::string> options)
{
    options.insert(options.begin(), {"env", "ASAN_OPTIONS=detect_leaks=0", "strace", "-qq"});
    return options;
}

// A new empty file for a log of strace's, named after `what`; "" if none
// could be made.
std::string new_log(const std::string &what)
{
    std::string path = "/tmp/tictactoe-" + what + "-XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0)
        return "";
    close(fd);
    return path;
}

// The last change of colours written in `s`: an SGR code, or "" if none.
std::string last_colours(const std::string &s)
{
    for (size_t at = s.rfind("\033["); at != std::string::npos;
         at = at == 0 ? std::string::npos : s.rfind("\033[", at - 1)) {
        const size_t end = s.find_first_not_of("0123456789;", at + 2);
        if (end != std::string::npos && s[end] == 'm')
            return s.substr(at, end - at + 1);
    }
    return "";
}

// Whether the terminal shows its own screen at the end of `s`: the game's
// screen, if entered, left after.
bool on_its_own_screen(const std::string &s)
{
    const size_t entered = s.rfind(enter);
    return entered == std::string::npos || s.find(leave, entered) != std::string::npos;
}

// What is done at the terminal once it has shown, since the step before,
// output that ends in `wait` (written as the game writes it, with line feeds),
// and `after` more milliseconds have passed: `keys` typed, then `signal` sent
// to the game, if any.
struct Step {
    std::string wait;
    std::string keys;
    int signal = 0;
    int after = 0;
};

// A game at a terminal: how it is started, what is done as it goes, all that
// the terminal shows (as the game writes it: its line feeds, the keys as they
// echo), and the exit status.
struct Case {
    std::string name;
    Session session;
    std::vector<Step> steps;
    std::string shown;
    int status;
};

class Terminal : public testing::Test {
protected:
    // A `cls` and a `clear` first on PATH that leave a mark if anything runs them.
    void SetUp() override
    {
        char dir[] = "/tmp/tictactoe-traps-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        traps = dir;
        mark = traps + "/ran";
        for (const char *name : {"cls", "clear"}) {
            const std::string path = traps + "/" + name;
            std::ofstream(path) << "#!/bin/sh\necho \"$0\" >> " << mark << "\n";
            chmod(path.c_str(), 0755);
        }
        path = traps + ":/usr/bin:/bin";
        ASSERT_EQ(std::system(("PATH=" + path + " cls").c_str()), 0);
        ASSERT_TRUE(marked()) << "the traps do not work";
        std::remove(mark.c_str());
    }

    void TearDown() override
    {
        if (game > 0)
            kill(-game, SIGKILL);
        if (pid > 0) {
            kill(-pid, SIGKILL);
            bool hung = false;
            end_of(pid, std::chrono::steady_clock::now() + std::chrono::seconds(2), hung);
        }
        if (master >= 0)
            close(master);
        std::filesystem::remove_all(traps);
    }

    [[nodiscard]] bool marked() const { return access(mark.c_str(), F_OK) == 0; }

    // Starts the game on a new terminal as `session` says, forgetting the one a
    // finished game had.
    void start(const Session &session)
    {
        prompt = session.prompt;
        if (master >= 0)
            close(master);
        seen.clear();
        deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        const AtTerminal started = start_at_terminal(session, path);
        pid = started.shell;
        game = started.game;
        master = started.master;
        ASSERT_GT(pid, 0);
    }

    // Reads what the game shows until it has written, since the call, output
    // ending in `prompt` (true), by default the session's, or has closed the
    // terminal (false). Fails the test, and stops the game, if it goes quiet
    // first.
    bool wait_for_prompt() { return wait_for_prompt(prompt); }
    bool wait_for_prompt(const std::string &prompt)
    {
        const size_t from = seen.size();
        while (pid > 0 && master >= 0) {
            if (seen.size() > from && seen.size() >= prompt.size() &&
                seen.compare(seen.size() - prompt.size(), prompt.size(), prompt) == 0)
                return true;
            pollfd p = {master, POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 ||
                poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 10000))) != 1) {
                ADD_FAILURE() << "the game waits without showing " << visible(prompt)
                              << "; shown: " << visible(seen.substr(from));
                kill(-game, SIGKILL);
                bool shell_hung = false;
                end_of(pid, std::chrono::steady_clock::now(), shell_hung);
                a_game_hung = true;
                pid = game = -1;
                return false;
            }
            char buf[4096];
            const ssize_t n = read(master, buf, sizeof buf);
            if (n <= 0)
                return false; // the game has ended and the terminal is closed (EIO)
            seen.append(buf, static_cast<size_t>(n));
        }
        return false;
    }

    void type(const std::string &keys) const
    {
        ASSERT_EQ(write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    // Plays `c`: each of its steps once the terminal shows what it waits for;
    // then checks all the terminal showed, the status, and that no other
    // program was started to clear the screen.
    void play(const Case &c)
    {
        EXPECT_EQ(act(c.session, c.steps), c.status);
        EXPECT_PRED_FORMAT2(same, on_terminal(c.shown), seen);
        EXPECT_FALSE(marked()) << "the game started another program";
    }

    // Starts the game as `session` says and takes each of the `steps` once
    // the terminal shows what it waits for; the exit status, or -1 if the
    // game hung or a step's wait was not met.
    int act(const Session &session, const std::vector<Step> &steps)
    {
        start(session);
        for (const Step &s : steps) {
            if (!s.wait.empty() && !wait_for_prompt(on_terminal(s.wait))) {
                ADD_FAILURE() << "the game ended before showing " << visible(s.wait);
                finish();
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(s.after));
            if (!s.keys.empty())
                type(s.keys);
            if (s.signal != 0)
                kill(-game, s.signal);
        }
        return finish();
    }

    // Which of the game's writes, counted from 1 among all that its process
    // makes (a sanitizer's runtime writes too), is the first to standard
    // output that holds `text`, in a game started as `session` (its moves
    // from a file, or q typed at its first prompt), which strace watches; 0
    // if none is.
    int first_write(Session session, const std::string &text)
    {
        const std::string log = new_log("writes");
        if (log.empty())
            return 0;
        session.through = strace_of({"-D", "-s", "65536", "-o", log, "-e", "trace=write"});
        if (session.input >= 0) {
            start(session);
            finish();
        } else {
            first_screen(session);
        }
        int n = 0, found = 0;
        std::ifstream traced(log);
        for (std::string line; found == 0 && std::getline(traced, line);) {
            n++;
            if (line.rfind("write(1, ", 0) == 0 && line.find(text) != std::string::npos)
                found = n;
        }
        std::remove(log.c_str());
        return found;
    }

    // All that a game started as `session` shows, q typed at its first prompt.
    std::string first_screen(const Session &session)
    {
        start(session);
        if (!wait_for_prompt())
            return "(no prompt)";
        type("q\n");
        finish();
        return seen;
    }

    // Reads what the game shows until it ends; its exit status, or -1 if it hung.
    int finish()
    {
        while (wait_for_prompt()) {
        }
        if (pid < 0)
            return -1;
        bool hung = false;
        const int status = end_of(
            pid, std::max(deadline, std::chrono::steady_clock::now() + std::chrono::seconds(2)),
            hung);
        if (hung)
            kill(-game, SIGKILL); // the shell has not reaped it: its group is its own still
        pid = game = -1;
        return hung ? -1 : status;
    }

    std::string traps, mark, path;
    pid_t pid = -1;     // the shell that runs the game, the leader of the terminal's session
    pid_t game = -1;    // the game, the leader of its job's process group
    std::string prompt; // how the session's prompts end
    std::chrono::steady_clock::time_point deadline; // the game is ended then, whatever it does
    int master = -1;
    std::string seen; // every byte the terminal has shown
};

// A whole game between two players, or against the computer (`args`), at
// terminal `term`: the `moves` typed, or shown by the computer, at each
// prompt, the `grids` before each move and the final one, and the verdict as
// the terminal shows it. Every board comes on a cleared screen (none on a
// dumb terminal), each prompt is shown before the game waits, typed answers
// echo where the prompt left the cursor, the board after a computer's move
// says where it went, and a person is told how to type on the game's own
// screens; the last board and the verdict stay on the terminal's own screen.
Case whole_game(const std::string &name, const std::vector<std::string> &args, const char *term,
                const std::vector<std::string> &moves, const std::vector<std::string> &grids,
                const std::string &verdict)
{
    Case c{name + "_" + term, with(args, term), {}, "", 0};
    const std::string wipe = std::string(term) == "dumb" ? "" : clear;
    const char computer = args.empty() ? ' ' : args[1][0];
    // The board before move i, and after the last.
    auto board = [&](size_t i) {
        if (computer == ' ')
            return screen(grids[i]);
        if (i > 0 && (i - 1) % 2 == (computer == 'X' ? 0 : 1))
            return after_computer(grids[i], computer, std::stoi(moves[i - 1]));
        return screen(grids[i], computer == 'X' ? computer_x : computer_o);
    };
    const std::string own = wipe.empty() ? "" : enter, back = wipe.empty() ? "" : leave;
    std::string want = own + (computer == ' ' ? title : title_alone);
    for (size_t i = 0; i < moves.size(); i++) {
        const char mover = i % 2 == 0 ? 'X' : 'O';
        const std::string &prompt = computer == ' '     ? (mover == 'X' ? p1 : p2)
                                    : mover == computer ? (mover == 'X' ? its_x : its_o)
                                                        : (mover == 'X' ? you_x : you_o);
        if (mover != computer)
            c.steps.push_back({prompt.substr(1), moves[i] + "\n"});
        want += join({wipe, board(i), computer != ' ' && mover != computer ? help_keys : "", prompt,
                      moves[i], "\n"});
    }
    c.shown = join({want, back, board(moves.size()), verdict});
    return c;
}

// A win's message gets its line ended so that the shell's prompt starts on a new
// line; the draw's already ends with one and gets no blank line after it. A
// terminal that calls itself dumb gets no control codes. The computer's moves
// read as typed ones.
const Case whole_games[] = {
    whole_game("Win", {}, "xterm", {"1", "4", "2", "5", "3"},
               {"123456789", "X23456789", "X23O56789", "XX3O56789", "XX3OO6789", "XXXOO6789"},
               x_wins + "\n"),
    whole_game("Win", {}, "dumb", {"1", "4", "2", "5", "3"},
               {"123456789", "X23456789", "X23O56789", "XX3O56789", "XX3OO6789", "XXXOO6789"},
               x_wins + "\n"),
    whole_game("Draw", {}, "xterm", {"1", "2", "3", "5", "4", "6", "8", "7", "9"},
               {"123456789", "X23456789", "XO3456789", "XOX456789", "XOX4O6789", "XOXXO6789",
                "XOXXOO789", "XOXXOO7X9", "XOXXOOOX9", "XOXXOOOXX"},
               drawn),
    whole_game("ComputerOpens", {"--computer", "X", "--seed", "7"}, "xterm",
               {"9", "5", "2", "4", "6", "8", "3"},
               {"123456789", "12345678X", "1234O678X", "1X34O678X", "1X3OO678X", "1X3OOX78X",
                "1X3OOX7OX", "1XXOOX7OX"},
               you_lost + "\n" + record("hard", 0, 1, 0)),
};

// A session with its terminal left non-blocking, as some programs leave it.
Session nonblocking()
{
    Session s;
    s.nonblocking = true;
    return s;
}

// The first of two games, 1 4 2 5 3 typed at its first prompt, echoed as `typed`.
std::string first_of_two(const std::string &typed);
const std::string game_1 = "\tGame 1 of 2 - Player - 1: 0, Player - 2: 0, draws: 0\n";
const std::string first_score = "\tAfter game 1 of 2 - Player - 1: 1, Player - 2: 0, draws: 0\n";
const std::string after_first = first_score + question(2, 2);
// A board of the second game, after the first was won by player 1.
std::string game_2(const char *grid)
{
    return screen(grid, two_players, "\tGame 2 of 2 - Player - 1: 1, Player - 2: 0, draws: 0\n") +
           help;
}
const std::string game_2_board = game_2("123456789") + p1;
const std::string next_game = join({enter, title, clear, game_2_board});
const std::string game_2_left = leave + game_2_board; // its screen, again on the terminal's own
const std::string no_next_game = "tictactoe: input ended before the next game\n";
// Where the keys typed have ended the line of the prompt or the question.
const std::string stopped_typed = "\tGame stopped.\n";
const std::string final_after_1 =
    "\tFinal score after 1 of 2 games - Player - 1: 1, Player - 2: 0, draws: 0\n";
const std::string stopped_after_1 = stopped_typed + final_after_1;
const std::string first_game_won = "1 4 2 5 3\n"; // at the first prompt of two games

// The first of two games, X along the top row, `typed[i]` echoed at its
// i-th prompt, the help under each board `under` it.
std::string first_of_two_echoing(const std::string &under, const std::vector<std::string> &typed)
{
    const char *const grids[] = {"123456789", "X23456789", "X23O56789", "XX3O56789", "XX3OO6789"};
    std::string shown = enter + title;
    for (size_t i = 0; i < typed.size(); i++)
        shown += join(
            {clear, screen(grids[i], two_players, game_1), under, i % 2 == 0 ? p1 : p2, typed[i]});
    return join({shown, leave, screen("XXXOO6789", two_players, game_1), won_by(1, 'X'), "\n"});
}

std::string first_of_two(const std::string &typed)
{
    return first_of_two_echoing(help, {typed, "", "", "", ""});
}

using ear::side;

// By ear, the first of two games, 1 4 2 5 3 typed at its first prompt, to its score.
const std::string first_of_two_by_ear =
    join({ear::opening(), ear::start(side::player_1, side::player_2, 1, 2),
          ear::prompt(side::player_1, 'X'), "1 4 2 5 3\n", ear::move(side::player_1, 'X', 1),
          ear::prompt(side::player_2, 'O'), ear::move(side::player_2, 'O', 4),
          ear::prompt(side::player_1, 'X'), ear::move(side::player_1, 'X', 2),
          ear::prompt(side::player_2, 'O'), ear::move(side::player_2, 'O', 5),
          ear::prompt(side::player_1, 'X'), ear::move(side::player_1, 'X', 3),
          ear::wins(side::player_1, "123"), ear::after(1, 2, ear::score(1, 0, 0))});

const std::string board_0 = screen("123456789");
// The board after the computer, playing X, opens with box 9, and the help under it.
const std::string opened_with_9 = after_computer("12345678X", 'X', 9) + help;
const std::string back_at_1 = board_0 + p1; // what the screen shows at the first prompt
std::string stopped_by(int signal)
{
    return "[stopped by signal " + std::to_string(signal) + "]\n";
}
// A session in the background, or with Ctrl-Z ignored.
Session in_background(const std::vector<std::string> &args, const char *term)
{
    Session s = with(args, term);
    s.background = true;
    return s;
}
Session stop_ignored()
{
    Session s;
    s.stop_ignored = true;
    return s;
}

// On a dumb terminal, 17 refused lines of 4,000 keys each (as long as a
// terminal's line may be), then Ctrl-Z and fg: the prompt again.
// By ear the same, at a terminal that has codes: the prompt again.
Case long_lines_then_ctrl_z(bool by_ear)
{
    const std::string prompt = by_ear ? ear::prompt(side::player_1, 'X') : p1.substr(1);
    Case c =
        by_ear
            ? Case{"CtrlZByEarAfterLongLines",
                   with({"--accessible", "--keys=never"}),
                   {},
                   join({ear::opening(), ear::start(side::player_1, side::player_2), prompt}),
                   0}
            : Case{"CtrlZOnDumbAfterLongLines", with({}, "dumb"), {}, join({title, back_at_1}), 0};
    const std::string line = std::string(4000, 'x') + "\n";
    for (int i = 0; i < 17; i++) {
        c.steps.push_back({by_ear ? "X: " : "turn : ", line});
        c.shown += join({line, by_ear ? ear::not_a_box("xxx...") + prompt : invalid + p1});
    }
    c.steps.push_back({by_ear ? "X: " : "turn : ", "\x1a"});
    c.steps.push_back({stopped_by(SIGTSTP) + prompt, "q\n"});
    c.shown +=
        join({"^Z", stopped_by(SIGTSTP), prompt, "q\n", by_ear ? ear::stopped : stopped_typed});
    return c;
}

// At a terminal with an alternate screen, more than 64 KB shown since its
// board (2,000 refused answers): a stop shows it again, and q writes it back,
// its first 64 KB, as the terminal showed them.
Case more_than_the_screen_keeps()
{
    Case c{"CtrlZAfterMoreThanTheScreenKeeps", {}, {}, join({enter, title, clear}), 0};
    std::string kept = back_at_1;
    for (int i = 0; i < 2000; i++) {
        c.steps.push_back({"turn : ", "z\n"});
        kept += join({"z\n", invalid, p1});
    }
    c.shown += kept;
    kept.resize(65536);
    c.steps.push_back({"turn : ", "\x1a"});
    c.steps.push_back({stopped_by(SIGTSTP) + enter + clear + kept, "q\n"});
    c.shown += join({"^Z", leave, stopped_by(SIGTSTP), enter, clear, kept, "q\n", leave, kept, "\n",
                     stopped_typed});
    return c;
}

// One key a move: the first of two games, each key typed at its prompt (with
// an Enter out of habit after it, where `habit`), echoed with a line end
// after it, and what follows it: the score, and the question, answered with
// the game's `answer` to it.
std::vector<Step> first_game_by_keys(bool habit)
{
    std::vector<Step> steps;
    for (const char *key : {"1", "4", "2", "5", "3"})
        steps.push_back({"turn : ", key + std::string(habit ? "\n" : "")});
    return steps;
}
std::string first_of_two_by_keys()
{
    return first_of_two_echoing(help_keys, {"1\n", "4\n", "2\n", "5\n", "3\n"}) + after_first;
}
const std::string game_2_by_keys =
    screen("123456789", two_players, "\tGame 2 of 2 - Player - 1: 1, Player - 2: 0, draws: 0\n") +
    help_keys + p1;
// The steps of a case, one after the other.
std::vector<Step> then(std::vector<Step> first, const std::vector<Step> &next)
{
    first.insert(first.end(), next.begin(), next.end());
    return first;
}
const std::string board_by_keys = screen("123456789") + help_keys;
const std::string alone_by_keys = screen("123456789", computer_o) + help_keys;

// A session at a terminal left handing over keys as typed, by another program.
Session uncooked(const char *term)
{
    Session s = with({}, term);
    s.uncooked = true;
    return s;
}

// A session whose standard output is the terminal opened as /dev/tty.
Session through_dev_tty(const std::vector<std::string> &args)
{
    Session s = with(args);
    s.dev_tty = true;
    return s;
}

// clang-format off
const Case cases[] = {
    // Beyond the classic game each key is an answer, with no Enter: a box,
    // Enter at the question (more than a second after the last key), q. An
    // Enter typed out of habit, with its key, is no answer of its own, after
    // the move that ends a game too: it does not answer the question.
    {"OneKeyAMove", with({"--games=2"}),
     then(first_game_by_keys(false), {{asked, "\n", 0, 1100}, {"turn : ", "q"}}),
     join({first_of_two_by_keys(), "\n", enter, title, clear, game_2_by_keys, "q\n", leave,
           game_2_by_keys, "q\n", stopped_after_1}), 0},
    {"AnEnterOutOfHabit", with({"--games=2"}),
     then(first_game_by_keys(true), {{asked, "\n", 0, 1100}, {"turn : ", "q\n"}}),
     join({first_of_two_by_keys(), "\n", enter, title, clear, game_2_by_keys, "q\n", leave,
           game_2_by_keys, "q\n", stopped_after_1}), 0},
    // n, and q, at the question.
    {"NByKeys", with({"--games=2"}), then(first_game_by_keys(false), {{asked, "n"}}),
     join({first_of_two_by_keys(), "n\n", stopped_after_1}), 0},
    // Enter alone, no key before it, gets the prompt again; a key that names
    // no box is refused at once, the board still in view, and an Enter after
    // it is out of habit; an arrow key's escape sequence is one key, refused
    // once; Ctrl-D ends the input.
    {"RefusedKeys", with({"--games=2"}),
     {{"turn : ", "\n"}, {"turn : ", "x\n"}, {"turn : ", "\033[A"}, {"turn : ", "0"}, {"turn : ", "\x04"}},
     join({enter, title, clear, screen("123456789", two_players, game_1), help_keys, p1, "\n",
           p1.substr(1), "x\n", invalid, p1, "^[[A\n", invalid, p1, "0\n", invalid, p1, leave,
           screen("123456789", two_players, game_1), help_keys, p1, "\n", p1.substr(1), "x\n", invalid,
           p1, "^[[A\n", invalid, p1, "0\n", invalid, p1, "\n", input_ended}), 1},
    // u takes the last move back, between two players, move by move to the
    // start of the game, where it is refused.
    {"TakeBackBetweenTwo", with({"--games=2"}),
     {{"turn : ", "5"}, {"turn : ", "1"}, {"turn : ", "u"}, {"turn : ", "u"}, {"turn : ", "u"},
      {"turn : ", "q"}},
     join({enter, title, clear, screen("123456789", two_players, game_1), help_keys, p1, "5\n", clear,
           screen("1234X6789", two_players, game_1), help_keys, p2, "1\n", clear,
           screen("O234X6789", two_players, game_1), help_keys, p1, "u\n", clear,
           screen("1234X6789", two_players, game_1), "\tTook back box 1\n", help_keys, p2, "u\n",
           clear, screen("123456789", two_players, game_1), "\tTook back box 5\n", help_keys, p1,
           "u\n", "Nothing to take back", p1, "q\n", leave, screen("123456789", two_players, game_1),
           "\tTook back box 5\n", help_keys, p1, "u\n", "Nothing to take back", p1, "q\n",
           stopped_typed}), 0},
    // Against the computer, u takes back your move and its reply; the game
    // then goes on as those moves give it (with 9 first, it takes 5); with
    // nothing of yours yet, u is refused.
    {"TakeBackAgainstTheComputer", with({"--computer=O", "--seed=1"}),
     {{you_x.substr(1), "5"}, {"took box 3\n" + help_keys + you_x, "u"}, {you_x.substr(1), "9"},
      {"took box 5\n" + help_keys + you_x, "q"}},
     join({enter, title_alone, clear, alone_by_keys, you_x, "5\n", clear, screen("1234X6789", computer_o),
           its_o, "3\n", clear, after_computer("12O4X6789", 'O', 3), help_keys, you_x, "u\n", clear,
           screen("123456789", computer_o), "\tTook back your box 5 and its box 3\n", help_keys, you_x,
           "9\n", clear, screen("12345678X", computer_o), its_o, "5\n", clear,
           after_computer("1234O678X", 'O', 5), help_keys, you_x, "q\n", leave,
           after_computer("1234O678X", 'O', 5), help_keys, you_x, "q\n", stopped_typed, no_record_yet}), 0},
    {"NothingToTakeBack", with({"--computer=X", "--seed=7"}),
     {{you_o.substr(1), "u"}, {you_o.substr(1), "q"}},
     join({enter, title_alone, clear, screen("123456789", computer_x), its_x, "9\n", clear,
           after_computer("12345678X", 'X', 9), help_keys, you_o, "u\n", "Nothing to take back", you_o,
           "q\n", leave, after_computer("12345678X", 'X', 9), help_keys, you_o, "u\n",
           "Nothing to take back", you_o, "q\n", stopped_typed, no_record_yet}), 0},
    // Keys typed before the computer's move is shown are typed blind, those
    // read with the move too: the 9 typed at once with the 5 is dropped.
    {"KeysTypedBlindByKeys", with({"--computer=O", "--seed=1"}),
     {{you_x.substr(1), "59"}, {"took box 3\n" + help_keys + you_x, "q"}},
     join({enter, title_alone, clear, alone_by_keys, you_x, "5\n", clear, screen("1234X6789", computer_o),
           its_o, "3\n", clear, after_computer("12O4X6789", 'O', 3), help_keys, you_x, "q\n", leave,
           after_computer("12O4X6789", 'O', 3), help_keys, you_x, "q\n", stopped_typed, no_record_yet}), 0},
    // At a terminal that hands over keys as typed (stty -icanon, left by
    // another program), a read may begin with a line end: the move after it
    // still gets its line ended, the next board starts on a line of its own.
    {"AnUncookedTerminal", uncooked("dumb"), {{"turn : ", "\n5"}, {"turn : ", "q"}},
     join({title, back_at_1, "^J5\n", screen("1234X6789"), p2, "q\n", stopped_typed}), 0},
    // The same where the terminal is opened as /dev/tty, on the file system
    // of /dev/null: no null device, but a terminal where keys are dropped.
    {"KeysTypedBlindThroughDevTty", through_dev_tty({"--computer=O", "--seed=1"}),
     {{you_x.substr(1), "59"}, {"took box 3\n" + help_keys + you_x, "q"}},
     join({enter, title_alone, clear, alone_by_keys, you_x, "5\n", clear, screen("1234X6789", computer_o),
           its_o, "3\n", clear, after_computer("12O4X6789", 'O', 3), help_keys, you_x, "q\n", leave,
           after_computer("12O4X6789", 'O', 3), help_keys, you_x, "q\n", stopped_typed, no_record_yet}), 0},
    // By ear, one key a move too: b says the board, u takes back.
    {"ByEarOneKeyAMove", with({"--accessible"}),
     {{"X: ", "5"}, {"O: ", "b"}, {"O: ", "u"}, {"X: ", "1"}, {"O: ", "q"}},
     join({ear::opening(), ear::start(side::player_1, side::player_2), ear::prompt(side::player_1, 'X'),
           "5\n", ear::move(side::player_1, 'X', 5), ear::prompt(side::player_2, 'O'), "b\n",
           ear::board("1234X6789", side::player_1, side::player_2), ear::prompt(side::player_2, 'O'),
           "u\n", ear::taken_back(5), ear::prompt(side::player_1, 'X'), "1\n",
           ear::move(side::player_1, 'X', 1), ear::prompt(side::player_2, 'O'), "q\n", ear::stopped}), 0},
    // Ctrl-D on an empty line ends the game at once, with a message, not a
    // verdict. The run ends on the terminal's own screen, where the last board
    // and what the game wrote after it (not what the terminal echoed) stand
    // again.
    {"EndAtTheSecondPrompt", {}, {{"turn : ", "7\n"}, {"turn : ", "\x04"}},
     join({enter, title, clear, screen("123456789"), p1, "7\n", clear, screen("123456X89"), p2,
           leave, screen("123456X89"), p2, "\n", input_ended}), 1},
    // Ctrl-D after a half-typed answer ends it as Enter does: it is refused,
    // on a line of its own; the next Ctrl-D, now on an empty line, ends the
    // game.
    {"EndAfterHalfTypedLetters", {}, {{"turn : ", "abc\x04\x04"}},
     join({enter, title, clear, screen("123456789"), p1, "abc\n", invalid, p1,
           leave, screen("123456789"), p1, "abc\n", invalid, p1, "\n", input_ended}), 1},
    {"EndAfterAHalfTypedSign", {}, {{"turn : ", "+\x04\x04"}},
     join({enter, title, clear, screen("123456789"), p1, "+\n", invalid, p1,
           leave, screen("123456789"), p1, "+\n", invalid, p1, "\n", input_ended}), 1},
    {"EndAfterAHalfTypedHugeNumber", {}, {{"turn : ", "99999999999\x04\x04"}},
     join({enter, title, clear, screen("123456789"), p1, "99999999999\n", invalid, p1,
           leave, screen("123456789"), p1, "99999999999\n", invalid, p1, "\n", input_ended}), 1},
    // A terminal left non-blocking is waited on for keys, but its end is final.
    {"EndOnANonBlockingTerminal", nonblocking(), {{"turn : ", "7\n"}, {"turn : ", "\x04"}},
     join({enter, title, clear, screen("123456789"), p1, "7\n", clear, screen("123456X89"), p2,
           leave, screen("123456X89"), p2, "\n", input_ended}), 1},

    // Keys typed after an answer, before the computer's move is shown, are
    // typed blind: they are dropped as its move ends, mid-game and after its
    // last move, when the shell would run them; they are typed before the
    // game reads them, so they wait for it whatever the machine's speed.
    // Numbers typed earlier on the answer's own line still count: 5 and then
    // 9 here.
    {"KeysTypedBlindAreDropped", with({"--computer=O", "--seed=42", "--keys=never"}),
     {{you_x.substr(1), "5 9\n3\n"}, {"took box 1\n" + help + you_x, "6\necho LEAKED\n"}},
     join({enter, title_alone, clear, screen("123456789", computer_o), help, you_x, "5 9\n3\n",
           clear, screen("1234X6789", computer_o), its_o, "7\n",
           clear, after_computer("1234X6O89", 'O', 7), help, you_x,
           clear, screen("1234X6O8X", computer_o), its_o, "1\n",
           clear, after_computer("O234X6O8X", 'O', 1), help, you_x, "6\necho LEAKED\n",
           clear, screen("O234XXO8X", computer_o), its_o, "4\n",
           leave, after_computer("O23OXXO8X", 'O', 4), you_lost, "\n", record("hard", 0, 1, 0)}), 0},

    // With several games at a terminal, the next waits for Enter, pressed
    // after the question: what was read or typed before does not count.
    // The 7 left on the first game's line does not answer the question.
    {"EnterStartsTheNext", with({"--games=2", "--keys=never"}),
     {{"turn : ", "1 4 2 5 3 7\n"}, {asked, "\n"}, {"turn : ", "\x04"}},
     join({first_of_two("1 4 2 5 3 7\n"), after_first, "\n", next_game, game_2_left, "\n",
           final_after_1, input_ended}), 1},
    // After the question, Enter alone at the next game's first prompt is an
    // empty line like any other: the prompt again.
    {"EnterAloneInTheNextGame", with({"--games=2", "--keys=never"}),
     {{"turn : ", first_game_won}, {asked, "\n"}, {"turn : ", "\n"}, {"turn : ", "\x04"}},
     join({first_of_two(first_game_won), after_first, "\n", next_game, "\n", p1.substr(1), leave,
           game_2_board, "\n", p1.substr(1), "\n", final_after_1, input_ended}), 1},
    // The whole line typed answers the question, and none of it is a move.
    {"ALineTypedAnswersIt", with({"--games=2", "--keys=never"}),
     {{"turn : ", first_game_won}, {asked, "37\n"}, {"turn : ", "\x04"}},
     join({first_of_two(first_game_won), after_first, "37\n", next_game, game_2_left, "\n",
           final_after_1, input_ended}), 1},
    // An Enter, or a q, typed before the question is shown was typed blind.
    {"EnterTypedBeforeItIsDropped", with({"--games=2", "--keys=never"}),
     {{"turn : ", "1 4 2 5 3\n\n"}, {asked, "\x04"}},
     join({first_of_two("1 4 2 5 3\n\n"), after_first, "\n", final_after_1, no_next_game}), 1},
    {"QTypedBeforeItIsDropped", with({"--games=2", "--keys=never"}), {{"turn : ", "1 4 2 5 3\nq\n"}, {asked, "\x04"}},
     join({first_of_two("1 4 2 5 3\nq\n"), after_first, "\n", final_after_1, no_next_game}), 1},
    // A word that begins with q stops the run, at the question or at a prompt.
    {"QAtTheQuestion", with({"--games=2", "--keys=never"}), {{"turn : ", first_game_won}, {asked, "q\n"}},
     join({first_of_two(first_game_won), after_first, "q\n", stopped_after_1}), 0},
    {"QuitAtAPrompt", with({"--games=2", "--keys=never"}),
     {{"turn : ", first_game_won}, {asked, "\n"}, {"turn : ", "Quit\n"}},
     join({first_of_two(first_game_won), after_first, "\n", next_game, "Quit\n", game_2_left,
           "Quit\n", stopped_after_1}), 0},
    {"EndOfInputAtTheQuestion", with({"--games=2", "--keys=never"}), {{"turn : ", first_game_won}, {asked, "\x04"}},
     join({first_of_two(first_game_won), after_first, "\n", final_after_1, no_next_game}), 1},
    {"CapitalQAtTheQuestion", with({"--games=2", "--keys=never"}), {{"turn : ", first_game_won}, {asked, "Q\n"}},
     join({first_of_two(first_game_won), after_first, "Q\n", stopped_after_1}), 0},
    // A line longer than the game reads at once is used up whole: none of it
    // is a move in the next game.
    {"ALongLineAtTheQuestion", with({"--games=2", "--keys=never"}),
     {{"turn : ", first_game_won}, {asked, std::string(300, 'x') + " 5\n"}, {"turn : ", "\x04"}},
     join({first_of_two(first_game_won), after_first, std::string(300, 'x'), " 5\n", next_game,
           game_2_left, "\n", final_after_1, input_ended}), 1},
    // n, or a word that begins with n, means no: the run stops.
    {"NoAtTheQuestion", with({"--games=2", "--keys=never"}), {{"turn : ", first_game_won}, {asked, "n\n"}},
     join({first_of_two(first_game_won), after_first, "n\n", stopped_after_1}), 0},
    {"NoThanksAtTheQuestion", with({"--games=2", "--keys=never"}),
     {{"turn : ", first_game_won}, {asked, "No thanks\n"}},
     join({first_of_two(first_game_won), after_first, "No thanks\n", stopped_after_1}), 0},
    // b asks for the board only by ear: on the screen, it starts the next game.
    {"BAtTheQuestionStartsTheNext", with({"--games=2", "--keys=never"}),
     {{"turn : ", first_game_won}, {asked, "b\n"}, {"turn : ", "\x04"}},
     join({first_of_two(first_game_won), after_first, "b\n", next_game, game_2_left, "\n",
           final_after_1, input_ended}), 1},
    // Blanks before the q are no Enter.
    {"BlankThenQAtTheQuestion", with({"--games=2", "--keys=never"}), {{"turn : ", first_game_won}, {asked, " \tq\n"}},
     join({first_of_two(first_game_won), after_first, " \tq\n", stopped_after_1}), 0},
    // Beyond the classic game, Enter alone, or blanks, at a prompt gets the
    // prompt again, on the line the Enter left; the classic game reads past
    // them, silent, as it always has.
    {"EnterAloneBeyondTheClassicGame", with({"--games=2", "--keys=never"}),
     {{"turn : ", "\n"}, {"turn : ", "  \n"}, {"turn : ", "5\n"}, {"turn : ", "q\n"}},
     join({enter, title, clear, screen("123456789", two_players, game_1), help, p1, "\n",
           p1.substr(1), "  \n", p1.substr(1), "5\n", clear,
           screen("1234X6789", two_players, game_1), help, p2, "q\n", leave,
           screen("1234X6789", two_players, game_1), help, p2, "q\n", stopped_typed}), 0},
    {"EnterAloneInTheClassicGame", {}, {{"turn : ", "\n5\n"}, {"turn : ", "q\n"}},
     join({enter, title, clear, back_at_1, "\n5\n", clear, screen("1234X6789"), p2, "q\n",
           leave, screen("1234X6789"), p2, "q\n", stopped_typed}), 0},
    // The screen written back on the terminal's own once the game is left
    // shows the answers typed at its prompts, control keys as the terminal
    // echoed them (a DEL typed after Ctrl-V as ^?), other letters as typed.
    {"TheAnswersStayOnTheScreen", with({"--computer=O", "--seed=42", "--keys=never"}),
     {{you_x.substr(1), "b\n"}, {you_x.substr(1), "quit\n"}},
     join({enter, title_alone, clear, screen("123456789", computer_o), help, you_x, "b\n", invalid,
           you_x, "quit\n", leave, screen("123456789", computer_o), help, you_x, "b\n", invalid,
           you_x, "quit\n", stopped_typed, no_record_yet}), 0},
    {"ATabTypedStaysATab", {}, {{"turn : ", "\tq\n"}},
     join({enter, title, clear, back_at_1, "\tq\n", leave, back_at_1, "\tq\n", stopped_typed}), 0},
    {"ControlKeysAsTheTerminalShowsThem", {},
     {{"turn : ", "\x1b[A\n"}, {"turn : ", "\xc3\xa9\n"}, {"turn : ", "\x16\x7f\n"}, {"turn : ", "q\n"}},
     join({enter, title, clear, back_at_1, "^[[A\n", invalid, p1, "\xc3\xa9\n", invalid, p1, "^\b^?\n",
           invalid, p1, "q\n", leave, back_at_1, "^[[A\n", invalid, p1, "\xc3\xa9\n", invalid, p1,
           "^?\n", invalid, p1, "q\n", stopped_typed}), 0},
    // Ctrl-D after keys ends the answer as Enter does, and each reply then
    // starts on a line of its own: the last move, the q at the question, a
    // move, the q at a prompt.
    {"CtrlDEndsTheLastMoveAndQ", with({"--games=2", "--keys=never"}),
     {{"turn : ", "1 4 2 5 3\x04"}, {asked, "q\x04"}},
     join({first_of_two(first_game_won), after_first, "q\n", stopped_after_1}), 0},
    {"CtrlDEndsAMoveAndQ", with({"--games=2", "--keys=never"}),
     {{"turn : ", first_game_won}, {asked, "\n"}, {"turn : ", "5\x04"}, {"turn : ", "q\x04"}},
     join({first_of_two(first_game_won), after_first, "\n", next_game, "5\n", clear,
           game_2("1234X6789"), p2, "q\n", leave, game_2("1234X6789"), p2, "q\n",
           stopped_after_1}), 0},

    // By ear, the question names the next game; b there says the board and
    // asks again; q stops the run with the score of the games finished.
    {"TheQuestionByEar", with({"--accessible", "-g2", "--keys=never"}),
     {{"X: ", first_game_won}, {ear::question(2, 2), "b\n"}, {ear::question(2, 2), "q\n"}},
     join({first_of_two_by_ear,
           ear::question(2, 2), "b\n",
           ear::board("XXXOO6789", side::player_1, side::player_2, 0, 0, ear::score(1, 0, 0)),
           ear::question(2, 2), "q\n",
           ear::stopped_after(1, 2, ear::score(1, 0, 0))}), 0},
    // With the marks swapped after every game, b at the question says who
    // plays which mark in the next.
    {"TheNextMarksByEar", with({"--accessible", "-g2", "-a", "--keys=never"}),
     {{"X: ", first_game_won}, {ear::question(2, 2), "b\n"}, {ear::question(2, 2), "q\n"}},
     join({first_of_two_by_ear,
           ear::question(2, 2), "b\n",
           ear::board("XXXOO6789", side::player_2, side::player_1, 0, 0, ear::score(1, 0, 0)),
           ear::question(2, 2), "q\n", ear::stopped_after(1, 2, ear::score(1, 0, 0))}), 0},
    // Enter alone, or blanks, at a prompt: the prompt again.
    {"EmptyLinesByEar", with({"--accessible", "--keys=never"}), {{"X: ", "\n"}, {"X: ", "  \n"}, {"X: ", "q\n"}},
     join({ear::opening(), ear::start(side::player_1, side::player_2),
           ear::prompt(side::player_1, 'X'), "\n", ear::prompt(side::player_1, 'X'), "  \n",
           ear::prompt(side::player_1, 'X'), "q\n", ear::stopped}), 0},
    // Ctrl-D after an answer ends it as Enter does, and the reply starts on a
    // line of its own: a move, b, q.
    {"CtrlDByEar", with({"--accessible", "--keys=never"}), {{"X: ", "5\x04"}, {"O: ", "b\x04"}, {"O: ", "q\x04"}},
     join({ear::opening(), ear::start(side::player_1, side::player_2),
           ear::prompt(side::player_1, 'X'), "5\n", ear::move(side::player_1, 'X', 5),
           ear::prompt(side::player_2, 'O'), "b\n",
           ear::board("1234X6789", side::player_1, side::player_2),
           ear::prompt(side::player_2, 'O'), "q\n", ear::stopped}), 0},
    {"CtrlDAtTheQuestionByEar", with({"--accessible", "-g2", "--keys=never"}),
     {{"X: ", first_game_won}, {ear::question(2, 2), "q\x04"}},
     join({first_of_two_by_ear,
           ear::question(2, 2), "q\n", ear::stopped_after(1, 2, ear::score(1, 0, 0))}), 0},
    // Enter after each kind of refusal is an empty line like any other: the
    // prompt again.
    {"EmptyLinesAfterRefusalsByEar", with({"--accessible", "--keys=never"}),
     {{"X: ", "x\n"}, {"X: ", "\n"}, {"X: ", "0\n"}, {"X: ", "\n"}, {"X: ", "5\n"},
      {"O: ", "5\n"}, {"O: ", "\n"}, {"O: ", "q\n"}},
     join({ear::opening(), ear::start(side::player_1, side::player_2),
           ear::prompt(side::player_1, 'X'), "x\n", ear::not_a_box("x"),
           ear::prompt(side::player_1, 'X'), "\n",
           ear::prompt(side::player_1, 'X'), "0\n", ear::not_a_box("0"),
           ear::prompt(side::player_1, 'X'), "\n",
           ear::prompt(side::player_1, 'X'), "5\n", ear::move(side::player_1, 'X', 5),
           ear::prompt(side::player_2, 'O'), "5\n", ear::taken('X', 5),
           ear::prompt(side::player_2, 'O'), "\n",
           ear::prompt(side::player_2, 'O'), "q\n", ear::stopped}), 0},
    // By ear, the end of input in a game and between games, each in its own words.
    {"EndAtAPromptByEar", with({"--accessible", "--keys=never"}), {{"X: ", "\x04"}},
     join({ear::opening(), ear::start(side::player_1, side::player_2),
           ear::prompt(side::player_1, 'X'), "\n", ear::input_ended}), 1},
    {"EndAtTheQuestionByEar", with({"--accessible", "-g2", "--keys=never"}),
     {{"X: ", first_game_won}, {ear::question(2, 2), "\x04"}},
     join({first_of_two_by_ear, ear::question(2, 2), "\n", ear::final_score(1, 2, ear::score(1, 0, 0)),
           ear::input_ended_between}), 1},
    // On a dumb terminal, where boards follow one another, the same.
    {"CtrlDOnADumbTerminal", with({}, "dumb"), {{"turn : ", "5\x04"}, {"turn : ", "q\x04"}},
     join({title, screen("123456789"), p1, "5\n", screen("1234X6789"), p2, "q\n", stopped_typed}), 0},

    // After a stop of any kind, the game, back in the foreground, shows its
    // screen again from the top. Ctrl-Z stops the game by SIGTSTP, on the
    // terminal's own screen; fg brings its screen back, cleared first,
    // prompt included.
    {"CtrlZ", {}, {{"turn : ", "\x1a"}, {stopped_by(SIGTSTP) + enter + clear + back_at_1, "q\n"}},
     join({enter, title, clear, back_at_1, "^Z", leave, stopped_by(SIGTSTP),
           enter, clear, back_at_1, "q\n", leave, back_at_1, "q\n", stopped_typed}), 0},
    // With the marks coloured, a stop writes no code for the colours that the
    // terminal already has.
    {"CtrlZWithColours", with({"--color", "--keys=never"}),
     {{"turn : ", "\x1a"}, {stopped_by(SIGTSTP) + enter + clear + painted_screen("123456789") + p1, "q\n"}},
     join({enter, title, clear, painted_screen("123456789"), p1, "^Z", leave, stopped_by(SIGTSTP),
           enter, clear, painted_screen("123456789"), p1, "q\n", leave, painted_screen("123456789"),
           p1, "q\n", stopped_typed}), 0},
    // SIGSTOP cannot be caught: the continue alone brings the screen back.
    {"Sigstop", {}, {{"turn : ", "", SIGSTOP}, {stopped_by(SIGSTOP) + clear + back_at_1, "q\n"}},
     join({enter, title, clear, back_at_1, stopped_by(SIGSTOP),
           clear, back_at_1, "q\n", leave, back_at_1, "q\n", stopped_typed}), 0},
    // A terminal without an alternate screen, or that gives no name, is cleared.
    {"CtrlZOnLinux", with({}, "linux"),
     {{"turn : ", "\x1a"}, {stopped_by(SIGTSTP) + clear + back_at_1, "q\n"}},
     join({title, clear, back_at_1, "^Z", stopped_by(SIGTSTP), clear, back_at_1, "q\n", stopped_typed}), 0},
    {"CtrlZWithNoTerm", with({}, nullptr),
     {{"turn : ", "\x1a"}, {stopped_by(SIGTSTP) + clear + back_at_1, "q\n"}},
     join({title, clear, back_at_1, "^Z", stopped_by(SIGTSTP), clear, back_at_1, "q\n", stopped_typed}), 0},
    // A dumb terminal is never cleared: the prompt is written again.
    {"CtrlZOnDumb", with({}, "dumb"),
     {{"turn : ", "\x1a"}, {stopped_by(SIGTSTP) + p1.substr(1), "q\n"}},
     join({title, back_at_1, "^Z", stopped_by(SIGTSTP), p1.substr(1), "q\n", stopped_typed}), 0},
    // However many prompts it has written, only the line it waits on.
    {"CtrlZOnDumbAfterMoves", with({}, "dumb"),
     {{"turn : ", "5\n"}, {"turn : ", "x\n"}, {"turn : ", "\x1a"},
      {stopped_by(SIGTSTP) + p2.substr(1), "q\n"}},
     join({title, back_at_1, "5\n", screen("1234X6789"), p2, "x\n", invalid, p2, "^Z",
           stopped_by(SIGTSTP), p2.substr(1), "q\n", stopped_typed}), 0},
    // After more typed keys than the game keeps of a screen (refused lines
    // of 64 KB and more in all), still only the line it waits on.
    long_lines_then_ctrl_z(false),
    long_lines_then_ctrl_z(true),
    more_than_the_screen_keeps(),
    // By ear, after an answer, the prompt again.
    {"CtrlZByEarAfterAnAnswer", with({"--accessible", "--keys=never"}),
     {{"X: ", "5\n"}, {"O: ", "\x1a"}, {stopped_by(SIGTSTP) + ear::prompt(side::player_2, 'O'), "q\n"}},
     join({ear::opening(), ear::start(side::player_1, side::player_2), ear::prompt(side::player_1, 'X'),
           "5\n", ear::move(side::player_1, 'X', 5), ear::prompt(side::player_2, 'O'), "^Z",
           stopped_by(SIGTSTP), ear::prompt(side::player_2, 'O'), "q\n", ear::stopped}), 0},
    // At the question between games, on the terminal's own screen, the question again.
    {"CtrlZAtTheQuestion", with({"--games=2", "--keys=never"}),
     {{"turn : ", first_game_won}, {asked, "\x1a"}, {stopped_by(SIGTSTP) + question(2, 2), "q\n"}},
     join({first_of_two(first_game_won), after_first, "^Z", stopped_by(SIGTSTP),
           question(2, 2), "q\n", stopped_after_1}), 0},
    // Played by ear: the prompt again, nothing more.
    {"CtrlZPlayedByEar", with({"--accessible", "--keys=never"}),
     {{"X: ", "\x1a"}, {stopped_by(SIGTSTP) + ear::prompt(side::player_1, 'X'), "q\n"}},
     join({ear::opening(), ear::start(side::player_1, side::player_2),
           ear::prompt(side::player_1, 'X'), "^Z", stopped_by(SIGTSTP),
           ear::prompt(side::player_1, 'X'), "q\n", ear::stopped}), 0},
    // In the background, plain text, until its read stops it (SIGTTIN) and fg
    // brings it to the foreground, on its own screen.
    {"InTheBackground", in_background({}, "xterm"),
     {{stopped_by(SIGTTIN) + enter + clear + back_at_1, "q\n"}},
     join({title, back_at_1, stopped_by(SIGTTIN), enter, clear, back_at_1, "q\n", leave, back_at_1,
           "q\n", stopped_typed}), 0},
    // Nor codes that colour or clear: the computer's move is shown, and the
    // game stops only to read (SIGTTIN), not to write (SIGTTOU). Brought to
    // the foreground, it shows its screen as it would have drawn it there,
    // colours included.
    {"InTheBackgroundTheComputerOpens", in_background({"-cX", "-s7", "--color=always", "--keys=never"}, "linux"),
     {{stopped_by(SIGTTIN) + clear + painted_screen("12345678X", "", computer_x) +
           "\tComputer [X] took box 9\n" + help + you_o, "q\n"}},
     join({title_alone, screen("123456789", computer_x), its_x, "9\n", opened_with_9, you_o,
           stopped_by(SIGTTIN), clear, painted_screen("12345678X", "", computer_x),
           "\tComputer [X] took box 9\n", help, you_o, "q\n", stopped_typed, no_record_yet}), 0},
    // A Ctrl-Z ignored when the game started stays ignored: the game goes on.
    {"CtrlZIgnored", stop_ignored(), {{"turn : ", "\x1a"}, {"^Z", "q\n"}},
     join({enter, title, clear, back_at_1, "^Z", "q\n", leave, back_at_1, "q\n", stopped_typed}), 0},
};
// clang-format on

// Every case of the tables.
std::vector<Case> all_cases()
{
    std::vector<Case> all(std::begin(whole_games), std::end(whole_games));
    all.insert(all.end(), std::begin(cases), std::end(cases));
    return all;
}

class AtATerminal : public Terminal, public testing::WithParamInterface<Case> {};

// A failing case is named, not shown as bytes.
void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

// Each case shows what it should, byte for byte, and ends as it should; no
// other program is started to clear the screen.
TEST_P(AtATerminal, ShowsWhatItShould)
{
    play(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Terminal, AtATerminal, testing::ValuesIn(all_cases()),
                         [](const auto &info) { return info.param.name; });

// Reads `fd` into `text` until it ends in `tail`, or for 10 s at most; false then.
bool read_until(int fd, std::string &text, const std::string &tail)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (text.size() < tail.size() ||
           text.compare(text.size() - tail.size(), tail.size(), tail) != 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p = {fd, POLLIN, 0};
        char buf[4096];
        ssize_t n = 0;
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) != 1 ||
            (n = read(fd, buf, sizeof buf)) <= 0)
            return false;
        text.append(buf, static_cast<size_t>(n));
    }
    return true;
}

// The modes of the terminal whose other side is `master`, as stty -g shows
// them, read from the terminal's own side; false if they cannot be read.
bool modes_of(int master, termios &modes)
{
    const char *name = ptsname(master);
    const int fd = name == nullptr ? -1 : open(name, O_RDWR | O_NOCTTY);
    const bool got = fd >= 0 && tcgetattr(fd, &modes) == 0;
    if (fd >= 0)
        close(fd);
    return got;
}

// The modes as stty -g writes them.
std::string stty(const termios &t)
{
    std::string s = std::to_string(t.c_iflag) + ":" + std::to_string(t.c_oflag) + ":" +
                    std::to_string(t.c_cflag) + ":" + std::to_string(t.c_lflag);
    for (const cc_t c : t.c_cc)
        s += ":" + std::to_string(c);
    return s;
}

// The modes a new terminal has, as the shell leaves them for the game.
std::string new_terminals_modes()
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    termios t{};
    const bool got =
        master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0 && modes_of(master, t);
    if (master >= 0)
        close(master);
    return got ? stty(t) : "(no terminal)";
}

// Whether the terminal reads keys one at a time, as the game sets it: no line
// collected, nothing echoed, and the keys that send signals and the line end
// as they were.
bool reads_keys(const termios &t)
{
    return (t.c_lflag & (ICANON | ECHO)) == 0 && (t.c_lflag & ISIG) != 0 &&
           (t.c_iflag & ICRNL) != 0 && (t.c_oflag & OPOST) != 0;
}

// Where each key is an answer, the game reads the terminal a key at a time
// while it plays, and leaves its modes as it found them (stty -g the same)
// however the run ends, but SIGKILL: a win, a draw, q, n, Ctrl-D, Ctrl-C,
// the signals that end a run, a crash; and while it is stopped by Ctrl-Z,
// after which fg has it read keys again. The test's own shell puts no modes
// back, as bash would.
TEST_F(Terminal, TheTerminalsModesAreLeftAsFound)
{
    const std::string found = new_terminals_modes();
    const std::string you = you_x.substr(1);
    const struct {
        const char *name;
        std::vector<std::string> args;
        std::string prompt;      // the first
        std::vector<Step> steps; // from the first prompt on
        int status;
    } ways[] = {{"a win", {"--keys"}, "turn : ", {{"", "14253"}}, 0},
                {"a draw", {"--keys"}, "turn : ", {{"", "123546879"}}, 0},
                {"q", {"-cO", "-s1"}, you, {{"", "q"}}, 0},
                {"n at the question", {"-g2"}, "turn : ", {{"", "14253"}, {asked, "n"}}, 0},
                {"Ctrl-D", {"-cO", "-s1"}, you, {{"", "\x04"}}, 1},
                {"Ctrl-C", {"-cO", "-s1"}, you, {{"", "\x03"}}, 128 + SIGINT},
                {"SIGTERM", {"-g2"}, "turn : ", {{"", "", SIGTERM}}, 128 + SIGTERM},
                {"SIGHUP", {"--accessible"}, "X: ", {{"", "", SIGHUP}}, 128 + SIGHUP},
                {"SIGQUIT", {"-cX", "-s7"}, "turn [O] : ", {{"", "", SIGQUIT}}, 128 + SIGQUIT},
                {"SIGPIPE", {"-cO", "-s1"}, you, {{"", "", SIGPIPE}}, 128 + SIGPIPE},
                {"a crash (SIGSEGV)", {"-cO", "-s1"}, you, {{"", "", SIGSEGV}}, 128 + SIGSEGV}};
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        Session session = with(way.args);
        session.prompt = way.prompt;
        start(session);
        termios t{};
        ASSERT_TRUE(wait_for_prompt());
        EXPECT_TRUE(modes_of(master, t) && reads_keys(t)) << stty(t);
        for (const Step &step : way.steps) {
            if (!step.wait.empty()) {
                ASSERT_TRUE(wait_for_prompt(on_terminal(step.wait)));
            }
            type(step.keys);
            if (step.signal != 0)
                kill(-game, step.signal);
        }
        EXPECT_EQ(finish(), way.status) << visible(seen);
        ASSERT_TRUE(modes_of(master, t));
        EXPECT_EQ(stty(t), found);
    }
    // Ctrl-Z: the modes found while the game is stopped, its own once fg has
    // brought it back.
    int resume[2];
    ASSERT_TRUE(make_pipe(resume));
    Session session = with({"-cO", "-s1"});
    session.prompt = you;
    session.resume_on = resume[0];
    start(session);
    close(resume[0]);
    ASSERT_TRUE(wait_for_prompt());
    type("\x1a");
    ASSERT_TRUE(wait_for_prompt(on_terminal(stopped_by(SIGTSTP))));
    termios t{};
    ASSERT_TRUE(modes_of(master, t));
    EXPECT_EQ(stty(t), found) << "while stopped";
    ASSERT_EQ(write(resume[1], "x", 1), 1);
    close(resume[1]);
    ASSERT_TRUE(wait_for_prompt());
    EXPECT_TRUE(modes_of(master, t) && reads_keys(t)) << "after fg: " << stty(t);
    type("q");
    EXPECT_EQ(finish(), 0);
    ASSERT_TRUE(modes_of(master, t));
    EXPECT_EQ(stty(t), found) << "at the end";
}

// The same where the output fails: the game's screen a terminal of its own,
// hung up as the game waits for a key on the terminal it reads.
TEST_F(Terminal, TheTerminalsModesAreLeftAsFoundWhenTheOutputFails)
{
    const std::string found = new_terminals_modes();
    const int screen = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(screen, 0);
    fcntl(screen, F_SETFD, FD_CLOEXEC); // the test's alone, to hang it up
    const char *name = grantpt(screen) == 0 && unlockpt(screen) == 0 ? ptsname(screen) : nullptr;
    const int output = name == nullptr ? -1 : open(name, O_RDWR | O_NOCTTY);
    ASSERT_GE(output, 0);
    Session session = with({"-cO", "-s1"});
    session.output = output;
    start(session);
    close(output);
    std::string shown;
    ASSERT_TRUE(read_until(screen, shown, you_x)) << visible(shown);
    termios t{};
    EXPECT_TRUE(modes_of(master, t) && reads_keys(t)) << stty(t);
    close(screen); // hung up
    type("5");
    EXPECT_EQ(finish(), 2);
    EXPECT_NE(seen.find("cannot write to standard output: Input/output error"), std::string::npos)
        << visible(seen);
    ASSERT_TRUE(modes_of(master, t));
    EXPECT_EQ(stty(t), found);
}

// A game stopped (Ctrl-Z, which strace sends as the computer's last move is
// written) and continued in the background, as bg does, ends its game there
// on the terminal's own screen; brought to the foreground at the question,
// from which it stopped to read, it shows the question again, on the
// terminal's own screen still, and stops at q.
TEST_F(Terminal, AGameEndedInTheBackgroundStaysOnTheTerminalsOwnScreen)
{
    if (const std::string why = strace_missing(); !why.empty())
        GTEST_SKIP() << "skipped the signals sent during a write: " << why;
    const std::vector<std::string> args = {"--computer=O", "--seed=1", "--games=2"};
    const std::vector<Step> moves = {{you_x.substr(1), "1"},
                                     {"took box 5\n" + help_keys + you_x, "2"},
                                     {"took box 3\n" + help_keys + you_x, "9"}};
    // Which write shows the computer's last move, in a run that strace watches.
    const std::string log = new_log("writes");
    ASSERT_FALSE(log.empty());
    Session watched = with(args);
    watched.through = strace_of({"-D", "-s", "65536", "-o", log, "-e", "trace=write"});
    start(watched);
    for (const Step &m : moves) {
        ASSERT_TRUE(wait_for_prompt(on_terminal(m.wait)));
        type(m.keys);
    }
    ASSERT_TRUE(wait_for_prompt(asked));
    type("q");
    EXPECT_EQ(finish(), 0);
    int n = 0, last_move = 0;
    std::ifstream traced(log);
    for (std::string line; last_move == 0 && std::getline(traced, line);) {
        n++;
        if (line.rfind("write(1, ", 0) == 0 &&
            line.find("Computer's turn [O] : 7") != std::string::npos)
            last_move = n;
    }
    std::remove(log.c_str());
    ASSERT_GT(last_move, 0);
    int resume[2];
    ASSERT_TRUE(make_pipe(resume));
    Session session = with(args);
    session.resume_on = resume[0];
    session.through = strace_of({"-D", "-o", "/dev/null", "-e", "trace=write", "-e",
                                 "inject=write:signal=TSTP:when=" + std::to_string(last_move)});
    start(session);
    close(resume[0]);
    for (const Step &m : moves) {
        ASSERT_TRUE(wait_for_prompt(on_terminal(m.wait)));
        type(m.keys);
    }
    ASSERT_TRUE(wait_for_prompt(on_terminal(stopped_by(SIGTSTP))));
    ASSERT_EQ(write(resume[1], "b", 1), 1);
    ASSERT_TRUE(wait_for_prompt(on_terminal(question(2, 2) + stopped_by(SIGTTIN))));
    ASSERT_EQ(write(resume[1], "f", 1), 1);
    close(resume[1]);
    ASSERT_TRUE(wait_for_prompt(on_terminal(question(2, 2))));
    type("q");
    EXPECT_EQ(finish(), 0);
    const size_t back = seen.rfind(on_terminal(stopped_by(SIGTTIN)));
    EXPECT_EQ(seen.find(enter, back), std::string::npos) << visible(seen.substr(back));
    EXPECT_TRUE(on_its_own_screen(seen)) << visible(seen);
}

// A continue while the game waits for its moves from a pipe left non-blocking
// wakes the wait, which shows the screen again and waits on.
TEST_F(Terminal, AContinueWhileAPipeIsWaitedFor)
{
    int moves[2];
    ASSERT_TRUE(make_pipe(moves));
    Session session;
    session.input = moves[0];
    session.nonblocking = true;
    start(session);
    close(moves[0]);
    ASSERT_TRUE(wait_for_prompt());
    kill(-game, SIGCONT);
    ASSERT_TRUE(wait_for_prompt(on_terminal(clear + back_at_1)));
    ASSERT_EQ(write(moves[1], "5\nq\n", 4), 4);
    close(moves[1]);
    EXPECT_EQ(finish(), 0);
    EXPECT_PRED_FORMAT2(
        same,
        on_terminal(join({enter, title, clear, back_at_1, clear, back_at_1, clear,
                          screen("1234X6789"), p2, leave, screen("1234X6789"), p2, stopped})),
        seen);
}

// An end of input is final: a file that grows once the game has read to its
// end, here during the computer's pause after the last number, is not read
// again, and the game ends as input ended.
TEST_F(Terminal, AnEndOfInputIsFinal)
{
    FILE *moves = file_of("5");
    ASSERT_NE(moves, nullptr);
    Session session = with({"--computer=O", "--seed=1"}, "dumb");
    session.input = fileno(moves);
    start(session);
    ASSERT_TRUE(wait_for_prompt(its_o.substr(1) + "3\r\n")); // shown for a moment
    const std::string more = " 1 2 4 6 7 8 9\n";
    ASSERT_EQ(pwrite(fileno(moves), more.data(), more.size(), 1),
              static_cast<ssize_t>(more.size()));
    EXPECT_EQ(finish(), 1);
    EXPECT_NE(seen.find(on_terminal(input_ended)), std::string::npos) << visible(seen);
    std::fclose(moves);
}

// Moves that come from a file while the screen is a terminal are all played:
// no question between games waits for an Enter that only the file could give,
// no line under the boards tells a person how to type, and a blank line is
// read past, not answered with the prompt again.
TEST_F(Terminal, GamesFromAFileAskNothing)
{
    FILE *moves = file_of("1 4 2 5 3\n\n1 2 3 5 4 6 8 7 9\n");
    ASSERT_NE(moves, nullptr);
    Session session = with({"--games=2"});
    session.input = fileno(moves);
    start(session);
    EXPECT_EQ(finish(), 0);
    EXPECT_EQ(seen.find("Press Enter"), std::string::npos) << visible(seen);
    EXPECT_EQ(seen.find(on_terminal(help)), std::string::npos) << "no one types: " << visible(seen);
    EXPECT_EQ(seen.find("turn : \t"), std::string::npos) << "asked again: " << visible(seen);
    const std::string last =
        "\tFinal score after 2 games - Player - 1: 1, Player - 2: 0, draws: 1\r\n";
    EXPECT_EQ(seen.substr(seen.size() - std::min(seen.size(), last.size())), last) << visible(seen);
    std::fclose(moves);
}

// A signal that ends the run while the computer's move is shown ends it as it
// ends any program, and still leaves the file of moves just after the one
// number the game used, for the next reader, and the terminal on its own
// screen in its own colours; so does one that comes with another signal the
// game catches, a stop or a continue, sent back to back, before or after it.
TEST_F(Terminal, ASignalLeavesTheRestOfAFile)
{
    const struct {
        int first, second; // second 0 for none; the one that ends the run is first or second
        int ending;
    } runs[] = {
        {SIGINT, 0, SIGINT},         {SIGTERM, 0, SIGTERM},     {SIGHUP, 0, SIGHUP},
        {SIGQUIT, 0, SIGQUIT},       {SIGTSTP, SIGINT, SIGINT}, {SIGINT, SIGTSTP, SIGINT},
        {SIGCONT, SIGTERM, SIGTERM}, {SIGHUP, SIGCONT, SIGHUP}, {SIGTSTP, SIGQUIT, SIGQUIT}};
    for (const auto &run : runs) {
        SCOPED_TRACE(std::string(strsignal(run.first)) + (run.second != 0 ? " then " : "") +
                     (run.second != 0 ? strsignal(run.second) : ""));
        FILE *moves = file_of("5\n9\n7\n");
        ASSERT_NE(moves, nullptr);
        Session session = with({"--computer=O", "--seed=42", "--color=always"});
        session.input = fileno(moves);
        start(session);
        ASSERT_TRUE(wait_for_prompt(its_o.substr(1) + "7\r\n")); // shown for a moment
        const auto sent = std::chrono::steady_clock::now();
        kill(-game, run.first);
        if (run.second != 0)
            kill(-game, run.second);
        EXPECT_EQ(finish(), 128 + run.ending);
        EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(4));
        EXPECT_EQ(lseek(fileno(moves), 0, SEEK_CUR), 1);
        std::fclose(moves);
        EXPECT_TRUE(on_its_own_screen(seen)) << visible(seen);
        const std::string last = last_colours(seen);
        EXPECT_TRUE(last.empty() || last == "\033[0m") << visible(seen);
    }
}

// Fills the terminal's output with bytes its other side does not read, until
// it takes no more: the game's next write waits, as for a reader that has
// stopped reading.
void fill_output(int master)
{
    const char *name = ptsname(master);
    const int fd = name == nullptr ? -1 : open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    // The terminal moves what it holds on to its other side's buffer a moment
    // later, making room again: full once a while brings no more room.
    const std::string x(4096, 'x');
    for (int still = 0; still < 5; still++) {
        while (write(fd, x.data(), x.size()) > 0)
            still = 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    close(fd);
}

// A signal that ends the game while nobody reads its terminal hands the input
// back at once, then waits a second for the codes that give the terminal
// back, no more and no less, and ends the run: here at the computer's pause,
// with the game's moves from a file, and killed during that second.
TEST_F(Terminal, ASignalAtATerminalNobodyReadsWaitsASecond)
{
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed during the second" : "left to end");
        FILE *moves = file_of("5\n9\n7\n");
        ASSERT_NE(moves, nullptr);
        Session session = with({"--computer=O", "--seed=42"});
        session.input = fileno(moves);
        start(session);
        ASSERT_TRUE(wait_for_prompt(its_o.substr(1) + "7\r\n")); // shown for a moment
        fill_output(master);
        const auto sent = std::chrono::steady_clock::now();
        kill(-game, SIGTERM);
        if (killed) {
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            kill(-game, SIGKILL);
        }
        // Its end, seen without reading the terminal, which would make room.
        while (kill(game, 0) == 0 &&
               std::chrono::steady_clock::now() - sent < std::chrono::seconds(5))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto took = std::chrono::steady_clock::now() - sent;
        EXPECT_EQ(finish(), 128 + (killed ? SIGKILL : SIGTERM));
        if (!killed) {
            EXPECT_GE(took, std::chrono::milliseconds(900));
            EXPECT_LT(took, std::chrono::milliseconds(2500));
        }
        EXPECT_EQ(lseek(fileno(moves), 0, SEEK_CUR), 1) << "the input not handed back";
        std::fclose(moves);
    }
}

// Everything shown between two waits (a read, the computer's pause) leaves
// in one write: strace shows a read or a pause before each write of a game
// against the computer played to its end, colours and all.
TEST_F(Terminal, EachFrameLeavesInOneWrite)
{
    if (const std::string why = strace_missing(); !why.empty())
        GTEST_SKIP() << "skipped the writes, which strace shows: " << why;
    const std::string log = new_log("frames");
    ASSERT_FALSE(log.empty());
    Session session = with({"--computer=O", "--seed=1"}, "xterm-256color");
    session.no_color = nullptr;
    session.prompt = you_x.substr(1);
    session.through = strace_of({"-o", log, "-e", "trace=read,write,pselect6,nanosleep"});
    start(session);
    for (const char *move : {"5\n", "9\n", "3\n", "7\n"}) {
        ASSERT_TRUE(wait_for_prompt());
        type(move);
    }
    EXPECT_EQ(finish(), 0);
    std::ifstream traced(log);
    int writes = 0, waits = 0;
    bool waited = true; // since the last write
    for (std::string line; std::getline(traced, line);) {
        if (line.rfind("write(1, ", 0) == 0) {
            writes++;
            EXPECT_TRUE(waited) << "write " << writes << " came with no wait before it: " << line;
            waited = false;
        } else if (line.rfind("read(0, ", 0) == 0 || line.rfind("pselect6(0, ", 0) == 0 ||
                   line.rfind("nanosleep(", 0) == 0) {
            waits++;
            waited = true;
        }
    }
    std::remove(log.c_str());
    // The first board; then each of the computer's three moves, shown for a
    // moment, and the board after it; the refusal of 3, a taken box; and the
    // last board.
    EXPECT_EQ(writes, 8);
    EXPECT_GE(waits, 7);
}

// A stop or a continue that comes as the game writes what the screen shows
// waits until that is kept: shown again, the screen holds it all. strace
// sends the signal as the board and its prompt are written: the write found
// first by a run that strace only watches (a sanitizer's runtime writes too).
TEST_F(Terminal, AStopOrAContinueWaitsForWhatIsShownToBeKept)
{
    if (const std::string why = strace_missing(); !why.empty())
        GTEST_SKIP() << "skipped the signals sent during a write: " << why;
    const int board = first_write(Session(), "turn : ");
    ASSERT_GT(board, 0) << "no write of the board and its prompt";
    const struct {
        int signal;
        std::string again; // what shows as the game comes back
    } signals[] = {{SIGTSTP, leave + stopped_by(SIGTSTP) + enter + clear + back_at_1},
                   {SIGCONT, clear + back_at_1}};
    for (const auto &s : signals) {
        SCOPED_TRACE(strsignal(s.signal));
        Session session;
        // strace as the game's grandchild, not its parent: the stops reach the shell.
        session.through = strace_of(
            {"-D", "-o", "/dev/null", "-e", "trace=write", "-e",
             "inject=write:signal=" + std::to_string(s.signal) + ":when=" + std::to_string(board)});
        play({"",
              session,
              {{back_at_1 + s.again, "q\n"}},
              join({enter, title, clear, back_at_1, s.again, "q\n", leave, back_at_1, "q\n",
                    stopped_typed}),
              0});
    }
}

// A stop never leaves a colour on, wherever it lands, also once the screen
// has been shown again with a mark's colour open: strace stops the game after
// each of its writes from one of the first board's on, the writes of its
// redraws included, at a terminal without an alternate screen, where the
// colours show.
TEST_F(Terminal, AStopLeavesNoColourOn)
{
    if (const std::string why = strace_missing(); !why.empty())
        GTEST_SKIP() << "skipped the signals sent during a write: " << why;
    FILE *watched = file_of("5 q\n");
    ASSERT_NE(watched, nullptr);
    Session game = with({"--computer=O", "--seed=42", "--color=always"}, "linux");
    game.input = fileno(watched);
    const int title = first_write(game, "T I C K"); // the game's first write to the screen
    std::fclose(watched);
    ASSERT_GT(title, 0);
    // Where the stops begin sets which writes they follow.
    for (const int first : {title + 2, title + 3, title + 4, title + 5}) {
        SCOPED_TRACE("stopped from write " + std::to_string(first) + " on");
        FILE *moves = file_of("5 q\n");
        ASSERT_NE(moves, nullptr);
        Session session = game;
        session.input = fileno(moves);
        session.through = strace_of({"-D", "-o", "/dev/null", "-e", "trace=write", "-e",
                                     "inject=write:signal=TSTP:when=" + std::to_string(first) +
                                         ".." + std::to_string(first + 60)});
        start(session);
        EXPECT_EQ(finish(), 0);
        std::fclose(moves);
        const std::string marker = "[stopped by signal";
        for (size_t at = seen.find(marker); at != std::string::npos;
             at = seen.find(marker, at + 1)) {
            const std::string last = last_colours(seen.substr(0, at));
            EXPECT_TRUE(last.empty() || last == "\033[0m") << visible(seen.substr(0, at));
        }
    }
}

// Brought to the foreground while it runs, as fg brings a job that is not
// stopped (no continue comes), the game draws its next board on its own
// screen; or, if that is the game's last, on the terminal's own screen, with
// no code for a screen it never entered.
TEST_F(Terminal, BroughtToTheForegroundWhileItRuns)
{
    const struct {
        const char *before, *after; // the moves before and after fg
        std::string shown;
    } runs[] = {{"1\n", "4 2 5 3\n",
                 join({title,
                       screen("123456789"),
                       p1,
                       screen("X23456789"),
                       p2,
                       "[brought to the foreground]\n",
                       enter,
                       clear,
                       screen("X23O56789"),
                       p1,
                       clear,
                       screen("XX3O56789"),
                       p2,
                       clear,
                       screen("XX3OO6789"),
                       p1,
                       leave,
                       screen("XXXOO6789"),
                       x_wins,
                       "\n"})},
                {"1 4 2 5\n", "3\n",
                 join({title, screen("123456789"), p1, screen("X23456789"), p2, screen("X23O56789"),
                       p1, screen("XX3O56789"), p2, screen("XX3OO6789"), p1,
                       "[brought to the foreground]\n", screen("XXXOO6789"), x_wins, "\n"})}};
    std::signal(SIGPIPE, SIG_IGN); // a game gone early must not end the test
    for (const auto &run : runs) {
        SCOPED_TRACE(run.before);
        int moves[2], fg[2];
        ASSERT_TRUE(make_pipe(moves));
        ASSERT_TRUE(make_pipe(fg));
        Session session;
        session.background = true;
        session.input = moves[0];
        session.foreground_on = fg[0];
        start(session);
        close(moves[0]);
        close(fg[0]);
        ASSERT_EQ(write(moves[1], run.before, std::strlen(run.before)),
                  static_cast<ssize_t>(std::strlen(run.before)));
        // All it shows before fg, up to the prompt it then waits at.
        EXPECT_TRUE(wait_for_prompt(on_terminal(run.shown.substr(0, run.shown.find("[brought")))));
        ASSERT_EQ(write(fg[1], "x", 1), 1);
        close(fg[1]);
        EXPECT_TRUE(wait_for_prompt("[brought to the foreground]\r\n"));
        ASSERT_EQ(write(moves[1], run.after, std::strlen(run.after)),
                  static_cast<ssize_t>(std::strlen(run.after)));
        close(moves[1]);
        EXPECT_EQ(finish(), 0);
        EXPECT_PRED_FORMAT2(same, on_terminal(run.shown), seen);
    }
}

// A game in the background, its moves from a pipe, stopped by SIGSTOP and
// continued there, as bg continues it: the continue finds it still in the
// background, and it writes nothing of its screen.
TEST_F(Terminal, AContinueInTheBackgroundWritesNothing)
{
    int moves[2];
    ASSERT_TRUE(make_pipe(moves));
    Session session;
    session.background = true;
    session.resume_in_background = true;
    session.input = moves[0];
    start(session);
    close(moves[0]);
    ASSERT_TRUE(wait_for_prompt());
    kill(-game, SIGSTOP);
    ASSERT_TRUE(wait_for_prompt(on_terminal(stopped_by(SIGSTOP))));
    ASSERT_EQ(write(moves[1], "q\n", 2), 2);
    close(moves[1]);
    EXPECT_EQ(finish(), 0);
    EXPECT_PRED_FORMAT2(same, on_terminal(join({title, back_at_1, stopped_by(SIGSTOP), stopped})),
                        seen);
}

// A signal that ends the game ends it while its output is frozen (Ctrl-S),
// within a second, and still leaves the terminal on its own screen, in its
// own colours, its output flowing again: at a prompt, after a refusal, and
// against the computer, after a move, whose board waits to be written.
// strace shows when the game has read the line typed after Ctrl-S, which the
// terminal took first.
TEST_F(Terminal, ASignalEndsAGameWhoseOutputIsFrozen)
{
    if (const std::string why = strace_missing(); !why.empty())
        GTEST_SKIP() << "skipped the signals sent during a frozen write: " << why;
    const struct {
        std::vector<std::string> args;
        std::string prompt, line; // typed after Ctrl-S at the first prompt
    } runs[] = {{{"--games=2"}, "turn : ", "x\n"},
                {{"--computer=O", "--seed=1", "--color=always"}, you_x.substr(1), "5\n"}};
    const std::string log = new_log("frozen");
    ASSERT_FALSE(log.empty());
    for (const auto &run : runs) {
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
            SCOPED_TRACE(std::string(strsignal(signal)) + " after " + visible(run.line) + " with " +
                         run.args[0]);
            Session session = with(run.args);
            session.prompt = run.prompt;
            session.through = strace_of({"-o", log, "-e", "trace=read"});
            start(session);
            ASSERT_TRUE(wait_for_prompt());
            type("\x13" + run.line);
            const std::string read = "read(0, \"" + visible(run.line) + "\"";
            bool was_read = false;
            for (int tries = 0; !was_read && tries < 1000; tries++) {
                std::ifstream traced(log);
                const std::string all((std::istreambuf_iterator<char>(traced)),
                                      std::istreambuf_iterator<char>());
                was_read = all.find(read) != std::string::npos;
                if (!was_read)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            EXPECT_TRUE(was_read) << "the game did not read " << visible(run.line);
            const auto sent = std::chrono::steady_clock::now();
            kill(-game, signal);
            EXPECT_EQ(finish(), 128 + signal);
            // A second at most, and room for a busy machine; far less than 5 s.
            EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(4));
            EXPECT_TRUE(on_its_own_screen(seen)) << visible(seen);
            const std::string last = last_colours(seen);
            EXPECT_TRUE(last.empty() || last == "\033[0m") << visible(seen);
        }
    }
    std::remove(log.c_str());
}

// The computer's move stays on the screen for a moment (a pause the system is
// asked for, and strace sees) only where a person sees it: not by ear, where
// it is said once, nor in the background. Keys typed before the move is seen,
// or said, are dropped (tcflush, which strace sees as TCFLSH), once it has been
// written and the pause is over, even where the terminal's output is frozen
// (Ctrl-S), but not from the background, where it would stop the game. The
// computer opens; q then stops. Keys typed before the question between games
// are dropped before it is written: what is typed after it counts.
TEST_F(Terminal, APauseAndKeysDroppedOnlyWhereTheComputersMoveIsSeen)
{
    if (const std::string why = strace_missing(); !why.empty())
        GTEST_SKIP() << "skipped the pauses, which strace counts: " << why;
    const struct {
        const char *name;
        std::vector<std::string> args;
        bool background;    // its input then a file, which it reads without stopping
        const char *prompt; // the person's, after the computer's move
        std::vector<Step> steps;
        int pauses, drops;
        const char *shown; // what is written before the keys are dropped, or after
        bool after;
    } cases[] = {{"seen",
                  {"-cX", "-s7", "--keys=never"},
                  false,
                  "turn [O] : ",
                  {{"turn [O] : ", "q\n"}},
                  1,
                  1,
                  "Computer's turn [X] : 9",
                  true},
                 {"by ear",
                  {"-cX", "-s7", "--accessible", "--keys=never"},
                  false,
                  "O: ",
                  {{"O: ", "q\n"}},
                  0,
                  1,
                  "Computer 9 bottom-right.",
                  true},
                 {"in the background",
                  {"-cX", "-s7", "--keys=never"},
                  true,
                  "turn [O] : ",
                  {},
                  0,
                  0,
                  "",
                  true},
                 {"the question",
                  {"-g2", "--keys=never"},
                  false,
                  "turn : ",
                  {{"turn : ", "1 4 2 5 3\n"}, {asked, "q\n"}},
                  0,
                  1,
                  "Press Enter for game 2",
                  false}};
    const std::string log = new_log("pauses");
    ASSERT_FALSE(log.empty());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FILE *moves = file_of("q\n");
        ASSERT_NE(moves, nullptr);
        Session session = with(c.args);
        session.background = c.background;
        session.input = c.background ? fileno(moves) : -1;
        session.prompt = c.prompt;
        session.through = strace_of({"-f", "-s", "65536", "-o", log, "-e",
                                     "trace=write,nanosleep,clock_nanosleep,pselect6,ioctl"});
        start(session);
        for (const Step &step : c.steps) {
            ASSERT_TRUE(wait_for_prompt(step.wait));
            type(step.keys);
        }
        EXPECT_EQ(finish(), 0);
        std::fclose(moves);
        EXPECT_NE(seen.find(c.prompt), std::string::npos) << visible(seen);
        std::ifstream traced(log);
        int pauses = 0, drops = 0;
        bool written = false, dropped_early = false;
        for (std::string line; std::getline(traced, line);) {
            // The game's pause: 0.8 s (a sanitizer's runtime sleeps too).
            pauses += (line.find("nanosleep(") != std::string::npos ||
                       line.find("pselect6(0,") != std::string::npos) &&
                              line.find("tv_nsec=800000000") != std::string::npos
                          ? 1
                          : 0;
            written = written || (line.find("write(1, ") != std::string::npos &&
                                  line.find(c.shown) != std::string::npos);
            const bool drop = line.find("TCFLSH") != std::string::npos;
            drops += drop ? 1 : 0;
            dropped_early = dropped_early || (drop && (pauses < c.pauses || written != c.after));
        }
        EXPECT_EQ(pauses, c.pauses) << visible(seen);
        EXPECT_EQ(drops, c.drops) << visible(seen);
        EXPECT_FALSE(dropped_early) << visible(seen);
    }
    std::remove(log.c_str());
}

// By default the marks are coloured on the screens that are the game's own
// (alone, several games), where NO_COLOR is unset or empty, not in the single
// game between two players; the legend shows it before any move.
TEST_F(Terminal, ColourByDefault)
{
    const struct {
        std::vector<std::string> args;
        const char *no_color;
        bool coloured;
    } cases[] = {{{}, nullptr, false},
                 {{"--games=2"}, nullptr, true},
                 {{"-cO", "-s1"}, nullptr, true},
                 {{"-cO", "-s1"}, "", true},
                 {{"-cO", "-s1"}, "1", false},
                 {{"--games=2", "--color=always"}, "1", true},
                 {{"--color"}, nullptr, true},
                 {{"-cO", "-s1", "--color=never"}, nullptr, false}};
    for (const auto &c : cases) {
        Session session = with(c.args);
        session.no_color = c.no_color;
        session.prompt = " : "; // the first prompt, a person's
        SCOPED_TRACE((c.args.empty() ? "" : c.args[0]) + ", NO_COLOR " +
                     (c.no_color == nullptr ? "unset" : "'" + std::string(c.no_color) + "'"));
        const std::string shown = first_screen(session);
        EXPECT_EQ(shown.find("[" + painted('X') + "]") != std::string::npos, c.coloured)
            << visible(shown);
    }
}

// A terminal that names no alternate screen, or gives no name, is cleared
// before each board but never switched to a screen of the game's own; a dumb
// one gets no codes at all. Each shows colours by default, on the screens that
// are the game's own, where NO_COLOR is unset, but the dumb one.
TEST_F(Terminal, EachKindOfTerminal)
{
    const struct {
        const char *term;
        bool alternate, cleared, coloured;
    } terms[] = {{"xterm", true, true, true},   {"", false, true, true},
                 {"linux", false, true, true},  {"vt52", false, true, true},
                 {"vt100", false, true, true},  {"vt102", false, true, true},
                 {"vt220", false, true, true},  {"ansi", false, true, true},
                 {"cons25", false, true, true}, {"dumb-emacs-ansi", true, true, true},
                 {nullptr, false, true, true},  {"dumb", false, false, false}};
    for (const auto &t : terms) {
        SCOPED_TRACE(t.term == nullptr ? "TERM unset" : "TERM=" + std::string(t.term));
        Session session = with({"-cO", "-s1"}, t.term);
        session.no_color = nullptr;
        session.prompt = " : "; // the person's
        const std::string shown = first_screen(session);
        EXPECT_EQ(shown.find(enter) != std::string::npos, t.alternate) << visible(shown);
        EXPECT_EQ(shown.find(leave) != std::string::npos, t.alternate) << visible(shown);
        EXPECT_EQ(shown.find(clear) != std::string::npos, t.cleared) << visible(shown);
        EXPECT_EQ(shown.find("[" + painted('X') + "]") != std::string::npos, t.coloured)
            << visible(shown);
        EXPECT_EQ(shown.find('\033') != std::string::npos, t.cleared) << visible(shown);
    }
}

// A signal that ends the game wherever it lands, in a board that colours its
// marks too, leaves the terminal's own colours on a terminal without an
// alternate screen: strace sends SIGINT as the game makes its nth write, for
// every write of the run.
TEST_F(Terminal, ASignalLeavesNoColourOn)
{
    if (const std::string why = strace_missing(); !why.empty())
        GTEST_SKIP() << "skipped the signals sent during a write: " << why;
    bool signalled = true;
    for (int n = 1; signalled && n < 200; n++) {
        SCOPED_TRACE("SIGINT at write " + std::to_string(n));
        FILE *moves = file_of("5 q\n");
        ASSERT_NE(moves, nullptr);
        Session session = with({"--computer=O", "--seed=42", "--color=always"}, "linux");
        session.through = strace_of({"-o", "/dev/null", "-e", "trace=write", "-e",
                                     "inject=write:signal=INT:when=" + std::to_string(n)});
        session.input = fileno(moves);
        start(session);
        const int status = finish();
        signalled = status == 128 + SIGINT; // else n is past the last write
        EXPECT_TRUE(signalled || status == 0) << status;
        std::fclose(moves);
        const std::string last = last_colours(seen);
        EXPECT_TRUE(last.empty() || last == "\033[0m") << visible(seen);
    }
    EXPECT_FALSE(signalled) << "more writes than expected";
}

// How many times `part` stands in `s`.
size_t count(const std::string &s, const std::string &part)
{
    size_t n = 0;
    for (size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + part.size()))
        n++;
    return n;
}

// How many words `s` holds.
size_t words(const std::string &s)
{
    size_t n = 0;
    for (size_t at = 0; (at = s.find_first_not_of(" \n", at)) != std::string::npos;
         at = s.find_first_of(" \n", at))
        n++;
    return n;
}

// A signal that ends the game wherever it lands, as it enters or leaves its
// screen too, leaves the terminal on its own screen: strace sends it as the
// game makes its nth write, for every write of the run, as q stops a game
// and as the first of two games ends. The moves come from a file, and each
// answer the game has used, which it leaves the file after, was asked for by
// a prompt on the screen.
TEST_F(Terminal, ASignalLeavesTheTerminalOnItsOwnScreen)
{
    if (const std::string why = strace_missing(); !why.empty())
        GTEST_SKIP() << "skipped the signals sent during a write: " << why;
    const struct {
        std::vector<std::string> args;
        const char *moves;
        int signal;
    } runs[] = {{{"--color=always"}, "5 q\n", SIGINT}, {{"--games=2"}, "1 4 2 5 3\n", SIGHUP}};
    for (const auto &run : runs) {
        bool signalled = true;
        for (int n = 1; signalled && n < 200; n++) {
            SCOPED_TRACE(std::string(strsignal(run.signal)) + " at write " + std::to_string(n) +
                         " of " + run.args[0]);
            FILE *moves = file_of(run.moves);
            ASSERT_NE(moves, nullptr);
            Session session = with(run.args);
            session.through = {
                "strace",
                "-qq",
                "-o",
                "/dev/null",
                "-e",
                "trace=write",
                "-e",
                "inject=write:signal=" + std::to_string(run.signal) + ":when=" + std::to_string(n)};
            session.input = fileno(moves);
            start(session);
            const int status = finish();
            const auto used = static_cast<size_t>(lseek(fileno(moves), 0, SEEK_CUR));
            std::fclose(moves);
            signalled = status == 128 + run.signal; // else n is past the last write
            EXPECT_TRUE(signalled || status == 0 || status == 1) << status;
            EXPECT_TRUE(on_its_own_screen(seen)) << visible(seen);
            EXPECT_GE(count(seen, "turn : "), words(std::string(run.moves).substr(0, used)))
                << "an answer used whose prompt was never shown: " << visible(seen);
        }
        EXPECT_FALSE(signalled) << "more writes than expected";
    }
}

// Where the output shows no one the computer's move (a file, /dev/null), keys
// typed ahead at the terminal all count: 5, 1 and 9, then q, typed at once.
TEST_F(Terminal, KeysTypedAheadCountWhereNothingIsShown)
{
    for (const char *where : {"file", "/dev/null"}) {
        SCOPED_TRACE(where);
        FILE *out = std::string(where) == "file" ? std::tmpfile() : std::fopen(where, "w");
        ASSERT_NE(out, nullptr);
        Session session = with({"--computer=O", "--level=medium", "--seed=1"});
        session.output = fileno(out);
        start(session);
        type("5\n1\n9\nq\n");
        EXPECT_EQ(finish(), 0) << "not all the keys counted";
        std::fclose(out);
    }
}

// Keys typed at the terminal while the output goes to a pipe (tictactoe
// --computer O | tee log) were typed by someone who sees the board through
// the pipe's reader: those typed before the computer's move is over are
// dropped all the same. The 9 typed at once with the 5 is not played.
TEST_F(Terminal, KeysTypedBlindAreDroppedWhereTheOutputIsAPipe)
{
    int out[2];
    ASSERT_TRUE(make_pipe(out));
    Session session = with({"--computer=O", "--seed=42"});
    session.output = out[1];
    start(session);
    close(out[1]);
    type("5\n9\n");
    std::string piped;
    const std::string again = "\tComputer [O] took box 7\n" + you_x;
    const bool asked_again = read_until(out[0], piped, again);
    EXPECT_TRUE(asked_again) << visible(piped);
    if (asked_again) {
        type("q\n");
        read_until(out[0], piped, "(the end: the pipe closes)");
    } else {
        kill(-game, SIGKILL); // it hangs: no more waiting
    }
    close(out[0]);
    EXPECT_EQ(finish(), asked_again ? 0 : 128 + SIGKILL);
    EXPECT_PRED_FORMAT2(
        same,
        join({title_alone, screen("123456789", computer_o), you_x, screen("1234X6789", computer_o),
              its_o, "7\n", after_computer("1234X6O89", 'O', 7), you_x, stopped}),
        piped);
}

// Keys typed at a terminal while the output goes to a file: Ctrl-D after an
// answer ends it with no line end in the file, where no keys were echoed.
TEST_F(Terminal, CtrlDWritesNoLineEndIntoAFile)
{
    FILE *out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    Session session;
    session.output = fileno(out);
    start(session);
    type("5\x04q\n");
    EXPECT_EQ(finish(), 0);
    std::rewind(out);
    std::string written;
    for (int c; (c = std::fgetc(out)) != EOF;)
        written += static_cast<char>(c);
    std::fclose(out);
    EXPECT_PRED_FORMAT2(
        same, join({title, screen("123456789"), p1, screen("1234X6789"), p2, stopped}), written);
}

// Played by ear at a terminal, the game writes what it writes to a pipe, the
// keys typed aside: no codes, whatever TERM and --color say, and no pause.
TEST_F(Terminal, PlayedByEarAsToAPipe)
{
    const std::vector<std::string> args = {"--accessible", "-cX", "-s7", "--color=always"};
    const std::vector<std::string> typed = {"b", "5", "9", "x", "0", "b", "4", "8"};
    std::string keys;
    for (const std::string &t : typed)
        keys += t + "\n";
    Launch setup;
    setup.args = args;
    const Outcome piped = run_game(keys, setup);
    ASSERT_FALSE(piped.hung);
    Session session = with(args);
    session.prompt = "O: ";
    start(session);
    for (const std::string &t : typed) {
        ASSERT_TRUE(wait_for_prompt("O: "));
        type(t + "\n");
    }
    EXPECT_EQ(finish(), 0);
    std::string want = piped.out;
    size_t at = 0;
    for (const std::string &t : typed) { // each answer echoed after its prompt
        at = want.find("O: ", at);
        ASSERT_NE(at, std::string::npos);
        at += 3;
        want.insert(at, t + "\n");
    }
    want += ear::record("hard", 0, 1, 0); // at a terminal alone
    EXPECT_PRED_FORMAT2(same, on_terminal(want), seen);
}

// Games against the computer that end each way, typed at a terminal one key
// a move: the person (X) beats the easy computer, and draws with the hard
// one; and (O) loses to it once it opens.
const std::string your_x = "Your turn [X] : ", your_o = "Your turn [O] : ";
const std::vector<std::string> easy_o = {"--computer=O", "--level=easy", "--seed=1"};
const std::vector<Step> you_win = {{your_x, "1"}, {your_x, "2"}, {your_x, "3"}};
const std::vector<std::string> hard_o = {"--computer=O", "--seed=1"};
const std::vector<Step> you_draw = {
    {your_x, "5"}, {your_x, "1"}, {your_x, "6"}, {your_x, "2"}, {your_x, "7"}};
const std::vector<std::string> hard_x = {"--computer=X", "--seed=7"};
const std::vector<Step> you_lose = {{your_o, "5"}, {your_o, "4"}, {your_o, "8"}};

// A session of the game with `args`, its record in the state folder `state`.
Session keeping(const std::vector<std::string> &args, const std::string &state)
{
    Session session = with(args);
    session.env = {"XDG_STATE_HOME=" + state};
    return session;
}

// What --record, after `args`, shows of the record in the state folder `state`.
Outcome record_shown(const std::string &state, std::vector<std::string> args = {})
{
    Launch shown;
    args.emplace_back("--record");
    shown.args = args;
    shown.env = {"XDG_STATE_HOME=" + state};
    return run_game("", shown);
}

std::string contents(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool ends_with(const std::string &s, const std::string &end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The permissions of `path`, or -1 where it is missing.
int mode_of(const std::string &path)
{
    struct stat st = {};
    return stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

// Each game finished against the computer at a terminal counts in the record
// its runs share, won, lost or drawn at its level, and the run ends by
// showing that level's; a game stopped counts for no one, and a run stopped
// between games keeps those it finished. The record is a file a person can
// read, in a folder of the player's alone, and --record shows every level.
TEST_F(Terminal, TheRecordKeepsEveryFinishedGame)
{
    const std::string state = state_folders() + "/shared", path = state + "/tictactoe/record";
    struct Run {
        std::vector<std::string> args;
        std::vector<Step> steps;
        std::string record;
    };
    std::vector<std::string> three = easy_o;
    three.emplace_back("--games=3");
    std::vector<Step> one_of_three = you_win;
    one_of_three.push_back({"or q to stop: ", "q"});
    const Run runs[] = {{easy_o, you_win, record("easy", 1, 0, 0)},
                        {hard_o, you_draw, record("hard", 0, 0, 1)},
                        {hard_x, you_lose, record("hard", 0, 1, 1)},
                        {hard_x, {{your_o, "q"}}, record("hard", 0, 1, 1)},
                        {three, one_of_three, record("easy", 2, 0, 0)}};
    for (const Run &r : runs) {
        EXPECT_EQ(act(keeping(r.args, state), r.steps), 0);
        EXPECT_TRUE(ends_with(seen, on_terminal(r.record)))
            << "not " << visible(r.record) << " at the end of " << visible(seen);
    }
    EXPECT_EQ(contents(path), "# tictactoe: games against the computer, won, lost and drawn\n"
                              "easy 2 0 0\nmedium 0 0 0\nhard 0 1 1\n");
    EXPECT_EQ(mode_of(state + "/tictactoe"), 0700);
    const Outcome shown = record_shown(state);
    EXPECT_EQ(shown.out, records(path) + record("easy", 2, 0, 0) + record("medium", 0, 0, 0) +
                             record("hard", 0, 1, 1));
    EXPECT_EQ(shown.err, "");
    EXPECT_EQ(shown.status, 0);
}

// What the record at `folder` is, and its folder where a file stands there.
std::string record_at(const std::string &folder)
{
    const std::string path = folder + "/record";
    std::string is = std::filesystem::is_regular_file(folder) ? "a file: " + contents(folder) : "";
    if (std::filesystem::is_directory(path))
        return is + "a folder";
    return is + (std::filesystem::exists(path) ? "a file: " + contents(path) : "none");
}

// A record that cannot be read or written leaves the games to play as they
// would, and to end with the status they would have had, and the record as
// it was; the run says why in one line as it ends.
TEST_F(Terminal, ARecordThatCannotBeKeptIsSaidAndLeftAsItIs)
{
    struct Broken {
        const char *what;
        void (*make)(const std::string &folder); // the game's folder, in a state folder made
        long file_limit;
        std::string (*said)(const std::string &path);
    };
    const Broken broken[] = {
        {"a file the game did not write",
         [](const std::string &folder) {
             std::filesystem::create_directory(folder);
             std::ofstream(folder + "/record") << "hard 1 2\n";
         },
         -1, [](const std::string &path) { return cannot_read_record(path); }},
        {"a folder in its place",
         [](const std::string &folder) { std::filesystem::create_directories(folder + "/record"); },
         -1, [](const std::string &path) { return cannot_read_record(path, "Is a directory"); }},
        {"a file where its folder should be",
         [](const std::string &folder) { std::ofstream(folder) << "mine\n"; }, -1,
         [](const std::string &path) { return cannot_keep_record(path, "Not a directory"); }},
        {"a full disk",
         [](const std::string &folder) {
             std::filesystem::create_directory(folder);
             std::filesystem::create_symlink("/dev/full", folder + "/record.new");
         },
         -1,
         [](const std::string &path) {
             return cannot_keep_record(path, "No space left on device");
         }},
        {"ulimit -f 0", [](const std::string &) {}, 0,
         [](const std::string &path) { return cannot_keep_record(path, "File too large"); }},
    };
    int n = 0;
    for (const Broken &b : broken) {
        SCOPED_TRACE(b.what);
        const std::string state = state_folders() + "/broken-" + std::to_string(n++),
                          folder = state + "/tictactoe";
        std::filesystem::create_directories(state);
        b.make(folder);
        const std::string before = record_at(folder);
        Session session = keeping(easy_o, state);
        session.file_limit = b.file_limit;
        EXPECT_EQ(act(session, you_win), 0);
        EXPECT_TRUE(ends_with(seen, on_terminal(you_won + "\n" + b.said(folder + "/record"))))
            << visible(seen);
        EXPECT_EQ(record_at(folder), before);
    }
    // By ear, the reason on a line of its own, and the record's name in lines
    // of 40 cells.
    const std::string folder = state_folders() + "/broken-0/tictactoe", path = folder + "/record";
    Session by_ear =
        keeping({"--accessible", "-cO", "-leasy", "-s1"}, state_folders() + "/broken-0");
    EXPECT_EQ(act(by_ear, {{"X: ", "1"}, {"X: ", "2"}, {"X: ", "3"}}), 0);
    EXPECT_TRUE(ends_with(seen, on_terminal(ear::cannot_read_record(path)))) << visible(seen);
    EXPECT_EQ(record_at(folder), "a file: hard 1 2\n");
}

// Only a person at a terminal against the computer keeps a record: a piped
// run, and two players at a terminal, write nothing. --record with no record
// yet shows every level at none, making nothing; with one it cannot read,
// it says why and ends with 1.
TEST_F(Terminal, OnlyAPersonAtATerminalAgainstTheComputerKeepsARecord)
{
    const std::string state = state_folders() + "/none", path = state + "/tictactoe/record";
    Launch piped;
    piped.args = easy_o;
    piped.env = {"XDG_STATE_HOME=" + state};
    EXPECT_EQ(run_game("1\n2\n3\n", piped).status, 0);
    const std::vector<Step> x_wins = {{"turn : ", "1\n"},
                                      {"turn : ", "4\n"},
                                      {"turn : ", "2\n"},
                                      {"turn : ", "5\n"},
                                      {"turn : ", "3\n"}};
    EXPECT_EQ(act(keeping({}, state), x_wins), 0);
    EXPECT_EQ(act(keeping({"--games=1"}, state), x_wins), 0);
    const Outcome none = record_shown(state);
    EXPECT_EQ(none.out, records(path) + record("easy", 0, 0, 0) + record("medium", 0, 0, 0) +
                            record("hard", 0, 0, 0));
    EXPECT_EQ(none.status, 0);
    // By ear, the name in lines of 40 cells.
    EXPECT_EQ(record_shown(state, {"--accessible"}).out,
              ear::records(path) + ear::record("easy", 0, 0, 0) + ear::record("medium", 0, 0, 0) +
                  ear::record("hard", 0, 0, 0));
    EXPECT_FALSE(std::filesystem::exists(state));
    std::filesystem::create_directories(state + "/tictactoe");
    std::ofstream(path) << "# by hand\nhard 1 2 3\nhard two\n";
    const Outcome bad = record_shown(state);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err, cannot_read_record(path));
    EXPECT_EQ(bad.status, 1);
}

// A relative XDG_STATE_HOME is ignored: the record goes under the home
// folder's .local/state, each folder made for it the player's alone.
TEST_F(Terminal, ARelativeStateFolderIsIgnored)
{
    const std::string home = state_folders() + "/home";
    std::filesystem::create_directories(home);
    Session session = with(easy_o);
    session.env = {"XDG_STATE_HOME=relative", "HOME=" + home};
    EXPECT_EQ(act(session, you_win), 0);
    const std::string path = home + "/.local/state/tictactoe/record";
    EXPECT_TRUE(ends_with(seen, on_terminal(record("easy", 1, 0, 0))));
    EXPECT_EQ(contents(path), "# tictactoe: games against the computer, won, lost and drawn\n"
                              "easy 1 0 0\nmedium 0 0 0\nhard 0 0 0\n");
    for (const char *folder : {"/.local", "/.local/state", "/.local/state/tictactoe"})
        EXPECT_EQ(mode_of(home + folder), 0700) << folder;
    EXPECT_FALSE(std::filesystem::exists("relative"));
}

// What terminals show, and how their games end, played at once: each game
// started as its session says, the same `steps` taken at each (its keys
// typed once its terminal shows what the step waits for), with PATH set to
// `path`; a status of -1 for one that hung: quiet for 10 s, or not ended by
// the deadline of 30 s. One thread polls them all, so that every fork is a
// single-threaded process's.
std::vector<std::pair<int, std::string>> at_once(const std::vector<Session> &sessions,
                                                 const std::vector<Step> &steps,
                                                 const std::string &path)
{
    struct Game {
        AtTerminal t;
        std::string seen;
        size_t from = 0, step = 0;
        bool open = true, hung = false;
        std::chrono::steady_clock::time_point heard; // when it last showed something
    };
    std::vector<Game> games(sessions.size());
    for (size_t g = 0; g < sessions.size(); g++) {
        games[g].t = start_at_terminal(sessions[g], path);
        games[g].open = games[g].t.shell > 0;
        games[g].heard = std::chrono::steady_clock::now();
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (bool any = true; any && std::chrono::steady_clock::now() < deadline;) {
        std::vector<pollfd> fds;
        for (Game &g : games) {
            for (size_t at = 0;
                 g.open && g.step < steps.size() &&
                 (at = g.seen.find(on_terminal(steps[g.step].wait), g.from)) != std::string::npos;
                 g.step++) {
                g.from = at + on_terminal(steps[g.step].wait).size();
                (void)!write(g.t.master, steps[g.step].keys.data(), steps[g.step].keys.size());
            }
            fds.push_back({g.open ? g.t.master : -1, POLLIN, 0});
        }
        any = false;
        if (poll(fds.data(), fds.size(), 100) < 0)
            break;
        for (size_t g = 0; g < games.size(); g++) {
            char buf[4096];
            const ssize_t n = fds[g].revents != 0 ? read(fds[g].fd, buf, sizeof buf) : 0;
            const auto now = std::chrono::steady_clock::now();
            if (fds[g].revents != 0 && n <= 0) {
                games[g].open = false; // the game has ended and the terminal is closed
            } else if (n > 0) {
                games[g].seen.append(buf, static_cast<size_t>(n));
                games[g].heard = now;
            } else if (games[g].open && now - games[g].heard > std::chrono::seconds(10)) {
                games[g].open = false;
                games[g].hung = true;
            }
            any = any || games[g].open;
        }
    }
    std::vector<std::pair<int, std::string>> ended;
    for (Game &g : games) {
        int status = -1;
        if (g.t.shell > 0) {
            // One whose terminal has closed is ending: a moment for its shell.
            bool hung = g.hung;
            status = end_of(g.t.shell,
                            std::chrono::steady_clock::now() +
                                std::chrono::seconds(g.hung || g.open ? 0 : 2),
                            hung);
            if (hung) {
                kill(-g.t.game, SIGKILL);
                status = -1;
            }
            close(g.t.master);
        }
        ended.emplace_back(status, g.seen);
    }
    return ended;
}

// The record as the game writes it, `won` games at easy and no other.
std::string easy_record(int won)
{
    return "# tictactoe: games against the computer, won, lost and drawn\neasy " +
           std::to_string(won) + " 0 0\nmedium 0 0 0\nhard 0 0 0\n";
}

// A signal that ends the run, or a kill, at any of the calls that touch the
// record, as it counts a game and then shows it, leaves the record as it was
// before the game or as it is after, whole; and the next run counts its game.
// The calls are those a run makes, as strace sees them; each point is played
// by a game of its own, all at once.
TEST_F(Terminal, ARunEndedAnywhereInTheRecordsUpdateLeavesItWhole)
{
    if (const std::string why = strace_missing(); !why.empty())
        GTEST_SKIP() << "skipped the ends at each call, which strace makes: " << why;
    const std::string old_record = easy_record(1), new_record = easy_record(2);
    // The state folder `n`, holding the old record; strace's options to watch
    // the calls on the record's files there.
    auto folder_of = [](int n) { return state_folders() + "/ended-" + std::to_string(n); };
    auto prepare = [&](int n) {
        const std::string folder = folder_of(n) + "/tictactoe";
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/record") << old_record;
        return std::vector<std::string>{"-P", folder,
                                        "-P", folder + "/record",
                                        "-P", folder + "/record.new",
                                        "-P", folder + "/record.lock"};
    };
    const std::string log = new_log("record");
    ASSERT_FALSE(log.empty());
    std::vector<std::string> watched = prepare(0);
    watched.insert(watched.begin(), {"-o", log});
    Session traced = keeping(easy_o, folder_of(0));
    traced.through = strace_of(watched);
    const auto run = at_once({traced}, you_win, path);
    ASSERT_EQ(run[0].first, 0) << visible(run[0].second);
    // Each call by its name and which of its name it is.
    std::vector<std::string> points;
    std::map<std::string, int> seen_of;
    std::ifstream calls(log);
    for (std::string line; std::getline(calls, line);) {
        const std::string name = line.substr(0, line.find('('));
        points.push_back(name + ":when=" + std::to_string(++seen_of[name]));
    }
    std::remove(log.c_str());
    ASSERT_GE(points.size(), 10U) << "strace saw too few calls on the record";
    ASSERT_EQ(contents(folder_of(0) + "/tictactoe/record"), new_record);
    for (const int signal : {SIGKILL, SIGTERM}) {
        SCOPED_TRACE(signal == SIGKILL ? "killed" : "ended by SIGTERM");
        std::vector<Session> ended, next;
        for (size_t p = 0; p < points.size(); p++) {
            const int n = static_cast<int>(p) + 1 + (signal == SIGKILL ? 0 : 1000);
            std::vector<std::string> options = prepare(n);
            options.insert(options.begin(),
                           {"-o", "/dev/null", "-e",
                            "inject=" + points[p].substr(0, points[p].find(':')) +
                                ":signal=" + (signal == SIGKILL ? "KILL" : "TERM") +
                                points[p].substr(points[p].find(':'))});
            ended.push_back(keeping(easy_o, folder_of(n)));
            ended.back().through = strace_of(options);
            next.push_back(keeping(easy_o, folder_of(n)));
        }
        const auto cut = at_once(ended, you_win, path);
        std::vector<int> won(points.size());
        int old_ones = 0;
        for (size_t p = 0; p < points.size(); p++) {
            const std::string left =
                contents(folder_of(static_cast<int>(p) + 1 + (signal == SIGKILL ? 0 : 1000)) +
                         "/tictactoe/record");
            EXPECT_EQ(cut[p].first, 128 + signal) << "at " << points[p];
            EXPECT_TRUE(left == old_record || left == new_record)
                << "at " << points[p] << ", the record is " << visible(left);
            won[p] = left == old_record ? 1 : 2;
            old_ones += left == old_record ? 1 : 0;
        }
        // Ends before the new record is in place, and after.
        EXPECT_GT(old_ones, 0);
        EXPECT_LT(old_ones, static_cast<int>(points.size()));
        const auto then = at_once(next, you_win, path);
        for (size_t p = 0; p < points.size(); p++) {
            EXPECT_EQ(then[p].first, 0) << "after " << points[p];
            EXPECT_TRUE(ends_with(then[p].second, on_terminal(record("easy", won[p] + 1, 0, 0))))
                << "after " << points[p] << ": " << visible(then[p].second);
        }
    }
}

} // namespace
