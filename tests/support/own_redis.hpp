#pragma once

// A Redis server of one test's own (scripts/test-redis in a folder of its own), which the test may stall or kill
// without touching the server the other tests share.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/patience.hpp"
#include "tests/support/test_source_dir.hpp"

namespace test_support {

class OwnRedis {
public:
    // Whether Redis's server is installed here (tests without it are skipped).
    static bool Available() { return std::system("command -v redis-server >/dev/null 2>&1") == 0; }

    OwnRedis() {
        static std::atomic<int> counter{0};
        state_ = std::filesystem::temp_directory_path() /
                 ("tamer-own-redis-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        if (std::system((Script() + " start " + state_.string() + " >/dev/null").c_str()) != 0) {
            ADD_FAILURE() << "scripts/test-redis could not start a server";
            return;
        }
        std::getline(std::ifstream(state_ / "url"), url_);
        std::string data;
        std::getline(std::ifstream(state_ / "data"), data);
        std::ifstream(std::filesystem::path(data) / "redis.pid") >> pid_;
        if (url_.empty() || pid_ <= 0) ADD_FAILURE() << "scripts/test-redis left no URL or process id";
    }
    ~OwnRedis() {
        Resume();
        std::system((Script() + " stop " + state_.string() + " >/dev/null 2>&1").c_str());
        std::error_code ec;
        std::filesystem::remove_all(state_, ec);
    }
    OwnRedis(const OwnRedis&) = delete;
    OwnRedis& operator=(const OwnRedis&) = delete;

    const std::string& url() const { return url_; }

    // The server stops answering, its connections left open (SIGSTOP), until Resume.
    void Stall() {
        if (pid_ > 0) ::kill(pid_, SIGSTOP);
    }
    void Resume() {
        if (pid_ > 0 && !killed_) ::kill(pid_, SIGCONT);
    }
    // Ends the server at once (SIGKILL), returning once it is gone (its port refuses connections).
    void Kill() {
        if (pid_ <= 0 || killed_) return;
        killed_ = true;
        ::kill(pid_, SIGKILL);
        const auto giveUp = std::chrono::steady_clock::now() + kPatience;
        while (Running() && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(Running()) << "the test's Redis server outlived SIGKILL";
    }

private:
    static std::string Script() {
        return (tamer_test::TestSourceDir().parent_path() / "scripts" / "test-redis").string();
    }

    // Alive and not yet a zombie (a daemon's parent may never reap it).
    bool Running() const {
        std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
        std::string line;
        if (!std::getline(stat, line)) return false;
        // "PID (NAME) STATE ...": the name may hold spaces, the state follows its last parenthesis.
        const auto close = line.rfind(')');
        if (close == std::string::npos || close + 2 >= line.size()) return false;
        const char state = line[close + 2];
        return state != 'Z' && state != 'X';
    }

    std::filesystem::path state_;
    std::string url_;
    pid_t pid_ = 0;
    bool killed_ = false;
};

}  // namespace test_support
