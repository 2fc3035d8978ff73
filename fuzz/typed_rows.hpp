#pragma once

#include <nlohmann/json.hpp>

#include "protocol/typed_value.hpp"

namespace fuzz {

// Reads every column of a row (an object of typed values) with each reader the game uses.
inline void ReadEveryColumn(const nlohmann::json& row) {
    if (!row.is_object()) return;
    for (const auto& [column, value] : row.items()) {
        (void)protocol::ReadS(row, column);
        (void)protocol::ReadInt64(row, column);
        (void)protocol::ReadInt32(row, column);
        (void)protocol::ReadDouble(row, column);
        (void)protocol::ReadBool(row, column);
        (void)protocol::FromTyped(value);
    }
}

}  // namespace fuzz
