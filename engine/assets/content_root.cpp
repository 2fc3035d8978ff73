/*
 * Settles where content is read from and remembers the answer. The first ContentRoot call walks
 * the candidates and stores a choice, which later calls return without searching until
 * SetContentRoot replaces or clears it.
 */
#include "engine/assets/content_root.hpp"

#include <cstdlib>
#include <optional>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;
namespace {

std::optional<fs::path>& Chosen() {
    static std::optional<fs::path> chosen;
    return chosen;
}

// share/tamer/content beside the program's bin/ folder, where an install puts it.
std::optional<fs::path> BesideProgram() {
    std::error_code ec;
    fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec || program.empty()) return std::nullopt;
    // Dropping the file name and then its folder turns /usr/bin/tamer into
    // /usr/share/tamer/content.
    return program.parent_path().parent_path() / "share" / "tamer" / "content";
}

}  // namespace

bool HoldsContent(const fs::path& folder) {
    std::error_code ec;
    return fs::is_directory(folder / "tables", ec);
}

std::vector<fs::path> ContentRootCandidates() {
    std::vector<fs::path> out;
    if (const char* env = std::getenv("TAMER_CONTENT_DIR"); env && *env) {
        out.emplace_back(env);
        return out;  // a folder the user named is the only one looked in
    }
    if (auto beside = BesideProgram()) out.push_back(*beside);
    out.emplace_back(TAMER_CONTENT_DIR);
    return out;
}

const fs::path& ContentRoot() {
    std::optional<fs::path>& chosen = Chosen();
    if (!chosen) {
        std::vector<fs::path> candidates = ContentRootCandidates();
        // The list has at least one entry on both paths, so front() is valid. That first entry
        // stays chosen when no candidate holds a tables folder.
        chosen = candidates.front();
        for (const fs::path& c : candidates) {
            if (HoldsContent(c)) {
                chosen = c;
                break;
            }
        }
    }
    return *chosen;
}

void SetContentRoot(const fs::path& folder) {
    if (folder.empty())
        Chosen().reset();
    else
        Chosen() = folder;
}

}  // namespace engine
