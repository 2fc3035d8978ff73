/*
 * Declares the descriptors of the dungeon tables, teaches the JSON layer to read DungeonType by
 * name, and builds descriptors for kinds that add no fields of their own.
 */
#pragma once

#include <string>

#include "game/data/json_field.hpp"
#include "game/data/record_descriptor.hpp"
#include "game/dungeons/tables/scriptable_dungeon_kinds.hpp"

namespace game {

inline constexpr std::string_view kDungeonTypeNames[] = {"None", "Damage_Race", "PVP", "Summon", "Trainer"};

// Has to be visible wherever a descriptor takes a DungeonType field. The 5 is the number of
// entries in kDungeonTypeNames and changes with it.
template <>
struct JsonField<DungeonType> : JsonEnumField<DungeonType, kDungeonTypeNames, 5> {
    static std::string TypeName() { return "DungeonType"; }
};

const RecordDescriptor<ScriptableItemAndAmount>& ScriptableItemAndAmountDescriptor();
const RecordDescriptor<ScriptableDungeonBase>& ScriptableDungeonBaseDescriptor();
const RecordDescriptor<ScriptableDungeonSummon>& ScriptableDungeonSummonDescriptor();
const RecordDescriptor<ScriptableDungeonDamageRace>& ScriptableDungeonDamageRaceDescriptor();
const RecordDescriptor<ScriptableDungeonTrainer>& ScriptableDungeonTrainerDescriptor();
const RecordDescriptor<ScriptableDungeonPvp>& ScriptableDungeonPvpDescriptor();

// A kind with the base fields only.
template <typename Kind>
const RecordDescriptor<Kind>& DungeonBaseKindDescriptor(const char* name) {
    // Each Kind has its own static, so the name from the first call for that Kind is kept and a
    // different name passed later has no effect.
    static const RecordDescriptor<Kind> d = [name] {
        RecordDescriptor<Kind> k(name, "A dungeon kind with the shared dungeon fields only.");
        k.Inherit(ScriptableDungeonBaseDescriptor());
        return k;
    }();
    return d;
}

}  // namespace game
