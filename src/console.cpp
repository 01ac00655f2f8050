// The game's standard input and output: std::cin and std::cout on buffers of
// their own, straight on file descriptors 0 and 1.
//
// Pending output is flushed only when the game must wait for input: when the
// input buffer is empty and no more input is ready. Flushing before every read,
// as a tied stream does, costs one write per prompt even when a script has
// already sent every answer. Reads and writes go through fixed buffers, so no
// input, however long its lines, makes the game use more memory.
#include "game_state.h"

#include <cerrno>
#include <iostream>
#include <new>

#ifdef _WIN32
#include <io.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

namespace {

const int buffer_size = 65536;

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

// True when a read of standard input would not wait. Where that cannot be
// told, false: pending output is then flushed before every read of the console.
bool input_ready()
{
#ifdef _WIN32
    return false;
#else
    pollfd in = {STDIN_FILENO, POLLIN, 0};
    return poll(&in, 1, 0) == 1;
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
            if (n < 0 && errno == EINTR)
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
    // when what the players were to see cannot be shown.
    int_type underflow() override
    {
        if (!input_ready() && !std::cout.flush())
            return traits_type::eof();
        long n;
        do
            n = read_some(buf, buffer_size);
        while (n < 0 && errno == EINTR);
        if (n <= 0)
            return traits_type::eof();
        setg(buf, buf, buf + n);
        return traits_type::to_int_type(buf[0]);
    }

private:
    char buf[buffer_size];
};

} // namespace

void open_console()
{
    // The streams are flushed once more at exit, after the program's own static
    // objects are gone, so their buffers live in storage that is never torn down.
    alignas(output) static unsigned char out_place[sizeof(output)];
    alignas(input) static unsigned char in_place[sizeof(input)];
    std::cout.rdbuf(new (out_place) output);
    std::cin.rdbuf(new (in_place) input);
    std::cin.tie(nullptr);
}
