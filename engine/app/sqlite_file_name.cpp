#include "engine/app/sqlite_file_name.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string_view>

#include "engine/log/log.hpp"

namespace engine {

namespace {

// Room kept under SQLite's limit for the suffixes of its companions ("-journal", "-wal") and for symbolic links
// it resolves on the way.
constexpr size_t kLongestDirectName = 400;
constexpr std::string_view kHandlePrefix = "/proc/self/fd/";

decltype(sqlite3_vfs::xFullPathname) gResolve = nullptr;

// A name through one of our folder handles is already whole: resolving its link would give the long path back.
int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    const std::string_view given = name ? name : "";
    if (given.starts_with(kHandlePrefix) && given.find("/..") == std::string_view::npos &&
        given.size() < static_cast<size_t>(size)) {
        std::memcpy(out, given.data(), given.size());
        out[given.size()] = '\0';
        return SQLITE_OK;
    }
    return gResolve(vfs, name, size, out);
}

struct Handles {
    std::mutex mutex;
    std::map<std::string, int> byFolder;
};

Handles& FolderHandles() {
    static Handles* handles = new Handles;
    return *handles;
}

bool SameFolder(int fd, const std::string& folder) {
    struct stat held {
    }, named{};
    return ::fstat(fd, &held) == 0 && ::stat(folder.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

bool TakeHandleNames() {
    static const bool taken = [] {
        sqlite3_initialize();
        sqlite3_vfs* unix = sqlite3_vfs_find("unix");
        if (!unix || !unix->xFullPathname) return false;
        gResolve = unix->xFullPathname;
        unix->xFullPathname = FullPathname;
        return true;
    }();
    return taken;
}

}  // namespace

std::string SqliteFileName(const std::filesystem::path& file) {
    if (file.native().size() <= kLongestDirectName || !file.is_absolute() || !TakeHandleNames()) return file.string();
    Handles& handles = FolderHandles();
    std::lock_guard lock(handles.mutex);
    const std::string folder = file.parent_path().string();
    auto it = handles.byFolder.find(folder);
    // A folder made again under the same path is another folder: the old handle stays open for the connections
    // that may still name their companions through it.
    if (it == handles.byFolder.end() || !SameFolder(it->second, folder)) {
        const int fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return file.string();
        handles.byFolder[folder] = fd;
        Log::Debug("The database folder {} is opened as handle {}: its path is too long for SQLite.", folder, fd);
        return std::string(kHandlePrefix) + std::to_string(fd) + "/" + file.filename().string();
    }
    return std::string(kHandlePrefix) + std::to_string(it->second) + "/" + file.filename().string();
}

}  // namespace engine
