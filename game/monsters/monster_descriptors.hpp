/*
 * Ties the monster data types to their JSON form: the name lists and JsonField specialisations
 * cover the enums, and the descriptor functions cover the records that the table loaders read and
 * the data reference prints.
 */
#pragma once

#include "game/data/content_descriptors.hpp"
#include "game/data/json_field.hpp"
#include "game/data/record_descriptor.hpp"
#include "game/monsters/scriptable_custom_monster.hpp"
#include "game/monsters/scriptable_monster.hpp"

namespace game {

// The length stands both here and as the last argument of the matching JsonEnumField, so a new
// name means changing both.
inline constexpr std::string_view kElementTypeNames[8] = {"normal", "fire", "water", "grass",
                                                          "earth",  "dark", "light", "max"};
inline constexpr std::string_view kCardStatTypeNames[7] = {
    "none", "attackPercent", "healthPercent", "recoveryPercent", "moveSpeedPercent", "criticalProb", "cooldownPercent"};
inline constexpr std::string_view kMonsterTypeNames[6] = {"none", "human", "animal", "amphibian", "stone", "vegetable"};

// These specialisations have to be declared before a descriptor first uses the enum as a field
// type, which is why they sit in this header.
template <>
struct JsonField<ElementType> : JsonEnumField<ElementType, kElementTypeNames, 8> {
    static std::string TypeName() { return "ElementType"; }
};
template <>
struct JsonField<CardStatType> : JsonEnumField<CardStatType, kCardStatTypeNames, 7> {
    static std::string TypeName() { return "CardStatType"; }
};
template <>
struct JsonField<MonsterType> : JsonEnumField<MonsterType, kMonsterTypeNames, 6> {
    static std::string TypeName() { return "MonsterType"; }
};

const RecordDescriptor<LevelBasedFloat>& LevelBasedFloatDescriptor();
const RecordDescriptor<MonsterInfo>& MonsterInfoDescriptor();
const RecordDescriptor<MonsterDropInfo>& MonsterDropInfoDescriptor();
// The monster and custom monster record kinds as the data reference lists them.
std::vector<RecordDoc> MonsterRecordDocs();
std::vector<TableFileDoc> MonsterTableFileDocs();

}  // namespace game
