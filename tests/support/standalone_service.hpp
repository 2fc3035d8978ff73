#pragma once

// The backend service as an operator runs it apart from the game: the tamer-server program in a process of its
// own, on a loopback port, with a SQLite database and an identity key in a folder of the test's. Its clock is the
// machine's. Header-only, for the test programs that are built with the program's path.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "protocol/identity_token.hpp"
#include "tests/support/patience.hpp"

extern char** environ;

namespace test_support {

struct StandaloneOptions {
    // Given to the program after the address, database and settings.
    std::vector<std::string> extraArgs;
    // The program's limit of open descriptors, when set.
    int openFiles = 0;
    // Whether the constructor waits until the program names its address (false for a program that is not to come
    // up, or not yet).
    bool awaitListening = true;
    // The database, when not a SQLite file in the folder; settings beside the identity key.
    std::string database{};
    nlohmann::json settings = nlohmann::json::object();
};

class StandaloneService {
public:
    StandaloneService(const std::filesystem::path& binary, const std::filesystem::path& folder,
                      const StandaloneOptions& options = {})
        : folder_(folder) {
        std::filesystem::create_directories(folder_);
        identityKey_ = protocol::NewIdentityKeyHex();
        nlohmann::json settings = options.settings;
        settings["identityKey"] = identityKey_;
        std::ofstream(folder_ / "settings.json") << settings.dump();
        std::vector<std::string> args;
        if (options.openFiles > 0) {
            // The shell lowers the limit and becomes the program (same process).
            args = {"/bin/sh", "-c", "ulimit -n " + std::to_string(options.openFiles) + " && exec \"$0\" \"$@\""};
        }
        for (const std::string& arg :
             {binary.string(), std::string("--listen"), std::string("127.0.0.1:0"), std::string("--db"),
              options.database.empty() ? (folder_ / "service.db").string() : options.database,
              std::string("--settings"), (folder_ / "settings.json").string()}) {
            args.push_back(arg);
        }
        args.insert(args.end(), options.extraArgs.begin(), options.extraArgs.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string out = (folder_ / "console.txt").string();
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The program names its address once it listens.
        const auto until = std::chrono::steady_clock::now() + kPatience;
        while (options.awaitListening && pid_ > 0 && url_.empty() && std::chrono::steady_clock::now() < until) {
            std::ifstream in(out);
            std::string line;
            while (std::getline(in, line))
                if (line.rfind("listening ", 0) == 0) url_ = line.substr(10);
            if (url_.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~StandaloneService() { Terminate(); }

    // Sends SIGTERM and waits for the program to end; answers its wait status (-1 when it was not running).
    int Terminate() {
        if (pid_ <= 0) return -1;
        ::kill(pid_, SIGTERM);
        return WaitForExit();
    }
    // Waits for the program to end (after a signal the test sent itself); answers its wait status (-1 when it was
    // not running).
    int WaitForExit() {
        if (pid_ <= 0) return -1;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }
    // Whether the program ended by now, without waiting; its wait status then in `status`.
    bool Ended(int& status) {
        if (pid_ <= 0) return false;
        if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
        pid_ = -1;
        return true;
    }
    pid_t pid() const { return pid_; }
    StandaloneService(const StandaloneService&) = delete;
    StandaloneService& operator=(const StandaloneService&) = delete;

    // Empty when the program did not come up.
    const std::string& url() const { return url_; }
    const std::string& identityKey() const { return identityKey_; }
    std::string Console() const {
        std::ifstream in(folder_ / "console.txt");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path folder_;
    std::string identityKey_;
    std::string url_;
    pid_t pid_ = -1;
};

}  // namespace test_support
