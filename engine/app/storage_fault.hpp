#pragma once

#include <filesystem>
#include <string>

namespace engine {

// What stops the game from reading or writing its data folder when the fault is the disk's or the folder's, not a
// file's contents: nothing is set aside for these, since the files are as good as they were and the next start
// with the fault mended finds them.
enum class StorageFault {
    None,
    DiskFull,
    ReadOnly,
    NoPermission,
    IoError,
    // A path that runs through a file where a folder should be.
    NotAFolder,
    // A name, or the whole path, longer than the file system takes.
    NameTooLong,
    // A symbolic link where the game keeps a file of its own.
    LinkInPlace,
    // A folder where the game keeps a file of its own.
    FolderInPlace,
    // The file system keeps no locks.
    NoLocks,
};

// The fault an errno names; None for one that is not about the disk or the folder (a missing file, a bad argument).
StorageFault StorageFaultOfErrno(int error);
// The fault behind an SQLite result (extended codes too) and the system's errno of the same failure: for a result
// of the file layer (I/O, opening, a full disk, read-only, rights, a file held busy), the system's fault, an I/O
// error when nothing more precise is known; None for a result about the file's contents (not a database, corrupt,
// a schema that does not parse).
StorageFault StorageFaultOfSqlite(int result, int systemErrno);
// Words for the log: "the disk is full", "the file system is read-only", ...
std::string DescribeStorageFault(StorageFault fault);
// The errno that explains why `file`, which opened, can only be read: the user may not write it or its folder
// (EACCES), else its file system is read-only (EROFS).
int WhyOnlyReadable(const std::filesystem::path& file);

}  // namespace engine
