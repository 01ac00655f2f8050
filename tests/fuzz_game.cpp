// libFuzzer target: arbitrary bytes as the players' input to a whole game.
//
// Whatever the input, the game must end (a verdict, or input running out), each
// move must put the mover's mark on a free box and nothing else, the marks must
// alternate, and the verdict must agree with the final grid.
#include "in_process.h"
#include "lines.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    InProcess game;
    game.type(std::string(reinterpret_cast<const char *>(data), size));

    int moves = 0;
    while (gameover()) {
        char before[9];
        std::memcpy(before, board, 9);
        const char mover = turn;
        check(mover == (moves % 2 == 0 ? 'X' : 'O'));
        display_board();
        player_turn();
        if (!std::cin) { // input ran out: nothing may have moved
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
