#include "tests/support/disk_fault_vfs.hpp"

#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>
#include <string>

namespace tamer_tests {

namespace {

struct Fault {
    std::mutex mutex;
    bool active = false;
    DiskFault::Kind kind = DiskFault::Kind::Full;
    std::string folder;
    std::atomic<int> failures{0};
    std::atomic<int> lastErrno{0};
};

Fault& State() {
    static Fault fault;
    return fault;
}

// SQLite's own file layer and the calls of it that are put back when the fault goes.
sqlite3_vfs* gUnix = nullptr;
decltype(sqlite3_vfs::xOpen) gRealOpen = nullptr;
decltype(sqlite3_vfs::xDelete) gRealDelete = nullptr;
decltype(sqlite3_vfs::xGetLastError) gRealLastError = nullptr;
const sqlite3_io_methods* gRealMethods = nullptr;
sqlite3_io_methods gMethods{};

// The kind of fault for a file name, when the fault is on and the file is inside its folder.
bool FaultFor(const std::string& path, DiskFault::Kind* kind) {
    Fault& f = State();
    std::lock_guard lock(f.mutex);
    if (!f.active || path.empty()) return false;
    if (path.compare(0, f.folder.size(), f.folder) != 0) return false;
    *kind = f.kind;
    return true;
}

int Fail(int result, int error) {
    State().failures++;
    State().lastErrno = error;
    return result;
}

// The name of each file opened through the fault's calls, to be checked per call.
std::mutex gNamesMutex;
std::map<const sqlite3_file*, std::string> gNames;

std::string NameOf(const sqlite3_file* file) {
    std::lock_guard lock(gNamesMutex);
    auto it = gNames.find(file);
    return it == gNames.end() ? std::string() : it->second;
}

int Close(sqlite3_file* file) {
    {
        std::lock_guard lock(gNamesMutex);
        gNames.erase(file);
    }
    return gRealMethods->xClose(file);
}

int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    DiskFault::Kind kind;
    if (FaultFor(NameOf(file), &kind))
        return kind == DiskFault::Kind::Full ? Fail(SQLITE_FULL, ENOSPC) : Fail(SQLITE_IOERR_WRITE, EROFS);
    return gRealMethods->xWrite(file, data, amount, offset);
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    DiskFault::Kind kind;
    if (FaultFor(NameOf(file), &kind) && kind == DiskFault::Kind::ReadOnly) return Fail(SQLITE_IOERR_TRUNCATE, EROFS);
    return gRealMethods->xTruncate(file, size);
}

int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    DiskFault::Kind kind;
    if (FaultFor(NameOf(file), &kind)) {
        // The shared memory beside the database is a file of its own, made and grown on first use.
        if (kind == DiskFault::Kind::Full && extend) return Fail(SQLITE_IOERR_SHMSIZE, ENOSPC);
        if (kind == DiskFault::Kind::ReadOnly) return Fail(SQLITE_READONLY_CANTINIT, EROFS);
    }
    return gRealMethods->xShmMap(file, region, size, extend, out);
}

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    DiskFault::Kind kind;
    const bool faulty = FaultFor(name ? name : "", &kind);
    if (faulty && kind == DiskFault::Kind::ReadOnly && (flags & SQLITE_OPEN_READWRITE)) {
        if (::access(name, F_OK) != 0) return Fail(SQLITE_CANTOPEN, EROFS);
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        State().failures++;
    }
    const int rc = gRealOpen(vfs, name, file, flags, outFlags);
    if (rc != SQLITE_OK || !file->pMethods) return rc;
    if (!gRealMethods) {
        gRealMethods = file->pMethods;
        gMethods = *gRealMethods;
        gMethods.xClose = Close;
        gMethods.xWrite = Write;
        gMethods.xTruncate = Truncate;
        gMethods.xShmMap = ShmMap;
    }
    if (file->pMethods != gRealMethods) return rc;
    {
        std::lock_guard lock(gNamesMutex);
        gNames[file] = name ? name : "";
    }
    file->pMethods = &gMethods;
    return rc;
}

int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    DiskFault::Kind kind;
    if (FaultFor(name ? name : "", &kind) && kind == DiskFault::Kind::ReadOnly) return Fail(SQLITE_IOERR_DELETE, EROFS);
    return gRealDelete(vfs, name, syncDir);
}

int LastError(sqlite3_vfs* vfs, int size, char* out) {
    if (const int injected = State().lastErrno.exchange(0); injected != 0) return injected;
    return gRealLastError(vfs, size, out);
}

// Installed once for the life of the process: connections opened through it keep calling it, and with the fault
// off every call is SQLite's own.
void Install() {
    static std::once_flag once;
    std::call_once(once, [] {
        gUnix = sqlite3_vfs_find("unix");
        gRealOpen = gUnix->xOpen;
        gRealDelete = gUnix->xDelete;
        gRealLastError = gUnix->xGetLastError;
        gUnix->xOpen = Open;
        gUnix->xDelete = Delete;
        gUnix->xGetLastError = LastError;
    });
}

}  // namespace

DiskFault::DiskFault(Kind kind, const std::filesystem::path& folder) {
    Install();
    Fault& f = State();
    std::lock_guard lock(f.mutex);
    f.active = true;
    f.kind = kind;
    f.folder = folder.lexically_normal().string();
    f.failures = 0;
}

DiskFault::~DiskFault() {
    Fault& f = State();
    std::lock_guard lock(f.mutex);
    f.active = false;
}

int DiskFault::failures() const { return State().failures; }

}  // namespace tamer_tests
