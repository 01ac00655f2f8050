// The game's system primitives on Windows.
#include "os.h"

#include <io.h>
#include <windows.h>

// True when `handle` is a console.
static bool console(DWORD handle)
{
    DWORD mode;
    return GetConsoleMode(GetStdHandle(handle), &mode) != 0;
}

// A console's keys become input records, which can be dropped, only once the
// console is asked about them: wine's leaves its terminal's line discipline
// holding what is typed until then, where no call of the game's can drop it.
void os_start()
{
    if (!os_input_is_terminal())
        return;
    INPUT_RECORD record;
    DWORD count = 0;
    PeekConsoleInputA(GetStdHandle(STD_INPUT_HANDLE), &record, 1, &count);
}

long os_read(char *buf, long size)
{
    return _read(0, buf, static_cast<unsigned>(size));
}

long os_write(const char *buf, long size)
{
    return _write(1, buf, static_cast<unsigned>(size));
}

// Reads the console itself: the C runtime's reads may stay at the end of input
// once Ctrl-Z has been typed, and a console can be read again after it.
int os_read_line()
{
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    bool line_start = true, ended = false;
    for (;;) {
        char buf[256];
        DWORD n = 0;
        if (!ReadConsoleA(in, buf, sizeof buf, &n, nullptr))
            return -1;
        if (n == 0)
            return 0;
        for (DWORD i = 0; i < n; i++) {
            ended = ended || (line_start && buf[i] == '\x1a'); // Ctrl-Z, then Enter
            line_start = false;
            if (buf[i] == '\n')
                return ended ? 0 : 1;
        }
    }
}

// Text-mode reads turn CR LF into LF, so the count of bytes used does not tell
// where the file stands: a file is read by one run on Windows.
void os_note_used(long) {}

void os_unread() {}

// Windows has no such signals: Ctrl-C simply ends the game.
void os_hand_back_on_signals() {}

bool os_input_is_terminal()
{
    return console(STD_INPUT_HANDLE);
}

bool os_output_is_terminal()
{
    return console(STD_OUTPUT_HANDLE);
}

void os_discard_typed()
{
    if (os_input_is_terminal())
        FlushConsoleInputBuffer(GetStdHandle(STD_INPUT_HANDLE));
}

const char *os_clear_screen()
{
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(out, &info))
        return "";
    const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    const COORD home = {0, 0};
    DWORD done = 0;
    FillConsoleOutputCharacterA(out, ' ', cells, home, &done);
    FillConsoleOutputAttribute(out, info.wAttributes, cells, home, &done);
    SetConsoleCursorPosition(out, home);
    return "";
}

bool os_own_window()
{
    DWORD processes[2];
    return os_input_is_terminal() && os_output_is_terminal() &&
           GetConsoleProcessList(processes, 2) == 1;
}
