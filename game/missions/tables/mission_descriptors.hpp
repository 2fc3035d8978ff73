/*
 * Declares how mission records are read from JSON: the names accepted for AutoMoveType and the
 * descriptor of each mission item record. The descriptors are reached through functions that
 * return references, so table readers share them without copying.
 */
#pragma once

#include <string_view>
#include <vector>

#include "game/data/json_field.hpp"
#include "game/data/mission_item_kinds.hpp"
#include "game/data/record_descriptor.hpp"

namespace game {

// The count 5 given to JsonEnumField below must change together with this list. The specialization
// has to be seen before code that reads an AutoMoveType field, or that code would instantiate the
// general JsonField instead.
inline constexpr std::string_view kAutoMoveTypeNames[] = {"defaultMove", "positionMove", "disableMove",
                                                          "default_compassOnly", "position_compassOnly"};

template <>
struct JsonField<AutoMoveType> : JsonEnumField<AutoMoveType, kAutoMoveTypeNames, 5> {
    static std::string TypeName() { return "AutoMoveType"; }
};

class MainMissionInfo;
class SubMissionInfo;
struct MissionStartNpcInfo;
struct MainMissionItemInfo;

const RecordDescriptor<MissionResultInfo>& MissionResultInfoDescriptor();
const RecordDescriptor<KillMonsterMissionItemInfo>& KillMonsterMissionItemInfoDescriptor();
const RecordDescriptor<MovePositionMissionItemInfo>& MovePositionMissionItemInfoDescriptor();
const RecordDescriptor<TalkMissionItemInfo>& TalkMissionItemInfoDescriptor();
const RecordDescriptor<ItemMissionItemInfo>& ItemMissionItemInfoDescriptor();
const RecordDescriptor<GuideMissionItemInfo>& GuideMissionItemInfoDescriptor();
const RecordDescriptor<TalkPropMissionItemInfo>& TalkPropMissionItemInfoDescriptor();
const RecordDescriptor<ItemMissionItemMultiInfo>& ItemMissionItemMultiInfoDescriptor();
const RecordDescriptor<MovePositionMissionPointInfo>& MovePositionMissionPointInfoDescriptor();

}  // namespace game
