#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "game/core/player/player_records.hpp"
#include "game/core/player/summon_slot.hpp"
#include "game/monsters/monster.hpp"
#include "game/monsters/summon.hpp"

namespace game {

class Player;

// The saved forms of the player's slot records: the records whose saved form carries exactly their fields are
// their own saved form; the summons' and the missions' records hold more than they save.
using JsonBaseEquipSlot = BaseEquipSlot;
using JsonEquipmentSlot = EquipmentSlot;
using JsonArmorSlot = ArmorSlot;
using JsonCostumeSlot = CostumeSlot;
using JsonDungeonSlot = DungeonSlot;
using JsonSeasonPassSlot = SeasonPassSlot;
using JsonContentResourceSlot = ContentResourceSlot;
using JsonQuestSlot = QuestSlot;
using JsonCompletedMissionSlot = CompletedMissionSlot;
struct JsonSummonSlot {
    int32_t intKey = 0;
    int32_t amount = 0;
    int32_t level = 0;
    int64_t exp = 0;
    int32_t itemAmount = 0;
    int32_t advance = 0;
};
struct JsonSkillSlot {
    int32_t intKey = 0;
    int32_t level = 0;
};
struct JsonProgressMissionSlot {
    int32_t IntKey = 0;
    int32_t Progress = 0;
};

// The records that are their own saved form travel as they are.
template <typename Slot>
concept OwnSavedForm =
    std::is_same_v<Slot, EquipmentSlot> || std::is_same_v<Slot, ArmorSlot> || std::is_same_v<Slot, CostumeSlot> ||
    std::is_same_v<Slot, DungeonSlot> || std::is_same_v<Slot, SeasonPassSlot> || std::is_same_v<Slot, QuestSlot> ||
    std::is_same_v<Slot, ContentResourceSlot> || std::is_same_v<Slot, CompletedMissionSlot>;
template <OwnSavedForm Slot>
Slot ToJson(const Slot& s) {
    return s;
}
template <OwnSavedForm Slot>
Slot ToSlot(const Slot& j) {
    return j;
}
JsonSummonSlot ToJson(const SummonSlot& s);
JsonProgressMissionSlot ToJson(const ProgressMissionSlot& s);
SummonSlot ToSlot(const JsonSummonSlot& j);
ProgressMissionSlot ToSlot(const JsonProgressMissionSlot& j);

// The portable copy of one character. An unset array (nullopt) is a list the player did not hold.
struct SaveCharacterDB {
    std::string name;
    float x = 0;
    float y = 0;
    int32_t tamerGrade = 0;
    int32_t level = 0;
    int64_t experience = 0;
    double gold = 0;
    int64_t bmGem = 0;
    int64_t freeGem = 0;
    int64_t ruby = 0;
    int64_t enchantStone = 0;
    int32_t GachaLevel = 0;
    int32_t GachaExp = 0;
    int32_t TotalPayValue = 0;
    int32_t UseTotalPayValue = 0;
    int32_t LastUptMin = 0;
    int32_t respawnKey = 0;
    int32_t Advance = 0;
    int32_t PropCount = 0;
    int32_t PostRewardCount = 0;
    int32_t StatLevel_Attack = 0;
    int32_t StatLevel_HealthMax = 0;
    int32_t StatLevel_HealthRecovery = 0;
    int32_t StatLevel_CriticalAttack = 0;
    int32_t StatLevel_CriticalProb = 0;
    int32_t AttachEquipIndex = 0;
    int32_t AttachCostumeIndex = 0;
    int32_t AttachArmorIndex = 0;
    std::vector<PackageSlot> packages;
    std::optional<std::vector<JsonSummonSlot>> summons;
    std::vector<AttachSummonSlot> attachSummons;
    std::optional<std::vector<JsonEquipmentSlot>> equipments;
    std::optional<std::vector<JsonCostumeSlot>> costumes;
    std::optional<std::vector<JsonArmorSlot>> armors;
    std::optional<std::vector<JsonDungeonSlot>> dungeons;
    std::optional<std::vector<JsonSeasonPassSlot>> seasonPassList;
    std::optional<std::vector<JsonQuestSlot>> quests;
    std::optional<std::vector<JsonContentResourceSlot>> contentResources;
    std::optional<std::vector<JsonCompletedMissionSlot>> completedMissions;
    std::optional<std::vector<JsonProgressMissionSlot>> progressMissions;

    static SaveCharacterDB FromPlayer(const Player& player);
    // A new player copied from the first template and filled from the record; null without a usable template.
    static Player* ToPlayer(const SaveCharacterDB& record, const std::vector<const Player*>& templates);

    nlohmann::json ToJson() const;
    // Nullopt (with the reason in `error`) for a record of wrong types or out-of-range numbers.
    static std::optional<SaveCharacterDB> FromJson(const nlohmann::json& j, std::string* error = nullptr);
};

// The cloud copy: every character stored on the device and the UTC time of the save.
struct CloudDB {
    std::string SaveTime;
    std::vector<SaveCharacterDB> Characters;

    std::string ToJsonText() const;
    // Nullopt (with the reason) for text that is not a well-formed document.
    static std::optional<CloudDB> FromJsonText(const std::string& text, std::string* error = nullptr);
};

// Each coordinate is kept as a whole number: c × 100 / 100 in single precision, halves to even.
float RoundSavedCoordinate(float c);

}  // namespace game
