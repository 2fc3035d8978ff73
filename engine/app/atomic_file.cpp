/*
 * Replaces whole files through a temporary neighbour, and reads and tidies up such files. Both
 * public write calls go through WriteFile, which creates the folder, writes and syncs the
 * temporary file, closes it, renames it over the target and syncs the folder. Failures pass
 * through Fail, and system errors also leave their errno in a per-thread variable. The temporary
 * names follow one fixed pattern, which the leftover checks rely on to recognise what an
 * interrupted write left behind.
 */
#include "engine/app/atomic_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "engine/app/private_files.hpp"
#include "engine/log/log.hpp"

namespace engine {
namespace {

// Shared by the name built in WriteFile and by both leftover checks; a change to the pattern must
// reach all of them.
constexpr std::string_view kTempMarker = ".tmp-";
// mkostemp's "XXXXXX".
constexpr size_t kTempSuffixLength = 6;

bool& StopBeforeRename() {
    static bool stop = false;
    return stop;
}

// One value per thread, so a failure on one thread does not overwrite the reason another is about
// to read.
thread_local int lastFailureErrno = 0;

// The reason of a failed call, its errno kept for LastFailureErrno before anything else can change it.
std::string ErrnoText(const char* what) {
    // Saved first, because building the string below may itself change errno.
    lastFailureErrno = errno;
    return std::string(what) + ": " + std::strerror(lastFailureErrno);
}

// A single write may take only part of the data: of 10,000 bytes it may accept 4,096, and the loop
// goes on with the other 5,904. An interrupted call is repeated from the same position.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

bool SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot sync a folder; the rename stands
    ::close(fd);
    return ok;
}

// Always returns false, so a caller can log, fill in `error` and leave in one statement.
bool Fail(const std::filesystem::path& path, const std::string& reason, std::string* error) {
    Log::Error("Cannot write {}: {}", path.string(), reason);
    if (error != nullptr) *error = reason;
    return false;
}

}  // namespace

int AtomicFile::LastFailureErrno() { return lastFailureErrno; }

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view contents, std::string* error) {
    return WriteFile(path, contents, false, error);
}

bool AtomicFile::WritePrivate(const std::filesystem::path& path, std::string_view contents, std::string* error) {
    return WriteFile(path, contents, true, error);
}

bool AtomicFile::WriteFile(const std::filesystem::path& path, std::string_view contents, bool ownerOnly,
                           std::string* error) {
    // Cleared at the start, so a failure without a system error, such as a missing file name,
    // reports 0 and not the errno of an earlier call.
    lastFailureErrno = 0;
    if (path.filename().empty()) return Fail(path, "no file name", error);
    auto folder = path.parent_path();
    // A bare file name has no parent, so the working folder is named explicitly. The temporary
    // file must share the target's folder because a rename cannot cross file systems.
    if (folder.empty()) folder = ".";
    // Every file written this way is the game's own, in its data folder: a folder made for it is the user's only.
    try {
        CreatePrivateFolders(folder);
    } catch (const std::filesystem::filesystem_error& e) {
        lastFailureErrno = e.code().value();
        return Fail(path, "cannot create folder: " + e.code().message(), error);
    }

    std::string pattern = (folder / (path.filename().string() + std::string(kTempMarker) + "XXXXXX")).string();
    // mkostemp replaces the X characters in place, so it needs a writable, null-terminated buffer.
    // For "save.json" the pattern is "save.json.tmp-XXXXXX".
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // The file is created with mode 0600, which is what makes a new or private file readable by
    // its owner only. O_CLOEXEC keeps the descriptor from programs started meanwhile.
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return Fail(path, ErrnoText("cannot create temporary file"), error);
    std::string tempPath(name.data());

    // Callers build the reason with ErrnoText as the argument, so errno is captured before close
    // and unlink can change it.
    auto abandon = [&](const std::string& reason) {
        ::close(fd);
        ::unlink(tempPath.c_str());
        return Fail(path, reason, error);
    };
    if (!WriteAll(fd, contents)) return abandon(ErrnoText("write failed"));
    // The data must be on disk before the rename; otherwise a crash could leave the target's name
    // pointing at contents that were never stored.
    if (::fsync(fd) != 0) return abandon(ErrnoText("fsync failed"));
    // A replaced file keeps its permissions unless it must be private; a new one stays private to the user, as
    // created.
    struct stat old {};
    // The mask drops the file type and keeps the permission bits: 0100644 becomes 0644.
    if (!ownerOnly && ::stat(path.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
    // From here on the descriptor is gone even if close failed, so the error paths below only
    // unlink and do not use `abandon`, which would close it a second time.
    if (::close(fd) != 0) {
        const std::string reason = ErrnoText("close failed");
        ::unlink(tempPath.c_str());
        return Fail(path, reason, error);
    }
    // Returns without logging or unlinking, so the temporary file stays on disk for the leftover
    // functions to find.
    if (StopBeforeRename()) {
        if (error != nullptr) *error = "stopped before rename (test)";
        return false;
    }
    if (::rename(tempPath.c_str(), path.c_str()) != 0) {
        std::string reason = ErrnoText("rename failed");
        ::unlink(tempPath.c_str());
        return Fail(path, reason, error);
    }
    if (!SyncFolder(folder)) return Fail(path, ErrnoText("folder fsync failed"), error);
    return true;
}

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (error != nullptr) *error = std::filesystem::exists(path, ec) ? "not a regular file" : "no such file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error != nullptr) *error = "cannot open";
        return std::nullopt;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // An empty file does not count as a failure: it gives an empty string, not nullopt.
    if (in.bad()) {
        if (error != nullptr) *error = "read failed";
        return std::nullopt;
    }
    return buffer.str();
}

bool AtomicFile::IsLeftoverOf(const std::filesystem::path& path, const std::filesystem::path& candidate) {
    std::string prefix = path.filename().string() + std::string(kTempMarker);
    std::string name = candidate.filename().string();
    // For "save.json" the prefix "save.json.tmp-" has 14 characters, so a match is exactly 20
    // long. The last six may be anything.
    return name.size() == prefix.size() + kTempSuffixLength && name.compare(0, prefix.size(), prefix) == 0;
}

bool AtomicFile::IsLeftover(const std::filesystem::path& candidate) {
    const std::string name = candidate.filename().string();
    const size_t tail = kTempMarker.size() + kTempSuffixLength;
    // The tail is 11 characters, five of marker and six of suffix. The name must be longer than
    // that, so ".tmp-abc123" with no target name before it does not match.
    return name.size() > tail && name.compare(name.size() - tail, kTempMarker.size(), kTempMarker) == 0;
}

int AtomicFile::RemoveLeftovers(const std::filesystem::path& path) {
    auto folder = path.parent_path();
    if (folder.empty()) folder = ".";
    return RemoveFilesIn(folder, [&](const std::filesystem::path& file) { return IsLeftoverOf(path, file); });
}

int AtomicFile::RemoveAllLeftoversIn(const std::filesystem::path& folder) {
    return RemoveFilesIn(folder, [](const std::filesystem::path& file) { return IsLeftover(file); });
}

// Uses the error-code overloads throughout: a folder that cannot be opened gives 0, and a file
// that cannot be removed is left uncounted while the loop goes on.
int RemoveFilesIn(const std::filesystem::path& folder, const std::function<bool(const std::filesystem::path&)>& which) {
    std::error_code ec;
    int removed = 0;
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError) && which(it->path())) {
            std::error_code removeError;
            if (std::filesystem::remove(it->path(), removeError)) ++removed;
        }
    }
    return removed;
}

// Stays in force for all later writes until it is switched off or ResetForTests is called.
void AtomicFile::SetStopBeforeRenameForTests(bool stop) { StopBeforeRename() = stop; }

void AtomicFile::ResetForTests() { StopBeforeRename() = false; }

}  // namespace engine
