#include "driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

const std::string prompt_end = "turn : ";
const auto patience = std::chrono::seconds(10); // a hung game fails in seconds
const int fifo_writer_delay_ms = 500;           // how long a FIFO's first writer stays away
const size_t most_output = 64 << 20;            // more is a game that writes without end
} // namespace

bool a_game_hung = false;

namespace {

bool ends_with(const std::string &s, const std::string &tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Reads what is there into `to`; closes and forgets the descriptor at end of file.
void drain(int &fd, std::string &to)
{
    char buf[65536];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) {
        to.append(buf, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
        close(fd);
        fd = -1;
    }
}

// In the game's process: puts `fd` on `target`, or ends the game with status 126
// so that the test sees the setup fail instead of a game on the wrong descriptor.
void put(int fd, int target)
{
    if (fd < 0 || dup2(fd, target) < 0)
        _exit(126);
}

Outcome drive(const std::vector<std::string> &chunks, bool wait_for_prompt, const Launch &setup)
{
    if (a_game_hung) {
        ADD_FAILURE() << "not started: an earlier game of this test hung";
        Outcome r;
        r.hung = true;
        return r;
    }
    std::signal(SIGPIPE, SIG_IGN); // a game that quits early must not kill the test
    int in[2], out[2], err[2];
    if (!make_pipe(in) || !make_pipe(out) || !make_pipe(err)) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return {};
    }
    // The game's ends share their open file with the test's copies until these close.
    if (setup.keyboard == Keyboard::nonblocking_pipe)
        fcntl(in[0], F_SETFL, O_NONBLOCK);
    if (setup.screen == Output::nonblocking_pipe)
        fcntl(out[1], F_SETFL, O_NONBLOCK);
    std::string fifo;
    if (setup.keyboard == Keyboard::nonblocking_fifo) {
        char dir[] = "/tmp/tictactoe-fifo-XXXXXX";
        if (mkdtemp(dir) == nullptr ||
            mkfifo((fifo = std::string(dir) + "/in").c_str(), 0600) != 0) {
            ADD_FAILURE() << "mkfifo: " << std::strerror(errno);
            return {};
        }
    }
    const int socket_in = setup.keyboard == Keyboard::reset_socket ? reset_socket(chunks[0]) : -1;

    const pid_t pid = fork();
    if (pid < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        return {};
    }
    if (pid == 0) {
        setpgid(0, 0); // the game and whatever runs it (strace) end together
        std::signal(SIGPIPE, SIG_DFL);
        std::signal(SIGXFSZ, SIG_DFL);
        switch (setup.keyboard) {
        case Keyboard::directory:
            put(open("/", O_RDONLY | O_DIRECTORY), 0);
            break;
        case Keyboard::closed:
            close(0);
            break;
        case Keyboard::nonblocking_fifo:
            put(open(fifo.c_str(), O_RDONLY | O_NONBLOCK), 0);
            break;
        case Keyboard::reset_socket:
            put(socket_in, 0);
            break;
        default:
            put(setup.input_fd >= 0 ? setup.input_fd : in[0], 0);
        }
        if (setup.screen == Output::full_disk) {
            put(open("/dev/full", O_WRONLY), 1);
        } else if (setup.screen == Output::small_file) {
            const rlimit one_kb = {1024, 1024};
            FILE *file = std::tmpfile();
            if (file == nullptr || setrlimit(RLIMIT_FSIZE, &one_kb) != 0)
                _exit(126);
            put(fileno(file), 1);
        } else if (setup.screen == Output::closed)
            close(1);
        else
            put(out[1], 1);
        put(err[1], 2);
        if (setup.hangup_ignored)
            std::signal(SIGHUP, SIG_IGN);
        if (setup.broken_pipe_ignored)
            std::signal(SIGPIPE, SIG_IGN);
        if (setup.accessible != nullptr)
            setenv("ACCESSIBLE", setup.accessible, 1);
        else
            unsetenv("ACCESSIBLE"); // the plain game's tests hold wherever they run
        exec_game(setup.args, setup.through, setup.env);
    }
    watch(pid, {pid});
    close(in[0]);
    close(out[1]);
    close(err[1]);
    if (socket_in >= 0)
        close(socket_in);
    int to_game = in[1], from_out = out[0], from_err = err[0];
    if (setup.keyboard == Keyboard::nonblocking_fifo || setup.keyboard == Keyboard::reset_socket ||
        setup.input_fd >= 0) {
        close(to_game);
        to_game = -1; // the FIFO's writer comes with the first line
    } else {
        fcntl(to_game, F_SETFL, O_NONBLOCK);
    }

    Outcome r;
    std::string pending;
    size_t next = 0, seen = 0;
    if (!wait_for_prompt || setup.keyboard == Keyboard::reset_socket) {
        if (setup.keyboard != Keyboard::reset_socket)
            for (const auto &c : chunks)
                pending += c;
        next = chunks.size();
    }
    const auto deadline = std::chrono::steady_clock::now() + patience;
    // Once its output has closed, the game should be ending: a moment more, at least.
    auto game_deadline = deadline + std::chrono::seconds(2);
    while (from_out >= 0 || from_err >= 0) {
        if (pending.empty() && next < chunks.size() && r.out.size() > seen &&
            ends_with(r.out, prompt_end)) {
            seen = r.out.size();
            if (next == 0 && setup.signal_at_prompt != 0)
                kill(pid, setup.signal_at_prompt);
            if (!fifo.empty() && to_game < 0) {
                // The FIFO's writer comes only once the game has sat at its first
                // prompt for a while, so that its first read has surely found no
                // writer: a game that takes that for the end has stopped by then.
                pollfd quiet = {from_out, POLLIN, 0};
                if (poll(&quiet, 1, fifo_writer_delay_ms) != 0) {
                    next = chunks.size();
                    continue;
                }
                to_game = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
                fcntl(to_game, F_SETFL, O_NONBLOCK);
            }
            pending = chunks[next++];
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
        const int ready = left.count() <= 0 ? 0 : poll(fds, 3, static_cast<int>(left.count()));
        if (ready == 0 || r.out.size() > most_output) {
            game_deadline = std::chrono::steady_clock::now(); // it goes now
            break;
        }
        if (ready < 0)
            continue;
        if (fds[0].revents != 0) {
            drain(from_out, r.out);
            if (setup.read_slowly) // so that the pipe is seldom empty, and writes fall short
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (!setup.leave_after.empty() && from_out >= 0 &&
                r.out.find(setup.leave_after) != std::string::npos) {
                close(from_out); // as `| head` does
                from_out = -1;
            }
        }
        if (fds[1].revents != 0)
            drain(from_err, r.err);
        if (fds[2].revents != 0) {
            const ssize_t n = write(to_game, pending.data(), pending.size());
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
    r.status = end_of(pid, game_deadline, r.hung);
    if (!fifo.empty()) {
        unlink(fifo.c_str());
        rmdir(fifo.substr(0, fifo.rfind('/')).c_str());
    }
    return r;
}

} // namespace

namespace {

struct Watcher {
    pid_t pid;
    int line; // its input: a line on it ends the watch, its end kills the groups
};
std::map<pid_t, Watcher> watchers; // by the leader they were started for

// Ends the watch of `leader`'s groups, which this test has ended itself.
void unwatch(pid_t leader)
{
    const auto found = watchers.find(leader);
    if (found == watchers.end())
        return;
    const Watcher w = found->second;
    watchers.erase(found);
    (void)!write(w.line, "\n", 1);
    close(w.line);
    while (waitpid(w.pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

void watch(pid_t leader, const std::vector<pid_t> &groups)
{
    int line[2];
    if (!make_pipe(line)) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        // The signals that end the test, a Ctrl-C at its terminal included,
        // leave the watcher to do its work.
        const int nowhere = open("/dev/null", O_WRONLY);
        if (dup2(line[0], 0) < 0 || nowhere < 0 || dup2(nowhere, 1) < 0 || dup2(nowhere, 2) < 0)
            _exit(126);
        std::vector<std::string> args = {"sh", "-c",
                                         "trap '' HUP INT QUIT TERM PIPE; read -r _ || "
                                         "kill -s KILL -- \"$@\"",
                                         "sh"};
        for (const pid_t g : groups)
            args.push_back("-" + std::to_string(g));
        std::vector<char *> argv;
        argv.reserve(args.size() + 1);
        for (std::string &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv("/bin/sh", argv.data());
        _exit(127);
    }
    close(line[0]);
    if (pid < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        close(line[1]);
        return;
    }
    watchers[leader] = {pid, line[1]};
}

int end_of(pid_t pid, std::chrono::steady_clock::time_point deadline, bool &hung)
{
    siginfo_t info = {};
    // Not reaped yet, so its group cannot be another's by the time it is killed.
    while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            hung = a_game_hung = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(-pid, SIGKILL); // anything left in its group: all of it, when it hung
    unwatch(pid);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Why strace cannot inject signals here, or "" when it can.
std::string strace_missing()
{
    const pid_t pid = fork();
    if (pid == 0) {
        const int nowhere = open("/dev/null", O_WRONLY);
        dup2(nowhere, 1);
        dup2(nowhere, 2);
        execlp("strace", "strace", "-qq", "-o", "/dev/null", "-e", "trace=none", "true", nullptr);
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return "cannot start strace";
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
        return "strace is not installed (Debian and Ubuntu: strace)";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "strace cannot trace here: ptrace is not allowed";
    return "";
}

int reset_socket(const std::string &input)
{
    int s[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, s) != 0)
        return -1;
    const bool sent =
        write(s[1], input.data(), input.size()) == static_cast<ssize_t>(input.size()) &&
        write(s[0], "?", 1) == 1; // left unread in the peer
    close(s[1]);
    if (!sent) {
        close(s[0]);
        return -1;
    }
    return s[0];
}

FILE *file_of(const std::string &text)
{
    FILE *file = std::tmpfile();
    if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size())
        return nullptr;
    std::fflush(file);
    std::rewind(file);
    return file;
}

bool make_pipe(int fds[2])
{
    if (pipe(fds) != 0)
        return false;
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    return true;
}

namespace {

// The state folders' folder, made as the test starts and removed as it ends.
struct Folders {
    std::string path;
    Folders()
    {
        char made[] = "/tmp/tictactoe-state-XXXXXX";
        if (mkdtemp(made) != nullptr)
            path = made;
    }
    ~Folders()
    {
        if (!path.empty())
            std::filesystem::remove_all(path);
    }
    Folders(const Folders &) = delete;
    Folders &operator=(const Folders &) = delete;
} folders;

} // namespace

const std::string &state_folders()
{
    return folders.path;
}

void exec_game(const std::vector<std::string> &args, const std::vector<std::string> &through,
               const std::vector<std::string> &env)
{
    // A new state folder, named after this process: no record of another game.
    const std::string state = folders.path + "/" + std::to_string(getpid());
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    for (const std::string &e : env) {
        const size_t equals = e.find('=');
        if (equals == std::string::npos)
            unsetenv(e.c_str());
        else
            setenv(e.substr(0, equals).c_str(), e.substr(equals + 1).c_str(), 1);
    }
    static char emulator[] = TICTACTOE_EMULATOR;
    static char game[] = TICTACTOE_BIN;
    std::vector<char *> argv;
    argv.reserve(through.size() + args.size() + 3);
    for (const std::string &a : through)
        argv.push_back(const_cast<char *>(a.c_str()));
    if (emulator[0] != '\0')
        argv.push_back(emulator);
    argv.push_back(game);
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

Outcome run_game(const std::string &input, const Launch &setup)
{
    return drive({input}, false, setup);
}

Outcome play_game(const std::vector<std::string> &lines, const Launch &setup)
{
    return drive(lines, true, setup);
}

Session with(const std::vector<std::string> &args, const char *term)
{
    Session s;
    s.args = args;
    s.term = term;
    return s;
}

namespace {

// In the shell's process: as a shell with job control does, starts the game
// as a job of its own, in the foreground or in the background, outlives the
// signals sent to the terminal's processes, and brings the game to the
// foreground whenever it stops (as fg would), saying by which signal. Once the
// game is over, it reads what is left typed at the terminal, which a shell
// would run as a command; it shows it, and ends as the game did. With
// `resume_on`, it waits for a byte there before it continues a stopped game,
// in the background where the byte is b (as bg does). With
// `foreground_on`, it first waits for a byte there, then brings the game,
// still running, to the foreground without a continue, as fg does a job that
// is not stopped, and says so. `report` takes the game's process ID.
[[noreturn]] void act_as_shell(const Session &session, const std::string &terminal,
                               const std::string &path, int report)
{
    setsid();
    const int fd = open(terminal.c_str(), O_RDWR);
    if (fd < 0 || dup2(fd, 0) < 0 || dup2(fd, 1) < 0 || dup2(fd, 2) < 0)
        _exit(126);
    if (fd > 2)
        close(fd);
    if (session.input >= 0 && dup2(session.input, 0) < 0)
        _exit(126);
    // Standard error stays the terminal, where the shell writes too.
    if (session.output >= 0 && dup2(session.output, 1) < 0)
        _exit(126);
    if (const int tty = session.dev_tty ? open("/dev/tty", O_RDWR) : -1; tty >= 0) {
        dup2(tty, 1);
        close(tty);
    }
    if (session.nonblocking)
        fcntl(0, F_SETFL, O_NONBLOCK);
    if (termios t{}; session.uncooked && tcgetattr(2, &t) == 0) {
        t.c_lflag &= ~static_cast<tcflag_t>(ICANON);
        tcsetattr(2, TCSANOW, &t);
    }
    // The test's descriptors are not the shell's: a terminal the test hangs
    // up, say, stays hung up. Those the shell reads from the test stay.
    for (int other = 3; other < 1024; other++)
        if (other != report && other != session.foreground_on && other != session.resume_on)
            close(other);
    setenv("PATH", path.c_str(), 1);
    unsetenv("ACCESSIBLE");
    if (session.term != nullptr)
        setenv("TERM", session.term, 1);
    else
        unsetenv("TERM");
    if (session.no_color != nullptr)
        setenv("NO_COLOR", session.no_color, 1);
    else
        unsetenv("NO_COLOR");
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP})
        std::signal(signal, [](int) {}); // the game starts with the default
    sigset_t ttou;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU); // held off, so that it may hand the terminal over
    sigprocmask(SIG_BLOCK, &ttou, nullptr);
    const pid_t game = fork();
    if (game == 0) {
        setpgid(0, 0);
        if (!session.background)
            tcsetpgrp(2, getpid());
        sigprocmask(SIG_UNBLOCK, &ttou, nullptr);
        if (session.stop_ignored)
            std::signal(SIGTSTP, SIG_IGN);
        if (const rlimit limit = {static_cast<rlim_t>(session.file_limit),
                                  static_cast<rlim_t>(session.file_limit)};
            session.file_limit >= 0 && setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(126);
        exec_game(session.args, session.through, session.env);
    }
    setpgid(game, game);
    if (!session.background)
        tcsetpgrp(2, game);
    (void)!write(report, &game, sizeof game);
    char byte = 0;
    if (session.foreground_on >= 0 && read(session.foreground_on, &byte, 1) == 1) {
        tcsetpgrp(2, game);
        const char said[] = "[brought to the foreground]\n";
        (void)!write(2, said, sizeof said - 1);
    }
    int status = 0;
    for (;;) {
        if (waitpid(game, &status, WUNTRACED) < 0) {
            if (errno == EINTR)
                continue;
            _exit(126);
        }
        if (!WIFSTOPPED(status))
            break;
        const std::string stopped =
            "[stopped by signal " + std::to_string(WSTOPSIG(status)) + "]\n";
        (void)!write(2, stopped.data(), stopped.size());
        tcsetpgrp(2, getpgrp()); // the terminal the shell's again, while the job is stopped
        if (session.resume_on >= 0 && read(session.resume_on, &byte, 1) != 1)
            _exit(126);
        if (!session.resume_in_background && byte != 'b')
            tcsetpgrp(2, game);
        kill(-game, SIGCONT);
    }
    tcsetpgrp(2, getpgrp());
    fcntl(0, F_SETFL, O_NONBLOCK);
    char left[256];
    const ssize_t n = isatty(0) == 1 ? read(0, left, sizeof left) : 0;
    if (n > 0) {
        const std::string shown =
            "[left for the shell: " + std::string(left, static_cast<size_t>(n)) + "]";
        (void)!write(2, shown.data(), shown.size());
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

} // namespace

AtTerminal start_at_terminal(const Session &session, const std::string &path)
{
    AtTerminal t;
    if (a_game_hung) {
        ADD_FAILURE() << "not started: an earlier game of this test hung";
        return t;
    }
    t.master = posix_openpt(O_RDWR | O_NOCTTY);
    const char *name = nullptr;
    if (t.master < 0 || fcntl(t.master, F_SETFD, FD_CLOEXEC) != 0 || grantpt(t.master) != 0 ||
        unlockpt(t.master) != 0 || (name = ptsname(t.master)) == nullptr) {
        ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
        return t;
    }
    const std::string terminal = name;
    int report[2];
    if (!make_pipe(report)) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return t;
    }
    t.shell = fork();
    if (t.shell < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        close(report[0]);
        close(report[1]);
        return t;
    }
    if (t.shell == 0)
        act_as_shell(session, terminal, path, report[1]);
    close(report[1]);
    pollfd p = {report[0], POLLIN, 0};
    if (poll(&p, 1, 10000) != 1 || read(report[0], &t.game, sizeof t.game) != sizeof t.game) {
        ADD_FAILURE() << "the shell did not start the game";
        t.game = -1;
    }
    close(report[0]);
    watch(t.shell, t.game > 0 ? std::vector<pid_t>{t.shell, t.game} : std::vector<pid_t>{t.shell});
    return t;
}
