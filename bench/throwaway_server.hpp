#pragma once

// A database or Redis server of a benchmark's own: one of the test scripts (scripts/test-postgres,
// scripts/test-redis) starts it in a temporary folder and it is stopped when the benchmark ends; or the server
// an environment variable names, left as it is.

#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace bench {

class ThrowawayServer {
public:
    // `script` is the name under scripts/; `variable` the environment variable that may name a server instead
    // ("": none).
    ThrowawayServer(std::string script, const char* variable) : script_(std::move(script)) {
        if (const char* given = *variable ? std::getenv(variable) : nullptr; given && *given) {
            url = given;
            return;
        }
        static int started = 0;
        state_ = std::filesystem::temp_directory_path() /
                 fmt::format("tamer-bench-{}-{}-{}", script_, ::getpid(), started++);
        if (std::system(Command("start").c_str()) != 0) {
            error = "could not start a server with scripts/" + script_;
            return;
        }
        std::ifstream in(state_ / "url");
        std::getline(in, url);
    }
    ~ThrowawayServer() {
        if (state_.empty()) return;
        if (std::system(Command("stop").c_str()) != 0)
            std::fprintf(stderr, "scripts/%s stop failed\n", script_.c_str());
        std::error_code ec;
        std::filesystem::remove_all(state_, ec);
    }
    ThrowawayServer(const ThrowawayServer&) = delete;
    ThrowawayServer& operator=(const ThrowawayServer&) = delete;

    std::string url;
    std::string error;
    // The script's state folder (empty for a server the environment named).
    const std::filesystem::path& state() const { return state_; }

private:
    std::string Command(const char* action) const {
        return fmt::format("'{}/scripts/{}' {} '{}'", TAMER_SOURCE_DIR, script_, action, state_.string());
    }

    std::string script_;
    std::filesystem::path state_;
};

}  // namespace bench
