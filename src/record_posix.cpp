// The record's file on POSIX systems: its folder made as the XDG base
// directories ask, a lock fcntl holds for the process, and each new record
// written whole beside the old, flushed, then renamed over it.
#include "os.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The record's folder and file, and its lock's descriptor while held.
static char record_folder[4096], record_file[4096 + 16];
static int record_lock = -1;

// Makes the folders of `path` that are missing, mode 0700; false on error.
static bool make_folders(char *path)
{
    for (char *at = path + 1;; at++) {
        if (*at != '/' && *at != '\0')
            continue;
        const char was = *at;
        *at = '\0';
        const bool made = mkdir(path, 0700) == 0 || errno == EEXIST;
        *at = was;
        if (!made || was == '\0')
            return made;
    }
}

bool os_record_lock(bool make)
{
    const char *state = std::getenv("XDG_STATE_HOME");         // NOLINT(concurrency-mt-unsafe)
    const char *home = std::getenv("HOME");                    // NOLINT(concurrency-mt-unsafe)
    const bool absolute = state != nullptr && state[0] == '/'; // a relative one is ignored
    if (!absolute && (home == nullptr || home[0] != '/')) {
        errno = ENOENT;
        return false;
    }
    const int n = std::snprintf(record_folder, sizeof record_folder, "%s%s/tictactoe",
                                absolute ? state : home, absolute ? "" : "/.local/state");
    if (n < 0 || n >= static_cast<int>(sizeof record_folder)) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::snprintf(record_file, sizeof record_file, "%s/record", record_folder);
    if (make && !make_folders(record_folder))
        return false;
    char lock[sizeof record_file];
    std::snprintf(lock, sizeof lock, "%s/record.lock", record_folder);
    record_lock = open(lock, O_RDWR | O_CLOEXEC | (make ? O_CREAT : 0), 0600);
    if (record_lock < 0)
        return !make && errno == ENOENT; // nothing kept yet
    struct flock whole = {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    while (fcntl(record_lock, F_SETLKW, &whole) != 0)
        if (errno != EINTR) {
            os_record_unlock();
            return false;
        }
    return true;
}

const char *os_record_path()
{
    return record_file;
}

long os_record_read(char *buf, long size)
{
    const int fd = open(record_file, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? 0 : -1;
    long got = 0;
    ssize_t n = 0;
    do {
        n = read(fd, buf + got, static_cast<size_t>(size - got));
        got += n > 0 ? n : 0;
    } while ((n > 0 && got < size) || (n < 0 && errno == EINTR));
    char more = 0;
    const bool larger = n >= 0 && got == size && read(fd, &more, 1) > 0;
    const int error = n < 0 ? errno : larger ? EFBIG : 0;
    close(fd);
    errno = error;
    return error != 0 ? -1 : got;
}

bool os_record_write(const char *text, long size)
{
    char fresh[sizeof record_file + 4];
    std::snprintf(fresh, sizeof fresh, "%s.new", record_file);
    const int fd = open(fresh, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool written = fd >= 0;
    for (long done = 0; written && done < size;) {
        const ssize_t n = write(fd, text + done, static_cast<size_t>(size - done));
        written = n > 0 || (n < 0 && errno == EINTR);
        done += n > 0 ? n : 0;
    }
    written = written && fsync(fd) == 0;
    if (fd >= 0 && close(fd) != 0)
        written = false;
    written = written && rename(fresh, record_file) == 0;
    const int saved = errno;
    if (!written)
        unlink(fresh);
    else if (const int folder = open(record_folder, O_RDONLY | O_CLOEXEC); folder >= 0) {
        fsync(folder); // the rename itself, on the disk
        close(folder);
    }
    errno = saved;
    return written;
}

void os_record_unlock()
{
    if (record_lock >= 0)
        close(record_lock);
    record_lock = -1;
}
