// Every byte the game writes to standard output, as tmux's tty.c owns what
// reaches its terminals: std::cout's buffer, the one loop that writes, and at
// a terminal what the screen shows, the game's text and the keys as they
// echoed, kept to be shown again after a stop. Which kind of screen it is,
// and its codes, are screen.cpp's.
#include "tty.h"
#include "console.h"

#include "os.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <new>

namespace {

// What the screen shows since it was last cleared (its first 64 KB), colours
// included, or where nothing clears it, its last line: the line the game
// waits on. Kept as it would show in the foreground, also from the background.
char shown[65536];
volatile sig_atomic_t shown_size = 0;
bool last_line_only = false;

int write_errno = 0;    // errno of the write that failed, 0 while none has
bool line_open = false; // the last byte shown ends no line: a prompt, a question

// Writes out `size` bytes of the game's text, and at a terminal keeps what
// reaches the screen, no stop coming between the two; false if standard
// output could not take them all.
bool show(const char *text, long size)
{
    long n = 0;
    if (output_is_terminal()) {
        const held stops(false);
        n = write_all(text, size);
        keep(text, n);
    } else {
        n = write_all(text, size);
    }
    if (n > 0)
        line_open = text[n - 1] != '\n';
    if (n == size)
        return true;
    write_errno = errno;
    return false;
}

const long buffer_size = 65536;

class output : public std::streambuf {
public:
    output() { setp(buf, buf + buffer_size); }

protected:
    int overflow(int c) override
    {
        if (sync() != 0)
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            sputc(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }

    int sync() override
    {
        const long size = pptr() - pbase();
        setp(buf, buf + buffer_size);
        return show(buf, size) ? 0 : -1;
    }

private:
    char buf[buffer_size];
};

// The stream is flushed once more at exit, after the program's own static
// objects are destroyed, so the buffer lives in storage that is never torn down.
alignas(output) unsigned char output_storage[sizeof(output)];

} // namespace

long write_all(const char *text, long size)
{
    long done = 0;
    while (done < size) {
        const long n = os_write(text + done, size - done);
        if (n <= 0)
            break;
        done += n;
    }
    return done;
}

void keep(const char *text, long size)
{
    if (last_line_only) {
        long from = size;
        while (from > 0 && text[from - 1] != '\n')
            from--;
        if (from > 0) {
            forget_shown();
            text += from;
            size -= from;
        }
    }
    const long room = static_cast<long>(sizeof shown) - shown_size;
    const long kept = size < room ? size : room;
    std::memcpy(shown + shown_size, text, static_cast<size_t>(kept));
    shown_size = shown_size + static_cast<sig_atomic_t>(kept);
}

void keep_last_line_only(bool only)
{
    last_line_only = only;
}

void forget_shown()
{
    shown_size = 0;
}

void write_shown(bool last_line)
{
    long from = last_line ? shown_size : 0;
    while (from > 0 && shown[from - 1] != '\n')
        from--;
    write_all(shown + from, shown_size - from);
}

void open_output()
{
    std::cout.rdbuf(new (output_storage) output);
}

bool output_is_terminal()
{
    static const bool terminal = os_output_is_terminal();
    return terminal;
}

int output_error()
{
    return write_errno;
}

void typed(const char *keys, long size)
{
    if (size == 0 || !std::cout.flush())
        return;
    const bool entered = keys[size - 1] == '\n';
    if (!entered)
        write_all("\n", 1); // after Ctrl-D, which echoes no line end
    // Kept as the terminal echoes it: a control character as ^ and a letter.
    char echo[2];
    for (long i = 0; i < size; i++) {
        const auto c = static_cast<unsigned char>(keys[i]);
        const bool control = (c < ' ' && c != '\t' && c != '\n') || c == 0x7f;
        echo[0] = '^';
        echo[1] = static_cast<char>(c ^ 0x40);
        keep(control ? echo : keys + i, control ? 2 : 1);
    }
    if (!entered)
        keep("\n", 1);
    line_open = false;
}

void end_line()
{
    if (std::cout.flush() && line_open)
        std::cout << '\n';
}
