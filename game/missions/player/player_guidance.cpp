/*
 * Turns a mission slot into a world position and leads the player towards it. The mission walk
 * finds the slot, derives a target with a compass-only flag, checks that the target lies on the
 * stage map and hands both to the general walk. That one either gives the nav agent a destination
 * or turns on the pointer, which has its own show, arrow and hide steps. The move-point markers
 * take a separate path and are rebuilt from the whole mission list at every refresh.
 */
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "engine/nav/nav_mesh_world.hpp"
#include "engine/render/text_renderer.hpp"
#include "engine/text/format.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/core/player/mission_target.hpp"
#include "game/core/player/player.hpp"
#include "game/core/player/player_control_state.hpp"
#include "game/core/screens/game_screens.hpp"
#include "game/core/screens/term_message.hpp"
#include "game/core/tween/tween_controller.hpp"
#include "game/data/game_util.hpp"
#include "game/data/mission_item_kinds.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/stage/stage_manager.hpp"

// Leading the player to a mission target: the automatic walk, the pointer above the head when there is no walk,
// and the markers of the move points.

namespace game {

// The outputs are cleared first, but they mean something only when the result is true: the default
// move can set compassOnly and still find no position.
bool TryGetMissionTarget(const Player& player, const ProgressMissionSlot& slot, engine::Vector3& target,
                         bool& compassOnly) {
    const BaseMissionItemInfo* item = slot.MissionItemInfo();
    target = {};
    compassOnly = false;
    if (!item) return false;
    // A finished mission has a target only if it must be closed by a talk, and that target is the
    // end NPC. compassOnly stays false here, whatever the item's autoMoveType says.
    if (slot.Progress >= item->goal)
        return item->talkCompleted && MapCustomColliderController::Instance().TryGetNpcPosition(item->endNpc, target);
    switch (item->autoMoveType) {
        case AutoMoveType::disableMove:
            return false;
        case AutoMoveType::positionMove:
        case AutoMoveType::position_compassOnly:
            target = {item->autoMoveValue.x, item->autoMoveValue.y, 0};
            compassOnly = item->autoMoveType == AutoMoveType::position_compassOnly;
            return true;
        case AutoMoveType::defaultMove:
        case AutoMoveType::default_compassOnly:
            compassOnly = item->autoMoveType == AutoMoveType::default_compassOnly;
            return item->TryGetAutoMovePosition(player.transform()->position(), target);
    }
    return false;
}

bool Player::MissionAutoMove(int32_t missionItemKey) {
    ProgressMissionSlot* slot = FindProgressMissionSlotByItem(missionItemKey);
    if (!slot) {
        ShowTermMessage("UIConst_MissionPopup_15");
        return false;
    }
    engine::Vector3 target{};
    bool compassOnly = false;
    // The map test has to come second, because target is filled only when the lookup succeeds.
    if (!TryGetMissionTarget(*this, *slot, target, compassOnly) ||
        !MapCustomColliderController::Instance().IsStageMap(target)) {
        ShowTermMessage("UIConst_MissionPopup_19");
        return false;
    }
    return AutoMove(target, compassOnly);
}

bool Player::AutoMove(engine::Vector3 target, bool compassOnly) {
    if (!StageManager::Instance().IsStageMode()) {
        ShowTermMessage("UIConst_MissionPopup_20");
        return false;
    }
    const double now = GameUtil::GetElapsedSeconds();
    // Both kinds of guidance are refused during the delay, but only the walking branch starts it.
    // With a delay of 3 seconds, a walk begun at 10 blocks calls until 13.
    if (now < nextAutoMoveTime) {
        ShowTermMessage("UIConst_Common_2");
        return false;
    }
    GameScreens* screens = GameScreens::Installed();
    auto markWorldMap = [&] {
        if (screens) screens->SetAutoMovePos(engine::Vector2(target.x, target.y));
    };
    if (compassOnly) {
        SetMissionPointSupporter(target);
        markWorldMap();
        return true;
    }
    const engine::Vector2 goal(target.x, target.y);
    NavHit2D hit;
    NavPath2D path;
    // The order matters: hit is filled by the point search and then used for the path. A partial
    // path counts as unreachable, so the player is not sent to a dead end.
    const bool reachable = agent && NavQuery2D::FindClosestPoint(goal, hit, 5, engine::NavMeshWorld::AllAreas) &&
                           agent->CalculatePath(hit.position, path) &&
                           path.status == engine::NavMeshPathStatus::PathComplete;
    if (reachable) {
        // The destination is scattered by up to 2 units around the goal, so a goal at x = 10 ends
        // between 8 and 12. If no nav point lies near the scattered spot, the exact goal is used,
        // which has already passed that search.
        engine::Vector2 destination = goal + engine::Random::insideUnitCircle() * 2.0f;
        NavHit2D near;
        if (!NavQuery2D::FindClosestPoint(destination, near, 5, engine::NavMeshWorld::AllAreas)) destination = goal;
        // During a cast the agent is left untouched; the destination and the click-move flag are
        // parked in the pending fields instead.
        if (_state == EntityState::CASTING) {
            pendingDestination = destination;
            hasPendingDestination = true;
            pendingMoveSetsClickMove = true;
        } else {
            agent->SetStoppingDistance(0);
            agent->SetDestination(destination);
            _isClickMove = true;
        }
    } else {
        // An unreachable goal is no failure: the pointer replaces the walk, and the delay, the
        // world map mark and the true result still follow.
        ShowTermMessage("UIConst_MissionPopup_21");
        SetMissionPointSupporter(target);
    }
    if (isLocalPlayer()) {
        if (screens) screens->ShowAutoMoveAlarm(goal);
        if (PlayerControlState::IsSkillAuto) PlayerControlState::CancelAutoMode();
    }
    nextAutoMoveTime = now + autoMoveDelaySecond;
    markWorldMap();
    return true;
}

// The angle is measured from the positive x axis and the distance is rounded down. For dx = 3 and
// dy = 4 the pointer turns by about 53 degrees and the text reads 5M.
void Player::SetMissionPointSupporter(engine::Vector3 target) {
    const engine::Vector3 here = transform()->position();
    const float dx = target.x - here.x, dy = target.y - here.y;
    if (obj_missionPointSupporter) obj_missionPointSupporter->SetActive(true);
    if (trans_missionPointSupporter)
        trans_missionPointSupporter->SetLocalEulerAngles({0, 0, std::atan2(dy, dx) * 180.0f / 3.14159265f});
    // Showing the pointer again while it is visible starts its elapsed time over.
    missionPointBubbleElapsed = 0;
    missionPointBubbleShown = true;
    RestartMissionPointArrow();
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (txt_missionPointSupporter)
        txt_missionPointSupporter->text = engine::Format("{0}M", static_cast<int64_t>(std::floor(distance)));
}

void Player::RestartMissionPointArrow() {
    if (!tween_missionPointBubbleArrow) return;
    tween_missionPointBubbleArrow->ResetToBeginning();
    tween_missionPointBubbleArrow->PlayForward();
}

void Player::OnFinishedMissionPointBubble() {
    if (obj_missionPointSupporter) obj_missionPointSupporter->SetActive(false);
}

void Player::RefreshProgressMissionObject_moveMission() {
    std::vector<MoveMissionProgress> list;
    for (size_t i = 0; i < progressMissions.size(); ++i) {
        const ProgressMissionSlot& slot = progressMissions[i];
        const auto* move = dynamic_cast<const MovePositionMissionItemInfo*>(slot.MissionItemInfo());
        if (!move || slot.Progress >= move->goal) continue;
        bool merged = false;
        for (MoveMissionProgress& entry : list) {
            if (entry.item->intKey != move->intKey) continue;
            // Slots that share an item are folded into one entry by AndBits, so the collider
            // controller gets each item once.
            entry.progress = GameUtil::AndBits(entry.progress, slot.Progress);
            merged = true;
        }
        if (!merged) list.push_back({move, slot.Progress});
    }
    // The list is passed on even when it is empty, so the controller also learns that no move
    // mission is left.
    MapCustomColliderController::Instance().RefreshMoveMissionPoints(list);
}

}  // namespace game
