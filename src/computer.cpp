// The computer player: which boxes it may take at each level, and its choice
// among them.
//
// hard plays perfectly: every box is scored by playing the game out every way
// there is, each side always choosing its best, with a quicker win scoring
// higher and a slower loss less low. Scores are remembered for each grid (at
// most 3^9 of them), so a move costs microseconds. Choices come from a Mersenne
// Twister whose raw output the standard fixes, reduced here rather than by a
// library distribution, so a seed gives the same game everywhere.
#include "game_state.h"

#include <algorithm>
#include <chrono>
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

// The boxes whose move scores best for `mover`.
int best_boxes(char *grid, char mover)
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
    return boxes;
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
    const char other = turn == 'X' ? 'O' : 'X';
    switch (computer_level) {
    case level::easy:
        break;
    case level::medium:
        if (const int wins = completing(grid, turn))
            return wins;
        if (const int blocks = completing(grid, other))
            return blocks;
        break;
    case level::hard:
        return best_boxes(grid, turn);
    }
    return free_boxes(grid);
}

int computer_choice()
{
    const int moves = computer_moves();
    unsigned long count = 0;
    for (int box = 0; box < 9; box++)
        count += (moves >> box) & 1;
    unsigned long nth = uniform(count);
    for (int box = 0;; box++)
        if (((moves >> box) & 1) != 0 && nth-- == 0)
            return box + 1;
}

void seed_computer(unsigned long seed)
{
    random_bits.seed(static_cast<std::mt19937::result_type>(seed));
}
