#pragma once

#include <memory>

#include "server/http/http_server.hpp"
#include "server/settings.hpp"

namespace spdlog {
class logger;
}

namespace server {

// Sends the process's log lines to standard error, or to the settings' file (rotated by size), each line with
// its UTC time and level. Throws std::exception when the file cannot be opened.
void StartServiceLog(const LogSettings& settings);

// One line per answered HTTP request in the settings' access file (rotated like the log):
// TIME CLIENT "METHOD TARGET" STATUS BYTES MILLISECONDS
class AccessLog {
public:
    explicit AccessLog(const LogSettings& settings);
    ~AccessLog();
    void Write(const AnsweredRequest& request);

private:
    std::shared_ptr<spdlog::logger> logger_;
};

}  // namespace server
