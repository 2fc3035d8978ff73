#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "game/missions/tables/scriptable_mission.hpp"
#include "game/missions/tables/scriptable_mission_item.hpp"

// Mission tables built in code for a test: Install() puts empty tables in place, the Add helpers append a row and
// rebuild the lookups (rows are copied in, so a test keeps no reference across adds).
namespace mission_test {

inline void Install() {
    game::ScriptableMissionItem::SetInstanceForTests(std::make_unique<game::ScriptableMissionItem>());
    game::ScriptableMission::SetInstanceForTests(std::make_unique<game::ScriptableMission>());
}

// Drops the tables; the next use loads the shipped ones.
inline void Reset() {
    game::ScriptableMissionItem::ResetForTests();
    game::ScriptableMission::ResetForTests();
}

inline game::ScriptableMissionItem& Items() { return game::ScriptableMissionItem::Instance(); }
inline game::ScriptableMission& Missions() { return game::ScriptableMission::Instance(); }

inline void Rebuild() {
    Items().BuildLookups();
    Missions().BuildLookups();
}

// An item of the kind with one ending result.
template <typename Item>
Item Make(int32_t missionKey, int32_t key, int32_t goal = 1) {
    Item item;
    item.missionIntKey = missionKey;
    item.intKey = key;
    item.goal = goal;
    item.results = {game::MissionResultInfo{}};
    return item;
}

template <typename Item>
void Add(std::vector<Item>& list, Item item) {
    list.push_back(std::move(item));
    Rebuild();
}

inline void AddMain(int32_t key, std::vector<int32_t> items) {
    game::MainMissionInfo m;
    m.intKey = key;
    m.missionIntKeys = std::move(items);
    Add(Missions().mainInfos, std::move(m));
}

inline void AddSub(game::SubMissionInfo sub) { Add(Missions().subInfos, std::move(sub)); }

}  // namespace mission_test
