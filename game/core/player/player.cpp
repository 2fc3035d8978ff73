/*
 * Runs a player character's upkeep after each frame and holds its small display helpers.
 * FrameLateUpdate drives most of it: other players' characters are handled only while in range and
 * stop after the emoji and card skill steps, while the local player goes on to capture results,
 * kill reports, markers and timers. Kills gather in pendingKillCount between reports, and card
 * skills wait in cardSkillQueue until their interval has passed.
 */
#include "game/core/player/player.hpp"

#include <algorithm>

#include "engine/core/clock.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/lighting.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_renderer.hpp"
#include "engine/text/utf.hpp"
#include "game/core/animation/animation_controller.hpp"
#include "game/core/options/camera_off_state.hpp"
#include "game/data/costume_info.hpp"
#include "game/data/game_util.hpp"

namespace game {

engine::Ref<Player> Player::localPlayer;
std::vector<int32_t> Player::cachedMainMissionItemIndexes;

Player::Player() = default;

void Player::Start() {
    Entity::Start();
    if (localPlayer) OnStartLocalPlayer();
}

void Player::OnDestroy() {
    Entity::OnDestroy();
    // Only the local player's own instance clears the shared reference; another character's
    // destruction leaves it set.
    if (isLocalPlayer()) localPlayer = nullptr;
}

void Player::FrameLateUpdate() {
    Entity::FrameLateUpdate();
    if (!IsPlayerInsideRange()) return;
    LateUpdateAutoSelectTarget();
    const float dt = engine::Time::deltaTime();
    if (isLocalPlayer()) {
        playerInsideCheckDelta += dt;
        // The flag is up for a single frame each time more than a second has gathered, and the
        // next frame lowers it again.
        if (playerInsideCheckDelta > playerInsideCheckTime) {
            playerInsideCheckDelta = 0;
            isCheckPlayerInsideFrame = true;
        } else {
            isCheckPlayerInsideFrame = false;
        }
    }
    LateUpdate_Emoji();
    ApplyCardSkillQueue();
    if (!isLocalPlayer()) return;
    UpdateSummonStoneResults();
    ReportKills();
    OnLateUpdate_TargetMarker();
    propBoxCheckTimer += dt;
    if (propBoxCheckTimer >= propBoxCheckInterval) {
        propBoxCheckTimer = 0;
        PruneRecentPropBoxes();
    }
    UpdateMissionPointBubble();
    OnLateUpdate_GachaLog();
}

// Applies at most one queued skill per call, at least 0.5 seconds apart: three skills queued at
// 10.0 run no earlier than 10.0, 10.5 and 11.0. A null entry still uses up its turn.
void Player::ApplyCardSkillQueue() {
    if (cardSkillQueue.empty()) return;
    const double now = GameUtil::GetElapsedSeconds();
    if (now < nextCardSkillTime) return;
    nextCardSkillTime = now + cardSkillInterval;
    const ScriptableSkill* skill = cardSkillQueue.front();
    cardSkillQueue.pop_front();
    if (skill) skill->ApplySkill(this, 1, nullptr);
}

void Player::ReportKills() {
    const auto now = engine::Clock::UtcNow();
    // The default time point is the clock's epoch, so the first call reports at once; later ones
    // wait a second.
    if (now < nextKillReportTime) return;
    nextKillReportTime = now + std::chrono::seconds(1);
    QuestExcute(QuestKind::AchieveQuest, QuestType::Kill_MonsterCount, pendingKillCount);
    QuestExcute(QuestKind::LoopQuestKill, QuestType::Kill_MonsterCount, pendingKillCount);
    QuestExuteLevel(QuestKind::AchieveQuest);
    // The count is cleared only after both quests and the season pass have received it, so each
    // gets the same kills.
    if (pendingKillCount > 0) {
        SeasonPass_MonsterKill(pendingKillCount);
        pendingKillCount = 0;
    }
}

void Player::RefreshPlayerInside() {
    // The local player counts its nearby party members instead of testing its distance to itself.
    if (isLocalPlayer()) {
        LateUpdate_CheckInsidePartyMember();
        return;
    }
    Entity::RefreshPlayerInside();
}

// Returns true while the half-second prop swing plays. An attack trigger already set on entry ends
// the swing early.
bool Player::UpdatePropAttackAnimation() {
    if (!isLocalPlayer() || propAttackTimer <= 0) return false;
    if (attackAnimationTrigger) {
        propAttackTimer = 0;
        return false;
    }
    AnimationType type = AnimationType::attack1;
    if (attachedCostumeInfo) {
        if (attachedCostumeInfo->propAttackAnimationIndex == 2) type = AnimationType::attack2;
        if (attachedCostumeInfo->propAttackAnimationIndex == 3) type = AnimationType::attack3;
    }
    AnimationController* ac = animationController.get();
    // SetPropAttackAnimation stores exactly 0.5f and the subtraction below lowers it, so this
    // starts the animation on the swing's first frame only, as long as time advances.
    if (propAttackTimer == 0.5f) {
        attackAnimationTrigger = true;
        if (ac) ac->State(type) = true;
    }
    if (ac) ac->ChangeAnimationPlayTime(type, 0.5f);
    propAttackTimer -= engine::Time::deltaTime();
    return true;
}

void Player::UpdateNameOverlay() {
    if (!nameOverlay || nameOverlayActive) return;
    nameOverlayActive = true;
    std::string name = GetName();
    // Six UTF-16 units still fit whole; "Abcdefgh" has eight and becomes "Abcde..".
    if (engine::Utf16Length(name) >= 7) name = engine::TruncateUtf16(name, 5) + "..";
    nameOverlay->text = name;
    nameOverlay->color = engine::Color::FromRGBA32(255, 187, 0, 255);
}

engine::Color Player::GetPlayerLightColor() const {
    return playerLight ? playerLight->color : engine::Color(0, 0, 0, 0);
}

void Player::SetPlayerLightColor(engine::Color color) {
    if (!playerLight) return;
    playerLight->color = color;
    // Zero alpha means the light is off, which matches the transparent colour GetPlayerLightColor
    // returns when there is no light.
    const bool on = color.a > 0;
    if (playerLight->enabled() != on) playerLight->SetEnabled(on);
}

void Player::UpdateMissionPointBubble() {
    if (!missionPointBubbleShown) return;
    missionPointBubbleElapsed += engine::Time::deltaTime();
    // The elapsed time is left as it is when the bubble hides, so a new showing has to start it
    // from 0.
    if (missionPointBubbleElapsed >= missionPointBubbleTime) missionPointBubbleShown = false;
}

int64_t Player::GetNeedExperience() const { return GameUtil::GetNeedExperienceByLevel(level); }

}  // namespace game
