#include "platform/gameservices/platform_identity.hpp"

#include <sodium.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/app/atomic_file.hpp"
#include "engine/log/log.hpp"
#include "protocol/identity_token.hpp"

namespace platform {

using nlohmann::json;

namespace {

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
    if (std::filesystem::exists(profileFile_)) {
        std::ifstream in(profileFile_);
        auto j = json::parse(in, nullptr, false);
        if (!j.is_object() || !j.contains("playerId") || !j["playerId"].is_string() ||
            j["playerId"].get_ref<const std::string&>().empty()) {
            engine::Log::Error("The game-services profile {} cannot be read", profileFile_.string());
            return false;
        }
        playerId_ = j["playerId"].get<std::string>();
        displayName_ = j.value("displayName", std::string());
    } else {
        playerId_ = NewPlayerId();
        displayName_ = "Player";
        json j = {{"playerId", playerId_}, {"displayName", displayName_}};
        if (playerId_.empty() || !engine::AtomicFile::WritePrivate(profileFile_, j.dump())) {
            engine::Log::Error("The game-services profile {} cannot be written", profileFile_.string());
            return false;
        }
    }
    initialized_ = true;
    return true;
}

void PlatformIdentity::Authenticate(AuthenticateHandler handler) {
    bool ok = initialized_ && protocol::DecodeIdentityKey(identityKey_).has_value();
    std::string message = ok ? "" : (initialized_ ? "no identity key" : "game services are not initialised");
    pending_.push_back({std::move(handler), ok, std::move(message), polls_});
}

void PlatformIdentity::Poll() {
    std::vector<Pending> ready;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->queuedAtPoll < polls_) {
            ready.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    ++polls_;
    for (auto& p : ready) {
        if (p.success) authenticated_ = true;
        if (p.handler) p.handler(p.success, p.message);
    }
}

std::string PlatformIdentity::GetIdToken(int64_t nowUnix, int64_t lifetimeSeconds) const {
    if (!authenticated_) return {};
    protocol::IdentityClaims claims{playerId_, displayName_, nowUnix, nowUnix + lifetimeSeconds};
    return protocol::SignIdentityToken(claims, identityKey_);
}

}  // namespace platform
