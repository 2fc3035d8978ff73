#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/storage_fault.hpp"

namespace platform {

class BackendClient;

// A saved game as the service hands it out: its name and whether its data can be read or written now.
struct SavedGame {
    std::string name;
    bool isOpen = false;
};

// The game services' saved-game store. Every answer arrives through Poll, on a later frame than its request,
// never inside the call that asked. Conflicts between copies are settled by the store itself (the newest wins).
class SavedGames {
public:
    using OpenHandler = std::function<void(const SavedGame* game, const std::string& error)>;
    using ReadHandler = std::function<void(const std::string& data, const std::string& error)>;
    // How a write ended: `error` is empty once written; for a write the disk or folder refused, `fault` says why and
    // `file` is the file that could not be written.
    struct WriteOutcome {
        std::string error;
        engine::StorageFault fault = engine::StorageFault::None;
        std::filesystem::path file;
    };
    using WriteHandler = std::function<void(const WriteOutcome& outcome)>;

    virtual ~SavedGames() = default;
    virtual void OpenWithAutomaticConflictResolution(const std::string& name, OpenHandler handler) = 0;
    virtual void ReadBinaryData(const SavedGame& game, ReadHandler handler) = 0;
    virtual void CommitUpdate(const SavedGame& game, const std::string& data, WriteHandler handler) = 0;
    // Delivers the answers made before the previous Poll.
    void Poll();

protected:
    // Queues an answer for the next Poll but one, so it never runs in the frame of its request.
    void Answer(std::function<void()> answer);

private:
    struct Pending {
        std::function<void()> answer;
        uint64_t queuedAtPoll;
    };
    std::vector<Pending> pending_;
    uint64_t polls_ = 0;
};

// Saved games kept as files "<name>.save" in a folder (the data folder's "savedgames"), written atomically.
class FileSavedGames final : public SavedGames {
public:
    explicit FileSavedGames(std::filesystem::path folder);
    void OpenWithAutomaticConflictResolution(const std::string& name, OpenHandler handler) override;
    void ReadBinaryData(const SavedGame& game, ReadHandler handler) override;
    void CommitUpdate(const SavedGame& game, const std::string& data, WriteHandler handler) override;

private:
    std::filesystem::path FileOf(const std::string& name) const;
    std::filesystem::path folder_;
};

// Saved games stored by the backend service for the signed-in account.
class BackendSavedGames final : public SavedGames {
public:
    explicit BackendSavedGames(BackendClient& client) : client_(client) {}
    void OpenWithAutomaticConflictResolution(const std::string& name, OpenHandler handler) override;
    void ReadBinaryData(const SavedGame& game, ReadHandler handler) override;
    void CommitUpdate(const SavedGame& game, const std::string& data, WriteHandler handler) override;

private:
    BackendClient& client_;
};

}  // namespace platform
