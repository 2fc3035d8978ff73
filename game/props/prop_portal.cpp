/*
 * Sends the player through a portal, on a talk click or on contact, and hides the portal while the
 * field behind it is closed to the player by its mission. Only portals leading to such a field
 * listen for mission messages, and each message works out the visibility anew. The portal info may
 * be set before or after the object is enabled, so both paths subscribe and refresh.
 */
#include "game/props/prop_portal.hpp"

#include "engine/core/game_object.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/core/map/stage_link.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/player/player.hpp"
#include "game/core/screens/term_message.hpp"
#include "game/dungeons/tables/scriptable_stage.hpp"

namespace game {

void PropPortal::OnClickTalk() {
    if (portalInfo) StageLink::Current().UseDefaultPortal(*portalInfo);
}

void PropPortal::ActiveCollision(bool active) {
    // Only becoming the target travels: losing it right after the warp must not travel (or refuse) again.
    if (!active || !portalInfo || portalInfo->useButton) return;
    Player* player = Player::localPlayer.get();
    if (!player) return;
    if (player->level >= 2)
        StageLink::Current().UseDefaultPortal(*portalInfo);
    else
        ShowTermMessage("UIConst_MissionPopup_18");
}

void PropPortal::OnEnable() {
    TryAddObserver();
    RefreshActive();
}

void PropPortal::OnDisable() {
    Prop::OnDisable();
    // The manager may already be gone, for instance during shutdown, and is then left alone.
    if (isObserving && !ObserverManager::IsInstanceNull()) {
        ObserverManager::Instance().RemoveObserver<MissionAcceptMessage>({this, &PropPortal::OnMissionChanged});
        ObserverManager::Instance().RemoveObserver<MissionClearMessage>({this, &PropPortal::OnMissionChanged});
    }
    isObserving = false;
}

void PropPortal::SetPortalInfo(const PortalInfo& info) {
    portalInfo = info;
    TryAddObserver();
    RefreshActive();
}

// True only for a portal that targets a field by key, not by position, when that field exists and
// has a missionKey of at least 1. Without portal info it is false.
bool PropPortal::LeadsToMissionField() const {
    if (!portalInfo || portalInfo->usePosition || portalInfo->targetFieldIntKey < 1) return false;
    const auto field = ScriptableStage::Instance().GetFieldInfo(portalInfo->targetFieldIntKey);
    return field && field->missionKey >= 1;
}

void PropPortal::TryAddObserver() {
    // The flag keeps OnEnable and SetPortalInfo from subscribing the same portal twice.
    if (isObserving || !LeadsToMissionField()) return;
    isObserving = true;
    if (ObserverManager::IsInstanceNull()) return;
    ObserverManager::Instance().AddObserver<MissionAcceptMessage>({this, &PropPortal::OnMissionChanged});
    ObserverManager::Instance().AddObserver<MissionClearMessage>({this, &PropPortal::OnMissionChanged});
}

void PropPortal::RefreshActive() {
    bool shown = true;
    if (Player* player = Player::localPlayer.get(); player && LeadsToMissionField()) {
        const auto field = ScriptableStage::Instance().GetFieldInfo(portalInfo->targetFieldIntKey);
        // The field can be dereferenced because LeadsToMissionField has just found it under the
        // same key. Without a player, or for other targets, the portal stays shown.
        shown = player->EnableEnterField_onlyMissionKey(*field, false);
    }
    // Only the collider and the picture are switched. Deactivating the portal's own object would
    // run OnDisable and drop the subscriptions that are needed to show it again.
    if (thisCollider) thisCollider->SetEnabled(shown);
    if (obj_render) obj_render->SetActive(shown);
}

void PropPortal::OnMissionChanged(const ObserverMessage&) { RefreshActive(); }

}  // namespace game
