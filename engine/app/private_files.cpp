/*
 * Creates folders and files with owner-only modes given in the creating call itself, so they are
 * at no moment open to others, and tells whether a database is still unwritten. What already
 * exists keeps its mode.
 */
#include "engine/app/private_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

namespace engine {

void CreatePrivateFolders(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> missing;
    // Collects from the deepest folder upwards: with only /a present, /a/b/c gives /a/b/c, then
    // /a/b. The loop below goes backwards, since mkdir needs the parent first.
    for (auto p = folder; !p.empty() && !std::filesystem::exists(p); p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // EEXIST is accepted because another process may have made the folder since the check
        // above.
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
            throw std::filesystem::filesystem_error("Cannot create folder", *it,
                                                    std::error_code(errno, std::generic_category()));
        }
    }
}

void CreatePrivateFile(const std::filesystem::path& file) {
    if (file.has_parent_path()) CreatePrivateFolders(file.parent_path());
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
    } else if (errno != EEXIST) {
        throw std::filesystem::filesystem_error("Cannot create file", file,
                                                std::error_code(errno, std::generic_category()));
    }
}

bool DatabaseFileEmpty(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::file_size(file, ec) != 0 || ec) return false;
    auto wal = file;
    wal += "-wal";
    const auto walSize = std::filesystem::file_size(wal, ec);
    // A log that is missing or whose size cannot be read counts as empty, whereas the same for the
    // database file itself gives false.
    return ec || walSize == 0;
}

}  // namespace engine
