// libFuzzer target: arbitrary bytes as the players' input to a whole game, read
// through the game's own input code from descriptor 0, as the program reads it.
//
// Whatever the input, the game must end (a verdict, a player's q, or input
// running out), each move must put the mover's mark on a free box and nothing
// else, the marks must alternate, and the verdict must agree with the final grid.
#include "in_process.h"
#include "lines.h"
#include "tictactoe.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Standard input becomes a file rewritten for each input; the boards go nowhere.
    FILE *input = std::tmpfile();
    const int screen = open("/dev/null", O_WRONLY);
    check(input != nullptr && screen >= 0 && dup2(fileno(input), 0) == 0 && dup2(screen, 1) == 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    check(ftruncate(0, 0) == 0 && lseek(0, 0, SEEK_SET) == 0);
    check(write(0, data, size) == static_cast<ssize_t>(size) && lseek(0, 0, SEEK_SET) == 0);
    open_streams(); // a fresh console for each input, as for each run
    InProcess::new_game();

    int moves = 0;
    while (gameover()) {
        char before[9];
        std::memcpy(before, board, 9);
        const char mover = turn;
        check(mover == (moves % 2 == 0 ? 'X' : 'O'));
        display_board();
        player_turn();
        if (progress.stopped ||
            !std::cin) { // a player stopped, or input ran out: nothing may have moved
            check(std::memcmp(before, board, 9) == 0 && turn == mover);
            return 0;
        }
        int changed = 0;
        for (int i = 0; i < 9; i++) {
            const char now = (&board[0][0])[i];
            if (now == before[i])
                continue;
            changed++;
            check(before[i] == '1' + i && now == mover);
        }
        check(changed == 1 && turn != mover && (turn == 'X' || turn == 'O'));
        moves++;
    }

    const char *grid = &board[0][0];
    const char last = moves % 2 == 1 ? 'X' : 'O';
    check(moves >= 5 && moves <= 9 && turn != last);
    if (draw)
        check(moves == 9 && !has_line(grid, 'X') && !has_line(grid, 'O'));
    else
        check(has_line(grid, last) && !has_line(grid, turn));
    return 0;
}
