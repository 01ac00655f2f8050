// The game's system primitives on Windows.
#include "os.h"

#include <cerrno>
#include <io.h>
#include <iostream>
#include <windows.h>

long os_read(char *buf, long size)
{
    for (;;) {
        const int n = _read(0, buf, static_cast<unsigned>(size));
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

long os_write(const char *buf, long size)
{
    for (;;) {
        const int n = _write(1, buf, static_cast<unsigned>(size));
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

void os_unread(long count)
{
    // Text-mode reads turn CR LF into LF, so the count of bytes used does not
    // tell where the file stands: a file holds one game on Windows.
    (void)count;
}

bool os_is_terminal()
{
    DWORD mode;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

void os_clear_screen()
{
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
}

void os_pause()
{
    Sleep(800);
}

bool os_own_window()
{
    DWORD mode, processes[2];
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0 &&
           GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0 &&
           GetConsoleProcessList(processes, 2) == 1;
}
