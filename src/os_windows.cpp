// The game's system primitives on Windows.
#include "os.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

// True when `handle` is a console.
static bool console(DWORD handle)
{
    DWORD mode;
    return GetConsoleMode(GetStdHandle(handle), &mode) != 0;
}

// Where the next reader of standard input is to start, as an offset in the
// file, and where the chunk last read began; -1 where it is no file on disk.
static std::int64_t resume_at = -1;
static std::int64_t chunk_at = -1;
static bool input_on_disk = false;

// Input that is not a console is read in binary mode, as on every other
// system: the C runtime's text mode would end it at a 0x1A byte and turn CR LF
// into LF, where the game takes CR as white space anyway, and would leave the
// count of bytes used no guide to where the file stands. A console's keys
// become input records, which can be dropped, only once the console is asked
// about them: wine's leaves its terminal's line discipline holding what is
// typed until then, where no call of the game's can drop it.
void os_start()
{
    if (!os_input_is_terminal()) {
        _setmode(0, _O_BINARY);
        input_on_disk = GetFileType(GetStdHandle(STD_INPUT_HANDLE)) == FILE_TYPE_DISK;
        resume_at = input_on_disk ? _lseeki64(0, 0, SEEK_CUR) : -1;
        return;
    }
    INPUT_RECORD record;
    DWORD count = 0;
    PeekConsoleInputA(GetStdHandle(STD_INPUT_HANDLE), &record, 1, &count);
}

// The console's input mode as the game found it, and whether keys are read
// one at a time.
static DWORD found_mode = 0;
static std::atomic<bool> keys_on{false};

// Reads the keys pressed at the console, as the bytes a terminal would send:
// Enter a line feed, Ctrl-Z the end of input (Ctrl-D), a key that types no
// character (an arrow, a function key) an escape sequence. msvcrt's _read
// would hold each key back until the next.
static long read_keys(char *buf, long size)
{
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    long n = 0;
    while (n == 0) {
        INPUT_RECORD records[64];
        DWORD count = 0;
        if (!ReadConsoleInputA(in, records, 64, &count))
            return -1;
        for (DWORD i = 0; i < count; i++) {
            const KEY_EVENT_RECORD &key = records[i].Event.KeyEvent;
            if (records[i].EventType != KEY_EVENT || !key.bKeyDown)
                continue;
            const char c = key.uChar.AsciiChar == '\r'     ? '\n'
                           : key.uChar.AsciiChar == '\x1a' ? '\x04'
                                                           : key.uChar.AsciiChar;
            const WORD v = key.wVirtualKeyCode;
            const bool modifier = v == VK_SHIFT || v == VK_CONTROL || v == VK_MENU ||
                                  v == VK_CAPITAL || v == VK_LWIN || v == VK_RWIN;
            for (WORD r = 0; r < key.wRepeatCount && n + 3 <= size; r++) {
                if (c != 0) {
                    buf[n++] = c;
                } else if (!modifier) {
                    const char sequence[] = {'\033', '[', static_cast<char>('A' + v % 26)};
                    for (const char b : sequence)
                        buf[n++] = b;
                }
            }
        }
    }
    return n;
}

long os_read(char *buf, long size)
{
    if (keys_on)
        return read_keys(buf, size);
    chunk_at = input_on_disk ? _lseeki64(0, 0, SEEK_CUR) : -1;
    return _read(0, buf, static_cast<unsigned>(size));
}

// A continue never comes: a console has no stops.
int os_pause(int ms)
{
    Sleep(static_cast<DWORD>(ms));
    return 0;
}

// Reads the console itself: the C runtime's reads may stay at the end of input
// once Ctrl-Z has been typed, and a console can be read again after it.
long os_read_line(char *buf, long size)
{
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    long kept = 0;
    bool ended = false; // Ctrl-Z at the line's start, then Enter
    for (;;) {
        char chunk[256];
        DWORD n = 0;
        if (!ReadConsoleA(in, chunk, sizeof chunk, &n, nullptr))
            return -1;
        if (n == 0)
            return 0;
        for (DWORD i = 0; i < n; i++) {
            ended = ended || (kept == 0 && chunk[i] == '\x1a');
            if (kept < size)
                buf[kept++] = chunk[i];
            else if (chunk[i] == '\n')
                buf[size - 1] = '\n'; // the line end of a line too long to keep whole
            if (chunk[i] == '\n')
                return ended ? 0 : kept;
        }
    }
}

void os_mark_used(long count)
{
    if (chunk_at >= 0)
        resume_at = chunk_at + count;
}

void os_unread()
{
    if (resume_at >= 0)
        _lseeki64(0, resume_at, SEEK_SET);
    resume_at = -1;
}

// The console's attributes as the game found them, once it has painted.
static std::atomic<WORD> default_attributes{0};
static std::atomic<bool> painted{false};

// Ctrl-C, Ctrl-Break and the window's closing end the game wherever it is: the
// console's colours and input mode are put back first, then the system ends it
// as it would.
static BOOL WINAPI put_colours_back(DWORD)
{
    if (painted)
        SetConsoleTextAttribute(GetStdHandle(STD_OUTPUT_HANDLE), default_attributes);
    if (keys_on)
        SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), found_mode);
    return FALSE;
}

// Windows has no such signals: Ctrl-C simply ends the game, its colours put
// back, and the file is left where the game's reads left it. A console has
// no stops, nor continues.
void os_catch_signals(bool)
{
    SetConsoleCtrlHandler(put_colours_back, TRUE);
}

void os_hold_signals(bool) {}

void os_way_out(const char *, long) {} // the console's colours are put back by their own call

int os_continued()
{
    return 0;
}

void os_read_keys(bool on)
{
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    if (keys_on == on || !os_input_is_terminal())
        return;
    if (on && GetConsoleMode(in, &found_mode) &&
        SetConsoleMode(in, found_mode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT)))
        keys_on = true;
    if (!on) {
        FlushConsoleInputBuffer(in); // the keys still unread
        SetConsoleMode(in, found_mode);
        keys_on = false;
    }
}

bool os_reading_keys()
{
    return keys_on;
}

bool os_input_is_terminal()
{
    return console(STD_INPUT_HANDLE);
}

bool os_end_of_input_ends_its_line()
{
    return os_input_is_terminal(); // Ctrl-Z, then Enter
}

bool os_output_is_terminal()
{
    return console(STD_OUTPUT_HANDLE);
}

int os_columns()
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info) == 0)
        return 0;
    return info.srWindow.Right - info.srWindow.Left + 1;
}

bool os_output_is_console()
{
    return os_output_is_terminal();
}

bool os_output_to_file_or_null()
{
    // A file on disk, or a device that is no console (NUL).
    const DWORD type = GetFileType(GetStdHandle(STD_OUTPUT_HANDLE));
    return type == FILE_TYPE_DISK || (type == FILE_TYPE_CHAR && !os_output_is_terminal());
}

bool os_in_foreground()
{
    return true; // a console has no jobs in the background
}

void os_discard_typed()
{
    if (os_input_is_terminal())
        FlushConsoleInputBuffer(GetStdHandle(STD_INPUT_HANDLE));
}

static void clear_console()
{
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(out, &info))
        return;
    const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    const COORD home = {0, 0};
    DWORD done = 0;
    FillConsoleOutputCharacterA(out, ' ', cells, home, &done);
    FillConsoleOutputAttribute(out, info.wAttributes, cells, home, &done);
    SetConsoleCursorPosition(out, home);
}

// The console's attributes for `colour`, numbered as the codes number them
// (bit 0 red, bit 1 green, bit 2 blue), on the background the console had.
static void paint_console(int colour, bool reverse)
{
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    static bool found = false; // the console's own attributes, once
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!found && GetConsoleScreenBufferInfo(out, &info)) {
        default_attributes = info.wAttributes;
        found = true;
    }
    if (!found)
        return;
    const WORD normal = default_attributes;
    painted = painted || colour != 0;
    WORD attributes = normal;
    if (colour != 0) {
        attributes = static_cast<WORD>((normal & 0xf0) | ((colour & 1) != 0 ? FOREGROUND_RED : 0) |
                                       ((colour & 2) != 0 ? FOREGROUND_GREEN : 0) |
                                       ((colour & 4) != 0 ? FOREGROUND_BLUE : 0));
        if (reverse)
            attributes = static_cast<WORD>(attributes | COMMON_LVB_REVERSE_VIDEO);
    }
    SetConsoleTextAttribute(out, attributes);
}

// Does what the codes at `code` ask of a console, up to their last byte,
// which it returns: a clear (J), or colours (m); the alternate screen and the
// cursor (h, l) a console has not. Only the game's own codes are read.
static const char *obey(const char *code, const char *end)
{
    int numbers[4] = {0, 0, 0, 0}, count = 0;
    const char *at = code + 2;
    for (; at < end && ((*at >= '0' && *at <= '9') || *at == ';' || *at == '?'); at++) {
        if (*at == ';' && count < 3)
            count++;
        else if (*at >= '0' && *at <= '9')
            numbers[count] = numbers[count] * 10 + (*at - '0');
    }
    if (at == end)
        return end - 1;
    if (*at == 'J')
        clear_console();
    if (*at == 'm') {
        const bool reverse = numbers[0] == 7;
        const int colour = numbers[reverse ? 1 : 0];
        paint_console(colour >= 30 ? colour - 30 : 0, reverse);
    }
    return at;
}

long os_write(const char *buf, long size, bool error)
{
    const int fd = error ? 2 : 1;
    const bool console_codes = !error && os_output_is_console();
    long done = 0;
    while (done < size) {
        const char *from = buf + done, *end = buf + size, *text_end = end;
        if (console_codes)
            for (const char *c = from; c + 1 < end; c++)
                if (c[0] == '\033' && c[1] == '[') {
                    text_end = c;
                    break;
                }
        if (text_end == from) { // a code, done by the console's calls
            done = obey(from, end) + 1 - buf;
            continue;
        }
        const int n = _write(fd, from, static_cast<unsigned>(text_end - from));
        if (n <= 0)
            break;
        done += n;
    }
    return done;
}

bool os_screen_reader_running()
{
    // Asked only where --accessible is left to decide, so that other runs do
    // not load the user interface's library.
    if (!os_output_is_terminal())
        return false;
    HMODULE user = LoadLibraryA("user32.dll");
    if (user == nullptr)
        return false;
    using query = BOOL(WINAPI *)(UINT, UINT, PVOID, UINT);
    BOOL running = FALSE;
    const auto ask = reinterpret_cast<query>( // through void (*)(), as GCC asks
        reinterpret_cast<void (*)()>(GetProcAddress(user, "SystemParametersInfoA")));
    if (ask == nullptr || !ask(SPI_GETSCREENREADER, 0, &running, 0))
        running = FALSE;
    FreeLibrary(user);
    return running != FALSE;
}

int os_console_processes()
{
    if (!os_input_is_terminal() || !os_output_is_terminal())
        return 0;
    DWORD processes[2];
    return static_cast<int>(GetConsoleProcessList(processes, 2));
}
