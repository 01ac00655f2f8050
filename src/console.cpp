// The game's standard input and output: std::cin and std::cout on buffers of
// their own, straight on file descriptors 0 and 1.
//
// Pending output is flushed only when the game must wait for input: when the
// input buffer is empty and no more input is ready. Flushing before every read,
// as a tied stream does, costs one write per prompt even when a script has
// already sent every answer. Reads and writes go through fixed buffers, so no
// input, however long its lines, makes the game use more memory.
//
// Faults this guards against: a descriptor left non-blocking by whoever started
// the game is waited on, not taken for the end of input or a broken screen; a
// read that fails is told apart from the end of input; and the end of input is
// final, so a Ctrl-D is never swallowed by the clean-up after a half-typed number.
#include "game_state.h"

#include <cerrno>
#include <iostream>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

namespace {

const int buffer_size = 65536;

// errno of the read that failed, 0 while none has.
int read_errno = 0;

// read(2) and write(2) of the platform: the count done, 0 at end of file, -1 on error.
long read_some(char *buf, int size)
{
#ifdef _WIN32
    return _read(0, buf, static_cast<unsigned>(size));
#else
    return read(STDIN_FILENO, buf, static_cast<size_t>(size));
#endif
}

long write_some(const char *buf, long size)
{
#ifdef _WIN32
    return _write(1, buf, static_cast<unsigned>(size));
#else
    return write(STDOUT_FILENO, buf, static_cast<size_t>(size));
#endif
}

#ifndef _WIN32
// Waits until descriptor fd is ready for `events`, or has hung up or failed (the
// next read or write then says which).
void wait_for(int fd, short events)
{
    pollfd p = {fd, events, 0};
    while (poll(&p, 1, -1) < 0 && errno == EINTR) {
    }
}
#endif

// True when a read of standard input would not wait. Where that cannot be
// told, false: pending output is then flushed before every read of the console.
bool input_ready()
{
#ifdef _WIN32
    return false;
#else
    pollfd in = {STDIN_FILENO, POLLIN, 0};
    return poll(&in, 1, 0) == 1 && (in.revents & (POLLIN | POLLHUP)) != 0;
#endif
}

// Whether a failed read(2) or write(2) on fd is worth another go: true after an
// interruption, and once a non-blocking descriptor that was not ready has become so.
bool try_again(int fd, bool reading)
{
    if (errno == EINTR)
        return true;
#ifdef _WIN32
    (void)fd;
    (void)reading;
    return false;
#else
    if (errno != EAGAIN && errno != EWOULDBLOCK)
        return false;
    wait_for(fd, reading ? POLLIN : POLLOUT);
    return true;
#endif
}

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

    // Writes out the buffer; -1 when standard output cannot take it.
    int sync() override
    {
        const char *from = pbase();
        const char *to = pptr();
        setp(buf, buf + buffer_size);
        while (from < to) {
            const long n = write_some(from, to - from);
            if (n < 0 && try_again(1, false))
                continue;
            if (n <= 0)
                return -1;
            from += n;
        }
        return 0;
    }

private:
    char buf[buffer_size];
};

class input : public std::streambuf {
protected:
    // Refills the buffer; end of file at the end of input, on a read error, or
    // when what the players were to see cannot be shown. The end stays the end:
    // nothing is read after it.
    int_type underflow() override
    {
        if (ended)
            return traits_type::eof();
        if (!input_ready() && !std::cout.flush())
            return end();
        long n;
        do
            n = read_some(buf, buffer_size);
        while (n < 0 && try_again(0, true));
        if (n < 0)
            read_errno = errno;
        if (n <= 0)
            return end();
        setg(buf, buf, buf + n);
        return traits_type::to_int_type(buf[0]);
    }

private:
    int_type end()
    {
        ended = true;
        return traits_type::eof();
    }

    bool ended = false;
    char buf[buffer_size];
};

} // namespace

void open_console()
{
    // The streams are flushed once more at exit, after the program's own static
    // objects are gone, so their buffers are never destroyed.
    static output &out = *new output;
    static input &in = *new input;
    std::cout.rdbuf(&out);
    std::cin.rdbuf(&in);
    std::cin.tie(nullptr);
}

int input_error()
{
    return read_errno;
}

bool on_console()
{
#ifdef _WIN32
    static const bool console = [] {
        DWORD mode;
        return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
    }();
#else
    static const bool console = isatty(STDOUT_FILENO) == 1;
#endif
    return console;
}
