// Drawing the screen.
#include "game_state.h"

#include <iostream>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

const char title[] = "\t\t\tT I C K -- T A C -- T O E -- G A M E\t\t\t"
                     "\n\t\t\t\tFOR 2 PLAYERS\n\t\t\t";

// Wipes the screen when standard output is a console or terminal; output going to a
// pipe or a file gets no control codes. No other program is ever started for this.
static void clear_screen()
{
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
    static const bool terminal = isatty(STDOUT_FILENO) == 1;
    if (terminal)
        std::cout << "\033[H\033[2J";
#endif
}

void display_board()
{
    static const char spacer[] = "\t\t     |     |    \n";
    static const char rule[] = "\t\t  ___|_____|____\n";

    clear_screen();
    std::cout << title << "PLAYER - 1 [X]\t PLAYER - 2 [O]\n";
    for (int r = 0; r < 3; r++) {
        std::cout << spacer << "\t\t  " << board[r][0] << "  |  " << board[r][1] << "  |  "
                  << board[r][2] << '\n'
                  << (r < 2 ? rule : spacer);
    }
}
