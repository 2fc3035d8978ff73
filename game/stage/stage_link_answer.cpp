/*
 * Answers the questions that actors ask through the StageLink interface, so that they need not
 * know the stage classes. Questions about the kind of stage, deaths, damage and travel go to
 * StageManager, those about places, routes and maps to MapCustomColliderController, and the event
 * switches to the server manager. The object holds no state of its own; it looks its target up on
 * every call, so it stays valid when a world is replaced.
 */
#include "game/stage/stage_link_answer.hpp"

#include <limits>

#include "engine/core/transform.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/core/map/stage_link.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/stage/stage_manager.hpp"

namespace game {

namespace {

// Each question goes to the stage manager or the map controller of the loaded world, as their `Instance()` finds
// them at that moment.
class Answer final : public StageLink {
public:
    // With no manager in the world a detached one answers, and it starts out with type stage,
    // index 0 and no summon stone drops.
    StageType CurrentStageType() const override { return StageManager::Instance().currentStageType; }
    int32_t StageIndex() const override { return StageManager::Instance().stageIndex; }
    bool DropSummonStoneField() const override { return StageManager::Instance().dropSummonStoneField; }

    void OnDeath(Entity* entity) override { StageManager::Instance().OnDeath(entity); }
    void ReviveRaidMonster(Monster* monster) override { StageManager::Instance().ReviveRaidMonster(monster); }
    void RefreshDungeonMonsterHealth() override { StageManager::Instance().RefreshDungeonMonsterHealth(); }
    void AddLocalPlayerDamage(Entity* dealer, double damage) override {
        StageManager::Instance().AddLocalPlayerDamage(dealer, damage);
    }
    void AddDamageRaceMonsterDamage(double damage) override {
        StageManager::Instance().AddDamageRaceMonsterDamage(damage);
    }
    bool UseDefaultPortal(const PortalInfo& portal) override {
        return StageManager::Instance().UseDefaultPortal(portal);
    }
    bool EnterStageField(engine::Vector3 position, bool force) override {
        return StageManager::Instance().EnterStageField(position, force);
    }
    bool EnterDefaultField(int32_t fieldKey, bool force, bool showMessage) override {
        return StageManager::Instance().EnterDefaultField(fieldKey, force, showMessage);
    }

    bool TryGetNpcPosition(int32_t npcIntKey, engine::Vector3& position) const override {
        return MapCustomColliderController::Instance().TryGetNpcPosition(npcIntKey, position);
    }
    // Measures to the recorded places, not to where an NPC stands now. For places at distances 5,
    // 3 and 3 the first one at 3 is the answer, since an equal distance does not replace it.
    // Without any places the result is null.
    Entity* NearestPlacedNpc(engine::Vector2 point) const override {
        float best = std::numeric_limits<float>::max();
        Entity* answer = nullptr;
        for (const MapNpcInfos& record : MapCustomColliderController::Instance().mapNpcInfos) {
            for (const MapNpcInfo& place : record.infos) {
                const float d = engine::Vector2::Distance(point, engine::Vector2(place.position));
                if (d < best) {
                    best = d;
                    answer = record.GetSpawnedNpc(place.npcIntKey);
                }
            }
        }
        return answer;
    }
    std::vector<engine::Vector3> GetRouteInfos(engine::Vector2 position) const override {
        return MapCustomColliderController::Instance().GetRouteInfos(position);
    }
    // The pointer is borrowed from the controller, so it should be asked for again rather than
    // kept across a change of world.
    engine::Transform* RouteParent() const override {
        return MapCustomColliderController::Instance().trans_routeParent.get();
    }
    bool IsStageMap(engine::Vector3 position) const override {
        return MapCustomColliderController::Instance().IsStageMap(position);
    }
    int32_t GetFieldMap(engine::Vector3 position) const override {
        return MapCustomColliderController::Instance().GetFieldMap(position);
    }

    // Without a server manager the answer is false, so rewards count as switched on; the pedlar
    // event below follows the same rule.
    bool PropItemRewardsOff() const override {
        BackEndServerManager* server = BackEndServerManager::instance();
        return server && server->GetEventPropItemOff();
    }
    bool PedlarEventOff() const override {
        BackEndServerManager* server = BackEndServerManager::instance();
        return server && server->GetEventPedlarOff();
    }
};

}  // namespace

// Built on the first call, which lets the link be installed during static initialisation without
// depending on the order of the source files. Later calls return the same object.
StageLink& StageLinkAnswer() {
    static Answer answer;
    return answer;
}

}  // namespace game
