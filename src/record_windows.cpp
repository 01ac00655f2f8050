// The record's file on Windows: under %LOCALAPPDATA%, by wide paths (a user's
// name beyond ASCII), a lock LockFileEx holds for the process, and each new
// record written whole beside the old, flushed, then moved over it, again
// while another program holds the old one open.
#include "os.h"

#include <cerrno>
#include <windows.h>

// The record's folder and file, as the system names them and as UTF-8, and
// its lock while held.
static wchar_t record_folder[MAX_PATH], record_file[MAX_PATH + 16];
static char record_name[4 * (MAX_PATH + 16)];
static HANDLE record_lock = INVALID_HANDLE_VALUE;

// errno for the system's last error, as the C runtime would set it.
static void set_errno()
{
    const DWORD error = GetLastError();
    errno = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND     ? ENOENT
            : error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ? EACCES
            : error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL      ? ENOSPC
            : error == ERROR_DIRECTORY                                         ? ENOTDIR
            : error == ERROR_FILENAME_EXCED_RANGE                              ? ENAMETOOLONG
                                                                               : EIO;
}

// `name` after the record's folder, in `path`.
static void in_folder(wchar_t *path, const wchar_t *name)
{
    lstrcpyW(path, record_folder);
    lstrcatW(path, name);
}

bool os_record_lock(bool make)
{
    const DWORD n = GetEnvironmentVariableW(L"LOCALAPPDATA", record_folder, MAX_PATH - 16);
    if (n == 0 || n >= MAX_PATH - 16) {
        errno = n == 0 ? ENOENT : ENAMETOOLONG;
        return false;
    }
    lstrcatW(record_folder, L"\\tictactoe");
    in_folder(record_file, L"\\record");
    WideCharToMultiByte(CP_UTF8, 0, record_file, -1, record_name, sizeof record_name, nullptr,
                        nullptr);
    if (make && !CreateDirectoryW(record_folder, nullptr) &&
        GetLastError() != ERROR_ALREADY_EXISTS) {
        set_errno();
        return false;
    }
    wchar_t lock[MAX_PATH + 16];
    in_folder(lock, L"\\record.lock");
    record_lock =
        CreateFileW(lock, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    make ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (record_lock == INVALID_HANDLE_VALUE) {
        set_errno();
        return !make && errno == ENOENT; // nothing kept yet
    }
    OVERLAPPED whole = {};
    if (LockFileEx(record_lock, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole))
        return true;
    set_errno();
    os_record_unlock();
    return false;
}

const char *os_record_path()
{
    return record_name;
}

long os_record_read(char *buf, long size)
{
    HANDLE file = CreateFileW(record_file, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        set_errno();
        return errno == ENOENT ? 0 : -1;
    }
    DWORD got = 0, more = 0;
    char extra = 0;
    const bool read = ReadFile(file, buf, static_cast<DWORD>(size), &got, nullptr) != 0 &&
                      ReadFile(file, &extra, 1, &more, nullptr) != 0;
    if (!read)
        set_errno();
    CloseHandle(file);
    if (read && more > 0)
        errno = EFBIG;
    return read && more == 0 ? static_cast<long>(got) : -1;
}

bool os_record_write(const char *text, long size)
{
    wchar_t fresh[MAX_PATH + 16];
    in_folder(fresh, L"\\record.new");
    HANDLE file = CreateFileW(fresh, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD done = 0;
    bool written = file != INVALID_HANDLE_VALUE &&
                   WriteFile(file, text, static_cast<DWORD>(size), &done, nullptr) != 0 &&
                   done == static_cast<DWORD>(size) && FlushFileBuffers(file) != 0;
    if (file != INVALID_HANDLE_VALUE && !CloseHandle(file))
        written = false;
    // MoveFileExW fails while another program holds the old record open:
    // again for a while, as that program reads it.
    for (int tries = 0; written && tries < 100; tries++) {
        if (MoveFileExW(fresh, record_file, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        const DWORD error = GetLastError();
        if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION)
            break;
        Sleep(20);
    }
    set_errno();
    DeleteFileW(fresh);
    return false;
}

void os_record_unlock()
{
    if (record_lock != INVALID_HANDLE_VALUE)
        CloseHandle(record_lock);
    record_lock = INVALID_HANDLE_VALUE;
}
