// The record's file, kept by the game's own functions inside the test, in a
// state folder of the test's own: runs that count games at the same moment,
// each taking its turn under the lock, lose none of them; on Windows the
// record lives under LOCALAPPDATA, found by a wide path.
#include "os.h"
#include "tictactoe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>
#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

const int runs = 8, games = 25; // runs at once, each counting this many games

// What run `n` counts: its level and its outcome (won, lost, drawn).
int level_of(int n)
{
    return n % 3;
}
int outcome_of(int n)
{
    return n / 3 % 3;
}

// The record a person could read, as the game writes it.
std::string record_text(const long long counts[3][3])
{
    std::string text = "# tictactoe: games against the computer, won, lost and drawn\n";
    for (int l = 0; l < 3; l++)
        text += std::string(level_names[l]) + " " + std::to_string(counts[l][0]) + " " +
                std::to_string(counts[l][1]) + " " + std::to_string(counts[l][2]) + "\n";
    return text;
}

class Record : public testing::Test {
protected:
    // A state folder of the test's own, named beyond ASCII, as a user's may be.
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() /
                 std::filesystem::u8path("tictactoe-record-\xc3\xa9l\xc3\xa8ve-" + unique());
        std::filesystem::create_directories(folder);
#ifdef _WIN32
        SetEnvironmentVariableW(L"LOCALAPPDATA", folder.wstring().c_str());
#else
        setenv("XDG_STATE_HOME", folder.c_str(), 1);
#endif
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    static std::string unique()
    {
#ifdef _WIN32
        return std::to_string(GetCurrentProcessId());
#else
        return std::to_string(getpid());
#endif
    }

    [[nodiscard]] std::string kept() const
    {
        std::ifstream in(folder / "tictactoe" / "record", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path folder;
};

// Counts the games of run `n`, as the game does when each ends.
void count_games(int n)
{
    for (int g = 0; g < games; g++)
        record_count(level_of(n), outcome_of(n));
}

#ifdef _WIN32
// In a run the test below starts: counts the games of the run its
// environment names (TICTACTOE_RECORD_RUN).
TEST(RecordRun, DISABLED_CountsItsGames)
{
    if (const char *n = std::getenv("TICTACTOE_RECORD_RUN"); n != nullptr)
        count_games(std::atoi(n));
}

// Starts run `n` as a process of its own, this program again; its handle.
HANDLE start_run(int n)
{
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring line = L"\"" + std::wstring(self) +
                        L"\" --gtest_also_run_disabled_tests "
                        L"--gtest_filter=RecordRun.DISABLED_CountsItsGames";
    SetEnvironmentVariableW(L"TICTACTOE_RECORD_RUN", std::to_wstring(n).c_str());
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessW(self, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &started))
        return nullptr;
    CloseHandle(started.hThread);
    return started.hProcess;
}
#endif

// Runs started at the same moment, each counting its games as they end, add
// every one of them to the record, and each level's counts where they belong.
TEST_F(Record, RunsAtTheSameMomentLoseNoGame)
{
#ifdef _WIN32
    std::vector<HANDLE> started;
    for (int n = 0; n < runs; n++) {
        started.push_back(start_run(n));
        ASSERT_NE(started.back(), nullptr) << "run " << n << " could not start";
    }
    const DWORD waited = WaitForMultipleObjects(runs, started.data(), TRUE, 40000);
    for (HANDLE h : started) {
        DWORD status = 0;
        TerminateProcess(h, 1); // one that has not ended by the deadline
        EXPECT_TRUE(GetExitCodeProcess(h, &status) && status == 0);
        CloseHandle(h);
    }
    ASSERT_NE(waited, static_cast<DWORD>(WAIT_TIMEOUT)) << "the runs had not ended after 40 s";
#else
    std::vector<pid_t> started;
    for (int n = 0; n < runs; n++) {
        const pid_t pid = fork();
        if (pid == 0) {
            count_games(n);
            _exit(0);
        }
        ASSERT_GT(pid, 0);
        started.push_back(pid);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    for (const pid_t pid : started) {
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "a run had not ended after 40 s";
        }
    }
#endif
    long long want[3][3] = {};
    for (int n = 0; n < runs; n++)
        want[level_of(n)][outcome_of(n)] += games;
    EXPECT_EQ(kept(), record_text(want));
}

// The record is where the player's state folder says, and its messages name
// it as the player's system does (UTF-8, whatever the folder's name).
TEST_F(Record, LivesInThePlayersStateFolder)
{
    record_count(2, 2);
    const long long want[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 1}};
    EXPECT_EQ(kept(), record_text(want));
    EXPECT_EQ(os_record_path(), (folder / "tictactoe" / "record").u8string());
}

} // namespace
