#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace server {

// How costly password hashes are: Interactive for play, Minimal only for tests and benchmarks.
enum class PasswordCost { Interactive, Minimal };

// How failed id/password sign-ins are limited. Each login id and each client address may fail a few times
// freely; every failure beyond that locks further tries (429 with the seconds to wait) for twice as long as the
// lock before, from firstLockSeconds up to maxLockSeconds. A success clears the id's failures; an address's
// failures are forgotten once it has been quiet for maxLockSeconds.
struct SignInLimits {
    int freeFailuresPerId = 5;
    int freeFailuresPerAddress = 20;
    int64_t firstLockSeconds = 1;
    int64_t maxLockSeconds = 900;
};

// Everything the service is configured with. No account, password or key is built in: they come from a
// settings file, the command line or the environment.
// Where the service's log lines go. No file: standard error, for a service manager (systemd's journal) to keep.
struct LogSettings {
    static constexpr int64_t kDefaultLogMaxBytes = 64 * 1024 * 1024;
    std::filesystem::path file;
    // One line per HTTP request (time, client, method, path, status, bytes, milliseconds); none when empty.
    std::filesystem::path accessFile;
    // A file reaching this size is renamed NAME.1.EXT (the older ones moving up, the oldest beyond keptFiles dropped)
    // and a new one started, so that a long-running service's log files stay within (keptFiles + 1) * maxBytes;
    // 0 (an operator's choice, never the default): never.
    int64_t maxBytes = kDefaultLogMaxBytes;
    int keptFiles = 5;
};

struct ServiceSettings {
    std::string listenAddress = "127.0.0.1";
    uint16_t port = 0;
    // Where /health, /ready and /metrics are served apart from the game's calls (an address operators' tools
    // reach and players don't). Empty: they are served on the service's own address.
    std::string monitorAddress;
    uint16_t monitorPort = 0;
    std::filesystem::path database;
    // What several instances share (chat and presence fan-out, rankings, sign-in and flood limits): a Redis
    // server, redis://[[USER]:PASSWORD@]HOST[:PORT][/DB]. Empty: all of it is kept in this process.
    std::string redis;
    // Put before every Redis key and topic, so that several services can share one Redis server.
    std::string redisPrefix = "tamer:";
    // This instance's number among several sharing one database (0 .. 9): the last digit of the ids it makes.
    // Unset for a service that runs alone.
    std::optional<int> instance;
    // Folder with tables.json, seed.json and events.json.
    std::filesystem::path contentDir;
    // Secret (hex, at least 32 bytes) that platform identity tokens are signed with; empty disables
    // federated sign-in.
    std::string identityKey;
    // Operator accounts (they may block accounts and send notices): login id -> Argon2id password hash
    // (as printed by `tamer-server --hash-password`). Created or updated when the service starts.
    std::map<std::string, std::string> operators;
    // Addresses of the balancers in front of the service: only a request from one of them has its
    // X-Forwarded-For header believed for the client's address (per-address sign-in limits). None by default, so
    // a client cannot name its own address.
    std::vector<std::string> trustedProxies;
    int ioThreads = 8;
    // How long an I/O thread keeps polling for more work after a handler ran before it sleeps (0: never polls).
    int ioSpinMicros = 50;
    // A kept-alive connection with no request for this long is closed by the service.
    int idleTimeoutSeconds = 60;
    // On SIGTERM the service takes no connection any more and answers the calls it has read for at most this
    // long before it stops.
    int drainSeconds = 30;
    // During the drain a kept-alive connection waiting for a request stays open this long (a request on it is
    // answered and the connection closed after it), so that a balancer is not cut off on a connection it is sending
    // a request on: by then it has taken the stopping instance out of its rotation.
    int64_t drainIdleMillis = 5000;
    // How long the service waits for PostgreSQL: an opening of a connection, a statement's answer (the server
    // refuses a lock wait of that length itself), and a call for a free connection of the pool. A wait past its
    // limit answers the call 503.
    int databaseConnectSeconds = 5;
    int databaseStatementSeconds = 10;
    int databasePoolSeconds = 5;
    // How long the service waits for Redis: an opening of a connection, and a command's reply.
    int64_t redisConnectMillis = 2000;
    int64_t redisCommandMillis = 5000;
    int64_t accessTokenSeconds = 24 * 3600;
    // An instance remembers a checked session this long before it reads it from the database again, so that a
    // block or logout it was not told of (Redis away) holds there within this time (0: read on every call).
    int64_t sessionRecheckSeconds = 5;
    int64_t refreshTokenSeconds = 30 * 24 * 3600;
    PasswordCost passwordCost = PasswordCost::Interactive;
    // Password hashes are computed on threads of their own, so that sign-ins never hold up other calls (and
    // memory stays bounded: each interactive hash takes 64 MB while it runs). Checks waiting beyond the queue
    // bound are refused at once (503).
    int passwordThreads = 2;
    int passwordQueue = 32;
    SignInLimits signInLimits;
    // The answers kept for the Idempotency-Keys of one account at once (a key is kept for a day or two) and their
    // bytes; a keyed call beyond either is refused (429).
    int64_t keptAnswersPerAccount = 20000;
    int64_t keptAnswerBytesPerAccount = 8 * 1024 * 1024;
    // Realtime sockets: closed when not signed in this long after opening, or when nothing (not even the answer
    // to a ping) arrives for the idle time.
    int64_t realtimeSignInMillis = 10000;
    int64_t realtimeIdleMillis = 60000;
    LogSettings log;

    // Reads a JSON settings file; fields missing from the file keep their values. Returns an error text (a key
    // that names no setting is one).
    std::optional<std::string> MergeFile(const std::filesystem::path& file);
    // Sets the numeric setting `key` (its settings file key) from a JSON value or a command-line text; the error
    // text, naming the key, the value and the range, when the value is not a whole number within the key's range.
    std::optional<std::string> SetNumber(std::string_view key, const nlohmann::json& value);
    std::optional<std::string> SetNumberText(std::string_view key, std::string_view text);
    // The error text of the first value out of range, prefixed with `where`.
    std::optional<std::string> Check(const std::string& where) const;
    // Reads TAMER_IDENTITY_KEY when set.
    void MergeEnvironment();
};

// A numeric setting: its settings file key, the command-line option that sets it too (empty: none) with its help,
// the whole numbers it takes, and where it is kept. Every number the service is configured with is one of these, so
// the settings file, the command line and Check read and check all of them alike.
struct NumericSetting {
    using Field = std::variant<int*, int64_t*, uint16_t*, std::optional<int>*>;
    std::string_view key;
    std::string_view option;
    std::string_view help;
    int64_t min = 0;
    int64_t max = 0;
    Field (*field)(ServiceSettings&) = nullptr;
};
const std::vector<NumericSetting>& NumericSettings();
// The numeric setting of that settings file key, or null.
const NumericSetting* FindNumericSetting(std::string_view key);

std::filesystem::path DefaultBackendContentDir();

}  // namespace server
