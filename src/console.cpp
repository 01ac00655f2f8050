// The game's standard input and output: std::cin and std::cout on buffers of
// their own, straight on the system's read and write (os_*.cpp).
//
// Faults this guards against:
// - a prompt not shown before the game waits: pending output is flushed before
//   every read of input, whatever the input is;
// - a failed read taken for the end of input: its error is kept and named;
// - an end of input that is not final: a Ctrl-D must not be swallowed by the
//   clean-up after a half-typed number, so nothing is read after the end;
// - running out of memory: the buffers are fixed, in static storage, and the
//   game allocates nothing on the heap, however long the input's lines;
// - a file of several games eaten whole by the first: what was read but not
//   used is handed back at the end, and by the signals that end a run, which
//   find its count noted before every write, read, pause and question;
// - keys typed blind at a terminal acting later: a question that waits for
//   Enter, and the end of the computer's move, drop them.
#include "console.h"

#include "os.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <new>
#include <thread>

namespace {

const long buffer_size = 65536;

int read_errno = 0;  // errno of the read that failed, 0 while none has
int write_errno = 0; // the same for a write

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
        note_input_used(); // a reader gone ends the run at this write
        const char *from = pbase();
        const char *to = pptr();
        setp(buf, buf + buffer_size);
        while (from < to) {
            const long n = os_write(from, to - from);
            if (n < 0)
                write_errno = errno;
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
public:
    // Forgets what was read but not used.
    void drop()
    {
        setg(buf, buf, buf);
        os_note_unused(0);
    }

    // Notes how much was read but not used.
    void note() { os_note_unused(egptr() - gptr()); }

protected:
    // Refills the buffer once the players' screen is up to date; end of file at
    // the end of input, on a read error, or when the screen cannot be written.
    int_type underflow() override
    {
        if (ended || !std::cout.flush())
            return end();
        drop();
        const long n = os_read(buf, buffer_size);
        if (n < 0)
            read_errno = errno;
        if (n <= 0)
            return end();
        setg(buf, buf, buf + n);
        note();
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

// The streams are flushed once more at exit, after the program's own static
// objects are destroyed, so the buffers live in storage that is never torn down.
alignas(output) unsigned char output_storage[sizeof(output)];
alignas(input) unsigned char input_storage[sizeof(input)];
input *in = nullptr;

} // namespace

void open_console()
{
    os_start();
    std::cout.rdbuf(new (output_storage) output);
    in = new (input_storage) input;
    std::cin.rdbuf(in);
    std::cin.tie(nullptr); // the input buffer flushes before each read
    std::cin.clear();
    read_errno = 0;
}

bool on_console()
{
    static const bool console = os_output_is_terminal();
    return console;
}

bool players_at_console()
{
    return on_console() && os_input_is_terminal();
}

int input_error()
{
    return read_errno;
}

void clear_screen()
{
    if (on_console())
        os_clear_screen();
}

void hand_back_input()
{
    in->note();
    os_unread();
    in->drop();
}

void note_input_used()
{
    if (in != nullptr) // tests may run the game on buffers of their own
        in->note();
}

void show_for_a_moment()
{
    note_input_used();
    if (on_console() && std::cout.flush())
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
    os_discard_typed();
}

bool wait_for_enter()
{
    if (in != nullptr)
        in->drop();
    os_discard_typed();
    if (!std::cout.flush())
        return false;
    const int entered = os_read_line();
    if (entered < 0)
        read_errno = errno;
    return entered == 1;
}

void keep_window_open(bool screen_failed)
{
    if (os_own_window())
        ask_to_close(screen_failed);
}

void ask_to_close(bool screen_failed)
{
    if (screen_failed) { // the question goes where the error message went
        std::cout.rdbuf(std::cerr.rdbuf());
        std::cout.clear();
    }
    std::cout << "Press Enter to close this window.";
    wait_for_enter();
}

int output_failed()
{
    std::cerr << "tictactoe: cannot write to standard output";
    if (write_errno != 0)
        std::cerr << ": " << std::strerror(write_errno);
    std::cerr << '\n';
    return 2;
}
