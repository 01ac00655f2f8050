// The computer player: which boxes it may take at each level (easy any,
// medium the obvious, hard never loses and sets traps), and its choice among
// them, the same for a seed on every system.
#include "tictactoe.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <numeric>
#include <random>
#include <utility>

namespace {

// A grid is two sets of boxes, the X side's and the O side's, each a 9-bit
// number: bit n - 1 stands for box n. Grids are remembered by their number in
// base 3, each box a digit: 0 free, 1 X, 2 O. The board's eight symmetries
// (turns and mirror images) leave every score and chance as it is, so a grid
// is remembered under the least number of its eight images: one search serves
// them all, so a move costs microseconds.
using boxes = unsigned;

const boxes all_boxes = 0x1ff;
const int positions = 19683; // 3^9
const int symmetries = 8;
const int stored_above = 20; // a score is stored this much higher, so that 0 means none

// What a mark adds to the number of each of the eight images: [digit - 1][box][image].
struct image_table {
    std::uint16_t adds[2][9][symmetries] = {};
    constexpr image_table()
    {
        const int weight[9] = {6561, 2187, 729, 243, 81, 27, 9, 3, 1};
        for (int box = 0; box < 9; box++) {
            const int r = box / 3, c = box % 3;
            const int to[symmetries] = {
                r * 3 + c, r * 3 + 2 - c, (2 - r) * 3 + c, (2 - r) * 3 + 2 - c,
                c * 3 + r, c * 3 + 2 - r, (2 - c) * 3 + r, (2 - c) * 3 + 2 - r,
            };
            for (int s = 0; s < symmetries; s++)
                for (int digit = 1; digit <= 2; digit++)
                    adds[digit - 1][box][s] = static_cast<std::uint16_t>(digit * weight[to[s]]);
        }
    }
};
constexpr image_table images;

// For each of the 512 sets of boxes: whether it holds a whole row, column or
// diagonal; the boxes that would complete one; and how many boxes it has.
struct set_table {
    bool has_line[512] = {};
    std::uint16_t completing[512] = {};
    std::uint8_t size[512] = {};
    constexpr set_table()
    {
        boxes line_sets[8] = {};
        for (int l = 0; l < 8; l++)
            for (const int cell : lines[l])
                line_sets[l] |= 1U << cell;
        for (boxes set = 0; set < 512; set++) {
            for (const boxes line : line_sets) {
                has_line[set] = has_line[set] || (set & line) == line;
                const boxes missing = line & ~set;
                if (missing != 0 && (missing & (missing - 1)) == 0) // one box short of the line
                    completing[set] = static_cast<std::uint16_t>(completing[set] | missing);
            }
            if (has_line[set]) // a line already: any box still makes one
                completing[set] = all_boxes;
            for (boxes rest = set; rest != 0; rest &= rest - 1)
                size[set]++;
        }
    }
};
constexpr set_table sets;

// A Mersenne Twister, whose raw output the standard fixes, reduced here
// rather than by a library distribution: a seed gives the same game everywhere.
// It is counted in raw numbers drawn since it was seeded, so that a move taken
// back takes its draws back too.
std::mt19937::result_type seeded_with = static_cast<std::mt19937::result_type>(
    std::chrono::system_clock::now().time_since_epoch().count() ^
    std::chrono::steady_clock::now().time_since_epoch().count());
std::mt19937 random_bits(seeded_with);
unsigned long long drawn = 0;

// The score of each grid to the side to move, plus `stored_above`; 0 while not worked out.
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

// One side of a grid and the other, from the side to move: its boxes, the
// other side's, its digit in the grid's numbers, and the numbers of the grid's
// eight images.
struct grid {
    boxes mine, theirs;
    int digit; // 1 when the side to move plays X, 2 for O
    std::uint16_t numbers[symmetries];

    // The grid after the side to move takes `box`, seen from the other side.
    [[nodiscard]] grid after(int box) const
    {
        grid next{theirs, mine | 1U << box, 3 - digit, {}};
        const std::uint16_t *add = images.adds[digit - 1][box];
        for (int s = 0; s < symmetries; s++)
            next.numbers[s] = static_cast<std::uint16_t>(numbers[s] + add[s]);
        return next;
    }
    [[nodiscard]] boxes free() const { return all_boxes & ~(mine | theirs); }
    [[nodiscard]] int marks() const { return sets.size[mine | theirs]; }
    // The number it is remembered by: the least of its images'.
    [[nodiscard]] int key() const
    {
        std::uint16_t least = numbers[0];
        for (int s = 1; s < symmetries; s++)
            least = std::min(least, numbers[s]);
        return least;
    }
};

// The free boxes where the side with `own` would complete a line.
boxes completing(boxes own, boxes free)
{
    return sets.completing[own] & free;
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

int search(const grid &g, int marks, signed char &remembered);

// The score of `g` to the side to move, who is to place mark number `marks` + 1:
// 10 - n for a win it can force when the game has n marks, n - 10 for a loss it
// cannot avoid, 0 for a draw. Searched only where it is not known yet.
inline int score(const grid &g, int marks)
{
    if (sets.has_line[g.theirs])
        return marks - 10;
    if (marks == 9)
        return 0;
    signed char &remembered = scores[g.key()];
    return remembered != 0 ? remembered - stored_above : search(g, marks, remembered);
}

// Works out the score of `g` and remembers it. A box that wins at once is the
// best there is, and while the other side threatens a line, every box but
// those that block it loses at the next mark, and no better than a block:
// only blocks are searched, and no block at all when two lines are threatened.
int search(const grid &g, int marks, signed char &remembered)
{
    int best = -10;
    const boxes threats = completing(g.theirs, g.free());
    if (completing(g.mine, g.free()) != 0) {
        best = 10 - (marks + 1);
    } else if (sets.size[threats] > 1) {
        best = marks + 2 - 10; // one block leaves the other line to complete
    } else {
        const boxes moves = threats != 0 ? threats : g.free();
        const int most = 10 - (marks + 3); // a win at its next mark but one
        for (int box = 0; box < 9 && best < most; box++)
            if ((moves >> box & 1) != 0)
                best = std::max(best, -score(g.after(box), marks + 1));
    }
    remembered = static_cast<signed char>(best + stored_above);
    return best;
}

fraction work_out(const grid &g, int computer_digit, int marks, fraction &remembered);

// The chance that hard, playing the mark of `computer_digit`, wins from `g`,
// which holds `marks` marks, against a person who errs: one who, at each move,
// with even odds either takes any free box or plays as medium does. Worked out
// only where it is not known yet.
inline fraction chance(const grid &g, int computer_digit, int marks)
{
    if (sets.has_line[g.theirs]) // who just moved won
        return {static_cast<std::uint16_t>(g.digit == computer_digit ? 0 : 1), 1};
    if (marks == 9)
        return {0, 1};
    fraction &remembered = chances[computer_digit - 1][g.key()];
    return remembered.den != 0 ? remembered : work_out(g, computer_digit, marks, remembered);
}

// The boxes hard may take for the side to move: the best scores (playing the
// game out every way there is, each side choosing its best, a quicker win
// scoring higher and a slower loss less low), and among moves that keep a
// draw those with the best chance against a person who errs, worked out
// exactly, as a fraction, so that every build makes the same choices;
// that chance, the best of theirs, in `odds` when asked for. A box that wins
// at once is the best there is, and one that blocks the other side's only
// threat is better than any other.
boxes hard_boxes(const grid &g, fraction *odds = nullptr)
{
    const boxes free = g.free();
    if (const boxes wins = completing(g.mine, free)) {
        if (odds != nullptr)
            *odds = {1, 1};
        return wins;
    }
    const boxes threats = completing(g.theirs, free);
    const boxes moves = sets.size[threats] == 1 ? threats : free;
    const int marks = g.marks();
    grid after[9];
    int best = -100;
    boxes found = 0;
    for (int box = 0; box < 9; box++) {
        if ((moves >> box & 1) == 0)
            continue;
        after[box] = g.after(box);
        const int s = -score(after[box], marks + 1);
        if (s > best) {
            best = s;
            found = 0;
        }
        if (s == best)
            found |= 1U << box;
    }
    if (best != 0 && odds == nullptr)
        return found; // the quickest win, or the slowest loss
    fraction top{0, 1};
    boxes traps = 0;
    for (int box = 0; box < 9; box++) {
        if ((found >> box & 1) == 0)
            continue;
        const fraction c = chance(after[box], g.digit, marks + 1);
        if (top < c) {
            top = c;
            traps = 0;
        }
        if (c == top)
            traps |= 1U << box;
    }
    if (odds != nullptr)
        *odds = top;
    return best != 0 ? found : traps;
}

// Works out the chance of `g` and remembers it: at hard's turn the best of
// its moves, at the person's the chances after each box weighted by how
// likely the person is to take it.
fraction work_out(const grid &g, int computer_digit, int marks, fraction &remembered)
{
    if (g.digit == computer_digit) {
        hard_boxes(g, &remembered);
        return remembered;
    }
    // Any free box with odds 1/2f, and each of medium's with 1/2m more.
    const boxes free = g.free();
    const boxes likely = medium_boxes(g);
    const std::uint64_t f = sets.size[free];
    const std::uint64_t m = sets.size[likely];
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
    grid g{0, 0, 1, {}};
    for (int box = 0; box < 9; box++) {
        const char cell = cell_of(box + 1);
        if (!taken(cell))
            continue;
        const int digit = cell == 'X' ? 1 : 2;
        (digit == 1 ? g.mine : g.theirs) |= 1U << box;
        for (int s = 0; s < symmetries; s++)
            g.numbers[s] =
                static_cast<std::uint16_t>(g.numbers[s] + images.adds[digit - 1][box][s]);
    }
    if (turn == 'O') {
        std::swap(g.mine, g.theirs);
        g.digit = 2;
    }
    return g;
}

// A number from 0 to n - 1, every one as likely: raw numbers from the top of
// the generator's range, where n does not divide it evenly, are drawn again.
unsigned long uniform(unsigned long n)
{
    const unsigned long long range = std::mt19937::max() + 1ULL; // 2^32
    const unsigned long long limit = range - range % n;
    unsigned long long r;
    do {
        r = random_bits();
        drawn++;
    } while (r >= limit);
    return static_cast<unsigned long>(r % n);
}

} // namespace

int computer_moves()
{
    const grid g = grid_now();
    switch (settings.computer_level) {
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
    unsigned long nth = uniform(sets.size[moves]);
    for (int box = 0;; box++)
        if (((moves >> box) & 1) != 0 && nth-- == 0)
            return box + 1;
}

void seed_computer(unsigned long seed)
{
    seeded_with = static_cast<std::mt19937::result_type>(seed);
    random_bits.seed(seeded_with);
    drawn = 0;
}

unsigned long long computer_draws()
{
    return drawn;
}

void computer_draws_back(unsigned long long draws)
{
    random_bits.seed(seeded_with);
    random_bits.discard(draws);
    drawn = draws;
}
