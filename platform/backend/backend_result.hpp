#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace platform {

// What every backend call answers: success flag, status code as text ("200", "403"), error code, message and
// the JSON return value. A malformed answer has success false and a null json.
struct BackendResult {
    bool success = false;
    std::string statusCode;
    std::string errorCode;
    std::string message;
    nlohmann::json json;

    bool IsSuccess() const { return success; }
    // The status code as a number; 0 when it is not one.
    int StatusNumber() const;
    // "statusCode : S, errorCode : E, message : M", for logs.
    std::string ToString() const;
};

}  // namespace platform
