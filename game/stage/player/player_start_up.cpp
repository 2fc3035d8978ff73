/*
 * Brings the local player into the world once the character exists. It refreshes the cached stats,
 * sends the HUD its first values, resets timers and map data, and initializes the stage; only then
 * does it choose where the player stands. That choice follows the main mission, with
 * EnterCreateField as the fallback for players who have no mission far enough along.
 */
#include "engine/core/transform.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/core/player/player.hpp"
#include "game/core/screens/game_screens.hpp"
#include "game/core/screens/reward_screens.hpp"
#include "game/data/game_util.hpp"
#include "game/dungeons/tables/scriptable_stage.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/stage/stage_manager.hpp"

namespace game {

namespace {

// The start in the field a new tamer begins in: a saved tamer who stood in that field goes on from there, a new one
// arrives at its arrival point.
void EnterCreateField(Player& player) {
    // Read before the field is entered, because entering may move the player and the saved place
    // would be lost.
    const engine::Vector3 saved = player.transform()->position();
    const std::optional<StageFieldInfo> field = ScriptableStage::Instance().GetFieldInfo(Player::g_CreateFieldIntKey);
    const bool inField = field && field->stageType != StageType::stage &&
                         MapCustomColliderController::Instance().GetFieldMap(saved) == field->mapIndex;
    // EnterDefaultField stands on the left of the || so that it runs in either case; inField only
    // decides whether the player is then put back at the saved place.
    if (!StageManager::Instance().EnterDefaultField(Player::g_CreateFieldIntKey, true, true) || !inField) return;
    player.WarpPosition(engine::Vector2(saved));
}

}  // namespace

void Player::OnStartLocalPlayer() {
    if (!isLocalPlayer()) return;

    CacheStatAllRefresh();
    CacheStatPlayerLeveRefresh();

    // The HUD draws its first values from these.
    ObserverManager& hub = ObserverManager::Instance();
    hub.Notify(GoldMessage(gold, 0));
    hub.Notify(GemMessage(gem(), 0, false, {}));
    hub.Notify(PlayerHealthMessage(Health, HealthMax()));
    hub.Notify(PlayerLevelMessage(level));
    hub.Notify(PlayerExpMessage(static_cast<double>(experience), static_cast<double>(GetNeedExperience())));

    RefreshPackageRepeatInvoke();
    TryGetOfflineReward();
    if (GameScreens* screens = GameScreens::Installed()) screens->OpenPlayerControls();

    // Five minutes from now, on the same clock as GetElapsedSeconds.
    propBoxBlockedUntil = GameUtil::GetElapsedSeconds() + 300.0;
    recentPropBoxes.clear();
    ResetHealth();
    RefreshProgressMissionObject_moveMission();

    MapCustomColliderController::Instance().ResetAllMapInfo();
    RewardScreens::OfferDailyReward();
    StageManager& stage = StageManager::Instance();
    stage.Initialize();

    if (ProgressMissionSlot* main = GetMainMissionSlot()) {
        const BaseMissionItemInfo* item = ResumeMainMission(*main);
        // From mission key 5 on, the player resumes at the saved position if it lies on a stage
        // map, and otherwise goes home. Key 4, or a mission that can't be resumed, leads to the
        // create field.
        if (item && item->missionIntKey >= 5) {
            const engine::Vector3 here = transform()->position();
            if (MapCustomColliderController::Instance().IsStageMap(here))
                stage.EnterStageField(here, false);
            else
                GoToHome();
        } else {
            EnterCreateField(*this);
        }
    } else {
        EnterCreateField(*this);
    }

    DropUnknownSubMissions();
    // Set last, so a reader who sees it true knows every step above has run.
    _successLocalPlayerInitialize = true;
}

}  // namespace game
