#pragma once

#include <filesystem>

namespace engine {

// Creates the folder and its missing parents, each it creates readable by its owner only (0700). Throws
// std::filesystem::filesystem_error when it cannot.
void CreatePrivateFolders(const std::filesystem::path& folder);
// Creates the file empty and readable by its owner only (0600) when it does not exist yet; an existing file is
// left as it is. SQLite gives its log files the mode of their database, so they are private too.
void CreatePrivateFile(const std::filesystem::path& file);
// Whether a database file holds no byte, in the file itself nor in its write-ahead log (the file's name with
// "-wal"): one made by CreatePrivateFile that SQLite has not written yet.
bool DatabaseFileEmpty(const std::filesystem::path& file);

}  // namespace engine
