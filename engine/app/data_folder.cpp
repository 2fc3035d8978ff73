/*
 * Decides where the game's data lives, creates that folder and turns relative names into paths
 * inside it. An override wins over the environment, which wins over the home folder. The path is
 * worked out again on each call, so a changed override or environment takes effect at once.
 */
#include "engine/app/data_folder.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/private_files.hpp"
#include "engine/log/log.hpp"

namespace engine {
namespace {

std::filesystem::path& Override() {
    static std::filesystem::path path;
    return path;
}

std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
    // getpwuid_r stores its strings in this buffer; returning a path copies the folder name before
    // the buffer is released.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return {};
}

}  // namespace

std::filesystem::path DataFolder::DefaultPath() {
    // The base directory rules only accept absolute values; a relative XDG_DATA_HOME is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "tamer";
    }
    auto home = HomeFolder();
    // With no home folder known, the data goes below the working folder.
    if (home.empty()) return std::filesystem::current_path() / "tamer-data";
    return home / ".local" / "share" / "tamer";
}

std::filesystem::path DataFolder::Path() {
    if (!Override().empty()) return Override();
    return DefaultPath();
}

void DataFolder::SetOverride(const std::filesystem::path& folder) {
    if (folder.empty()) {
        Override().clear();
        return;
    }
    std::error_code ec;
    // Made absolute now, so a later change of the working folder does not move the data.
    auto absolute = std::filesystem::absolute(folder, ec);
    Override() = (ec ? folder : absolute).lexically_normal();
}

bool DataFolder::Ensure(int* error) {
    auto path = Path();
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return true;
    // The reason kept is the one of the creation: a later look at the folder would only say it is not there.
    std::error_code made;
    try {
        CreatePrivateFolders(path);
    } catch (const std::filesystem::filesystem_error& e) {
        made = e.code();
    }
    // Looks again whatever the creation reported, since another process may have made the folder
    // in the meantime.
    if (std::filesystem::is_directory(path, ec)) return true;
    // A file of that name is no folder (creating one over it only says it exists).
    if (!made || made == std::errc::file_exists) made = std::make_error_code(std::errc::not_a_directory);
    if (error) *error = made.value();
    Log::Error("Cannot create the data folder {}: {}", path.string(), made.message());
    return false;
}

std::optional<std::filesystem::path> DataFolder::Resolve(std::string_view relative) {
    return ResolveInside(Path(), relative);
}

void DataFolder::ResetForTests() { Override().clear(); }

// Works on the text alone and does not touch the disk, so the result need not exist. "a/./b" gives
// base/a/b, while "." and anything with a ".." part, even "a/../b", give nullopt.
std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& base, std::string_view relative) {
    // System calls end a path at the first null character, so a name containing one would reach a
    // different file than the one checked here.
    if (relative.empty() || relative.find('\0') != std::string_view::npos) return std::nullopt;
    std::filesystem::path rel{std::string(relative)};
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return std::nullopt;
    for (const auto& part : rel) {
        if (part == "..") return std::nullopt;
    }
    auto normal = rel.lexically_normal();
    if (normal.empty() || normal == ".") return std::nullopt;
    return base / normal;
}

}  // namespace engine
