#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "server/call.hpp"
#include "server/module.hpp"
#include "server/router.hpp"

namespace server {

class ServiceContext;

// Accounts and sessions: federated sign-in with a platform identity token, id/password sign-up and sign-in,
// stored-token sign-in and refresh, logout, user info and nickname, operator blocking; and the session check
// that every other operation goes through.
class AccountsModule final : public Module, public Authenticator {
public:
    std::string_view Name() const override { return "accounts"; }
    void Register(Service& service) override;

    std::variant<Session, protocol::Answer> Check(std::string_view token) override;

    // The account key of the account with this nickname, for lookups by other modules.
    std::optional<std::string> AccountKeyByNickname(std::string_view nickname);

private:
    protocol::Answer SignInFederation(const Call& call);
    protocol::Answer SignUp(const Call& call);
    protocol::Answer SignIn(const Call& call);
    protocol::Answer SignInWithRefreshToken(const Call& call);
    protocol::Answer Logout(const Call& call);
    protocol::Answer UserInfo(const Call& call);
    protocol::Answer NicknameCheck(const Call& call);
    protocol::Answer NicknameUpdate(const Call& call);
    protocol::Answer Block(const Call& call);

    // Makes a new grant for the account and answers its tokens.
    protocol::Answer Grant(int64_t accountId, int status);
    void EnsureOperators();

    ServiceContext* context_ = nullptr;
};

}  // namespace server
