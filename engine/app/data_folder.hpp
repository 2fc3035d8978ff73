#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// The folder holding saves, settings and logs: $XDG_DATA_HOME/tamer (default ~/.local/share/tamer), or the folder
// given with --data-dir.
class DataFolder {
public:
    static std::filesystem::path Path();
    // Replaces the default location (an empty path returns to the default).
    static void SetOverride(const std::filesystem::path& folder);
    // Creates the folder when missing, with its missing parents, readable by the user only (0700); false (with a log
    // line naming the system's reason, and that reason's errno in `error` when given) when it cannot be created.
    static bool Ensure(int* error = nullptr);
    // A path inside the folder for a relative name such as "saves/slot1.db"; empty, absolute and ".." paths are
    // refused (nullopt).
    static std::optional<std::filesystem::path> Resolve(std::string_view relative);
    // The default location computed from the environment, ignoring any override.
    static std::filesystem::path DefaultPath();
    static void ResetForTests();
};

// The same check against any base folder: `relative` joined to `base`, or nullopt when it would leave it.
std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& base, std::string_view relative);

}  // namespace engine
