#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/data/character_records.hpp"

namespace game {

// One account's characters and which of them is its main one.
struct AccountCharacterIndex {
    // The account's user id; empty for the signed-in account's own index.
    std::string UserInDate;
    std::string MainCharacterName;
    std::optional<std::vector<CharacterIndateData>> Characters;

    // The entry of that name, else the main character's, else the first; none without entries.
    const CharacterIndateData* PickCharacter(const std::string& name) const;
};

}  // namespace game
