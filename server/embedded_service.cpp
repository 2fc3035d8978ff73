#include "server/embedded_service.hpp"

#include <sqlite3.h>

#include <fstream>
#include <system_error>

#include "engine/app/private_files.hpp"
#include "engine/log/log.hpp"
#include "protocol/identity_token.hpp"

namespace server {

namespace {

// Why the service's database file cannot be used, or empty when it can (a missing file is made on first start).
std::string DatabaseProblem(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    // A first start stopped between making the file and its first write leaves it empty: it holds nothing, and
    // SQLite makes the database in it as in a new one.
    if (engine::DatabaseFileEmpty(file)) return {};
    sqlite3* db = nullptr;
    std::string problem;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        problem = db ? sqlite3_errmsg(db) : "cannot be opened";
    } else {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
            problem = sqlite3_errmsg(db);
        } else {
            int rc = sqlite3_step(check);
            const auto* text =
                rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : nullptr;
            if (!text)
                problem = sqlite3_errmsg(db);
            else if (std::string(text) != "ok")
                problem = text;
        }
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    return problem;
}

// Why the identity key file cannot be used, or empty when it can (or is missing, to be made).
std::string KeyProblem(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    std::ifstream in(file);
    std::string key;
    if (!in || !std::getline(in, key)) return "the file cannot be read";
    if (!protocol::DecodeIdentityKey(key)) return "the file does not hold a valid key";
    return {};
}

// A damaged file of the service's own is set aside and made again, as on a first start; one that cannot be moved
// stays as it is and the service does not start over it.
bool SetAsideIfDamaged(const std::filesystem::path& file, const std::string& problem,
                       std::vector<engine::DamagedFile>* damage, std::string& error) {
    if (problem.empty()) return true;
    engine::DamagedFile d{
        file, engine::SetAsideDamagedFile(file, {"-wal", "-shm"}), problem, engine::DamagedFile::Outcome::Remade, {}};
    if (d.setAside.empty()) {
        d.outcome = engine::DamagedFile::Outcome::CannotRemake;
        error = "The file " + file.string() + " is damaged (" + problem + ") and could not be moved aside";
    } else {
        engine::Log::Error("The file {} is damaged ({}); it was moved to {} and is made again.", file.string(), problem,
                           d.setAside.string());
    }
    if (damage) damage->push_back(d);
    return !d.setAside.empty();
}

}  // namespace

std::unique_ptr<EmbeddedService> EmbeddedService::Start(const std::filesystem::path& dataDir, std::string& error,
                                                        std::vector<engine::DamagedFile>* damage, const Clock* clock) {
    auto folder = dataDir / "backend";
    ServiceSettings settings;
    settings.listenAddress = "127.0.0.1";
    settings.port = 0;
    settings.ioThreads = 2;
    auto settingsFile = folder / "settings.json";
    if (std::filesystem::exists(settingsFile)) {
        if (auto problem = settings.MergeFile(settingsFile)) {
            error = *problem;
            // A settings file is written by whoever runs the service, not by the game: it is reported, never moved.
            if (damage) damage->push_back({settingsFile, {}, *problem, engine::DamagedFile::Outcome::CannotRemake, {}});
            return nullptr;
        }
    }
    // Whatever the file says, the in-process service only listens on loopback with its own database.
    settings.listenAddress = "127.0.0.1";
    settings.port = 0;
    settings.database = folder / "service.db";
    if (!SetAsideIfDamaged(settings.database, DatabaseProblem(settings.database), damage, error)) return nullptr;
    if (settings.identityKey.empty()) {
        try {
            engine::CreatePrivateFolders(folder);
        } catch (const std::exception& e) {
            error = e.what();
            return nullptr;
        }
        auto keyFile = folder / "identity.key";
        if (!SetAsideIfDamaged(keyFile, KeyProblem(keyFile), damage, error)) return nullptr;
        auto key = protocol::LoadOrCreateIdentityKeyFile(keyFile, error);
        if (!key) return nullptr;
        settings.identityKey = *key;
    }
    auto out = std::unique_ptr<EmbeddedService>(new EmbeddedService());
    try {
        out->service_ = std::make_unique<Service>(std::move(settings), clock);
        out->service_->AddDefaultModules();
        out->service_->Start();
    } catch (const std::exception& e) {
        error = std::string("The backend service cannot start: ") + e.what();
        return nullptr;
    }
    return out;
}

EmbeddedService::~EmbeddedService() {
    if (service_) service_->Stop();
}

}  // namespace server
