#include "server/store/log_write_vfs.hpp"

#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include "engine/log/log.hpp"

namespace server::sqlite {

namespace {

constexpr int kFrameHeader = 24;
// Held frames are written once they pass this size (a large transaction's frames go out in parts); SQLite's own
// file layer writes at most 128 KB a call.
constexpr std::size_t kHoldAtMost = 64 << 10;

sqlite3_vfs* gReal = nullptr;
sqlite3_vfs gVfs;
sqlite3_io_methods gMethods;

// An open file: ours in front, SQLite's own file object right after it in the same allocation.
struct File {
    sqlite3_file base;
    sqlite3_file* real;
    // The write-ahead log, and the database's log while it is open (on the database's file).
    bool log = false;
    File* logOfDatabase = nullptr;
    File* database = nullptr;
    // Frames appended but not yet written, from offset `heldAt`.
    std::string held;
    sqlite3_int64 heldAt = 0;
    // Where the next appended frame would start (-1 until a frame was written); the last piece held was a frame's
    // header; that header is a commit's.
    sqlite3_int64 next = -1;
    bool heldHeader = false;
    bool heldCommit = false;
};

File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
sqlite3_file* RealOf(sqlite3_file* f) { return Of(f)->real; }

int WriteHeld(File* f) {
    if (f->held.empty()) return SQLITE_OK;
    const int rc = f->real->pMethods->xWrite(f->real, f->held.data(), static_cast<int>(f->held.size()), f->heldAt);
    f->held.clear();
    f->heldHeader = false;
    f->heldCommit = false;
    return rc;
}

// Before any other call on a file: its held frames (on the log) or its log's (on the database) are written.
int WriteHeldBefore(sqlite3_file* file) {
    File* f = Of(file);
    if (f->log) return WriteHeld(f);
    if (f->logOfDatabase) return WriteHeld(f->logOfDatabase);
    return SQLITE_OK;
}

int Close(sqlite3_file* file) {
    File* f = Of(file);
    int rc = WriteHeldBefore(file);
    if (f->log && f->database) f->database->logOfDatabase = nullptr;
    if (f->logOfDatabase) f->logOfDatabase->database = nullptr;
    const int closed = f->real->pMethods ? f->real->pMethods->xClose(f->real) : SQLITE_OK;
    f->~File();
    return rc != SQLITE_OK ? rc : closed;
}

int Read(sqlite3_file* file, void* into, int amount, sqlite3_int64 offset) {
    if (int rc = WriteHeldBefore(file); rc != SQLITE_OK) return rc;
    return RealOf(file)->pMethods->xRead(RealOf(file), into, amount, offset);
}

// SQLite appends a frame as two writes, its header then its page, each where the last one ended; a commit's last
// frame has the database's size in its header's second word. Such writes are held; the page of a commit's frame
// writes them all. Any other write (the log's own header, a page written again in place, checksums written again)
// writes what is held first and goes out as it comes.
int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    File* f = Of(file);
    if (f->log && amount > 0) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        const bool header = amount == kFrameHeader;
        const bool follows = f->held.empty() ? offset == f->next : offset == f->heldAt + std::ssize(f->held);
        if (follows && header != f->heldHeader && (header || !f->held.empty())) {
            if (f->held.empty()) f->heldAt = offset;
            f->held.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(amount));
            f->next = offset + amount;
            f->heldHeader = header;
            if (header) {
                f->heldCommit = (bytes[4] | bytes[5] | bytes[6] | bytes[7]) != 0;
                return SQLITE_OK;
            }
            if (f->heldCommit || f->held.size() >= kHoldAtMost) return WriteHeld(f);
            return SQLITE_OK;
        }
        if (int rc = WriteHeld(f); rc != SQLITE_OK) return rc;
        f->next = header ? -1 : offset + amount;
    } else if (int rc = WriteHeldBefore(file); rc != SQLITE_OK) {
        return rc;
    }
    return f->real->pMethods->xWrite(f->real, data, amount, offset);
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    if (int rc = WriteHeldBefore(file); rc != SQLITE_OK) return rc;
    Of(file)->next = -1;
    return RealOf(file)->pMethods->xTruncate(RealOf(file), size);
}

int Sync(sqlite3_file* file, int flags) {
    if (int rc = WriteHeldBefore(file); rc != SQLITE_OK) return rc;
    return RealOf(file)->pMethods->xSync(RealOf(file), flags);
}

int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    if (int rc = WriteHeldBefore(file); rc != SQLITE_OK) return rc;
    return RealOf(file)->pMethods->xFileSize(RealOf(file), size);
}

int Lock(sqlite3_file* file, int level) {
    if (int rc = WriteHeldBefore(file); rc != SQLITE_OK) return rc;
    return RealOf(file)->pMethods->xLock(RealOf(file), level);
}

int Unlock(sqlite3_file* file, int level) {
    if (int rc = WriteHeldBefore(file); rc != SQLITE_OK) return rc;
    return RealOf(file)->pMethods->xUnlock(RealOf(file), level);
}

int CheckReservedLock(sqlite3_file* file, int* out) {
    return RealOf(file)->pMethods->xCheckReservedLock(RealOf(file), out);
}

int FileControl(sqlite3_file* file, int op, void* arg) {
    if (int rc = WriteHeldBefore(file); rc != SQLITE_OK) return rc;
    return RealOf(file)->pMethods->xFileControl(RealOf(file), op, arg);
}

int SectorSize(sqlite3_file* file) { return RealOf(file)->pMethods->xSectorSize(RealOf(file)); }

int DeviceCharacteristics(sqlite3_file* file) { return RealOf(file)->pMethods->xDeviceCharacteristics(RealOf(file)); }

int ShmMap(sqlite3_file* file, int page, int size, int extend, void volatile** out) {
    if (int rc = WriteHeldBefore(file); rc != SQLITE_OK) return rc;
    return RealOf(file)->pMethods->xShmMap(RealOf(file), page, size, extend, out);
}

int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
    if (int rc = WriteHeldBefore(file); rc != SQLITE_OK) return rc;
    return RealOf(file)->pMethods->xShmLock(RealOf(file), offset, n, flags);
}

// SQLite publishes a commit to the other connections right after this barrier. The commit's last frame has
// written what was held already; anything still held (frames of a transaction that did not commit) goes now.
void ShmBarrier(sqlite3_file* file) {
    if (int rc = WriteHeldBefore(file); rc != SQLITE_OK) {
        engine::Log::Error("Writing frames held for the write-ahead log failed: {}", sqlite3_errstr(rc));
    }
    RealOf(file)->pMethods->xShmBarrier(RealOf(file));
}

int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    if (int rc = WriteHeldBefore(file); rc != SQLITE_OK) return rc;
    return RealOf(file)->pMethods->xShmUnmap(RealOf(file), deleteFlag);
}

int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    if (int rc = WriteHeldBefore(file); rc != SQLITE_OK) return rc;
    return RealOf(file)->pMethods->xFetch(RealOf(file), offset, amount, out);
}

int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    return RealOf(file)->pMethods->xUnfetch(RealOf(file), offset, page);
}

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    File* f = new (file) File();
    f->base.pMethods = nullptr;
    f->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(File));
    std::memset(f->real, 0, static_cast<std::size_t>(gReal->szOsFile));
    const int rc = gReal->xOpen(gReal, name, f->real, flags, outFlags);
    if (rc != SQLITE_OK || !f->real->pMethods) {
        // SQLite does not close a file whose open failed: the real file is closed here if it got that far.
        if (f->real->pMethods) f->real->pMethods->xClose(f->real);
        f->~File();
        return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
    }
    if ((flags & SQLITE_OPEN_WAL) != 0 && name) {
        f->log = true;
        if (sqlite3_file* db = sqlite3_database_file_object(name); db && db->pMethods == &gMethods) {
            f->database = Of(db);
            f->database->logOfDatabase = f;
        }
    }
    f->base.pMethods = &gMethods;
    return SQLITE_OK;
}

// The rest of the file layer is SQLite's own, called with SQLite's own object.
int Delete(sqlite3_vfs*, const char* name, int syncDir) { return gReal->xDelete(gReal, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return gReal->xAccess(gReal, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return gReal->xFullPathname(gReal, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return gReal->xDlOpen(gReal, name); }
void DlError(sqlite3_vfs*, int size, char* out) { gReal->xDlError(gReal, size, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return gReal->xDlSym(gReal, handle, symbol); }
void DlClose(sqlite3_vfs*, void* handle) { gReal->xDlClose(gReal, handle); }
int Randomness(sqlite3_vfs*, int size, char* out) { return gReal->xRandomness(gReal, size, out); }
int Sleep(sqlite3_vfs*, int microseconds) { return gReal->xSleep(gReal, microseconds); }
int CurrentTime(sqlite3_vfs*, double* out) { return gReal->xCurrentTime(gReal, out); }
int GetLastError(sqlite3_vfs*, int size, char* out) { return gReal->xGetLastError(gReal, size, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return gReal->xCurrentTimeInt64(gReal, out); }

void Register() {
    gReal = sqlite3_vfs_find(nullptr);
    gMethods = {};
    gMethods.iVersion = 3;
    gMethods.xClose = Close;
    gMethods.xRead = Read;
    gMethods.xWrite = Write;
    gMethods.xTruncate = Truncate;
    gMethods.xSync = Sync;
    gMethods.xFileSize = FileSize;
    gMethods.xLock = Lock;
    gMethods.xUnlock = Unlock;
    gMethods.xCheckReservedLock = CheckReservedLock;
    gMethods.xFileControl = FileControl;
    gMethods.xSectorSize = SectorSize;
    gMethods.xDeviceCharacteristics = DeviceCharacteristics;
    gMethods.xShmMap = ShmMap;
    gMethods.xShmLock = ShmLock;
    gMethods.xShmBarrier = ShmBarrier;
    gMethods.xShmUnmap = ShmUnmap;
    gMethods.xFetch = Fetch;
    gMethods.xUnfetch = Unfetch;
    gVfs = {};
    gVfs.iVersion = 2;
    gVfs.szOsFile = static_cast<int>(sizeof(File)) + gReal->szOsFile;
    gVfs.mxPathname = gReal->mxPathname;
    gVfs.zName = "tamer-log-writes";
    gVfs.xOpen = Open;
    gVfs.xDelete = Delete;
    gVfs.xAccess = Access;
    gVfs.xFullPathname = FullPathname;
    gVfs.xDlOpen = DlOpen;
    gVfs.xDlError = DlError;
    gVfs.xDlSym = DlSym;
    gVfs.xDlClose = DlClose;
    gVfs.xRandomness = Randomness;
    gVfs.xSleep = Sleep;
    gVfs.xCurrentTime = CurrentTime;
    gVfs.xGetLastError = GetLastError;
    gVfs.xCurrentTimeInt64 = CurrentTimeInt64;
    const int rc = sqlite3_vfs_register(&gVfs, 0);
    if (rc != SQLITE_OK) {
        engine::Log::Error("Registering the log-writes file layer failed: {}", sqlite3_errstr(rc));
        gVfs.zName = nullptr;
    }
}

}  // namespace

const char* LogWriteVfs() {
    static std::once_flag once;
    std::call_once(once, Register);
    return gVfs.zName;
}

}  // namespace server::sqlite
