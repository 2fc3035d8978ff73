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
};

using Handler = std::function<protocol::Answer(const Call&)>;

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
