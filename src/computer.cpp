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
// move costs microseconds. Choices come from a Mersenne Twister whose raw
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

const int lines[8][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6},
                         {1, 4, 7}, {2, 5, 8}, {0, 4, 8}, {2, 4, 6}};
const int positions = 19683; // 3^9 grids of free, X and O cells
const int known = 20;        // added to a score when it is remembered

std::mt19937 random_bits(static_cast<std::mt19937::result_type>(
    std::chrono::system_clock::now().time_since_epoch().count() ^
    std::chrono::steady_clock::now().time_since_epoch().count()));

// The score of each grid to the side to move, plus `known`; 0 while not worked out.
signed char scores[positions];

// A probability as an exact fraction in lowest terms. Its denominators stay
// below 2^10 in this game, so the cross products that compare two never come
// near 64 bits.
struct fraction {
    std::uint64_t num = 0, den = 0; // den 0: not worked out yet
};

fraction reduced(std::uint64_t num, std::uint64_t den)
{
    const std::uint64_t common = std::gcd(num, den);
    return {num / common, den / common};
}

bool operator<(const fraction &a, const fraction &b)
{
    return a.num * b.den < b.num * a.den;
}

bool operator==(const fraction &a, const fraction &b)
{
    return a.num == b.num && a.den == b.den;
}

// The chance that hard wins from each grid against a person who errs, for the
// computer playing X ([0]) and O ([1]).
fraction chances[2][positions];

bool taken(char cell)
{
    return cell == 'X' || cell == 'O';
}

// The boxes where `mark` would complete a line, as bits.
int completing(const char *grid, char mark)
{
    int boxes = 0;
    for (const auto &l : lines) {
        int own = 0, free_box = -1;
        for (int box : l) {
            if (grid[box] == mark)
                own++;
            else if (!taken(grid[box]))
                free_box = box;
        }
        if (own == 2 && free_box >= 0)
            boxes |= 1 << free_box;
    }
    return boxes;
}

bool has_line(const char *grid, char mark)
{
    for (const auto &l : lines)
        if (grid[l[0]] == mark && grid[l[1]] == mark && grid[l[2]] == mark)
            return true;
    return false;
}

int free_boxes(const char *grid)
{
    int boxes = 0;
    for (int box = 0; box < 9; box++)
        if (!taken(grid[box]))
            boxes |= 1 << box;
    return boxes;
}

// How many boxes `boxes` holds.
int count(int boxes)
{
    int n = 0;
    for (int box = 0; box < 9; box++)
        n += (boxes >> box) & 1;
    return n;
}

// The boxes medium may take for `mover`: those completing its own line, else
// those blocking the other's, else any free box.
int medium_boxes(const char *grid, char mover)
{
    if (const int wins = completing(grid, mover))
        return wins;
    if (const int blocks = completing(grid, mover == 'X' ? 'O' : 'X'))
        return blocks;
    return free_boxes(grid);
}

int index_of(const char *grid)
{
    int index = 0;
    for (int box = 0; box < 9; box++)
        index = index * 3 + (grid[box] == 'X' ? 1 : grid[box] == 'O' ? 2 : 0);
    return index;
}

int score(char *grid, char mover, int marks);

// The score to `mover` of taking the free `box` as mark number `marks` + 1.
int score_of_move(char *grid, int box, char mover, int marks)
{
    const char digit = grid[box];
    grid[box] = mover;
    const int s = -score(grid, mover == 'X' ? 'O' : 'X', marks + 1);
    grid[box] = digit;
    return s;
}

// The score of `grid` to `mover`, who is to place mark number `marks` + 1:
// 10 - n for a win it can force when the game has n marks, n - 10 for a loss it
// cannot avoid, 0 for a draw.
int score(char *grid, char mover, int marks)
{
    if (has_line(grid, mover == 'X' ? 'O' : 'X'))
        return marks - 10;
    if (marks == 9)
        return 0;
    signed char &remembered = scores[index_of(grid)];
    if (remembered != 0)
        return remembered - known;
    int best = -10;
    for (int box = 0; box < 9; box++)
        if (!taken(grid[box]))
            best = std::max(best, score_of_move(grid, box, mover, marks));
    remembered = static_cast<signed char>(best + known);
    return best;
}

fraction chance(char *grid, char computer_mark, int marks);

// The chance of `computer_mark` after `mover` takes the free `box` as mark
// number `marks` + 1.
fraction chance_of_move(char *grid, int box, char mover, char computer_mark, int marks)
{
    const char digit = grid[box];
    grid[box] = mover;
    const fraction c = chance(grid, computer_mark, marks + 1);
    grid[box] = digit;
    return c;
}

// The boxes hard may take for `mover`: the best scores, and among moves that
// keep a draw those with the best chance against a person who errs.
int hard_boxes(char *grid, char mover)
{
    int marks = 0;
    for (int box = 0; box < 9; box++)
        marks += taken(grid[box]) ? 1 : 0;
    int best = -100, boxes = 0;
    for (int box = 0; box < 9; box++) {
        if (taken(grid[box]))
            continue;
        const int s = score_of_move(grid, box, mover, marks);
        if (s > best) {
            best = s;
            boxes = 0;
        }
        if (s == best)
            boxes |= 1 << box;
    }
    if (best != 0)
        return boxes; // the quickest win, or the slowest loss
    fraction top{0, 1};
    int traps = 0;
    for (int box = 0; box < 9; box++) {
        if (((boxes >> box) & 1) == 0)
            continue;
        const fraction c = chance_of_move(grid, box, mover, mover, marks);
        if (top < c) {
            top = c;
            traps = 0;
        }
        if (c == top)
            traps |= 1 << box;
    }
    return traps;
}

// The chance that hard, playing `computer_mark`, wins from `grid`, which holds
// `marks` marks, against a person who errs: at hard's turn the best of its
// moves, at the person's the chances after each box weighted by how likely
// the person is to take it.
fraction chance(char *grid, char computer_mark, int marks)
{
    const char person = computer_mark == 'X' ? 'O' : 'X';
    if (has_line(grid, computer_mark))
        return {1, 1};
    if (has_line(grid, person) || marks == 9)
        return {0, 1};
    fraction &remembered = chances[computer_mark == 'O' ? 1 : 0][index_of(grid)];
    if (remembered.den != 0)
        return remembered;
    fraction sum{0, 1};
    if ((marks % 2 == 0 ? 'X' : 'O') == computer_mark) { // hard's turn: its best move
        const int moves = hard_boxes(grid, computer_mark);
        for (int box = 0; box < 9; box++)
            if (((moves >> box) & 1) != 0)
                sum = std::max(sum, chance_of_move(grid, box, computer_mark, computer_mark, marks));
        return remembered = sum;
    }
    // Any free box with odds 1/2f, and each of medium's with 1/2m more.
    const int free = free_boxes(grid);
    const int likely = medium_boxes(grid, person);
    const auto f = static_cast<std::uint64_t>(count(free));
    const auto m = static_cast<std::uint64_t>(count(likely));
    for (int box = 0; box < 9; box++) {
        if (((free >> box) & 1) == 0)
            continue;
        const fraction c = chance_of_move(grid, box, person, computer_mark, marks);
        const std::uint64_t weight = m + (((likely >> box) & 1) != 0 ? f : 0);
        sum = reduced(sum.num * c.den + weight * c.num * sum.den, sum.den * c.den);
    }
    return remembered = reduced(sum.num, sum.den * 2 * f * m);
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
    char grid[9];
    for (int box = 0; box < 9; box++)
        grid[box] = board[box / 3][box % 3];
    switch (computer_level) {
    case level::easy:
        break;
    case level::medium:
        return medium_boxes(grid, turn);
    case level::hard:
        return hard_boxes(grid, turn);
    }
    return free_boxes(grid);
}

int computer_choice()
{
    const int moves = computer_moves();
    unsigned long nth = uniform(static_cast<unsigned long>(count(moves)));
    for (int box = 0;; box++)
        if (((moves >> box) & 1) != 0 && nth-- == 0)
            return box + 1;
}

void seed_computer(unsigned long seed)
{
    random_bits.seed(static_cast<std::mt19937::result_type>(seed));
}
