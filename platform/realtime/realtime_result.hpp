#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "protocol/realtime_frames.hpp"

namespace platform {

// What a realtime call answers, in the shape of every backend call: success flag, status code as text, error
// code, message and the JSON return value.
struct RealtimeResult {
    bool success = false;
    std::string statusCode;
    std::string errorCode;
    std::string message;
    nlohmann::json json;

    bool IsSuccess() const { return success; }
    static RealtimeResult From(const protocol::realtime::Answer& answer);
};

}  // namespace platform
