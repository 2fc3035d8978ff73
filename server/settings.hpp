#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace server {

// How costly password hashes are: Interactive for play, Minimal only for tests and benchmarks.
enum class PasswordCost { Interactive, Minimal };

// Everything the service is configured with. No account, password or key is built in: they come from a
// settings file, the command line or the environment.
struct ServiceSettings {
    std::string listenAddress = "127.0.0.1";
    uint16_t port = 0;
    std::filesystem::path database;
    // Folder with tables.json, seed.json and events.json.
    std::filesystem::path contentDir;
    // Secret (hex, at least 32 bytes) that platform identity tokens are signed with; empty disables
    // federated sign-in.
    std::string identityKey;
    // Operator accounts (they may block accounts and send notices): login id -> Argon2id password hash
    // (as printed by `tamer-server --hash-password`). Created or updated when the service starts.
    std::map<std::string, std::string> operators;
    int ioThreads = 8;
    // A kept-alive connection with no request for this long is closed by the service.
    int idleTimeoutSeconds = 60;
    int64_t accessTokenSeconds = 24 * 3600;
    int64_t refreshTokenSeconds = 30 * 24 * 3600;
    PasswordCost passwordCost = PasswordCost::Interactive;

    // Reads a JSON settings file; fields missing from the file keep their values. Returns an error text.
    std::optional<std::string> MergeFile(const std::filesystem::path& file);
    // Reads TAMER_IDENTITY_KEY when set.
    void MergeEnvironment();
};

std::filesystem::path DefaultBackendContentDir();

}  // namespace server
