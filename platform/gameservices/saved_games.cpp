/*
 * Implements the saved-game store twice, over local files and over the backend service. In both,
 * the work is done inside the requesting call, and its outcome is captured in a closure that
 * Answer queues and Poll runs later. A read that finds no saved game gives empty data with an
 * empty error, so callers tell "nothing saved yet" from a failure by the error text alone.
 */
#include "platform/gameservices/saved_games.hpp"

#include <utility>

#include "engine/app/atomic_file.hpp"
#include "engine/app/private_files.hpp"
#include "platform/backend/backend_client.hpp"

namespace platform {

namespace {

// Saved game names become file names, so only plain names are accepted.
bool IsPlainName(const std::string& name) {
    // Accepts 1 to 100 ASCII letters, digits, underscores and hyphens. Dots and slashes are
    // refused, so a name cannot lead FileOf out of its folder.
    if (name.empty() || name.size() > 100) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

void SavedGames::Poll() {
    std::vector<Pending> due;
    std::vector<Pending> later;
    // Splits the queue in one pass and keeps the order of requests in both lists. An answer
    // stamped 3 is due once polls_ is 4, which is on the second Poll after its request.
    for (auto& p : pending_) (p.queuedAtPoll < polls_ ? due : later).push_back(std::move(p));
    pending_ = std::move(later);
    ++polls_;
    // Runs last, when pending_ and polls_ are already up to date, so an answer may make new
    // requests without disturbing this loop.
    for (auto& p : due) p.answer();
}

void SavedGames::Answer(std::function<void()> answer) { pending_.push_back({std::move(answer), polls_}); }

FileSavedGames::FileSavedGames(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path FileSavedGames::FileOf(const std::string& name) const { return folder_ / (name + ".save"); }

void FileSavedGames::OpenWithAutomaticConflictResolution(const std::string& name, OpenHandler handler) {
    if (!IsPlainName(name)) {
        Answer([handler = std::move(handler)] { handler(nullptr, "invalid saved game name"); });
        return;
    }
    // The saved games hold the player's whole progress: their folder is the user's only.
    try {
        // A folder that cannot be made becomes an error answer, so the caller gets it through the
        // handler like other failures.
        engine::CreatePrivateFolders(folder_);
    } catch (const std::filesystem::filesystem_error& e) {
        Answer([handler = std::move(handler), msg = e.code().message()] { handler(nullptr, msg); });
        return;
    }
    Answer([handler = std::move(handler), name] {
        // The game lives only while the handler runs; a handler that needs it afterwards must copy
        // it, not keep the pointer.
        SavedGame game{name, true};
        handler(&game, "");
    });
}

void FileSavedGames::ReadBinaryData(const SavedGame& game, ReadHandler handler) {
    if (!game.isOpen || !IsPlainName(game.name)) {
        Answer([handler = std::move(handler)] { handler("", "saved game not open"); });
        return;
    }
    auto path = FileOf(game.name);
    std::string data;
    std::string error;
    // A missing file is not an error: data and error both stay empty.
    if (std::filesystem::exists(path)) {
        auto read = engine::AtomicFile::Read(path, &error);
        if (read) data = std::move(*read);
    }
    Answer([handler = std::move(handler), data = std::move(data), error = std::move(error)] { handler(data, error); });
}

void FileSavedGames::CommitUpdate(const SavedGame& game, const std::string& data, WriteHandler handler) {
    WriteOutcome outcome;
    if (!game.isOpen || !IsPlainName(game.name)) {
        outcome.error = "saved game not open";
    } else if (outcome.file = FileOf(game.name); !engine::AtomicFile::Write(outcome.file, data, &outcome.error)) {
        // The errno belongs to the write that just failed, so it is fetched at once, before other
        // file work could replace it.
        outcome.fault = engine::StorageFaultOfErrno(engine::AtomicFile::LastFailureErrno());
    }
    Answer([handler = std::move(handler), outcome = std::move(outcome)] {
        // A write may be requested without a handler. Open and read call theirs unchecked, so
        // those need a real one.
        if (handler) handler(outcome);
    });
}

void BackendSavedGames::OpenWithAutomaticConflictResolution(const std::string& name, OpenHandler handler) {
    std::string error;
    if (!IsPlainName(name))
        error = "invalid saved game name";
    else if (!client_.IsSignedIn())
        error = "not signed in";
    Answer([handler = std::move(handler), name, error] {
        // isOpen follows the error, and on an error the handler gets a null pointer instead of the
        // game.
        SavedGame game{name, error.empty()};
        handler(error.empty() ? &game : nullptr, error);
    });
}

void BackendSavedGames::ReadBinaryData(const SavedGame& game, ReadHandler handler) {
    std::string data;
    std::string error;
    if (!game.isOpen) {
        error = "saved game not open";
    } else {
        BackendResult r = client_.LoadCloudGame(game.name);
        if (r.IsSuccess()) {
            // The reply is checked for a text field before it is read, because fetching another
            // JSON type as a string would throw.
            if (r.json.is_object() && r.json.contains("data") && r.json["data"].is_string())
                data = r.json["data"].get<std::string>();
        } else if (r.StatusNumber() != 404) {
            // Status 404 means the service has no such saved game and is passed on as empty data
            // without an error; other failures are reported.
            error = r.ToString();
        }
    }
    Answer([handler = std::move(handler), data = std::move(data), error = std::move(error)] { handler(data, error); });
}

void BackendSavedGames::CommitUpdate(const SavedGame& game, const std::string& data, WriteHandler handler) {
    WriteOutcome outcome;
    if (!game.isOpen) {
        outcome.error = "saved game not open";
    } else {
        BackendResult r = client_.SaveCloudGame(game.name, data);
        // Only the error text is set: fault and file describe disk trouble and keep their defaults
        // here.
        if (!r.IsSuccess()) outcome.error = r.ToString();
    }
    Answer([handler = std::move(handler), outcome = std::move(outcome)] {
        if (handler) handler(outcome);
    });
}

}  // namespace platform
