#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/core/player/player_records.hpp"
#include "game/monsters/monster.hpp"
#include "game/monsters/summon.hpp"
#include "game/monsters/summon_slot.hpp"

namespace game {

class Player;

// Plain twins of the player's slot records, as they travel in the character copy.
struct JsonBaseEquipSlot {
    int32_t Index = 0;
    int32_t Level = 0;
    int32_t Amount = 0;
};
struct JsonEquipmentSlot : JsonBaseEquipSlot {
    int32_t CardSlot1 = 0;
    int32_t CardSlot2 = 0;
};
struct JsonArmorSlot : JsonBaseEquipSlot {
    int32_t CardSlot1 = 0;
    int32_t CardSlot2 = 0;
};
struct JsonCostumeSlot : JsonBaseEquipSlot {};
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
struct JsonDungeonSlot {
    int32_t Index = 0;
    int32_t DayNo = 0;
    int32_t PlayCount = 0;
    int32_t Score = 0;
};
struct JsonSeasonPassSlot {
    int32_t IntKey = 0;
    int32_t FreePassCount = 0;
    int32_t BMPassCount = 0;
    int32_t State = 0;
    int32_t DayNo = 0;
    int32_t Progress = 0;
};
struct JsonContentResourceSlot {
    int32_t Index = 0;
    int64_t Amount = 0;
};
struct JsonQuestSlot {
    int32_t QuestIntKey = 0;
    int32_t Index = 0;
    int32_t Progress = 0;
    int32_t Completed = 0;
};
struct JsonProgressMissionSlot {
    int32_t IntKey = 0;
    int32_t Progress = 0;
};
struct JsonCompletedMissionSlot {
    int32_t Chapter = 0;
    int32_t BitValue = 0;
};

JsonEquipmentSlot ToJson(const EquipmentSlot& s);
JsonArmorSlot ToJson(const ArmorSlot& s);
JsonCostumeSlot ToJson(const CostumeSlot& s);
JsonSummonSlot ToJson(const SummonSlot& s);
JsonDungeonSlot ToJson(const DungeonSlot& s);
JsonSeasonPassSlot ToJson(const SeasonPassSlot& s);
JsonQuestSlot ToJson(const QuestSlot& s);
JsonContentResourceSlot ToJson(const ContentResourceSlot& s);
JsonProgressMissionSlot ToJson(const ProgressMissionSlot& s);
JsonCompletedMissionSlot ToJson(const CompletedMissionSlot& s);
EquipmentSlot ToSlot(const JsonEquipmentSlot& j);
ArmorSlot ToSlot(const JsonArmorSlot& j);
CostumeSlot ToSlot(const JsonCostumeSlot& j);
SummonSlot ToSlot(const JsonSummonSlot& j);
DungeonSlot ToSlot(const JsonDungeonSlot& j);
SeasonPassSlot ToSlot(const JsonSeasonPassSlot& j);
QuestSlot ToSlot(const JsonQuestSlot& j);
ContentResourceSlot ToSlot(const JsonContentResourceSlot& j);
ProgressMissionSlot ToSlot(const JsonProgressMissionSlot& j);
CompletedMissionSlot ToSlot(const JsonCompletedMissionSlot& j);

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
