#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/accounts/password_pool.hpp"
#include "server/accounts/session_news.hpp"
#include "server/accounts/sign_in_limiter.hpp"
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
    AccountsModule();
    ~AccountsModule() override;

    std::string_view Name() const override { return "accounts"; }
    void Register(Service& service) override;
    void Stop() override;

    std::variant<Session, protocol::Answer> Check(std::string_view token) override;

    // The account key of the account with this nickname, for lookups by other modules.
    std::optional<std::string> AccountKeyByNickname(std::string_view nickname);

    // Drops what the session check remembers of the account; call after changing its grants, nickname or
    // blocked state in the store.
    void InvalidateSessions(int64_t accountId);

    // Told the account key after a logout or a block, so that connections held open by the ended sessions close
    // at once. Register before the service starts.
    using SessionsEndedListener = std::function<void(const std::string& accountKey)>;
    void OnSessionsEnded(SessionsEndedListener listener) { sessionsEnded_.push_back(std::move(listener)); }

    // For tests: told on the password thread once the dummy hash is made, and as each password check is about to
    // verify, with the hash it verifies against (the dummy one for ids without a password); it may hold the check
    // there. Set before the module is added to the service.
    enum class PasswordStep { DummyMade, Verifying };
    using PasswordObserver = std::function<void(PasswordStep step, const std::string& hash)>;
    void SetPasswordObserver(PasswordObserver observer) { onPassword_ = std::move(observer); }

private:
    protocol::Answer SignInFederation(const Call& call);
    void SignUp(const Call& call, Reply reply);
    void SignIn(const Call& call, Reply reply);
    // The parts of sign-up and sign-in that hash, run on the password pool.
    protocol::Answer CreateAccount(const std::string& id, const std::string& password);
    // Sets `counted` once the outcome is told to the limiter (`shared`: as the try's verdict said).
    protocol::Answer CheckPassword(const std::string& id, const std::string& password, const std::string& address,
                                   bool shared, bool& counted);
    // Hash that ids without a password are checked against, so that they cost what a real check costs.
    const std::string& DummyHash();
    protocol::Answer SignInWithRefreshToken(const Call& call);
    protocol::Answer Logout(const Call& call);
    protocol::Answer UserInfo(const Call& call);
    protocol::Answer NicknameCheck(const Call& call);
    protocol::Answer NicknameUpdate(const Call& call);
    protocol::Answer Block(const Call& call);

    // Makes a new grant for the account and answers its tokens.
    protocol::Answer Grant(int64_t accountId, int status);
    void EnsureOperators();

    void SessionsEnded(const std::string& accountKey);
    void DropCached(int64_t accountId);
    // A call of the account: its last_login moves to now, at most once a minute, so that it tells when the account
    // was last seen rather than when it last signed in. A store that refuses the write only leaves it older.
    void NoteSeen(int64_t accountId);
    // With Redis: tells the other instances to forget the account's remembered sessions ("cache") or that its
    // sessions ended ("ended"), and hears what they tell.
    void TellOtherInstances(std::string_view kind, const std::string& value);
    void HearOtherInstances(std::string_view kind, std::string_view value);

    ServiceContext* context_ = nullptr;
    std::vector<SessionsEndedListener> sessionsEnded_;

    // Sessions checked recently, by token hash, so that most calls need no read of the store. Entries are
    // dropped whenever the account changes (here, or as another instance tells), and read again from the store
    // once their recheck time has come; the generation keeps a check that read the store before such a change
    // from remembering what it read.
    struct CachedSession {
        Session session;
        int64_t accessExpires = 0;
        TimePoint recheckAt{};
    };
    // Shared by the checks of every I/O thread, held alone only to change the entries.
    std::shared_mutex cacheMutex_;
    std::unordered_map<std::string, CachedSession> cache_;
    uint64_t cacheGeneration_ = 0;

    // When each account's last_login was last moved, in Unix seconds, on this instance.
    static constexpr int64_t kSeenEverySeconds = 60;
    std::mutex seenMutex_;
    std::unordered_map<int64_t, int64_t> seen_;

    PasswordObserver onPassword_;
    std::once_flag dummyOnce_;
    std::string dummyHash_;
    std::unique_ptr<SignInLimiter> limiter_;
    std::unique_ptr<SessionNews> sessionNews_;
    // Last, so that it stops (and its jobs finish) before anything they use goes.
    std::unique_ptr<PasswordPool> passwords_;
};

}  // namespace server
