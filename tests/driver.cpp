#include "driver.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string prompt_end = "turn : ";

bool ends_with(const std::string &s, const std::string &tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Reads what is there into `to`; closes and forgets the descriptor at end of file.
void drain(int &fd, std::string &to)
{
    char buf[65536];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) {
        to.append(buf, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
        close(fd);
        fd = -1;
    }
}

Outcome drive(const std::vector<std::string> &chunks, bool wait_for_prompt, Screen screen,
              Keyboard keyboard)
{
    std::signal(SIGPIPE, SIG_IGN); // a game that quits early must not kill the test
    int in[2], out[2], err[2];
    if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC))
        return {};
    // The game's ends share their open file with the test's copies until these close.
    if (keyboard == Keyboard::nonblocking_pipe)
        fcntl(in[0], F_SETFL, O_NONBLOCK);
    if (screen == Screen::nonblocking_pipe)
        fcntl(out[1], F_SETFL, O_NONBLOCK);
    pid_t pid = fork();
    if (pid == 0) {
        std::signal(SIGPIPE, SIG_DFL);
        if (keyboard == Keyboard::directory)
            dup2(open("/", O_RDONLY | O_DIRECTORY), 0);
        else if (keyboard == Keyboard::closed)
            close(0);
        else
            dup2(in[0], 0);
        if (screen == Screen::full_disk)
            dup2(open("/dev/full", O_WRONLY), 1);
        else if (screen == Screen::closed)
            close(1);
        else
            dup2(out[1], 1);
        dup2(err[1], 2);
        exec_game();
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    int to_game = in[1], from_out = out[0], from_err = err[0];
    fcntl(to_game, F_SETFL, O_NONBLOCK);

    Outcome r;
    std::string pending;
    size_t next = 0, seen = 0;
    if (!wait_for_prompt) {
        for (const auto &c : chunks)
            pending += c;
        next = chunks.size();
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (from_out >= 0 || from_err >= 0) {
        if (pending.empty() && next < chunks.size() && r.out.size() > seen &&
            ends_with(r.out, prompt_end)) {
            pending = chunks[next++];
            seen = r.out.size();
        }
        if (to_game >= 0 && pending.empty() && next == chunks.size()) {
            close(to_game);
            to_game = -1;
        }
        pollfd fds[3] = {{from_out, POLLIN, 0},
                         {from_err, POLLIN, 0},
                         {pending.empty() ? -1 : to_game, POLLOUT, 0}};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        int ready = poll(fds, 3, static_cast<int>(std::max<long long>(left.count(), 0)));
        if (ready == 0) {
            r.hung = true;
            kill(pid, SIGKILL);
            break;
        }
        if (ready < 0)
            continue;
        if (fds[0].revents)
            drain(from_out, r.out);
        if (fds[1].revents)
            drain(from_err, r.err);
        if (fds[2].revents) {
            ssize_t n = write(to_game, pending.data(), pending.size());
            if (n > 0) {
                pending.erase(0, static_cast<size_t>(n));
            } else if (errno == EPIPE) { // the game has stopped reading
                pending.clear();
                next = chunks.size();
            }
        }
    }
    for (int fd : {to_game, from_out, from_err})
        if (fd >= 0)
            close(fd);
    int status = 0;
    waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

} // namespace

void exec_game()
{
    const char *emulator = TICTACTOE_EMULATOR;
    if (*emulator != '\0')
        execlp(emulator, emulator, TICTACTOE_BIN, static_cast<char *>(nullptr));
    else
        execl(TICTACTOE_BIN, "tictactoe", static_cast<char *>(nullptr));
    _exit(127);
}

Outcome run_game(const std::string &input, Screen screen, Keyboard keyboard)
{
    return drive({input}, false, screen, keyboard);
}

Outcome play_game(const std::vector<std::string> &lines, Keyboard keyboard)
{
    return drive(lines, true, Screen::pipe, keyboard);
}
