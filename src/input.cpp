// The game's input: std::cin on a buffer of its own, straight on the
// system's read (os_*.cpp), the computer's pause and the keys typed blind. It
// keeps count of what was used, so that what was read but not used is handed
// back to the next reader at the end, and by the signals that end a run.
#include "os.h"
#include "tictactoe.h"

#include <cerrno>
#include <iostream>
#include <new>

namespace {

const long buffer_size = 65536;

int read_errno = 0;      // errno of the read that failed, 0 while none has
bool one_by_one = false; // keys read one at a time: none is ended by a line end

class input : public std::streambuf {
public:
    // Forgets what was read but not used.
    void drop() { setg(buf, buf, buf); }

    // Notes that what was read up to here has been used.
    void mark_used() { os_mark_used(gptr() - eback()); }

    // What was read and not used yet.
    [[nodiscard]] std::string_view ahead() const
    {
        return {gptr(), static_cast<size_t>(egptr() - gptr())};
    }

protected:
    // Refills the buffer once the players' screen is up to date; end of file at
    // the end of input, on a read error, or when the screen cannot be written.
    // Out of line: a compiler that sees through the streambuf's calls would
    // copy it into each of the reads.
    [[gnu::noinline]] int_type underflow() override
    {
        if (ended)
            return end();
        drop();
        static const bool terminal = os_input_is_terminal();
        long n = os_woken;
        while (n == os_woken) { // a continue: the screen shown again first
            if (!std::cout.flush())
                return end();
            n = os_read(buf, terminal ? buffer_size - 1 : buffer_size);
        }
        if (n < 0)
            read_errno = errno;
        if (n == 0 && terminal && players_at_terminal() && os_end_of_input_ends_its_line())
            echoed("\n", 1);
        if (n <= 0)
            return end();
        // A terminal hands over a line at a time, or, at Ctrl-D, the keys
        // typed so far: these end the answer as Enter would. One by one,
        // each key is echoed as it is taken.
        if (terminal && players_at_terminal() && !one_by_one)
            echoed(buf, n);
        if (terminal && buf[n - 1] != '\n' && !one_by_one)
            buf[n++] = '\n';
        setg(buf, buf, buf + n);
        return traits_type::to_int_type(buf[0]);
    }

private:
    int_type end()
    {
        ended = true;
        return traits_type::eof();
    }

    bool ended = false; // nothing is read after the end: a Ctrl-D is final
    char buf[buffer_size];
};

// Read again, as std::cin, at exit, after the program's own static objects are
// destroyed: the buffer lives in storage that is never torn down.
alignas(input) unsigned char input_storage[sizeof(input)];
input *in = nullptr;

// Whether the game has a console window of its own, which closes as it exits,
// for the count of processes that share it: the game's alone.
bool own_window(int console_processes)
{
    return console_processes == 1;
}

} // namespace

void open_streams()
{
    os_start();
    open_output();
    in = new (input_storage) input;
    std::cin.rdbuf(in);
    std::cin.tie(nullptr); // the input buffer flushes before each read
    std::cin.clear();
    read_errno = 0;
}

bool players_at_terminal()
{
    return output_is_terminal() && os_input_is_terminal();
}

bool screen_reader_running()
{
    return os_screen_reader_running();
}

bool in_own_window()
{
    return own_window(os_console_processes());
}

bool in_own_window(int console_processes)
{
    return own_window(console_processes);
}

int input_error()
{
    return read_errno;
}

void input_by_keys(bool on)
{
    one_by_one = on;
}

bool input_is_own()
{
    return in != nullptr && std::cin.rdbuf() == in;
}

std::string_view input_ahead()
{
    return input_is_own() ? in->ahead() : std::string_view();
}

void input_mark_used()
{
    if (input_is_own())
        in->mark_used();
}

void input_drop(bool typed_too)
{
    if (in != nullptr)
        in->drop();
    if (typed_too)
        os_discard_typed();
}

long input_line(char *line, long size)
{
    long n = os_woken;
    while (n == os_woken) {
        if (!std::cout.flush())
            return -1;
        n = os_read_line(line, size);
    }
    if (n < 0)
        read_errno = errno;
    if (n == 0 && os_end_of_input_ends_its_line())
        echoed("\n", 1);
    return n;
}

void input_hand_back()
{
    os_unread();
    if (in != nullptr)
        in->drop();
}

void pause_for_a_moment()
{
    if (!std::cout.flush() || !output_is_terminal() || !os_in_foreground())
        return;
    for (int left = 800; (left = os_pause(left)) > 0;) // after a continue, the screen again
        std::cout.flush();
}

void drop_keys_typed_blind()
{
    if (!std::cout.flush() || os_output_to_file_or_null())
        return;
    if (one_by_one && in != nullptr) // the keys read already were typed blind too
        in->drop();
    os_discard_typed();
}
