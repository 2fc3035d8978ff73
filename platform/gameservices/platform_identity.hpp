#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/damaged_file.hpp"

namespace platform {

// Our stand-in for the phone platform's game-services sign-in: a local profile (player id and display name)
// kept in the data folder, and identity tokens for it signed with the identity key the backend service
// verifies. Answers to Authenticate arrive through Poll, on a later frame than the request.
class PlatformIdentity {
public:
    using AuthenticateHandler = std::function<void(bool success, const std::string& message)>;

    // profileFile: where the local profile lives (created on first use); identityKey: hex key shared with the
    // service (empty: sign-in fails, as when the platform cannot be reached).
    PlatformIdentity(std::filesystem::path profileFile, std::string identityKey);

    // The account this device's save belongs to: its player id; an empty text when the device holds no save of an
    // account; nullopt when it holds one whose account cannot be read.
    using StoredAccount = std::function<std::optional<std::string>()>;
    void SetStoredAccount(StoredAccount lookup) { storedAccount_ = std::move(lookup); }

    // Reads or makes the profile. A profile that cannot be read is set aside and made again for the account of
    // the device's save (or a new one when there is none). False when the profile cannot be read nor made again,
    // or cannot be written.
    bool Initialize();
    // The profile files found damaged, with what was done.
    const std::vector<engine::DamagedFile>& damage() const { return damage_; }
    bool IsInitialized() const { return initialized_; }

    void Authenticate(AuthenticateHandler handler);
    bool IsAuthenticated() const { return authenticated_; }
    // Delivers pending Authenticate answers queued before the previous Poll.
    void Poll();

    // A fresh signed token for the signed-in local user; empty when not authenticated.
    std::string GetIdToken(int64_t nowUnix, int64_t lifetimeSeconds = 3600) const;
    const std::string& playerId() const { return playerId_; }
    const std::string& displayName() const { return displayName_; }

private:
    bool WriteProfile();
    bool RemakeDamagedProfile(const std::string& problem);

    struct Pending {
        AuthenticateHandler handler;
        bool success;
        std::string message;
        uint64_t queuedAtPoll;
    };
    std::filesystem::path profileFile_;
    std::string identityKey_;
    bool initialized_ = false;
    bool authenticated_ = false;
    std::string playerId_;
    std::string displayName_;
    std::vector<Pending> pending_;
    uint64_t polls_ = 0;
    StoredAccount storedAccount_;
    std::vector<engine::DamagedFile> damage_;
};

}  // namespace platform
