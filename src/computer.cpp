// The computer player: which boxes it may take at each level, and its choice
// among them.
//
// hard never loses and sets traps. Every box is scored by playing the game out
// every way there is, each side always choosing its best, with a quicker win
// scoring higher and a slower loss less low: hard takes the quickest win it
// can force, and in a lost position the slowest loss. Where best play draws, it
// keeps the draw, and among the moves that do it takes those that most often
// win against a person who errs: one who, at each move, with even odds either
// takes any free box or plays as medium does. That chance is worked out
// exactly, as a fraction, so that every build makes the same choices.
// Scores and chances are remembered for each grid (at most 3^9 of them), so a
// move costs microseconds; a grid's score is searched only as far as it must
// be. Choices come from a Mersenne Twister whose raw
// output the standard fixes, reduced here rather than by a library
// distribution, so a seed gives the same game everywhere.
#include "game_state.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <numeric>
#include <random>

char computer = 0;
level computer_level = level::hard;

namespace {

// A grid is two sets of boxes, the X side's and the O side's, each a 9-bit
// number: bit n - 1 stands for box n. Grids are remembered by their number in
// base 3, each box a digit: 0 free, 1 X, 2 O.
using boxes = unsigned;

const boxes all_boxes = 0x1ff;
const int positions = 19683; // 3^9
const int known = 20;        // added to a score when it is remembered
const int place[9] = {6561, 2187, 729, 243, 81, 27, 9, 3, 1}; // each box's base-3 digit

// Whether a set of boxes holds a whole row, column or diagonal, for each of the 512.
struct line_table {
    bool has[512] = {};
    constexpr line_table()
    {
        const boxes lines[8] = {0007, 0070, 0700, 0111, 0222, 0444, 0421, 0124};
        for (boxes set = 0; set < 512; set++)
            for (const boxes line : lines)
                has[set] = has[set] || (set & line) == line;
    }
};
constexpr line_table lines;

std::mt19937 random_bits(static_cast<std::mt19937::result_type>(
    std::chrono::system_clock::now().time_since_epoch().count() ^
    std::chrono::steady_clock::now().time_since_epoch().count()));

// The score of each grid to the side to move, plus `known`; 0 while not worked out.
signed char scores[positions];

// A probability as an exact fraction in lowest terms. Its denominators stay
// below 2^10 in this game, so it is kept in 16 bits each and worked out in 64.
struct fraction {
    std::uint16_t num = 0, den = 0; // den 0: not worked out yet
};

fraction reduced(std::uint64_t num, std::uint64_t den)
{
    const std::uint64_t common = std::gcd(num, den);
    return {static_cast<std::uint16_t>(num / common), static_cast<std::uint16_t>(den / common)};
}

bool operator<(const fraction &a, const fraction &b)
{
    return static_cast<std::uint32_t>(a.num) * b.den < static_cast<std::uint32_t>(b.num) * a.den;
}

bool operator==(const fraction &a, const fraction &b)
{
    return a.num == b.num && a.den == b.den;
}

// The chance that hard wins from each grid against a person who errs, for the
// computer playing X ([0]) and O ([1]).
fraction chances[2][positions];

// One side of a grid and the other, from the side to move: its boxes, its
// digit in the grid's number, and the other side's boxes.
struct grid {
    boxes mine, theirs;
    int number, digit; // digit: 1 when the side to move plays X, 2 for O

    // The grid after the side to move takes `box`, seen from the other side.
    [[nodiscard]] grid after(int box) const
    {
        return {theirs, mine | 1U << box, number + digit * place[box], 3 - digit};
    }
    [[nodiscard]] boxes free() const { return all_boxes & ~(mine | theirs); }
    [[nodiscard]] int marks() const { return count(mine | theirs); }

    static int count(boxes set)
    {
        int n = 0;
        for (; set != 0; set &= set - 1)
            n++;
        return n;
    }
};

// The free boxes where the side with `own` would complete a line.
boxes completing(boxes own, boxes free)
{
    boxes found = 0;
    for (int box = 0; box < 9; box++)
        if ((free >> box & 1) != 0 && lines.has[own | 1U << box])
            found |= 1U << box;
    return found;
}

// The boxes medium may take for the side to move: those completing its own
// line, else those blocking the other's, else any free box.
boxes medium_boxes(const grid &g)
{
    if (const boxes wins = completing(g.mine, g.free()))
        return wins;
    if (const boxes blocks = completing(g.theirs, g.free()))
        return blocks;
    return g.free();
}

// The score of `g` to the side to move, who is to place mark number `marks` + 1:
// 10 - n for a win it can force when the game has n marks, n - 10 for a loss it
// cannot avoid, 0 for a draw. A box that wins at once is the best there is,
// and while the other side threatens a line, every box but those that block
// it loses at the next mark: only those are searched.
int score(const grid &g, int marks)
{
    if (lines.has[g.theirs])
        return marks - 10;
    if (marks == 9)
        return 0;
    signed char &remembered = scores[g.number];
    if (remembered != 0)
        return remembered - known;
    int best = -10;
    if (completing(g.mine, g.free()) != 0) {
        best = 10 - (marks + 1);
    } else {
        boxes moves = completing(g.theirs, g.free());
        if (moves == 0)
            moves = g.free();
        else if (moves != g.free())
            best = marks + 2 - 10;
        for (int box = 0; box < 9; box++)
            if ((moves >> box & 1) != 0)
                best = std::max(best, -score(g.after(box), marks + 1));
    }
    remembered = static_cast<signed char>(best + known);
    return best;
}

fraction chance(const grid &g, int computer_digit, int marks);

// The boxes hard may take for the side to move: the best scores, and among
// moves that keep a draw those with the best chance against a person who errs.
boxes hard_boxes(const grid &g)
{
    const int marks = g.marks();
    int best = -100;
    boxes found = 0;
    for (int box = 0; box < 9; box++) {
        if ((g.free() >> box & 1) == 0)
            continue;
        const int s = -score(g.after(box), marks + 1);
        if (s > best) {
            best = s;
            found = 0;
        }
        if (s == best)
            found |= 1U << box;
    }
    if (best != 0)
        return found; // the quickest win, or the slowest loss
    fraction top{0, 1};
    boxes traps = 0;
    for (int box = 0; box < 9; box++) {
        if ((found >> box & 1) == 0)
            continue;
        const fraction c = chance(g.after(box), g.digit, marks + 1);
        if (top < c) {
            top = c;
            traps = 0;
        }
        if (c == top)
            traps |= 1U << box;
    }
    return traps;
}

// The chance that hard, playing the mark of `computer_digit`, wins from `g`,
// which holds `marks` marks, against a person who errs: one who, at each move,
// with even odds either takes any free box or plays as medium does. At hard's
// turn it is the best of its moves, at the person's the chances after each box
// weighted by how likely the person is to take it.
fraction chance(const grid &g, int computer_digit, int marks)
{
    const bool hard_to_move = g.digit == computer_digit;
    if (lines.has[g.theirs])
        return {static_cast<std::uint16_t>(hard_to_move ? 0 : 1), 1}; // who just moved won
    if (marks == 9)
        return {0, 1};
    fraction &remembered = chances[computer_digit - 1][g.number];
    if (remembered.den != 0)
        return remembered;
    if (hard_to_move) {
        const boxes moves = hard_boxes(g);
        fraction best{0, 1};
        for (int box = 0; box < 9; box++)
            if ((moves >> box & 1) != 0)
                best = std::max(best, chance(g.after(box), computer_digit, marks + 1));
        return remembered = best;
    }
    // Any free box with odds 1/2f, and each of medium's with 1/2m more.
    const boxes free = g.free();
    const boxes likely = medium_boxes(g);
    const auto f = static_cast<std::uint64_t>(grid::count(free));
    const auto m = static_cast<std::uint64_t>(grid::count(likely));
    std::uint64_t num = 0, den = 1;
    for (int box = 0; box < 9; box++) {
        if ((free >> box & 1) == 0)
            continue;
        const fraction c = chance(g.after(box), computer_digit, marks + 1);
        const std::uint64_t weight = m + ((likely >> box & 1) != 0 ? f : 0);
        const std::uint64_t common = std::gcd(den, std::uint64_t{c.den});
        num = num * (c.den / common) + weight * c.num * (den / common);
        den = den / common * c.den;
    }
    return remembered = reduced(num, den * 2 * f * m);
}

// The grid on the board, from the side of the mark in turn.
grid grid_now()
{
    boxes x = 0, o = 0;
    int number = 0;
    for (int box = 0; box < 9; box++) {
        const char cell = board[box / 3][box % 3];
        x |= cell == 'X' ? 1U << box : 0;
        o |= cell == 'O' ? 1U << box : 0;
        number += (cell == 'X' ? 1 : cell == 'O' ? 2 : 0) * place[box];
    }
    return turn == 'X' ? grid{x, o, number, 1} : grid{o, x, number, 2};
}

// A number from 0 to n - 1, every one as likely: raw numbers from the top of
// the generator's range, where n does not divide it evenly, are drawn again.
unsigned long uniform(unsigned long n)
{
    const unsigned long long range = std::mt19937::max() + 1ULL; // 2^32
    const unsigned long long limit = range - range % n;
    unsigned long long r;
    do
        r = random_bits();
    while (r >= limit);
    return static_cast<unsigned long>(r % n);
}

} // namespace

int computer_moves()
{
    const grid g = grid_now();
    switch (computer_level) {
    case level::easy:
        break;
    case level::medium:
        return static_cast<int>(medium_boxes(g));
    case level::hard:
        return static_cast<int>(hard_boxes(g));
    }
    return static_cast<int>(g.free());
}

int computer_choice()
{
    const int moves = computer_moves();
    unsigned long nth = uniform(static_cast<unsigned long>(grid::count(static_cast<boxes>(moves))));
    for (int box = 0;; box++)
        if (((moves >> box) & 1) != 0 && nth-- == 0)
            return box + 1;
}

void seed_computer(unsigned long seed)
{
    random_bits.seed(static_cast<std::mt19937::result_type>(seed));
}
