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
    // The body already written as JSON text, sent as it stands instead of `body` (answers of many rows, written
    // straight from their stored text); empty for answers that carry `body`.
    std::string text;

    bool Ok() const { return status >= 200 && status < 300; }
    // The body as it is sent.
    std::string BodyText() const;

    static Answer Success(nlohmann::json body = nlohmann::json::object(), int status = 200);
    // A successful answer whose body is the given JSON text of an object.
    static Answer SuccessText(std::string text);
    static Answer Error(int status, std::string_view errorCode, std::string_view message);
};

// Reads the error fields of a refused answer's body; empty texts when missing or of the wrong type.
std::string ErrorCodeOf(const nlohmann::json& body);
std::string MessageOf(const nlohmann::json& body);

}  // namespace protocol
