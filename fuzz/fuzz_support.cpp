/*
 * Gives the fuzz harnesses a scratch folder named after the process, file writing, copies of
 * content folders and one way to stop. The folder is made on first use and shared for the rest of
 * the run, and CopyOfContent places its copies below it. A folder, file or copy that cannot be
 * made ends the run through Fail.
 */
#include "fuzz/fuzz_support.hpp"
#include "engine/assets/content_root.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

namespace fuzz {
namespace {

std::filesystem::path MakeScratch() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                               : std::filesystem::temp_directory_path();
    std::filesystem::path folder = base / ("tamer-fuzz-" + std::to_string(::getpid()));
    // Process ids are reused, so a folder left by an earlier process may bear this name.
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    if (ec) Fail("cannot make the scratch folder " + folder.string());
    return folder;
}

void RemoveScratch() {
    std::error_code ec;
    std::filesystem::remove_all(ScratchFolder(), ec);
}

}  // namespace

const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        auto f = MakeScratch();
        std::atexit(RemoveScratch);
        return f;
    }();
    return folder;
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the test, because a failure to write buffered bytes may show only at this
    // point.
    out.close();
    if (!out) Fail("cannot write " + file.string());
}

std::filesystem::path CopyOfContent(std::string_view relative) {
    static std::map<std::string, std::filesystem::path, std::less<>> copies;
    // A second call for the same folder answers the same copy, with any changes made to it since.
    if (auto it = copies.find(relative); it != copies.end()) return it->second;
    std::filesystem::path from = engine::ContentRoot() / relative;
    std::filesystem::path to = ScratchFolder() / "content" / relative;
    std::error_code ec;
    std::filesystem::create_directories(to.parent_path(), ec);
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive, ec);
    if (ec) Fail("cannot copy " + from.string() + ": " + ec.message());
    copies.emplace(std::string(relative), to);
    return to;
}

void Fail(std::string_view what) {
    // The view need not end in a null, so its length is passed along. The flush matters because
    // abort may end the process with the line still buffered.
    std::fprintf(stdout, "harness check failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::fflush(stdout);
    std::abort();
}

}  // namespace fuzz
