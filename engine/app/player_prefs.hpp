#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/damaged_file.hpp"

namespace engine {

// Stored settings: int, float and string values by key, kept in memory and written to one JSON file in the data
// folder by Save (atomically). The file is read on first use; an entry of it that cannot be read is dropped and
// logged, the others kept. A key holds one value; setting it with another type
// replaces it, and reading it as another type gives the default.
class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    // A NaN or infinite value cannot be stored in the file; it is refused with a log line and the key keeps its
    // value.
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the file now when anything changed since the last save; false (logged) when it could not be written.
    static bool Save();
    // Called by the frame loop every frame with its real-time clock: saves when something changed and at least
    // `minInterval` seconds have passed since the last write, so changes survive a process that is killed, while a
    // slider dragged every frame does not write every frame. The loop still calls Save when quitting.
    static bool AutoSave(double nowSeconds, double minInterval = 1.0);

    // What reading the file found damaged: entries that could not be read (dropped, by key; the rest is kept), or
    // a file that could not be read at all (set aside, and the defaults used). Reads the file when not yet read.
    static const std::vector<DamagedFile>& Damage();

    // Reads the file as it is and writes nothing, then or later: a file that cannot be read is neither set aside nor
    // replaced (the defaults are used), no leftover of an earlier write is removed, and Save refuses. For a start
    // that must leave the data folder as it found it, since another copy of the game holds it.
    static void LoadWithoutWriting();
    // The settings file: "settings.json" in the data folder.
    static std::filesystem::path FilePath();
    // Forgets the values in memory without saving, so the next call reads the file again (as a restart would).
    static void ResetForTests();
};

}  // namespace engine
