#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

class Player;

struct BackEndPlayerStatusSummonSlot {
    int32_t index = 0;
    int32_t level = 0;
};

struct ServerCardSlot {
    int32_t CardSlot1 = 0;
    int32_t CardSlot2 = 0;
};

// The battle strength and visible equipment of a character that other players get to see.
struct BackEndPlayerStatus {
    int32_t tamerGrade = 0;
    double damage = 0;
    double healthMax = 0;
    double healthRecovery = 0;
    float criticalProb = 0;
    float moveSpeed = 0;
    float cooldownPercent = 0;
    // An empty entry is a slot whose companion the player no longer owns.
    std::vector<std::optional<BackEndPlayerStatusSummonSlot>> attachSummons;
    std::optional<ServerCardSlot> WeaponCardSlot;
    std::optional<ServerCardSlot> ArmorCardSlot;
    int32_t equipWeaponIndex = 0;
    int32_t equipArmorIndex = 0;
    int32_t equipCostumeIndex = 0;
    int32_t equipCostumeLevel = 0;
    int32_t advance = 0;

    static BackEndPlayerStatus FromPlayer(Player& player);
    static BackEndPlayerStatus CreateStatus(Player& player) { return FromPlayer(player); }

    // The JSON text, members in declaration order; empty entries and records are written as null.
    std::string ToJsonText() const;
    // Nullopt for text that is not such a record; a missing or null card record reads as no cards.
    static std::optional<BackEndPlayerStatus> FromJsonText(const std::string& text);
};

}  // namespace game
