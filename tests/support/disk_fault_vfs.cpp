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
// SQLite's own calls of each kind of file (a database, and its log and journal, which lock nothing, have kinds of
// their own), and ours over each.
struct Methods {
    const sqlite3_io_methods* real = nullptr;
    sqlite3_io_methods ours{};
};
std::mutex gMethodsMutex;
// Never destroyed: files opened through these methods may still be closed while the process exits.
auto& gMethodsOf = *new std::map<const sqlite3_io_methods*, Methods>;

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

// The name and SQLite's own calls of each file opened through the fault's calls, to be checked per call.
struct Opened {
    std::string name;
    const sqlite3_io_methods* real = nullptr;
};
std::mutex gNamesMutex;
std::map<const sqlite3_file*, Opened> gNames;

Opened OpenedAs(const sqlite3_file* file) {
    std::lock_guard lock(gNamesMutex);
    auto it = gNames.find(file);
    return it == gNames.end() ? Opened{} : it->second;
}

int Close(sqlite3_file* file) {
    const sqlite3_io_methods* real = OpenedAs(file).real;
    {
        std::lock_guard lock(gNamesMutex);
        gNames.erase(file);
    }
    return real->xClose(file);
}

int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    const Opened opened = OpenedAs(file);
    DiskFault::Kind kind;
    if (FaultFor(opened.name, &kind))
        return kind == DiskFault::Kind::Full ? Fail(SQLITE_FULL, ENOSPC) : Fail(SQLITE_IOERR_WRITE, EROFS);
    return opened.real->xWrite(file, data, amount, offset);
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    const Opened opened = OpenedAs(file);
    DiskFault::Kind kind;
    if (FaultFor(opened.name, &kind) && kind == DiskFault::Kind::ReadOnly) return Fail(SQLITE_IOERR_TRUNCATE, EROFS);
    return opened.real->xTruncate(file, size);
}

int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    const Opened opened = OpenedAs(file);
    DiskFault::Kind kind;
    if (FaultFor(opened.name, &kind)) {
        // The shared memory beside the database is a file of its own, made and grown on first use.
        if (kind == DiskFault::Kind::Full && extend) return Fail(SQLITE_IOERR_SHMSIZE, ENOSPC);
        if (kind == DiskFault::Kind::ReadOnly) return Fail(SQLITE_READONLY_CANTINIT, EROFS);
    }
    return opened.real->xShmMap(file, region, size, extend, out);
}

const sqlite3_io_methods* OursOver(const sqlite3_io_methods* real) {
    std::lock_guard lock(gMethodsMutex);
    auto [it, added] = gMethodsOf.try_emplace(real, Methods{real, *real});
    if (added) {
        // Kept for the life of the process: files opened through them may outlive any fault.
        Methods& m = it->second;
        m.ours.xClose = Close;
        m.ours.xWrite = Write;
        m.ours.xTruncate = Truncate;
        if (real->xShmMap) m.ours.xShmMap = ShmMap;
    }
    return &it->second.ours;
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
    const sqlite3_io_methods* real = file->pMethods;
    {
        std::lock_guard lock(gNamesMutex);
        gNames[file] = {name ? name : "", real};
    }
    file->pMethods = OursOver(real);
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

void DiskFault::Prepare() { Install(); }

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
