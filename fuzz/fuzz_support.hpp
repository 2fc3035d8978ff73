#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

// The fuzzer's input as text.
inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// A folder of this process's own (in memory when /dev/shm exists), removed when the process exits.
const std::filesystem::path& ScratchFolder();

// Writes the bytes to the file (its folder is created); aborts when that fails, since the harness is then broken.
void WriteFile(const std::filesystem::path& file, std::string_view bytes);

// Copies a folder of the repository's content/ into the scratch folder, once, and answers the copy.
std::filesystem::path CopyOfContent(std::string_view relative);

// Stops a harness that found its parser answering something inconsistent, so that the input is kept.
[[noreturn]] void Fail(std::string_view what);

}  // namespace fuzz
