#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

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

    // Drops what the session check remembers of the account; call after changing its grants, nickname or
    // blocked state in the store.
    void InvalidateSessions(int64_t accountId);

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

    // Sessions checked recently, by token hash, so that most calls need no read of the store. Entries are
    // dropped whenever the account changes; the generation keeps a check that read the store before such a
    // change from remembering what it read.
    struct CachedSession {
        Session session;
        int64_t accessExpires = 0;
    };
    std::mutex cacheMutex_;
    std::unordered_map<std::string, CachedSession> cache_;
    uint64_t cacheGeneration_ = 0;
};

}  // namespace server
