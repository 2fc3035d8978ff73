#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "server/call.hpp"

namespace server {

// Readers of request fields that refuse (400) a missing or mistyped field with a message naming it.
std::string RequireString(const nlohmann::json& body, std::string_view key, std::size_t maxBytes = 1024);
std::optional<std::string> OptionalString(const nlohmann::json& body, std::string_view key,
                                          std::size_t maxBytes = 1024);
// A string field that must be an identifier (table, column, log type names).
std::string RequireIdentifier(const nlohmann::json& body, std::string_view key);
int64_t RequireInt(const nlohmann::json& body, std::string_view key, int64_t min, int64_t max);
int64_t OptionalInt(const nlohmann::json& body, std::string_view key, int64_t fallback, int64_t min, int64_t max);
bool OptionalBool(const nlohmann::json& body, std::string_view key, bool fallback);
// A date and time "yyyy-MM-ddTHH:mm:ss" that exists on the calendar (ParseDateTime), as sent.
std::string RequireDateTime(const nlohmann::json& body, std::string_view key);
const nlohmann::json& RequireObject(const nlohmann::json& body, std::string_view key);
const nlohmann::json& RequireArray(const nlohmann::json& body, std::string_view key);

}  // namespace server
