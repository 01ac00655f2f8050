// Every possible game, played move by move through the game's own gameover()
// and player_turn(), judged by a referee written here from the rules alone.
#include "in_process.h"
#include "lines.h"
#include "transcript.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>

namespace {

class Referee {
public:
    explicit Referee(InProcess &game) : game(game) {}

    // Plays on from the current position every way there is.
    void explore(int moves)
    {
        const char winner = line_owner();
        const bool over = winner != ' ' || moves == 9;
        if (gameover() == over) {
            mismatch("gameover() says the game " + std::string(over ? "goes on" : "is over"));
            return;
        }
        if (draw != (over && winner == ' ')) {
            mismatch("draw flag wrong");
            return;
        }
        if (over) {
            // player_turn() passes the turn on after each move, so the mark
            // in turn is never the one that moved last.
            const char last = turn == 'X' ? 'O' : 'X';
            if (winner != ' ' && winner != last)
                mismatch("the winner is not the last to move");
            (winner == 'X' ? x_wins : winner == 'O' ? o_wins : draws)++;
            by_length[moves]++;
            return;
        }
        const char mover = moves % 2 == 0 ? 'X' : 'O';
        for (int box = 0; box < 9; box++) {
            if (grid[box] != ' ')
                continue;
            const State saved = save();
            game.type(std::to_string(box + 1) + "\n");
            player_turn();
            grid[box] = mover;
            if (!moved_to(box, mover))
                return;
            explore(moves + 1);
            grid[box] = ' ';
            restore(saved);
        }
    }

    long x_wins = 0, o_wins = 0, draws = 0;
    std::array<long, 10> by_length{};
    long mismatches = 0;
    std::string first_mismatch;

private:
    struct State {
        std::array<char, 9> cells;
        char turn;
        bool draw;
    };

    [[nodiscard]] State save() const
    {
        State s{};
        std::copy(&board[0][0], &board[0][0] + 9, s.cells.begin());
        s.turn = turn;
        s.draw = draw;
        return s;
    }

    static void restore(const State &s)
    {
        std::copy(s.cells.begin(), s.cells.end(), &board[0][0]);
        turn = s.turn;
        draw = s.draw;
    }

    [[nodiscard]] char line_owner() const
    {
        return has_line(grid.data(), 'X') ? 'X' : has_line(grid.data(), 'O') ? 'O' : ' ';
    }

    // The move was taken at once, in the named box only, and the turn passed on.
    bool moved_to(int box, char mover)
    {
        const std::string prompt = mover == 'X' ? text::p1 : text::p2;
        if (game.shown() != prompt)
            return mismatch("the move was not taken at the first prompt");
        for (int i = 0; i < 9; i++) {
            const char want = grid[i] == ' ' ? static_cast<char>('1' + i) : grid[i];
            if (board[i / 3][i % 3] != want)
                return mismatch("box " + std::to_string(i + 1) + " holds the wrong thing");
        }
        if (turn == mover || row != box / 3 || column != box % 3 || choice != box + 1)
            return mismatch("turn, row, column or choice wrong after the move");
        return true;
    }

    bool mismatch(const std::string &what)
    {
        if (mismatches++ == 0) {
            std::ostringstream where;
            for (char c : grid)
                where << (c == ' ' ? '.' : c);
            first_mismatch = what + " at " + where.str();
        }
        return false;
    }

    InProcess &game;
    std::array<char, 9> grid{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
};

TEST(EveryGame, OutcomesAndLengthsMatchTheCount)
{
    InProcess game;
    Referee referee(game);
    referee.explore(0);

    ASSERT_EQ(referee.mismatches, 0) << referee.first_mismatch;
    EXPECT_EQ(referee.x_wins, 131184);
    EXPECT_EQ(referee.o_wins, 77904);
    EXPECT_EQ(referee.draws, 46080);
    EXPECT_EQ(referee.x_wins + referee.o_wins + referee.draws, 255168);
    // Games end after 5 to 9 moves; the 9-move games are 81,792 wins and the draws.
    const std::array<long, 10> lengths = {0, 0, 0, 0, 0, 1440, 5328, 47952, 72576, 127872};
    EXPECT_EQ(referee.by_length, lengths);
}

} // namespace
