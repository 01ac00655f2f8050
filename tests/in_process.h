// Runs the game's functions inside the test, on a fresh game, with the
// players' input and the screen replaced by strings.
#ifndef TICTACTOE_TESTS_IN_PROCESS_H
#define TICTACTOE_TESTS_IN_PROCESS_H

#include "tictactoe.h"

#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

class InProcess {
public:
    InProcess() : old_in(std::cin.rdbuf(&in)), old_out(std::cout.rdbuf(&out)) { new_game(); }
    ~InProcess()
    {
        std::cin.rdbuf(old_in);
        std::cout.rdbuf(old_out);
        std::cin.clear();
        std::cout.clear();
    }
    InProcess(const InProcess &) = delete;
    InProcess &operator=(const InProcess &) = delete;

    // Puts every piece of the game state back to how a run starts, then the
    // cells to `grid`; the game is shown on the screen.
    static void new_game(const char *grid = "123456789")
    {
        ::new_game();
        progress = {};
        run_view = &by_eye;
        std::memcpy(board, grid, 9);
    }

    // Makes `text` all that is left on standard input.
    void type(const std::string &text)
    {
        in.str(text);
        std::cin.clear();
    }

    // What has been written since the last call.
    std::string shown()
    {
        std::string s = out.str();
        out.str("");
        return s;
    }

private:
    std::stringbuf in, out;
    std::streambuf *old_in, *old_out;
};

#endif
