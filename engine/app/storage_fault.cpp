/*
 * Reduces errno values and SQLite result codes to one small set of storage faults, and gives each
 * a phrase for messages. The SQLite path first sorts out results that do not point to storage,
 * then prefers what the errno says and falls back on the result code. WhyOnlyReadable returns an
 * errno that fits the same mapping.
 */
#include "engine/app/storage_fault.hpp"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

StorageFault StorageFaultOfErrno(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return StorageFault::DiskFull;
        case EROFS:
            return StorageFault::ReadOnly;
        case EACCES:
        case EPERM:
            return StorageFault::NoPermission;
        case EIO:
            return StorageFault::IoError;
        case ENOTDIR:
            return StorageFault::NotAFolder;
        case ENAMETOOLONG:
            return StorageFault::NameTooLong;
        // Opening with O_NOFOLLOW gives ELOOP when the last part of the path is a symbolic link.
        case ELOOP:
            return StorageFault::LinkInPlace;
        case EISDIR:
            return StorageFault::FolderInPlace;
        case ENOLCK:
            return StorageFault::NoLocks;
        default:
            return StorageFault::None;
    }
}

StorageFault StorageFaultOfSqlite(int result, int systemErrno) {
    // Extended result codes carry the primary code in their low byte: SQLITE_IOERR_WRITE is 778,
    // and 778 & 0xff is 10, SQLITE_IOERR.
    const int primary = result & 0xff;
    switch (primary) {
        case SQLITE_FULL:
            return StorageFault::DiskFull;
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_NOLFS:
            // These may come from storage but do not say why, so the errno is asked next.
            // SQLITE_READONLY with EACCES ends as NoPermission, and with an errno of 0 as
            // ReadOnly.
            break;
        // Other results, such as a constraint violation, are not storage faults, and a leftover
        // errno must not turn them into one.
        default:
            return StorageFault::None;
    }
    // The system's answer is the more precise one: a database is read-only because its disk is, or because the user
    // may not write it; an I/O error may be a full disk.
    if (const StorageFault fault = StorageFaultOfErrno(systemErrno); fault != StorageFault::None) return fault;
    switch (primary) {
        case SQLITE_READONLY:
            return StorageFault::ReadOnly;
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return StorageFault::NoPermission;
        default:
            return StorageFault::IoError;
    }
}

std::string DescribeStorageFault(StorageFault fault) {
    switch (fault) {
        case StorageFault::None:
            return "no fault of the disk";
        case StorageFault::DiskFull:
            return "the disk is full";
        case StorageFault::ReadOnly:
            return "the file system is read-only";
        case StorageFault::NoPermission:
            return "the user may not read or write there";
        case StorageFault::IoError:
            return "the disk reported an input/output error";
        case StorageFault::NotAFolder:
            return "a file stands where a folder of the path should be";
        case StorageFault::NameTooLong:
            return "a name or the whole path is too long";
        case StorageFault::LinkInPlace:
            return "a symbolic link stands where a file should be";
        case StorageFault::FolderInPlace:
            return "a folder stands where a file should be";
        case StorageFault::NoLocks:
            return "the file system keeps no locks";
    }
    // The switch has no default, so a compiler can warn when a new fault lacks its phrase; only a
    // value outside the enum gets here.
    return "unknown";
}

int WhyOnlyReadable(const std::filesystem::path& file) {
    if (::access(file.c_str(), W_OK) != 0) return errno;
    // A database is written beside itself too (its log and shared memory).
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    if (::access(folder.c_str(), W_OK) != 0) return errno;
    // Both checks passed, so permissions do not explain it; EROFS is the answer left, which
    // StorageFaultOfErrno maps to ReadOnly.
    return EROFS;
}

}  // namespace engine
