/*
 * Loads or creates the local player profile and turns it into signed identity tokens. Initialize
 * fills the player id and display name, Authenticate judges the sign-in and queues the answer, and
 * Poll delivers it and sets the flag that GetIdToken depends on. The calls therefore go in that
 * order, with Poll running repeatedly. A lookup for the stored account has to be set before
 * Initialize, since only the repair of a damaged profile consults it.
 */
#include "platform/gameservices/platform_identity.hpp"

#include <sodium.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/app/atomic_file.hpp"
#include "engine/app/damaged_file.hpp"
#include "engine/log/log.hpp"
#include "protocol/identity_token.hpp"

namespace platform {

using nlohmann::json;

namespace {

// Yields "g" plus 32 hex digits from 16 random bytes, 33 characters in all. The result is empty
// when libsodium cannot start, and WriteProfile then refuses to store it.
std::string NewPlayerId() {
    if (sodium_init() < 0) return {};
    unsigned char bytes[16];
    randombytes_buf(bytes, sizeof bytes);
    char hex[sizeof bytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    return std::string("g") + hex;
}

}  // namespace

PlatformIdentity::PlatformIdentity(std::filesystem::path profileFile, std::string identityKey)
    : profileFile_(std::move(profileFile)), identityKey_(std::move(identityKey)) {}

bool PlatformIdentity::Initialize() {
    if (initialized_) return true;
    std::string id;
    std::string name = "Player";
    std::error_code ec;
    if (std::filesystem::exists(profileFile_, ec)) {
        std::string problem;
        auto text = engine::AtomicFile::Read(profileFile_, &problem);
        // Parsing with exceptions off gives a discarded value for broken JSON; that is not an
        // object, so it ends up as the same problem as a missing id.
        auto j = text ? json::parse(*text, nullptr, false) : json();
        if (text && (!j.is_object() || !j.contains("playerId") || !j["playerId"].is_string() ||
                     j["playerId"].get_ref<const std::string&>().empty()))
            problem = "no player id in it";
        if (problem.empty()) {
            playerId_ = j["playerId"].get<std::string>();
            // Only the id decides whether a profile is usable; a missing or non-text name just
            // becomes empty.
            displayName_ = j.contains("displayName") && j["displayName"].is_string()
                               ? j["displayName"].get<std::string>()
                               : std::string();
            initialized_ = true;
            return true;
        }
        return RemakeDamagedProfile(problem);
    }
    playerId_ = NewPlayerId();
    displayName_ = name;
    // On failure initialized_ stays false, so a later call goes through the whole procedure again.
    if (!WriteProfile()) return false;
    initialized_ = true;
    return true;
}

bool PlatformIdentity::WriteProfile() {
    json j = {{"playerId", playerId_}, {"displayName", displayName_}};
    if (playerId_.empty() || !engine::AtomicFile::WritePrivate(profileFile_, j.dump())) {
        engine::Log::Error("The game-services profile {} cannot be written", profileFile_.string());
        return false;
    }
    return true;
}

// The profile names the account; it is made again under the account the device's save belongs to, or as a new
// one when the device holds nothing of an account. Without either the damaged copy is kept and sign-in fails.
bool PlatformIdentity::RemakeDamagedProfile(const std::string& problem) {
    // Sign-in tries again a few times; the damage is reported once.
    if (!damage_.empty() && damage_.back().outcome == engine::DamagedFile::Outcome::CannotRemake) return false;
    engine::Log::Error("The game-services profile {} cannot be read ({})", profileFile_.string(), problem);
    engine::DamagedFile d{profileFile_, {}, problem, engine::DamagedFile::Outcome::Remade, {}};
    // Three outcomes: an id means remake for that account, an empty text (also used when no lookup
    // was set) means a new account, and nullopt means the owner is unknown, so the file must not
    // be replaced.
    std::optional<std::string> known = storedAccount_ ? storedAccount_() : std::optional<std::string>("");
    if (!known) {
        engine::Log::Error("The account of this device cannot be told from its save; {} is kept as it is.",
                           profileFile_.string());
        d.outcome = engine::DamagedFile::Outcome::CannotRemake;
        damage_.push_back(d);
        return false;
    }
    // The damaged file has to be moved away before WriteProfile writes to the same path, or its
    // contents would be lost. An empty result stops the remake for that reason.
    d.setAside = engine::SetAsideDamagedFile(profileFile_);
    if (d.setAside.empty()) {
        d.outcome = engine::DamagedFile::Outcome::CannotRemake;
        damage_.push_back(d);
        return false;
    }
    damage_.push_back(d);
    playerId_ = known->empty() ? NewPlayerId() : *known;
    displayName_ = "Player";
    engine::Log::Warning("The game-services profile was moved to {} and made again{}.", d.setAside.string(),
                         known->empty() ? " for a new account" : " for the account of this device's save");
    if (!WriteProfile()) return false;
    initialized_ = true;
    return true;
}

void PlatformIdentity::Authenticate(AuthenticateHandler handler) {
    // The outcome is fixed here, at the time of the request; initializing afterwards does not
    // change an answer already queued.
    bool ok = initialized_ && protocol::DecodeIdentityKey(identityKey_).has_value();
    std::string message = ok ? "" : (initialized_ ? "no identity key" : "game services are not initialised");
    pending_.push_back({std::move(handler), ok, std::move(message), polls_});
}

void PlatformIdentity::Poll() {
    std::vector<Pending> ready;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // A request queued while polls_ is 5 is stamped 5. The next Poll sees 5 < 5, keeps it and
        // counts to 6; the one after delivers it.
        if (it->queuedAtPoll < polls_) {
            ready.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Counting up and emptying the due entries out of pending_ come before the handlers run, so a
    // handler may call Authenticate again: its request gets the new stamp and waits its own turn.
    ++polls_;
    for (auto& p : ready) {
        if (p.success) authenticated_ = true;
        if (p.handler) p.handler(p.success, p.message);
    }
}

std::string PlatformIdentity::GetIdToken(int64_t nowUnix, int64_t lifetimeSeconds) const {
    if (!authenticated_) return {};
    // The last claim is the expiry: nowUnix 1000 with a lifetime of 3600 gives 4600.
    protocol::IdentityClaims claims{playerId_, displayName_, nowUnix, nowUnix + lifetimeSeconds};
    return protocol::SignIdentityToken(claims, identityKey_);
}

}  // namespace platform
