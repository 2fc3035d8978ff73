/*
 * Turns outside input (a JSON file, text, one environment variable) into checked fields of
 * ServiceSettings. One table gives each numeric setting its key, its inclusive range and a
 * function that finds its field, and both the setters and the final check work from that table, so
 * a number's range is written once. Setters and MergeFile answer a problem as text, or nullopt
 * when all went well. MergeFile stores key by key and then runs Check over the whole object, which
 * also covers the rules between fields. MergeEnvironment overwrites what was there before, so
 * between it and MergeFile the later call wins.
 */
#include "server/settings.hpp"

#include <fmt/format.h>

#include <boost/asio/ip/address.hpp>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "engine/assets/content_root.hpp"
#include "server/clock.hpp"

namespace server {

// Service's constructor falls back to this directory when contentDir is empty.
std::filesystem::path DefaultBackendContentDir() { return engine::ContentRoot() / "backend"; }

namespace {

// Being int64_t, it keeps the products in the table below in 64 bits: 3650 * kDaySeconds is
// 315,360,000 seconds.
constexpr int64_t kDaySeconds = 24 * 3600;

// "2.7", "true" and "4294967298" are no whole numbers of a setting; only digits, with a leading "-".
std::optional<int64_t> WholeNumber(std::string_view text) {
    if (text.empty() || (text.front() != '-' && (text.front() < '0' || text.front() > '9'))) return std::nullopt;
    int64_t value = 0;
    // from_chars skips no blanks and takes no locale into account. Digits too large for int64_t
    // set ec, as does a lone "-".
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first character that is no digit without reporting an error, so the end
    // has to be compared too: "12s" would otherwise pass as 12.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// `shown` is the value as the caller wrote it, so even one that never became a number can be
// named: "port must be a whole number from 0 to 65535, got 70000".
std::string Refused(const NumericSetting& setting, std::string_view shown) {
    return fmt::format("{} must be a whole number from {} to {}, got {}", setting.key, setting.min, setting.max, shown);
}

// Sets the field; the value lies within the setting's range, and so within the field's type.
void Put(const NumericSetting& setting, ServiceSettings& settings, int64_t value) {
    // The table's function returns a variant of pointers into `settings`, and the visit writes
    // through whichever pointer type it holds. The casts check nothing, so callers compare with
    // min and max first.
    std::visit(
        [value](auto* field) {
            using Field = std::remove_pointer_t<decltype(field)>;
            // Assigning an int sets the optional, also for 0; a chosen 0 thus stays distinct from
            // an unset field.
            if constexpr (std::is_same_v<Field, std::optional<int>>) {
                *field = static_cast<int>(value);
            } else {
                *field = static_cast<Field>(value);
            }
        },
        setting.field(settings));
}

// The field's value; none for an optional one that is unset.
std::optional<int64_t> Held(const NumericSetting& setting, ServiceSettings& settings) {
    return std::visit(
        [](auto* field) -> std::optional<int64_t> {
            using Field = std::remove_pointer_t<decltype(field)>;
            if constexpr (std::is_same_v<Field, std::optional<int>>) {
                return *field ? std::optional<int64_t>(**field) : std::nullopt;
            } else {
                return static_cast<int64_t>(*field);
            }
        },
        setting.field(settings));
}

bool IsAddress(const std::string& text) {
    boost::system::error_code ec;
    boost::asio::ip::make_address(text, ec);
    return !ec;
}

}  // namespace

const std::vector<NumericSetting>& NumericSettings() {
    using Field = NumericSetting::Field;
    // Built once, on the first call, and constant afterwards, so pointers to its entries stay
    // valid. Each range must fit the type of the field its function returns, because Put narrows
    // without a check. Limits beyond 32 bits shift an int64_t, as in `int64_t{1} << 40`; a plain
    // int would overflow.
    static const std::vector<NumericSetting> settings = {
        {"port", "", "", 0, 65535, [](ServiceSettings& s) -> Field { return &s.port; }},
        {"monitorPort", "", "", 0, 65535, [](ServiceSettings& s) -> Field { return &s.monitorPort; }},
        {"instance", "--instance", "this instance's number when several share one database", 0, kMaxInstances - 1,
         [](ServiceSettings& s) -> Field { return &s.instance; }},
        {"ioThreads", "--threads", "I/O threads", 1, 256, [](ServiceSettings& s) -> Field { return &s.ioThreads; }},
        {"idleTimeoutSeconds", "", "", 1, kDaySeconds,
         [](ServiceSettings& s) -> Field { return &s.idleTimeoutSeconds; }},
        {"drainSeconds", "", "", 0, 3600, [](ServiceSettings& s) -> Field { return &s.drainSeconds; }},
        {"drainIdleMillis", "", "", 0, 3600 * 1000, [](ServiceSettings& s) -> Field { return &s.drainIdleMillis; }},
        {"databaseConnectSeconds", "", "", 1, 3600,
         [](ServiceSettings& s) -> Field { return &s.databaseConnectSeconds; }},
        {"databaseStatementSeconds", "", "", 1, 3600,
         [](ServiceSettings& s) -> Field { return &s.databaseStatementSeconds; }},
        {"databasePoolSeconds", "", "", 1, 3600, [](ServiceSettings& s) -> Field { return &s.databasePoolSeconds; }},
        {"redisConnectMillis", "", "", 10, 3600 * 1000,
         [](ServiceSettings& s) -> Field { return &s.redisConnectMillis; }},
        {"redisCommandMillis", "", "", 10, 3600 * 1000,
         [](ServiceSettings& s) -> Field { return &s.redisCommandMillis; }},
        {"accessTokenSeconds", "", "", 60, 3650 * kDaySeconds,
         [](ServiceSettings& s) -> Field { return &s.accessTokenSeconds; }},
        {"sessionRecheckSeconds", "", "", 0, 3600,
         [](ServiceSettings& s) -> Field { return &s.sessionRecheckSeconds; }},
        {"refreshTokenSeconds", "", "", 60, 3650 * kDaySeconds,
         [](ServiceSettings& s) -> Field { return &s.refreshTokenSeconds; }},
        {"passwordThreads", "", "", 1, 64, [](ServiceSettings& s) -> Field { return &s.passwordThreads; }},
        {"passwordQueue", "", "", 1, 100000, [](ServiceSettings& s) -> Field { return &s.passwordQueue; }},
        {"signInFreeFailuresPerId", "", "", 0, 1000000,
         [](ServiceSettings& s) -> Field { return &s.signInLimits.freeFailuresPerId; }},
        {"signInFreeFailuresPerAddress", "", "", 0, 1000000,
         [](ServiceSettings& s) -> Field { return &s.signInLimits.freeFailuresPerAddress; }},
        {"signInFirstLockSeconds", "", "", 1, kDaySeconds,
         [](ServiceSettings& s) -> Field { return &s.signInLimits.firstLockSeconds; }},
        {"signInMaxLockSeconds", "", "", 1, 30 * kDaySeconds,
         [](ServiceSettings& s) -> Field { return &s.signInLimits.maxLockSeconds; }},
        {"keptAnswersPerAccount", "", "", 1, 100000000,
         [](ServiceSettings& s) -> Field { return &s.keptAnswersPerAccount; }},
        {"keptAnswerBytesPerAccount", "", "", 1, int64_t{1} << 40,
         [](ServiceSettings& s) -> Field { return &s.keptAnswerBytesPerAccount; }},
        {"realtimeSignInMillis", "", "", 1, 1000 * kDaySeconds,
         [](ServiceSettings& s) -> Field { return &s.realtimeSignInMillis; }},
        {"realtimeIdleMillis", "", "", 1, 1000 * kDaySeconds,
         [](ServiceSettings& s) -> Field { return &s.realtimeIdleMillis; }},
        {"logMaxBytes", "--log-max-bytes",
         "start a new log file once one reaches this size (default: 64 MiB; 0: never)", 0, int64_t{1} << 50,
         [](ServiceSettings& s) -> Field { return &s.log.maxBytes; }},
        {"logKeptFiles", "--log-kept-files", "rotated log files kept", 1, 100,
         [](ServiceSettings& s) -> Field { return &s.log.keptFiles; }},
    };
    return settings;
}

// A linear search over a short table; null means the key is no numeric setting, which MergeFile
// uses to tell numbers from its other keys.
const NumericSetting* FindNumericSetting(std::string_view key) {
    for (const NumericSetting& setting : NumericSettings()) {
        if (setting.key == key) return &setting;
    }
    return nullptr;
}

// Checks this setting's own range only and leaves the field untouched on a problem. Rules between
// two settings wait for Check.
std::optional<std::string> ServiceSettings::SetNumber(std::string_view key, const nlohmann::json& value) {
    const NumericSetting* setting = FindNumericSetting(key);
    if (!setting) return "unknown setting \"" + std::string(key) + "\"";
    std::optional<int64_t> number;
    // Booleans and fractions are no numbers of a setting, and JSON's unsigned numbers may lie beyond 64 signed bits.
    if (value.is_number_unsigned()) {
        // Compared while still unsigned, so a value above the int64_t range cannot turn negative
        // in the conversion. A port of 70000 leaves `number` empty here and is refused below. The
        // unsigned case comes first because is_number_integer is true for unsigned values as well.
        if (value.get<uint64_t>() <= static_cast<uint64_t>(setting->max)) number = value.get<int64_t>();
    } else if (value.is_number_integer()) {
        number = value.get<int64_t>();
    }
    if (!number || *number < setting->min || *number > setting->max) return Refused(*setting, value.dump());
    Put(*setting, *this, *number);
    return std::nullopt;
}

// The same rules as SetNumber for a value that arrives as text, with WholeNumber in place of the
// JSON type tests.
std::optional<std::string> ServiceSettings::SetNumberText(std::string_view key, std::string_view text) {
    const NumericSetting* setting = FindNumericSetting(key);
    if (!setting) return "unknown setting \"" + std::string(key) + "\"";
    const std::optional<int64_t> number = WholeNumber(text);
    if (!number || *number < setting->min || *number > setting->max) return Refused(*setting, text);
    Put(*setting, *this, *number);
    return std::nullopt;
}

std::optional<std::string> ServiceSettings::MergeFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return "Cannot read settings file " + file.string();
    // With exceptions turned off, malformed or empty input gives a discarded value, which the next
    // line reports like any JSON that is not an object.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return "Settings file " + file.string() + " is not a JSON object";
    // Every key the file may hold besides the numbers (NumericSettings), with where its value goes; any other key
    // is a misspelling that would otherwise leave its setting at the default unnoticed.
    using Reader = std::function<void(const nlohmann::json&)>;
    // The readers write straight into this object through the captured `this`. A get of the wrong
    // type throws before the assignment, so that field keeps its old value.
    const std::map<std::string_view, Reader> readers = {
        {"listenAddress", [&](const nlohmann::json& v) { listenAddress = v.get<std::string>(); }},
        {"monitorAddress", [&](const nlohmann::json& v) { monitorAddress = v.get<std::string>(); }},
        {"database", [&](const nlohmann::json& v) { database = v.get<std::string>(); }},
        {"redis", [&](const nlohmann::json& v) { redis = v.get<std::string>(); }},
        {"redisPrefix", [&](const nlohmann::json& v) { redisPrefix = v.get<std::string>(); }},
        {"contentDir", [&](const nlohmann::json& v) { contentDir = v.get<std::string>(); }},
        {"identityKey", [&](const nlohmann::json& v) { identityKey = v.get<std::string>(); }},
        {"operators", [&](const nlohmann::json& v) { operators = v.get<std::map<std::string, std::string>>(); }},
        {"trustedProxies", [&](const nlohmann::json& v) { trustedProxies = v.get<std::vector<std::string>>(); }},
        {"logFile", [&](const nlohmann::json& v) { log.file = v.get<std::string>(); }},
        {"accessLogFile", [&](const nlohmann::json& v) { log.accessFile = v.get<std::string>(); }},
    };
    const std::string where = "Settings file " + file.string();
    // Keys absent from the file keep their present values. A problem returns at once, and keys
    // handled before it stay stored.
    for (const auto& [key, value] : j.items()) {
        if (FindNumericSetting(key)) {
            if (auto problem = SetNumber(key, value)) return where + ": " + *problem;
            continue;
        }
        const auto reader = readers.find(key);
        if (reader == readers.end()) return where + ": unknown setting \"" + key + "\"";
        try {
            reader->second(value);
        } catch (const nlohmann::json::exception&) {
            return where + ": \"" + key + "\" has a value of the wrong kind";
        }
    }
    // Runs after every key is in, so a rule between two settings sees both new values, whatever
    // their order in the file.
    return Check(where);
}

// Also covers numbers assigned to the fields directly, without a setter. Returns the first problem
// found, prefixed with `where`.
std::optional<std::string> ServiceSettings::Check(const std::string& where) const {
    // The table's functions take a non-const ServiceSettings, so this const method reads through a
    // copy.
    ServiceSettings read = *this;
    for (const NumericSetting& setting : NumericSettings()) {
        const auto value = Held(setting, read);
        // An unset optional has no value to compare and passes.
        if (value && (*value < setting.min || *value > setting.max)) {
            return where + ": " + Refused(setting, std::to_string(*value));
        }
    }
    if (!IsAddress(listenAddress)) return where + ": listenAddress holds " + listenAddress + ", not an IP address";
    // Empty is allowed here, unlike for listenAddress: Service then serves its pages on the main
    // listener.
    if (!monitorAddress.empty() && !IsAddress(monitorAddress)) {
        return where + ": monitorAddress holds " + monitorAddress + ", not an IP address";
    }
    // Service::Start parses these with the throwing make_address, so bad text is reported here
    // with its setting's name.
    for (const std::string& proxy : trustedProxies) {
        if (!IsAddress(proxy)) return where + ": trustedProxies holds " + proxy + ", not an address";
    }
    // Equal values pass; a first lock of 60 seconds with a maximum of 30 is refused, though each
    // lies within its own range.
    if (signInLimits.maxLockSeconds < signInLimits.firstLockSeconds) {
        return where + ": signInMaxLockSeconds must not be below signInFirstLockSeconds";
    }
    return std::nullopt;
}

void ServiceSettings::MergeEnvironment() {
    // A variable that is unset or empty leaves identityKey as it was.
    if (const char* key = std::getenv("TAMER_IDENTITY_KEY"); key && *key) identityKey = key;
}

}  // namespace server
