#pragma once

#include <filesystem>

namespace engine {

// One running game per data folder: an exclusive lock on "tamer.lock" in the folder, held by the kernel for the
// open file, so it goes with the process however it ends (a crash or a kill included) and a stale one never blocks.
class DataFolderLock {
public:
    enum class State {
        Held,
        // Another process holds it.
        InUse,
        // The lock file could neither be made nor opened; error() holds the errno.
        CannotLock,
    };

    // Tries once and never waits. The lock file is made (owner only) when missing; in a folder that cannot be
    // written, an existing one is locked through a read-only handle.
    static DataFolderLock Take(const std::filesystem::path& folder);
    static std::filesystem::path FileIn(const std::filesystem::path& folder);

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State state() const { return state_; }
    int error() const { return error_; }

private:
    int fd_ = -1;
    State state_ = State::CannotLock;
    int error_ = 0;
};

}  // namespace engine
