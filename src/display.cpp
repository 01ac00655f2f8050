// Drawing the screen.
#include "game_state.h"

#include <cstddef>
#include <iostream>

#ifdef _WIN32
#include <windows.h>
#endif

const char title[] = "\t\t\tT I C K -- T A C -- T O E -- G A M E\t\t\t"
                     "\n\t\t\t\tFOR 2 PLAYERS\n\t\t\t";

// Wipes the screen, and the lines scrolled off it, when standard output is a
// console or terminal; output going to a pipe or a file gets no control codes.
// No other program is ever started for this.
static void clear_screen()
{
    if (!on_console())
        return;
#ifdef _WIN32
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(out, &info))
        return;
    std::cout.flush(); // what was written so far must land before the wipe
    const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    const COORD home = {0, 0};
    DWORD done = 0;
    FillConsoleOutputCharacterA(out, ' ', cells, home, &done);
    FillConsoleOutputAttribute(out, info.wAttributes, cells, home, &done);
    SetConsoleCursorPosition(out, home);
#else
    std::cout << "\033[H\033[2J\033[3J";
#endif
}

void display_board()
{
    // The grid as a new game shows it: every digit in it is the box of that
    // number, and is replaced by what the cell now holds.
    static const char numbered[] = "\t\t     |     |    \n"
                                   "\t\t  1  |  2  |  3\n"
                                   "\t\t  ___|_____|____\n"
                                   "\t\t     |     |    \n"
                                   "\t\t  4  |  5  |  6\n"
                                   "\t\t  ___|_____|____\n"
                                   "\t\t     |     |    \n"
                                   "\t\t  7  |  8  |  9\n"
                                   "\t\t     |     |    \n";
    char grid[sizeof numbered];
    for (size_t i = 0; i < sizeof grid; i++) {
        const int box = numbered[i] - '1';
        grid[i] = box >= 0 && box < 9 ? board[box / 3][box % 3] : numbered[i];
    }

    clear_screen();
    std::cout << title << "PLAYER - 1 [X]\t PLAYER - 2 [O]\n";
    std::cout.write(grid, sizeof grid - 1);
}
