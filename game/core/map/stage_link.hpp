#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"
#include "game/data/portal_info.hpp"
#include "game/data/stage_type.hpp"

namespace engine {
class Transform;
}

namespace game {

class Entity;
class Monster;

// What the actors on the map ask of the stage and its map, and what they tell it: the kind of stage the local
// player is in, the places the map knows, the stage's part in deaths, damage and portals, and the event switches
// over the world. The stage answers
// it (game/stage/stage_link_answer.cpp), so the actors below the stage never name it; `Current()` answers as
// `StageManager::Instance()` and `MapCustomColliderController::Instance()` do.
class StageLink {
public:
    virtual ~StageLink() = default;

    // The stage's answer. Aborts when the program has no stage linked in, which is a build fault.
    static StageLink& Current();
    static void Install(StageLink* link);

    // The kind of stage, from the stage manager.
    virtual StageType CurrentStageType() const = 0;
    virtual int32_t StageIndex() const = 0;
    // Whether the field drops summon stones from its monsters.
    virtual bool DropSummonStoneField() const = 0;
    static bool IsDefaultMode(StageType t) { return t == StageType::stage || t == StageType::field; }
    static bool IsAutoModeStage(StageType t) { return !IsDefaultMode(t); }
    bool IsStageMode() const { return CurrentStageType() == StageType::stage; }
    bool IsFieldMode() const { return CurrentStageType() == StageType::field; }
    bool IsDefaultMode() const { return IsDefaultMode(CurrentStageType()); }
    bool IsPvpMode() const { return CurrentStageType() == StageType::pvp; }
    bool IsDamageRaceMode() const { return CurrentStageType() == StageType::damage_race; }
    bool IsAutoModeStage() const { return IsAutoModeStage(CurrentStageType()); }

    // What the stage does when an actor dies, is hit or leaves through a portal.
    virtual void OnDeath(Entity* entity) = 0;
    virtual void ReviveRaidMonster(Monster* monster) = 0;
    virtual void RefreshDungeonMonsterHealth() = 0;
    virtual void AddLocalPlayerDamage(Entity* dealer, double damage) = 0;
    virtual void AddDamageRaceMonsterDamage(double damage) = 0;
    // Each answers whether it moved the local player.
    virtual bool UseDefaultPortal(const PortalInfo& portal) = 0;
    virtual bool EnterStageField(engine::Vector3 position, bool force) = 0;
    virtual bool EnterDefaultField(int32_t fieldKey, bool force, bool showMessage) = 0;

    // The map's places, from its collider controller.
    virtual bool TryGetNpcPosition(int32_t npcIntKey, engine::Vector3& position) const = 0;
    // The spawned NPC of the placement nearest to the point; null when that placement has none.
    virtual Entity* NearestPlacedNpc(engine::Vector2 point) const = 0;
    virtual std::vector<engine::Vector3> GetRouteInfos(engine::Vector2 position) const = 0;
    // The parent of the objects that walk the map's routes (citizens, the pedlar and its boxes).
    virtual engine::Transform* RouteParent() const = 0;
    virtual bool IsStageMap(engine::Vector3 position) const = 0;
    virtual int32_t GetFieldMap(engine::Vector3 position) const = 0;

    // The service's event switches over the world's props and the pedlar; every event is on while the game runs
    // without the service's link.
    virtual bool PropItemRewardsOff() const = 0;
    virtual bool PedlarEventOff() const = 0;
};

}  // namespace game
