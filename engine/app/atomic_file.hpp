#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Whole-file writes that never leave a half-written file behind: the contents go to a temporary file in the same
// folder, which is flushed to disk and then renamed over the target; the folder is flushed too, so after a crash
// the target holds either the old or the new contents.
class AtomicFile {
public:
    // Creates missing parent folders. On failure the target is untouched, the temporary file is removed and the
    // reason is logged and, when `error` is given, stored there.
    static bool Write(const std::filesystem::path& path, std::string_view contents, std::string* error = nullptr);
    // As Write, but the file ends up readable and writable by its owner only, even when it replaces a file that was
    // readable by others (tokens, identity profiles).
    static bool WritePrivate(const std::filesystem::path& path, std::string_view contents,
                             std::string* error = nullptr);
    // The errno behind this thread's last failed Write or WritePrivate; 0 when the failure was not the system's.
    static int LastFailureErrno();
    // The whole file, or nullopt when it cannot be read (missing, a folder, no permission).
    static std::optional<std::string> Read(const std::filesystem::path& path, std::string* error = nullptr);
    // Removes temporary files an interrupted Write of `path` left in its folder; returns how many.
    static int RemoveLeftovers(const std::filesystem::path& path);
    // True for a name Write uses for its temporary file of `path`.
    static bool IsLeftoverOf(const std::filesystem::path& path, const std::filesystem::path& candidate);
    // True for a name Write uses for a temporary file of any target.
    static bool IsLeftover(const std::filesystem::path& candidate);
    // Removes the temporary files interrupted Writes of any file left in `folder` (not below it); returns how many.
    // Only safe while no other process writes there.
    static int RemoveAllLeftoversIn(const std::filesystem::path& folder);

    // Tests simulate a crash: the next writes stop once the temporary file is on disk, before the rename, and report
    // failure, leaving the temporary file where a crash would.
    static void SetStopBeforeRenameForTests(bool stop);
    static void ResetForTests();

private:
    static bool WriteFile(const std::filesystem::path& path, std::string_view contents, bool ownerOnly,
                          std::string* error);
};

// Removes the regular files directly in `folder` that `which` picks; returns how many.
int RemoveFilesIn(const std::filesystem::path& folder, const std::function<bool(const std::filesystem::path&)>& which);

}  // namespace engine
