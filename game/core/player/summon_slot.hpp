#pragma once

#include <cstdint>

namespace game {

class Player;
struct MonsterInfo;

// One kind of monster the player owns: copies, level and experience, cards and advancement.
struct SummonSlot {
    int32_t intKey = 0;
    int32_t amount = 0;
    int32_t level = 0;
    int64_t exp = 0;
    int32_t itemAmount = 0;
    int32_t advance = 0;
    mutable const MonsterInfo* cachedMonsterInfo = nullptr;

    SummonSlot() = default;
    explicit SummonSlot(const MonsterInfo& info);

    // The definition, looked up once; null (logged once per key) when no definition has the key.
    const MonsterInfo* GetMonsterInfo() const;
    // Adds experience and levels up to the owner's summon level cap; true when a level was gained. With catchUp
    // a summon far below the player's level gains more.
    bool AddExperience(Player& owner, int64_t experience, int32_t playerLevel, int32_t sourceLevel, bool catchUp);
};

// One of the two places that choose which owned monster follows the player.
struct AttachSummonSlot {
    int32_t SlotIndex = 0;
    int32_t Value = 0;  // key of the attached monster; 0 or less: none
    double CooldownEnd = 0;

    // Seconds until the slot may bring its summon out again, 0 once over.
    float CooldownRemaining() const;
};

}  // namespace game
