#include "server/embedded_service.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/app/atomic_file.hpp"
#include "engine/app/private_files.hpp"
#include "engine/app/sqlite_file_name.hpp"
#include "engine/app/storage_fault.hpp"
#include "engine/log/log.hpp"
#include "protocol/identity_token.hpp"
#include "server/store/sqlite.hpp"

namespace server {

namespace {

using engine::StorageFault;

// What keeps a file of the service from being used: damage of its own (set aside and made again), or a fault of the
// disk it is on (left as it is). Empty when it can be used, or is missing and is to be made.
struct FileProblem {
    std::string reason;
    StorageFault fault = StorageFault::None;
};

FileProblem SqliteProblem(sqlite3* db, int result) {
    const int systemErrno = db ? sqlite3_system_errno(db) : 0;
    std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(result);
    if (systemErrno != 0) reason += fmt::format(" ({})", std::strerror(systemErrno));
    return {reason, engine::StorageFaultOfSqlite(result, systemErrno)};
}

FileProblem DatabaseProblem(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    // A first start stopped between making the file and its first write leaves it empty: it holds nothing, and
    // SQLite makes the database in it as in a new one.
    if (engine::DatabaseFileEmpty(file)) return {};
    sqlite3* db = nullptr;
    FileProblem problem;
    if (int rc = sqlite3_open_v2(engine::SqliteFileName(file).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        rc != SQLITE_OK) {
        problem = SqliteProblem(db, rc);
    } else if (sqlite3_db_readonly(db, "main") == 1) {
        // SQLite opens a file it may not write read-only without a word; the service would fail at its first write.
        const int systemErrno = engine::WhyOnlyReadable(file);
        problem = {fmt::format("it can only be read ({})", std::strerror(systemErrno)),
                   engine::StorageFaultOfErrno(systemErrno)};
        if (problem.fault == StorageFault::None) problem.fault = StorageFault::ReadOnly;
    } else {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_stmt* check = nullptr;
        if (int prepared = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr); prepared != SQLITE_OK) {
            problem = SqliteProblem(db, prepared);
        } else {
            int rc = sqlite3_step(check);
            const auto* text =
                rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : nullptr;
            if (!text)
                problem = SqliteProblem(db, sqlite3_extended_errcode(db));
            else if (std::string(text) != "ok")
                problem.reason = text;
        }
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    return problem;
}

// A read the system refused is the disk's fault, whatever its errno: only what was read can be damage.
FileProblem ReadRefused(const char* what, int number) {
    StorageFault fault = engine::StorageFaultOfErrno(number);
    if (fault == StorageFault::None) fault = StorageFault::IoError;
    return {fmt::format("the file cannot be {} ({})", what, std::strerror(number)), fault};
}

FileProblem KeyProblem(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return ReadRefused("opened", errno);
    std::string text;
    char buffer[512];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            const int number = errno;
            ::close(fd);
            return ReadRefused("read", number);
        }
        text.append(buffer, static_cast<size_t>(got));
        // A key is one short line: a file that runs on is no key, and is not read to its end.
        if (text.size() > 4096) break;
    }
    ::close(fd);
    const std::string key = text.substr(0, text.find('\n'));
    if (key.empty()) return {"the file cannot be read"};
    if (!protocol::DecodeIdentityKey(key)) return {"the file does not hold a valid key"};
    return {};
}

// A file the disk keeps the service from using is left as it was: the player is told which fault of which
// folder, and the next start with the disk back finds it as it was.
void LeaveAsItWas(const std::filesystem::path& file, const FileProblem& problem,
                  std::vector<engine::DamagedFile>* damage, std::string& error) {
    error = fmt::format("The service cannot use {}: {} ({}); the file was left as it was.", file.string(),
                        engine::DescribeStorageFault(problem.fault), problem.reason);
    if (damage)
        damage->push_back({file, {}, problem.reason, engine::DamagedFile::Outcome::LeftAsItWas, {}, problem.fault});
}

// A damaged file of the service's own is set aside and made again, as on a first start; one that cannot be moved
// stays as it is and the service does not start over it. One the disk keeps from being read is left as it is.
bool SetAsideIfDamaged(const std::filesystem::path& file, const FileProblem& problem,
                       std::vector<engine::DamagedFile>* damage, std::string& error) {
    if (problem.reason.empty()) return true;
    if (problem.fault != StorageFault::None) {
        LeaveAsItWas(file, problem, damage, error);
        return false;
    }
    engine::DamagedFile d{file,
                          engine::SetAsideDamagedFile(file, {"-wal", "-shm"}),
                          problem.reason,
                          engine::DamagedFile::Outcome::Remade,
                          {}};
    if (d.setAside.empty()) {
        d.outcome = engine::DamagedFile::Outcome::CannotRemake;
        error = "The file " + file.string() + " is damaged (" + problem.reason + ") and could not be moved aside";
    } else {
        engine::Log::Error("The file {} is damaged ({}); it was moved to {} and is made again.", file.string(),
                           problem.reason, d.setAside.string());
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
        } catch (const std::filesystem::filesystem_error& e) {
            const StorageFault fault = engine::StorageFaultOfErrno(e.code().value());
            if (fault == StorageFault::None) {
                error = e.what();
            } else {
                LeaveAsItWas(folder, {e.code().message(), fault}, damage, error);
            }
            return nullptr;
        }
        auto keyFile = folder / "identity.key";
        // A key write the game's last run was stopped in left its own copy; the game holds its data folder, so no
        // other writer's copy is here.
        engine::RemoveFilesIn(
            folder, [&](const std::filesystem::path& f) { return protocol::IsIdentityKeyLeftover(keyFile, f); });
        if (!SetAsideIfDamaged(keyFile, KeyProblem(keyFile), damage, error)) return nullptr;
        int keyErrno = 0;
        auto key = protocol::LoadOrCreateIdentityKeyFile(keyFile, error, &keyErrno);
        if (!key) {
            if (const StorageFault fault = engine::StorageFaultOfErrno(keyErrno); fault != StorageFault::None) {
                const std::string reason = error;
                LeaveAsItWas(keyFile, {reason, fault}, damage, error);
            }
            return nullptr;
        }
        settings.identityKey = *key;
    }
    auto out = std::unique_ptr<EmbeddedService>(new EmbeddedService());
    const std::filesystem::path database = settings.database;
    settings.database = engine::SqliteFileName(database);
    try {
        out->service_ = std::make_unique<Service>(std::move(settings), clock);
        out->service_->AddDefaultModules();
        out->service_->Start();
    } catch (const sqlite::Error& e) {
        const StorageFault fault = engine::StorageFaultOfSqlite(e.code(), e.systemErrno());
        if (fault == StorageFault::None) {
            error = std::string("The backend service cannot start: ") + e.what();
        } else {
            std::string reason = e.what();
            if (e.systemErrno() != 0) reason += fmt::format(" ({})", std::strerror(e.systemErrno()));
            LeaveAsItWas(database, {reason, fault}, damage, error);
        }
        return nullptr;
    } catch (const std::filesystem::filesystem_error& e) {
        const StorageFault fault = engine::StorageFaultOfErrno(e.code().value());
        if (fault == StorageFault::None) {
            error = std::string("The backend service cannot start: ") + e.what();
        } else {
            LeaveAsItWas(database, {e.what(), fault}, damage, error);
        }
        return nullptr;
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
