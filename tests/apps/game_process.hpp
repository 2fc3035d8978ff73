#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/patience.hpp"

extern char** environ;

namespace tamer_tests {

// The game's own binary, run as a player starts it: headless, in its own data folder, pressing through the start
// screen as `nickname`. Its output goes to `console` ("console.txt" in the folder unless given) so a failure can
// show it.
class GameProcess {
public:
    GameProcess(const std::filesystem::path& folder, const std::string& nickname, const std::string& seed,
                const std::vector<std::string>& extra, const std::filesystem::path& console = {}) {
        std::vector<std::string> args = {TAMER_APP_BINARY, "--headless", "--data-dir",  folder.string(),
                                         "--seed",         seed,         "--autostart", nickname};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string out = (console.empty() ? folder / "console.txt" : console).string();
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~GameProcess() {
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGKILL);
            Wait(test_support::kPatience);
        }
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // The exit status once the process ended within the time, else nothing.
    std::optional<int> Wait(std::chrono::milliseconds within) {
        using Steady = std::chrono::steady_clock;
        const auto until = Steady::now() + within;
        while (!status_) {
            int status = 0;
            pid_t r = ::waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                status_ = status;
                break;
            }
            if (r < 0 || Steady::now() >= until) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return status_;
    }

    // Kills the process without warning; true when it was still running to be killed.
    bool KillHard() {
        if (status_) return false;
        ::kill(pid_, SIGKILL);
        auto s = Wait(test_support::kPatience);
        return s && WIFSIGNALED(*s) && WTERMSIG(*s) == SIGKILL;
    }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

}  // namespace tamer_tests
