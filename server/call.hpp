#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "protocol/answer.hpp"

namespace server {

class ServiceContext;

// The signed-in account behind a call.
struct Session {
    int64_t accountId = 0;
    // The account's key as other accounts see it (rows' "owner_inDate", "gamerInDate").
    std::string accountKey;
    std::string nickname;
    bool isOperator = false;
    // Identifies the grant (access + refresh token pair) the call was made with.
    std::string grantId;
};

// Who may call an operation.
enum class Access {
    Public,    // no session needed
    Account,   // a valid session token
    Operator,  // a valid session of an operator account
};

struct Call {
    std::string_view operation;
    // Always a JSON object (the router refuses anything else).
    const nlohmann::json& body;
    // Set for Account and Operator operations; null for Public ones.
    const Session* session;
    ServiceContext& context;
    // The caller's network address ("127.0.0.1"); empty for calls that do not come over the network.
    std::string_view clientAddress = {};
};

using Handler = std::function<protocol::Answer(const Call&)>;
// Delivers an operation's answer; called exactly once, from any thread.
using Reply = std::function<void(protocol::Answer)>;
// A handler that may answer later: what it needs of the call (the body, the session) it copies before it
// returns, since the call does not outlive the return.
using AsyncHandler = std::function<void(const Call&, Reply)>;

// Thrown by handlers (and by code they call, also inside a Store write, which is then undone) to answer a
// refusal.
class Refusal : public std::exception {
public:
    Refusal(int status, std::string_view errorCode, std::string_view message)
        : answer_(protocol::Answer::Error(status, errorCode, message)), text_(message) {}
    const protocol::Answer& answer() const { return answer_; }
    const char* what() const noexcept override { return text_.c_str(); }

private:
    protocol::Answer answer_;
    std::string text_;
};

}  // namespace server
