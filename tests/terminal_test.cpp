// The game at a real terminal: what a player sees, byte for byte.
#include "transcript.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace text;

namespace {

const std::string clear = "\033[H\033[2J";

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
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (master >= 0)
            close(master);
        std::system(("rm -rf " + traps).c_str());
    }

    [[nodiscard]] bool marked() const { return access(mark.c_str(), F_OK) == 0; }

    void start()
    {
        pid = forkpty(&master, nullptr, nullptr, nullptr);
        if (pid == 0) {
            setenv("PATH", path.c_str(), 1);
            execl(TICTACTOE_BIN, "tictactoe", static_cast<char *>(nullptr));
            _exit(127);
        }
        ASSERT_GT(pid, 0);
    }

    // Reads what the game shows until it has written a new prompt (true) or has
    // closed the terminal (false). Fails the test if the game goes quiet first.
    bool wait_for_prompt()
    {
        const size_t from = seen.size();
        for (;;) {
            if (seen.size() > from && seen.size() >= 7 &&
                seen.compare(seen.size() - 7, 7, "turn : ") == 0)
                return true;
            pollfd p = {master, POLLIN, 0};
            if (poll(&p, 1, 10000) != 1) {
                ADD_FAILURE() << "the game waits without showing its prompt";
                return false;
            }
            char buf[4096];
            ssize_t n = read(master, buf, sizeof buf);
            if (n <= 0)
                return false; // the game has ended and the terminal is closed
            seen.append(buf, static_cast<size_t>(n));
        }
    }

    void type(const std::string &keys) const
    {
        ASSERT_EQ(write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    int finish()
    {
        while (wait_for_prompt()) {
        }
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    std::string traps, mark, path;
    pid_t pid = -1;
    int master = -1;
    std::string seen; // every byte the terminal has shown
};

// Every board comes on a cleared screen, each prompt is shown before the game
// waits, typed answers echo where the prompt left the cursor, and no other
// program is started to clear the screen.
TEST_F(Terminal, WholeGameOnClearedScreens)
{
    start();
    for (const char *move : {"1\n", "4\n", "2\n", "5\n", "3\n"}) {
        ASSERT_TRUE(wait_for_prompt());
        type(move);
    }
    EXPECT_EQ(finish(), 0);
    EXPECT_EQ(
        seen,
        on_terminal(join(
            {title, clear, screen("123456789"), p1, "1\n", clear, screen("X23456789"), p2,
             "4\n", clear, screen("X23O56789"), p1, "2\n", clear, screen("XX3O56789"), p2,
             "5\n", clear, screen("XX3OO6789"), p1, "3\n", clear, screen("XXXOO6789"), x_wins})));
    EXPECT_FALSE(marked()) << "the game started another program";
}

// Ctrl-D at the prompt ends the game with a message, not a verdict.
TEST_F(Terminal, EndOfInputKeyStopsTheGame)
{
    start();
    ASSERT_TRUE(wait_for_prompt());
    type("7\n");
    ASSERT_TRUE(wait_for_prompt());
    type("\x04");
    EXPECT_EQ(finish(), 1);
    EXPECT_EQ(seen, on_terminal(join({title, clear, screen("123456789"), p1, "7\n", clear,
                                      screen("123456X89"), p2, "\n", input_ended})));
}

} // namespace
