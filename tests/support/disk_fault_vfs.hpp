#pragma once

#include <filesystem>

namespace tamer_tests {

// A disk that fails as a full or read-only one does, for the SQLite files under one folder, in this process. It sits
// in SQLite's own file layer ("unix"), so every connection sees it, those opened through a layer of our own over it
// included, and it needs no rights: it runs as root too, where a chmod would not stop a write.
//  - Full: writes, and the growth of a database's shared memory, fail with SQLITE_FULL / ENOSPC.
//  - ReadOnly: files open read-only (SQLite's own answer to EROFS), a missing one cannot be made, and writes and
//    deletes fail with EROFS.
// Files outside the folder, and everything once the object is gone, behave as usual.
class DiskFault {
public:
    enum class Kind { Full, ReadOnly };
    DiskFault(Kind kind, const std::filesystem::path& folder);
    // Puts the layer under the files opened from now on, with no fault yet: a file opened before any DiskFault was
    // made is out of its reach, as a save that plays on when the disk fills.
    static void Prepare();
    ~DiskFault();
    DiskFault(const DiskFault&) = delete;
    DiskFault& operator=(const DiskFault&) = delete;

    // How many calls it failed.
    int failures() const;
};

}  // namespace tamer_tests
