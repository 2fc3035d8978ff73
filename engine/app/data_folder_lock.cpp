/*
 * Locks a data folder with flock, first on the folder and then on the lock file inside it, and
 * reports the outcome as a state with an errno. The object that Take returns owns both
 * descriptors: a move hands them over, and closing them in Release or the destructor is what drops
 * the locks.
 */
#include "engine/app/data_folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace engine {

namespace {

int (*lockCall)(int, int) = ::flock;

// 0 when the exclusive lock is taken, else the errno.
int LockOnce(int fd) {
    int rc;
    do {
        rc = lockCall(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    return rc == 0 ? 0 : errno;
}

bool NoLocksHere(int error) { return error == ENOLCK || error == EOPNOTSUPP || error == ENOTSUP; }

}  // namespace

void DataFolderLock::SetLockCallForTests(int (*call)(int, int)) { lockCall = call ? call : ::flock; }

std::filesystem::path DataFolderLock::FileIn(const std::filesystem::path& folder) { return folder / "tamer.lock"; }

DataFolderLock DataFolderLock::Take(const std::filesystem::path& folder) {
    DataFolderLock lock;
    // The errno is passed by value before Release closes anything, so close cannot overwrite it. A
    // failure at the lock file also gives up the folder lock already taken.
    auto fail = [&lock](State state, int error) {
        lock.Release();
        lock.state_ = state;
        lock.error_ = error;
        return std::move(lock);
    };
    lock.folderFd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock.folderFd_ < 0) return fail(State::CannotLock, errno);
    bool locks = true;
    if (const int error = LockOnce(lock.folderFd_); error != 0) {
        if (error == EWOULDBLOCK) return fail(State::InUse, error);
        if (!NoLocksHere(error)) return fail(State::CannotLock, error);
        // Not a failure yet: the lock file is still opened below, and if that fails the result is
        // CannotLock instead of NotSupported.
        lock.error_ = error;
        locks = false;
    }
    const std::filesystem::path file = FileIn(folder);
    lock.fileFd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock.fileFd_ < 0) {
        const int createError = errno;
        // flock needs no write access: a folder that became read-only keeps its lock file usable.
        lock.fileFd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        // ENOENT only says there is no existing file to fall back on; why it could not be made,
        // such as EACCES, is in createError.
        if (lock.fileFd_ < 0) return fail(State::CannotLock, errno == ENOENT ? createError : errno);
    }
    if (locks) {
        if (const int error = LockOnce(lock.fileFd_); error != 0)
            return fail(error == EWOULDBLOCK ? State::InUse : State::CannotLock, error);
    }
    lock.state_ = locks ? State::Held : State::NotSupported;
    return lock;
}

void DataFolderLock::Release() {
    if (fileFd_ >= 0) ::close(fileFd_);
    if (folderFd_ >= 0) ::close(folderFd_);
    fileFd_ = -1;
    folderFd_ = -1;
}

DataFolderLock::~DataFolderLock() { Release(); }

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : folderFd_(std::exchange(other.folderFd_, -1)),
      fileFd_(std::exchange(other.fileFd_, -1)),
      state_(other.state_),
      error_(other.error_) {
    // The source now owns no descriptor, so it must not go on reporting Held.
    other.state_ = State::CannotLock;
}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        folderFd_ = std::exchange(other.folderFd_, -1);
        fileFd_ = std::exchange(other.fileFd_, -1);
        state_ = other.state_;
        error_ = other.error_;
        other.state_ = State::CannotLock;
    }
    return *this;
}

}  // namespace engine
