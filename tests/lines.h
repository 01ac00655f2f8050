// The rule of the game, written out for the tests independently of the game's code.
#ifndef TICTACTOE_TESTS_LINES_H
#define TICTACTOE_TESTS_LINES_H

// True when `mark` fills a row, a column or a diagonal of `grid`, nine cells row by row.
inline bool has_line(const char *grid, char mark)
{
    static const int lines[8][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6},
                                    {1, 4, 7}, {2, 5, 8}, {0, 4, 8}, {2, 4, 6}};
    for (const auto &l : lines)
        if (grid[l[0]] == mark && grid[l[1]] == mark && grid[l[2]] == mark)
            return true;
    return false;
}

#endif
