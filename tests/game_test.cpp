// The end-of-game test and the reading of one move, inside the process.
#include "in_process.h"
#include "transcript.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

struct Grid {
    const char *cells; // row by row
    bool goes_on;
    bool drawn;
};

const Grid grids[] = {
    {"123456789", true, false},  // a new game
    {"XO3456789", true, false},  // nothing complete
    {"XXXOO6789", false, false}, // top row
    {"XO3XO6X89", false, false}, // left column
    {"1O3XO6XO9", false, false}, // middle column, for O
    {"12X4X6X89", false, false}, // diagonal from the top right
    {"XOXOXO78X", false, false}, // diagonal from the top left
    {"XOXXOOOXX", false, true},  // full, no line
    {"XOXOOXOXX", false, false}, // full, and the last mark made a line
    {"XOXXOOOX9", true, false},  // one box left
};

TEST(Gameover, DecidesFromTheGrid)
{
    for (const Grid &g : grids) {
        SCOPED_TRACE(g.cells);
        InProcess::new_game(g.cells);
        EXPECT_EQ(gameover(), g.goes_on);
        EXPECT_EQ(draw, g.drawn);
    }
}

// Boxes are numbered left to right, top to bottom; the named one takes the mark in turn.
TEST(PlayerTurn, PlacesTheMarkInTheNamedBox)
{
    const int rows[9] = {0, 0, 0, 1, 1, 1, 2, 2, 2};
    const int columns[9] = {0, 1, 2, 0, 1, 2, 0, 1, 2};
    InProcess game;
    for (int box = 1; box <= 9; box++) {
        SCOPED_TRACE("box " + std::to_string(box));
        InProcess::new_game();
        game.type(std::to_string(box) + "\n");
        player_turn();
        EXPECT_EQ(game.shown(), text::p1);
        EXPECT_EQ(choice, box);
        EXPECT_EQ(row, rows[box - 1]);
        EXPECT_EQ(column, columns[box - 1]);
        EXPECT_EQ(board[row][column], 'X');
        EXPECT_EQ(turn, 'O');
    }
}

// A refused answer changes no cell and keeps the turn; only the number read is kept.
TEST(PlayerTurn, RefusalsLeaveTheGameAsItWas)
{
    InProcess game;
    InProcess::new_game("1234X6789");
    turn = 'O';
    game.type("5\n42\n");
    player_turn(); // ends with the input, having placed nothing
    EXPECT_EQ(game.shown(),
              text::join({text::p2, text::filled, text::p2, text::invalid, text::p2}));
    EXPECT_EQ(std::string(&board[0][0], 9), "1234X6789");
    EXPECT_EQ(turn, 'O');
    EXPECT_EQ(choice, 42);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 1);
    EXPECT_FALSE(std::cin);
}

// By ear, the question between games and a key typed at it fit a braille
// display's 40 cells, up to a thousand games.
TEST(Question, ByEarItAndAKeyFit)
{
    InProcess game;
    for (const int games : {2, 10, 100, 999, 1000}) {
        for (const int next : {2, games}) {
            SCOPED_TRACE("game " + std::to_string(next) + " of " + std::to_string(games));
            settings.games = games;
            progress.game_number = next - 1;
            by_ear.question();
            EXPECT_LE(game.shown().size() + 1, 40U);
        }
    }
    settings = {};
}

// The end of a run keeps its status, and asks for Enter only in a console
// window of the game's own (one process in it: the game), where its question
// can be read: on the screen, or where the error message went once the screen
// has failed (status 2).
TEST(Window, AsksOnlyInAWindowOfItsOwn)
{
#ifdef _WIN32
    const char *nothing = "NUL";
#else
    const char *nothing = "/dev/null";
#endif
    const int keyboard = dup(0); // the wait ends at once on an input that has ended
    const int ended = open(nothing, O_RDONLY);
    ASSERT_GE(ended, 0);
    ASSERT_EQ(dup2(ended, 0), 0);
    const std::string question = "Press Enter to close this window.";
    for (const int processes : {0, 1, 2, 3}) {
        for (const int status : {0, 1, 2, 64}) {
            SCOPED_TRACE(std::to_string(processes) + " processes, status " +
                         std::to_string(status));
            std::stringbuf screen, errors;
            std::streambuf *old_out = std::cout.rdbuf(&screen);
            std::streambuf *old_err = std::cerr.rdbuf(&errors);
            EXPECT_EQ(finish(status, processes), status);
            std::cout.rdbuf(old_out);
            std::cerr.rdbuf(old_err);
            std::cout.clear();
            const bool asks = processes == 1;
            EXPECT_EQ(screen.str(), asks && status != 2 ? question : "");
            EXPECT_EQ(errors.str(), asks && status == 2 ? question : "");
        }
    }
    dup2(keyboard, 0);
    close(keyboard);
    close(ended);
}

} // namespace
