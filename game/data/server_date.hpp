#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace game {

// Reads the service's date texts: "yyyy-MM-ddTHH:mm:ss[.fff][Z]" and "yyyy-MM-dd HH:mm:ss" (UTC unless a
// zone is given as "+HH:MM"). Nullopt for anything else.
std::optional<std::chrono::system_clock::time_point> ParseServerDate(std::string_view text);

// The major version: the decimal number before the first "."; a part that does not parse counts as 0.
int MajorVersionOf(std::string_view version);

// A fresh GUID in its canonical 36-character text form.
std::string NewGuidText();

}  // namespace game
