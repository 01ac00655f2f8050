// Runs the real game binary the way a script or a player would.
#ifndef TICTACTOE_TESTS_DRIVER_H
#define TICTACTOE_TESTS_DRIVER_H

#include <chrono>
#include <cstdio>
#include <string>
#include <sys/types.h>
#include <vector>

struct Outcome {
    std::string out;   // all the game wrote to standard output
    std::string err;   // all it wrote to standard error
    int status = -1;   // exit status, or 128 + the signal that ended it
    bool hung = false; // killed after waiting too long for it
};

// Where the game's standard input comes from: a pipe from the test, the same pipe
// left non-blocking, a FIFO opened without blocking before it has a writer, a
// socket whose other end reset the connection after the input, something that
// cannot be read, or nothing at all.
enum class Keyboard { pipe, nonblocking_pipe, nonblocking_fifo, reset_socket, directory, closed };

// Where the game's standard output goes: a pipe to the test, the same pipe left
// non-blocking, a full disk, nowhere, or a file that may not grow past 1 KB.
enum class Output { pipe, nonblocking_pipe, full_disk, closed, small_file };

struct Launch {
    std::vector<std::string> args; // the command line after the program's name
    Keyboard keyboard = Keyboard::pipe;
    Output screen = Output::pipe;
    int input_fd = -1;        // when set, the game's standard input instead (a file of the test's)
    std::string leave_after;  // when set, the test stops reading once the game has shown it
    bool read_slowly = false; // the test reads the game's output a little at a time
    std::vector<std::string> through; // a command that runs the game (strace ...), if any
    bool hangup_ignored = false;      // the game starts with SIGHUP ignored, as under nohup
    bool broken_pipe_ignored = false; // and with SIGPIPE ignored: a write to a reader gone fails
    int signal_at_prompt = 0;         // a signal sent to the game at its first prompt, if any
    const char *accessible = nullptr; // ACCESSIBLE in its environment; unset by default
    std::vector<std::string> env;     // more of its environment, as exec_game() takes it
};

// Replaces this process with the game, through `through` and then the emulator
// a cross-built game needs, in an environment whose XDG_STATE_HOME is a new
// folder of the test's own, where it keeps its record, and then as `env` says
// (NAME=VALUE sets a variable, NAME alone unsets it); exits with 127 if that
// fails. The test's state folders go as it ends.
[[noreturn]] void exec_game(const std::vector<std::string> &args,
                            const std::vector<std::string> &through = {},
                            const std::vector<std::string> &env = {});
// The folder that holds the state folders of the games this test starts.
const std::string &state_folders();

// Whether a game this test started has hung: it then starts no more, and fails at once.
extern bool a_game_hung;

// Has the process groups `groups` killed should this test end before it ends
// them, however it ends (interrupted, or killed at ctest's time limit): a
// watcher waits on a pipe that only this process holds, and kills them when
// the pipe closes unannounced. `leader` names the watch for end_of().
void watch(pid_t leader, const std::vector<pid_t> &groups);

// Waits for process `pid`, the leader of its group, to end, then ends all that
// is left in its group and its watch, and returns its exit status, or 128 +
// the signal that ended it. When it has not ended by `deadline`, its group is
// killed, `hung` set, and no game is started again in this test: the next
// fails at once.
int end_of(pid_t pid, std::chrono::steady_clock::time_point deadline, bool &hung);

// Writes `input` to the game's standard input, closes it and waits for the end.
Outcome run_game(const std::string &input, const Launch &setup = {});

// Sends each line only after the game has shown a new prompt, as a player does.
// A game that waits for input without showing its prompt is reported as hung.
// Either gives a game 10 s; one that takes longer is killed, with all that runs
// it, and reported as hung.
Outcome play_game(const std::vector<std::string> &lines, const Launch &setup = {});

// One end of a socket from which `input` can be read, and then ECONNRESET where
// the system reports that its peer went away with data left unread (Linux); -1
// if none could be made.
int reset_socket(const std::string &input);

// Why strace cannot inject signals into the game here, or "" when it can.
std::string strace_missing();

// A file holding `text`, open at its start, for a game's standard input; nullptr
// if none could be made.
FILE *file_of(const std::string &text);

// A pipe whose ends are closed in the game when it starts; false if none could be made.
bool make_pipe(int fds[2]);

// How the game is started at a terminal, as a shell with job control starts it.
struct Session {
    std::vector<std::string> args;  // the command line after the program's name
    const char *term = "xterm";     // TERM, or nullptr for none
    const char *no_color = "1";     // NO_COLOR, or nullptr for none
    std::string prompt = "turn : "; // how its prompts end
    bool nonblocking = false;       // the terminal left non-blocking, as some programs leave it
    int input = -1;                 // when set, the game's standard input instead of the terminal
    int output = -1;                // when set, its standard output instead
    bool background = false;        // started as a job in the background
    bool resume_in_background = false; // once stopped, continued there (bg), not brought to fg
    bool stop_ignored = false;         // started with Ctrl-Z (SIGTSTP) ignored
    int foreground_on = -1; // when set, a byte on it brings the running game to the foreground
    int resume_on = -1; // when set, a stopped game is continued only once a byte comes on it, b: in
                        // the background
    bool dev_tty = false;             // its standard output the terminal opened again as /dev/tty
    bool uncooked = false;            // the terminal left handing over keys as typed (stty -icanon)
    long file_limit = -1;             // when set, the size its files may reach (ulimit -f)
    std::vector<std::string> through; // a command that runs the game (strace ...), if any
    std::vector<std::string> env;     // more of its environment, as exec_game() takes it
};

// A session of the game with `args`, at a terminal of type `term`.
Session with(const std::vector<std::string> &args, const char *term = "xterm");

// A game at a terminal of its own: the shell that started it, the leader of
// the terminal's session; the game, the leader of its job's process group;
// and the terminal's other side, where the test reads what it shows and types.
struct AtTerminal {
    pid_t shell = -1;
    pid_t game = -1;
    int master = -1;
};

// Starts the game on a new pseudo-terminal as `session` says, with PATH set to
// `path`, as a shell with job control does, and watches both processes as
// watch() does. On a failure, which it reports, `shell` is -1.
AtTerminal start_at_terminal(const Session &session, const std::string &path);

#endif
