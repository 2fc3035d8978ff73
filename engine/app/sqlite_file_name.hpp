#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The name to open the SQLite database `file` by. SQLite refuses a full path past about 500 bytes, where a data
// folder may well lie: such a file is named through a handle this process keeps open on its folder
// ("/proc/self/fd/N/name"), which SQLite then takes as it is, so its log and shared memory are made beside it too.
// A short path is answered as it is.
std::string SqliteFileName(const std::filesystem::path& file);

}  // namespace engine
