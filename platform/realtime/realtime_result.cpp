/*
 * Turns a realtime answer into the result shape of the backend calls, deriving the status text
 * from the error code. A kChannelFull refusal, for example, becomes "412" with the code itself
 * kept in errorCode.
 */
#include "platform/realtime/realtime_result.hpp"

namespace platform {

namespace code = protocol::realtime::code;

namespace {

std::string StatusOf(const std::string& errorCode) {
    if (errorCode == code::kUnauthorized) return "401";
    if (errorCode == code::kForbidden) return "403";
    if (errorCode == code::kNotFound || errorCode == code::kNotJoined) return "404";
    if (errorCode == code::kLimit || errorCode == code::kChannelFull) return "412";
    if (errorCode == code::kRepeatedLine || errorCode == code::kTimedOut) return "429";
    if (errorCode == code::kDisconnected) return "503";
    if (errorCode == code::kServerError) return "500";
    // Codes not listed above count as a bad request.
    return "400";
}

}  // namespace

RealtimeResult RealtimeResult::From(const protocol::realtime::Answer& answer) {
    RealtimeResult r;
    r.success = answer.ok;
    if (answer.ok) {
        r.statusCode = "200";
        r.json = answer.result;
    } else {
        r.statusCode = StatusOf(answer.code);
        r.errorCode = answer.code;
        r.message = answer.message;
        // A default json value is null; a refusal carries an empty object instead.
        r.json = nlohmann::json::object();
    }
    return r;
}

}  // namespace platform
