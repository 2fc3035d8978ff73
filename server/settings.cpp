#include "server/settings.hpp"

#include <boost/asio/ip/address.hpp>
#include <cstdlib>
#include <fstream>
#include <functional>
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
    // Every key the file may hold, with where its value goes; any other key is a misspelling that would otherwise
    // leave its setting at the default unnoticed.
    using Reader = std::function<void(const nlohmann::json&)>;
    const std::map<std::string_view, Reader> readers = {
        {"listenAddress", [&](const nlohmann::json& v) { listenAddress = v.get<std::string>(); }},
        {"port", [&](const nlohmann::json& v) { port = v.get<uint16_t>(); }},
        {"monitorAddress", [&](const nlohmann::json& v) { monitorAddress = v.get<std::string>(); }},
        {"monitorPort", [&](const nlohmann::json& v) { monitorPort = v.get<uint16_t>(); }},
        {"database", [&](const nlohmann::json& v) { database = v.get<std::string>(); }},
        {"redis", [&](const nlohmann::json& v) { redis = v.get<std::string>(); }},
        {"redisPrefix", [&](const nlohmann::json& v) { redisPrefix = v.get<std::string>(); }},
        {"instance", [&](const nlohmann::json& v) { instance = v.get<int>(); }},
        {"contentDir", [&](const nlohmann::json& v) { contentDir = v.get<std::string>(); }},
        {"identityKey", [&](const nlohmann::json& v) { identityKey = v.get<std::string>(); }},
        {"operators", [&](const nlohmann::json& v) { operators = v.get<std::map<std::string, std::string>>(); }},
        {"trustedProxies", [&](const nlohmann::json& v) { trustedProxies = v.get<std::vector<std::string>>(); }},
        {"ioThreads", [&](const nlohmann::json& v) { ioThreads = v.get<int>(); }},
        {"idleTimeoutSeconds", [&](const nlohmann::json& v) { idleTimeoutSeconds = v.get<int>(); }},
        {"accessTokenSeconds", [&](const nlohmann::json& v) { accessTokenSeconds = v.get<int64_t>(); }},
        {"refreshTokenSeconds", [&](const nlohmann::json& v) { refreshTokenSeconds = v.get<int64_t>(); }},
        {"passwordThreads", [&](const nlohmann::json& v) { passwordThreads = v.get<int>(); }},
        {"passwordQueue", [&](const nlohmann::json& v) { passwordQueue = v.get<int>(); }},
        {"signInFreeFailuresPerId", [&](const nlohmann::json& v) { signInLimits.freeFailuresPerId = v.get<int>(); }},
        {"signInFreeFailuresPerAddress",
         [&](const nlohmann::json& v) { signInLimits.freeFailuresPerAddress = v.get<int>(); }},
        {"signInFirstLockSeconds", [&](const nlohmann::json& v) { signInLimits.firstLockSeconds = v.get<int64_t>(); }},
        {"signInMaxLockSeconds", [&](const nlohmann::json& v) { signInLimits.maxLockSeconds = v.get<int64_t>(); }},
        {"keptAnswersPerAccount", [&](const nlohmann::json& v) { keptAnswersPerAccount = v.get<int64_t>(); }},
        {"keptAnswerBytesPerAccount", [&](const nlohmann::json& v) { keptAnswerBytesPerAccount = v.get<int64_t>(); }},
        {"realtimeSignInMillis", [&](const nlohmann::json& v) { realtimeSignInMillis = v.get<int64_t>(); }},
        {"realtimeIdleMillis", [&](const nlohmann::json& v) { realtimeIdleMillis = v.get<int64_t>(); }},
        {"logFile", [&](const nlohmann::json& v) { log.file = v.get<std::string>(); }},
        {"accessLogFile", [&](const nlohmann::json& v) { log.accessFile = v.get<std::string>(); }},
        {"logMaxBytes", [&](const nlohmann::json& v) { log.maxBytes = v.get<int64_t>(); }},
        {"logKeptFiles", [&](const nlohmann::json& v) { log.keptFiles = v.get<int>(); }},
    };
    const std::string where = "Settings file " + file.string();
    for (const auto& [key, value] : j.items()) {
        const auto reader = readers.find(key);
        if (reader == readers.end()) return where + ": unknown setting \"" + key + "\"";
        try {
            reader->second(value);
        } catch (const nlohmann::json::exception&) {
            return where + ": \"" + key + "\" has a value of the wrong kind";
        }
    }
    return Check(where);
}

std::optional<std::string> ServiceSettings::Check(const std::string& where) const {
    if (instance && (*instance < 0 || *instance >= kMaxInstances)) {
        return where + ": instance must be 0 to 9";
    }
    for (const std::string& proxy : trustedProxies) {
        boost::system::error_code ec;
        boost::asio::ip::make_address(proxy, ec);
        if (ec) return where + ": trustedProxies holds " + proxy + ", not an address";
    }
    if (ioThreads < 1 || ioThreads > 256) return where + ": ioThreads out of range";
    if (idleTimeoutSeconds < 1) return where + ": idleTimeoutSeconds must be positive";
    if (passwordThreads < 1 || passwordThreads > 64 || passwordQueue < 1) {
        return where + ": passwordThreads and passwordQueue must be positive";
    }
    if (signInLimits.freeFailuresPerId < 0 || signInLimits.freeFailuresPerAddress < 0 ||
        signInLimits.firstLockSeconds < 1 || signInLimits.maxLockSeconds < signInLimits.firstLockSeconds) {
        return where + ": sign-in limits out of range";
    }
    if (keptAnswersPerAccount < 1 || keptAnswerBytesPerAccount < 1) {
        return where + ": keptAnswersPerAccount and keptAnswerBytesPerAccount must be positive";
    }
    if (realtimeSignInMillis < 1 || realtimeIdleMillis < 1) {
        return where + ": realtime deadlines must be positive";
    }
    if (log.maxBytes < 0 || log.keptFiles < 1 || log.keptFiles > 100) {
        return where + ": logMaxBytes must not be negative and logKeptFiles must be 1 to 100";
    }
    return std::nullopt;
}

void ServiceSettings::MergeEnvironment() {
    if (const char* key = std::getenv("TAMER_IDENTITY_KEY"); key && *key) identityKey = key;
}

}  // namespace server
