#pragma once

#include <filesystem>

namespace engine {

// One running game per data folder: an exclusive lock on the folder itself, held by the kernel for the open folder,
// so it goes with the process however it ends (a crash or a kill included), a stale one never blocks, and no
// removal or replacement of a file inside lets a second copy in. The same lock is taken on "tamer.lock" in the
// folder too, which is what copies of earlier versions hold.
class DataFolderLock {
public:
    enum class State {
        Held,
        // Another process holds it.
        InUse,
        // The folder's file system keeps no locks (error() holds the errno): nothing can tell another copy off, and
        // the game plays on as the only one it knows of.
        NotSupported,
        // The folder or its lock file could not be opened or locked; error() holds the errno.
        CannotLock,
    };

    // Tries once and never waits. The lock file is made (owner only) when missing; in a folder that cannot be
    // written, an existing one is locked through a read-only handle.
    static DataFolderLock Take(const std::filesystem::path& folder);
    static std::filesystem::path FileIn(const std::filesystem::path& folder);
    // Tests stand in for the system's flock (null puts it back), to meet a file system that keeps no locks.
    static void SetLockCallForTests(int (*call)(int fd, int operation));

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State state() const { return state_; }
    int error() const { return error_; }

private:
    void Release();

    int folderFd_ = -1;
    int fileFd_ = -1;
    State state_ = State::CannotLock;
    int error_ = 0;
};

}  // namespace engine
