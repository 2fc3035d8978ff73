#pragma once

#include <map>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <variant>

#include "server/call.hpp"

namespace server {

// Checks a session token. Answers the session, or the refusal to send (401, or 403 for a blocked account).
class Authenticator {
public:
    virtual ~Authenticator() = default;
    virtual std::variant<Session, protocol::Answer> Check(std::string_view token) = 0;
};

// Maps operation names to handlers. Every call goes through Handle, which refuses bad input before any handler
// runs: unknown operations (404), methods other than POST (405), bodies that are not a finite JSON object (400),
// missing or invalid session tokens (401), blocked accounts (403) and non-operators on operator operations (403).
class Router {
public:
    explicit Router(ServiceContext& context) : context_(context) {}

    // Registers an operation; a name registered twice is a programming error (throws std::logic_error).
    void Register(std::string_view operation, Access access, Handler handler);
    bool Has(std::string_view operation) const;

    protocol::Answer Handle(std::string_view method, std::string_view target, std::string_view authorization,
                            std::string_view body);

    // Runs an operation's handler for an already parsed body (in-process calls and tests).
    protocol::Answer Dispatch(std::string_view operation, std::string_view authorization, const nlohmann::json& body);

private:
    struct Entry {
        Access access;
        Handler handler;
    };
    ServiceContext& context_;
    mutable std::shared_mutex mutex_;
    std::map<std::string, Entry, std::less<>> entries_;
};

// The token of an "Authorization: Bearer <token>" header; empty when absent or of another scheme.
std::string_view BearerToken(std::string_view authorization);

}  // namespace server
