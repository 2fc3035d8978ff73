/*
 * Resolves a nickname to one of an account's characters by exact, case-sensitive comparison,
 * scanning from the front so that the first of two equal names wins.
 */
#include "game/social/account_character_index.hpp"

namespace game {

const CharacterIndateData* AccountCharacterIndex::PickCharacter(const std::string& name) const {
    if (!Characters || Characters->empty()) return nullptr;
    auto named = [this](const std::string& wanted) -> const CharacterIndateData* {
        for (const auto& entry : *Characters)
            if (entry.nickName == wanted) return &entry;
        return nullptr;
    };
    if (!name.empty())
        if (const CharacterIndateData* e = named(name)) return e;
    if (const CharacterIndateData* e = named(MainCharacterName)) return e;
    // Each non-null result points into Characters and dangles once that vector reallocates or is
    // destroyed.
    return &Characters->front();
}

}  // namespace game
