#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace protocol {

// The service's answer to one call: an HTTP status and a JSON body. A refused call's body is
// {"errorCode": ..., "message": ...}; a successful call's body is the operation's return value.
struct Answer {
    int status = 200;
    nlohmann::json body = nlohmann::json::object();

    bool Ok() const { return status >= 200 && status < 300; }

    static Answer Success(nlohmann::json body = nlohmann::json::object(), int status = 200);
    static Answer Error(int status, std::string_view errorCode, std::string_view message);
};

// Reads the error fields of a refused answer's body; empty texts when missing or of the wrong type.
std::string ErrorCodeOf(const nlohmann::json& body);
std::string MessageOf(const nlohmann::json& body);

}  // namespace protocol
