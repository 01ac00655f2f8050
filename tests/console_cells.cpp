// Reads the console's cells as the program before it in the same console left
// them, for the console checks (tests/console_games.sh): on standard output,
// the console's attributes as they stand, then one line for each cell of its
// window that holds an X or an O: the cell's row and column, from the
// window's top left corner, its mark and its attributes, in hexadecimal:
//
//     attributes 0007
//     4 21 X 4004
//
// Standard output may be a file: the console is opened as CONOUT$.
#include <cstdio>
#include <vector>
#include <windows.h>

int main()
{
    HANDLE console =
        CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (console == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(console, &info)) {
        std::fprintf(stderr, "console_cells: no console to read\n");
        return 1;
    }
    std::printf("attributes %04x\n", info.wAttributes);
    const SHORT left = info.srWindow.Left;
    const DWORD width = static_cast<DWORD>(info.srWindow.Right - left + 1);
    std::vector<char> marks(width);
    std::vector<WORD> attributes(width);
    for (SHORT row = info.srWindow.Top; row <= info.srWindow.Bottom; row++) {
        const COORD start = {left, row};
        DWORD read = 0, painted = 0;
        if (!ReadConsoleOutputCharacterA(console, marks.data(), width, start, &read) ||
            !ReadConsoleOutputAttribute(console, attributes.data(), width, start, &painted)) {
            std::fprintf(stderr, "console_cells: the console's row %d cannot be read\n", row);
            return 1;
        }
        for (DWORD column = 0; column < read && column < painted; column++)
            if (marks[column] == 'X' || marks[column] == 'O')
                std::printf("%d %lu %c %04x\n", row - info.srWindow.Top, column, marks[column],
                            attributes[column]);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
