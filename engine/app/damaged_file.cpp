/*
 * Renames a damaged file, and the companions that share its name, to a time-stamped name that is
 * still free. The search for a name covers the companions too, so the whole set keeps one common
 * stem.
 */
#include "engine/app/damaged_file.hpp"

#include <fmt/format.h>

#include <chrono>
#include <system_error>

#include "engine/core/clock.hpp"

namespace engine {

std::filesystem::path SetAsideDamagedFile(const std::filesystem::path& file,
                                          std::initializer_list<const char*> companions) {
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(Clock::UtcNow().time_since_epoch()).count();
    std::error_code ec;
    // A name is free only when neither it nor any companion name derived from it is taken.
    auto taken = [&](const std::filesystem::path& target) {
        // symlink_status does not follow links, so even a link that points nowhere counts as
        // taken.
        if (std::filesystem::exists(std::filesystem::symlink_status(target, ec))) return true;
        for (const char* suffix : companions) {
            auto side = target;
            side += suffix;
            if (std::filesystem::exists(std::filesystem::symlink_status(side, ec))) return true;
        }
        return false;
    };
    std::filesystem::path target;
    for (int n = 0;; ++n) {
        if (n > 1000) return {};
        target = file;
        // At 1700000000, "a.db" becomes "a.db.damaged-1700000000", then the same with "-1", "-2"
        // and so on.
        target += fmt::format(".damaged-{}{}", stamp, n ? fmt::format("-{}", n) : "");
        if (!taken(target)) break;
    }
    std::filesystem::rename(file, target, ec);
    if (ec) return {};
    for (const char* suffix : companions) {
        auto side = file;
        side += suffix;
        // A companion that cannot be moved does not change the result; the main file has already
        // been moved.
        std::error_code sideEc;
        if (!std::filesystem::exists(std::filesystem::symlink_status(side, sideEc))) continue;
        auto sideTarget = target;
        sideTarget += suffix;
        std::filesystem::rename(side, sideTarget, sideEc);
    }
    return target;
}

}  // namespace engine
