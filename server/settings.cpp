#include "server/settings.hpp"

#include <boost/asio/ip/address.hpp>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets/content_root.hpp"
#include "server/clock.hpp"

namespace server {

std::filesystem::path DefaultBackendContentDir() { return engine::ContentRoot() / "backend"; }

std::optional<std::string> ServiceSettings::MergeFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return "Cannot read settings file " + file.string();
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return "Settings file " + file.string() + " is not a JSON object";
    try {
        if (j.contains("listenAddress")) listenAddress = j.at("listenAddress").get<std::string>();
        if (j.contains("port")) port = j.at("port").get<uint16_t>();
        if (j.contains("database")) database = j.at("database").get<std::string>();
        if (j.contains("redis")) redis = j.at("redis").get<std::string>();
        if (j.contains("redisPrefix")) redisPrefix = j.at("redisPrefix").get<std::string>();
        if (j.contains("instance")) instance = j.at("instance").get<int>();
        if (j.contains("contentDir")) contentDir = j.at("contentDir").get<std::string>();
        if (j.contains("identityKey")) identityKey = j.at("identityKey").get<std::string>();
        if (j.contains("operators")) operators = j.at("operators").get<std::map<std::string, std::string>>();
        if (j.contains("trustedProxies")) trustedProxies = j.at("trustedProxies").get<std::vector<std::string>>();
        if (j.contains("ioThreads")) ioThreads = j.at("ioThreads").get<int>();
        if (j.contains("idleTimeoutSeconds")) idleTimeoutSeconds = j.at("idleTimeoutSeconds").get<int>();
        if (j.contains("accessTokenSeconds")) accessTokenSeconds = j.at("accessTokenSeconds").get<int64_t>();
        if (j.contains("refreshTokenSeconds")) refreshTokenSeconds = j.at("refreshTokenSeconds").get<int64_t>();
        if (j.contains("passwordThreads")) passwordThreads = j.at("passwordThreads").get<int>();
        if (j.contains("passwordQueue")) passwordQueue = j.at("passwordQueue").get<int>();
        if (j.contains("signInFreeFailuresPerId")) {
            signInLimits.freeFailuresPerId = j.at("signInFreeFailuresPerId").get<int>();
        }
        if (j.contains("signInFreeFailuresPerAddress")) {
            signInLimits.freeFailuresPerAddress = j.at("signInFreeFailuresPerAddress").get<int>();
        }
        if (j.contains("signInFirstLockSeconds")) {
            signInLimits.firstLockSeconds = j.at("signInFirstLockSeconds").get<int64_t>();
        }
        if (j.contains("signInMaxLockSeconds"))
            signInLimits.maxLockSeconds = j.at("signInMaxLockSeconds").get<int64_t>();
        if (j.contains("realtimeSignInMillis")) realtimeSignInMillis = j.at("realtimeSignInMillis").get<int64_t>();
        if (j.contains("realtimeIdleMillis")) realtimeIdleMillis = j.at("realtimeIdleMillis").get<int64_t>();
    } catch (const nlohmann::json::exception& e) {
        return "Settings file " + file.string() + ": " + e.what();
    }
    if (instance && (*instance < 0 || *instance >= kMaxInstances)) {
        return "Settings file " + file.string() + ": instance must be 0 to 9";
    }
    for (const std::string& proxy : trustedProxies) {
        boost::system::error_code ec;
        boost::asio::ip::make_address(proxy, ec);
        if (ec) return "Settings file " + file.string() + ": trustedProxies holds " + proxy + ", not an address";
    }
    if (ioThreads < 1 || ioThreads > 256) return "Settings file " + file.string() + ": ioThreads out of range";
    if (idleTimeoutSeconds < 1) return "Settings file " + file.string() + ": idleTimeoutSeconds must be positive";
    if (passwordThreads < 1 || passwordThreads > 64 || passwordQueue < 1) {
        return "Settings file " + file.string() + ": passwordThreads and passwordQueue must be positive";
    }
    if (signInLimits.freeFailuresPerId < 0 || signInLimits.freeFailuresPerAddress < 0 ||
        signInLimits.firstLockSeconds < 1 || signInLimits.maxLockSeconds < signInLimits.firstLockSeconds) {
        return "Settings file " + file.string() + ": sign-in limits out of range";
    }
    if (realtimeSignInMillis < 1 || realtimeIdleMillis < 1) {
        return "Settings file " + file.string() + ": realtime deadlines must be positive";
    }
    return std::nullopt;
}

void ServiceSettings::MergeEnvironment() {
    if (const char* key = std::getenv("TAMER_IDENTITY_KEY"); key && *key) identityKey = key;
}

}  // namespace server
