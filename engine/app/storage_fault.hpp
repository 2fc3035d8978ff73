#pragma once

#include <string>

namespace engine {

// What stops the game from reading or writing its data folder when the fault is the disk's, not a file's: nothing
// is set aside for these, since the files are as good as they were and the next start with the disk back finds them.
enum class StorageFault {
    None,
    DiskFull,
    ReadOnly,
    NoPermission,
    IoError,
};

// The fault an errno names; None for one that is not about the disk (a missing file, a bad argument).
StorageFault StorageFaultOfErrno(int error);
// The fault behind an SQLite result (extended codes too) and the system's errno of the same failure: for a result
// of the file layer (I/O, opening, a full disk, read-only, rights, a file held busy), the disk's fault, an I/O
// error when nothing more precise is known; None for a result about the file's contents (not a database, corrupt,
// a schema that does not parse).
StorageFault StorageFaultOfSqlite(int result, int systemErrno);
// Words for the log: "the disk is full", "the file system is read-only", ...
std::string DescribeStorageFault(StorageFault fault);

}  // namespace engine
