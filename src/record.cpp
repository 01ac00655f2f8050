// The record against the computer, kept between runs: for each level, the
// games a person finished at a terminal won, lost and drawn, each counted as
// it ends, in a short text file that the system's primitives keep under a
// lock and replace whole (os_record_*), so that no game is lost however runs
// end. A record that cannot be read or written is left as it was, and said so
// once, as the run ends.
#include "os.h"
#include "tictactoe.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Games won, lost and drawn at each level, in the order of `level`.
struct tally {
    long long counts[3][3] = {};
};

// Why the record could not be kept: a read or a write that failed (with its
// errno, or 0 for a file that is no record the game wrote), if one did.
bool failure = false, unreadable = false;
int failure_errno = 0;

// A file that is no record the game wrote: errno 0.
bool not_a_record()
{
    errno = 0;
    return false;
}

// Reads the record into `t`: false on a failure, or a record that is not one
// (its lines "LEVEL WON LOST DRAWN", after lines of comment that begin with #).
bool read_record(tally &t)
{
    char text[4096];
    const long size = os_record_read(text, sizeof text - 1);
    if (size < 0)
        return false;
    text[size] = '\0';
    for (char *line = text, *end = nullptr; *line != '\0'; line = end + 1) {
        end = std::strchr(line, '\n');
        if (end == nullptr) // the last line ends with a line end
            return not_a_record();
        *end = '\0';
        if (line[0] == '#')
            continue;
        char name[16];
        long long won = 0, lost = 0, drawn = 0;
        int used = 0, l = 0;
        if (std::sscanf(line, "%15s %lld %lld %lld%n", name, &won, &lost, &drawn, &used) != 4 ||
            line[used] != '\0' || won < 0 || lost < 0 || drawn < 0)
            return not_a_record();
        while (l < 3 && std::strcmp(name, level_names[l]) != 0)
            l++;
        if (l == 3)
            return not_a_record();
        t.counts[l][0] = won;
        t.counts[l][1] = lost;
        t.counts[l][2] = drawn;
    }
    return true;
}

// Notes why the record could not be kept: a read or a write that failed.
void failed(bool reading)
{
    failure = true;
    failure_errno = errno;
    unreadable = reading;
}

} // namespace

bool record_kept()
{
    return against_computer() && players_at_terminal();
}

void record_game()
{
    if (record_kept() && !failure)
        record_count(static_cast<int>(settings.computer_level), draw ? 2
                                                                : last_mover() == computer_mark()
                                                                    ? 1
                                                                    : 0);
}

void record_count(int level, int outcome)
{
    tally t;
    const bool locked = os_record_lock(true); // its folder made where missing
    if (!locked || !read_record(t)) {
        failed(locked);
        os_record_unlock();
        return;
    }
    t.counts[level][outcome]++;
    char text[512];
    int size = std::snprintf(text, sizeof text,
                             "# tictactoe: games against the computer, won, lost and drawn\n");
    for (int l = 0; l < 3; l++)
        size += std::snprintf(text + size, sizeof text - static_cast<size_t>(size),
                              "%s %lld %lld %lld\n", level_names[l], t.counts[l][0], t.counts[l][1],
                              t.counts[l][2]);
    if (!os_record_write(text, size))
        failed(false);
    os_record_unlock();
}

void record_said()
{
    if (!record_kept())
        return;
    tally t;
    const int l = static_cast<int>(settings.computer_level);
    if (!failure && os_record_lock(false) && read_record(t))
        run_view->record(l, t.counts[l]);
    else if (!failure)
        failed(true);
    os_record_unlock();
    if (failure)
        run_view->record_failed(unreadable, failure_errno, os_record_path());
}

int record_shown()
{
    tally t;
    const bool read = os_record_lock(false) && read_record(t);
    const int error = read ? 0 : errno;
    os_record_unlock();
    if (!read) {
        run_view->record_failed(true, error, os_record_path());
        return 1;
    }
    run_view->records(os_record_path());
    for (int l = 0; l < 3; l++)
        run_view->record(l, t.counts[l]);
    return 0;
}
