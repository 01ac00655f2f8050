// The computer player's choices, inside the process: hard never loses, medium
// takes and blocks lines, easy takes any free box, and a seed repeats a game.
#include "in_process.h"
#include "lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cstddef>
#include <initializer_list>
#include <numeric>
#include <ostream>
#include <string>

namespace {

std::string grid_now()
{
    return {&board[0][0], 9};
}

int free_boxes()
{
    int boxes = 0;
    for (int box = 0; box < 9; box++)
        if (grid_now()[box] != 'X' && grid_now()[box] != 'O')
            boxes |= 1 << box;
    return boxes;
}

// Boxes where `mark` would complete a line now.
int winning_boxes(char mark)
{
    int boxes = 0;
    for (int box = 0; box < 9; box++) {
        std::string g = grid_now();
        if ((free_boxes() >> box & 1) == 0)
            continue;
        g[box] = mark;
        if (has_line(g.c_str(), mark))
            boxes |= 1 << box;
    }
    return boxes;
}

// Plays on from the current position every way there is: every move of the
// person, and every move the computer may choose. Counts the outcomes; fails on
// a loss, and on a computer's move that lets an immediate win pass.
struct Proof {
    char computer;
    long wins = 0, draws = 0, positions = 0;

    void explore()
    {
        const std::string g = grid_now();
        const char other = computer == 'X' ? 'O' : 'X';
        ASSERT_FALSE(has_line(g.c_str(), other)) << "the computer lost at " << g;
        if (has_line(g.c_str(), computer)) {
            wins++;
            return;
        }
        if (free_boxes() == 0) {
            draws++;
            return;
        }
        positions++;
        int moves = free_boxes();
        if (turn == computer) {
            moves = computer_moves();
            ASSERT_NE(moves, 0) << g;
            ASSERT_EQ(moves & ~free_boxes(), 0) << "a taken box offered at " << g;
            if (const int wins_now = winning_boxes(computer)) {
                ASSERT_EQ(moves & ~wins_now, 0) << "an immediate win passed over at " << g;
            }
        }
        for (int box = 0; box < 9; box++) {
            if ((moves >> box & 1) == 0)
                continue;
            const char mover = turn;
            board[box / 3][box % 3] = mover;
            turn = mover == 'X' ? 'O' : 'X';
            explore();
            board[box / 3][box % 3] = static_cast<char>('1' + box);
            turn = mover;
            if (testing::Test::HasFatalFailure())
                return;
        }
    }
};

TEST(Hard, NeverLosesAndTakesEveryImmediateWin)
{
    settings.computer_level = level::hard;
    for (const char mark : {'X', 'O'}) {
        SCOPED_TRACE(std::string("computer plays ") + mark);
        InProcess::new_game();
        Proof proof{mark};
        proof.explore();
        EXPECT_GT(proof.wins, 0);
        EXPECT_GT(proof.draws, 0);
        std::printf("computer as %c: %ld positions, %ld wins, %ld draws, no loss\n", mark,
                    proof.positions, proof.wins, proof.draws);
    }
}

// The boxes as bits, bit n - 1 for box n.
int boxes(std::initializer_list<int> numbers)
{
    int bits = 0;
    for (int n : numbers)
        bits |= 1 << (n - 1);
    return bits;
}

struct Position {
    const char *grid;
    char turn;
    int moves; // the boxes the level may take, bit n - 1 for box n
    const char *why;
};

// At level `at`, the computer may take exactly the boxes each position lists.
template <std::size_t n> void expect_moves(level at, const Position (&positions)[n])
{
    settings.computer_level = at;
    for (const Position &p : positions) {
        SCOPED_TRACE(std::string(p.grid) + ", " + p.turn + ": " + p.why);
        InProcess::new_game(p.grid);
        turn = p.turn;
        EXPECT_EQ(computer_moves(), p.moves);
    }
}

// clang-format off
const Position hard_positions[] = {
    {"123456789", 'X', boxes({1, 3, 7, 9}), "a corner: the opening an erring player most often loses to"},
    {"1234X6789", 'O', boxes({1, 3, 7, 9}), "a corner against the centre"},
    {"X23456789", 'O', boxes({5}), "the centre against a corner: the one move that does not lose"},
    {"1X3456789", 'O', boxes({1, 3}), "a corner beside the edge taken"},
    {"XX3OO6789", 'X', boxes({3}), "the win at once, not a slower one"},
};
// clang-format on

TEST(Hard, ChoosesTheBestTraps)
{
    expect_moves(level::hard, hard_positions);
}

// A chance as an exact fraction in lowest terms.
struct Odds {
    unsigned long long num, den;

    Odds operator+(const Odds &o) const { return lowest(num * o.den + o.num * den, den * o.den); }
    Odds operator*(const Odds &o) const { return lowest(num * o.num, den * o.den); }
    bool operator==(const Odds &o) const { return num == o.num && den == o.den; }
    static Odds lowest(unsigned long long n, unsigned long long d)
    {
        const unsigned long long g = std::gcd(n, d);
        return {n / g, d / g};
    }
};

// The largest numerator and denominator chance_to_win() has met since it was reset.
unsigned long long widest = 0;

std::ostream &operator<<(std::ostream &out, const Odds &o)
{
    return out << o.num << '/' << o.den;
}

// The chance that the computer wins from here against a person who, at each
// move, with even odds takes any free box or plays as medium would (completes
// a line, else blocks one, else any box), walking every line of play: every
// box the person may take, and every box the computer may choose, each as
// likely as the others.
Odds chance_to_win(char computer)
{
    const char person = computer == 'X' ? 'O' : 'X';
    const std::string g = grid_now();
    if (has_line(g.c_str(), computer))
        return {1, 1};
    if (has_line(g.c_str(), person) || free_boxes() == 0)
        return {0, 1};
    const int free = free_boxes();
    int moves = computer_moves(), likely = 0;
    if (turn == person) {
        likely = winning_boxes(person);
        likely = likely != 0 ? likely : winning_boxes(computer);
        likely = likely != 0 ? likely : free;
        moves = free;
    }
    const auto bits = [](int b) {
        return static_cast<unsigned long long>(std::bitset<9>(b).count());
    };
    Odds sum{0, 1};
    for (int box = 0; box < 9; box++) {
        if ((moves >> box & 1) == 0)
            continue;
        const Odds odds = turn == computer
                              ? Odds{1, bits(moves)}
                              : Odds{1, 2 * bits(free)} +
                                    Odds{(likely >> box & 1) != 0 ? 1ULL : 0, 2 * bits(likely)};
        const char mover = turn;
        board[box / 3][box % 3] = mover;
        turn = person == mover ? computer : person;
        sum = sum + odds * chance_to_win(computer);
        board[box / 3][box % 3] = static_cast<char>('1' + box);
        turn = mover;
    }
    widest = std::max({widest, sum.num, sum.den});
    return sum;
}

// Against a person who errs, hard wins as often as any player that never loses
// can; its chance from every grid on the way, which the game keeps in 16-bit
// halves, fits them.
TEST(Hard, WinsAsOftenAsCanBeAgainstAPersonWhoErrs)
{
    settings.computer_level = level::hard;
    const struct {
        char computer;
        Odds most;
    } cases[] = {{'X', {493, 512}}, {'O', {22, 35}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("computer plays ") + c.computer);
        InProcess::new_game();
        widest = 0;
        EXPECT_EQ(chance_to_win(c.computer), c.most);
        EXPECT_LT(widest, 1U << 16);
    }
}

const Position medium_positions[] = {
    {"XX3OO6789", 'X', 1 << 2, "completes its own row"},
    {"XX3OO6X89", 'O', 1 << 5, "completes its own row rather than block"},
    {"X23O56789", 'O', 0x1ff & ~(1 << 0) & ~(1 << 3), "nothing to take or block: any free box"},
    {"XO34X6789", 'O', 1 << 8, "blocks the diagonal"},
    {"O2OX5X789", 'X', 1 << 4, "completes its own row rather than block"},
    {"OO3XX6X8O", 'X', 1 << 2 | 1 << 5, "two ways to win: either"},
    {"XO3O5X789", 'X', 1 << 4 | 1 << 6 | 1 << 7 | 1 << 8 | 1 << 2,
     "blind to the fork it could make"},
};

TEST(Medium, WinsWhenItCanBlocksWhenItMust)
{
    expect_moves(level::medium, medium_positions);
}

// Every box the computer may take comes up under some seed, and only those.
TEST(Choice, EveryAllowedBoxAndNoOther)
{
    const struct {
        level at;
        const char *grid;
        int allowed; // 0: every free box
    } cases[] = {{level::easy, "X2O4O6X89", 0},
                 {level::easy, "123456789", 0},
                 {level::hard, "123456789", boxes({1, 3, 7, 9})},
                 {level::hard, "XX3XOO789", boxes({3, 7})}}; // two wins at once
    for (const auto &c : cases) {
        SCOPED_TRACE(c.grid);
        settings.computer_level = c.at;
        InProcess::new_game(c.grid);
        turn = 'X';
        const int allowed = computer_moves();
        EXPECT_EQ(allowed, c.allowed == 0 ? free_boxes() : c.allowed);
        int seen = 0;
        for (unsigned long seed = 0; seed < 200; seed++) {
            seed_computer(seed);
            const int box = computer_choice();
            ASSERT_TRUE(box >= 1 && box <= 9) << "seed " << seed << " gave box " << box;
            seen |= 1 << (box - 1);
        }
        EXPECT_EQ(seen, allowed);
    }
}

// The same seed gives the same choices, here and on every other system: the
// generator's raw output is fixed by the standard and reduced by the game itself.
TEST(Choice, SeedRepeatsTheChoices)
{
    settings.computer_level = level::easy;
    InProcess::new_game();
    std::string boxes;
    seed_computer(4294967295UL);
    for (int i = 0; i < 20; i++)
        boxes += static_cast<char>('0' + computer_choice());
    EXPECT_EQ(boxes, "14974284752859761923");
}

} // namespace
