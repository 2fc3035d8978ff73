#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/backend/backend_result.hpp"

namespace game {

// The list under a key of a backend answer; none when the answer is not an object or the field is not a list.
inline const nlohmann::json* AnswerArray(const platform::BackendResult& r, std::string_view key) {
    if (!r.json.is_object()) return nullptr;
    auto it = r.json.find(key);
    return it != r.json.end() && it->is_array() ? &*it : nullptr;
}

// The object under a key of a backend answer; none when it is missing, not an object or empty.
inline const nlohmann::json* AnswerObject(const platform::BackendResult& r, std::string_view key) {
    if (!r.json.is_object()) return nullptr;
    auto it = r.json.find(key);
    return it != r.json.end() && it->is_object() && !it->empty() ? &*it : nullptr;
}

}  // namespace game
