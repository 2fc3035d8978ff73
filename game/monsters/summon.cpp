/*
 * Runs a monster that fights beside a player. InitializeSummon binds the owner, places the monster
 * on walkable ground and sets its level. From then on health, attack, critical chance and speed
 * are worked out on request from the owner's values, with the summon's own buffs on top.
 * FrameLateUpdate drives chatter, target choice and the battle mode timeout. Blows go through the
 * owner, and OnDeath tells the stage before handing the summon back.
 */
#include "game/monsters/summon.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_renderer.hpp"
#include "game/core/entity/auto_select_target.hpp"
#include "game/core/entity/health_point_progress_bar.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/core/map/stage_link.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/core/player/player.hpp"
#include "game/core/screens/game_screens.hpp"
#include "game/core/skills/buff.hpp"
#include "game/data/game_util.hpp"
#include "game/monsters/scriptable_monster.hpp"

namespace game {

namespace {

// Beside a map's edge a spot next to the owner can fall off the walkable ground, where a summon put there could never
// walk after its owner again: the nearest walkable point within reach serves instead.
engine::Vector2 OnWalkableGround(engine::Vector2 wanted, float within) {
    NavHit2D hit;
    if (NavQuery2D::FindClosestPoint(wanted, hit, within, engine::NavMeshWorld::AllAreas)) return hit.position;
    return wanted;
}

}  // namespace

engine::Vector2 Summon::GetSpawnPosition(const Entity& owner, int32_t slotIndex) {
    const engine::Vector2 at(owner.transform()->position());
    const bool right = owner.lookDirection == engine::Vector2::right();
    // Slot 1 stands one unit below the owner and other slots one above: from (10, 5) facing right,
    // slot 0 gets (12, 6) and slot 1 gets (12, 4).
    return {at.x + (right ? 2.0f : -2.0f), at.y + (slotIndex == 1 ? -1.0f : 1.0f)};
}

void Summon::Initalize() {
    if (isInit) return;
    Entity::Initalize();
    AttachDamageEffectController();
}

void Summon::InitializeSummon(Player* owner, const MonsterInfo& info, int32_t summonLevel, engine::Vector2 position) {
    speechInterval = engine::Random::Range(SpeechIntervalMin, SpeechIntervalMax);
    // Starting part way through the interval keeps summons placed together from speaking in step.
    speechElapsed = engine::Random::Range(0.0f, speechInterval);
    // Must precede the steps below: name colour, skill bonus, maximum health and IsLocalPlayer all
    // read the owner.
    ownerPlayer = owner;
    MarkPlayerInside();
    InitializeFromMonster(info, OnWalkableGround(position, moveMaxDistance));
    // Follows InitializeFromMonster, since no skills are set while monsterInfo is null, and
    // precedes HealthMax, which reads the level.
    SetSummonLevel(summonLevel);
    if (StageLink::Current().IsAutoModeStage()) SetBattleMode(BattleModeType::AllSkill, true);
    if (IsLocalPlayer()) {
        const double max = HealthMax();
        ObserverManager::Instance().Notify(SummonHealthMessage(GetIntKey(), max, max));
    }
    if (GameScreens* screens = GameScreens::Installed()) screens->AddMinimapItem(this);
}

void Summon::InitializeFromMonster(const MonsterInfo& info, engine::Vector2 position) {
    Entity::InitializeFromMonster(info, position);
    if (UIHealthBar) UIHealthBar->SetElementIcon(ScriptableMonster::Instance().GetElementIcon(defenceElement));
    monsterInfo = &info;
    moveSpeedRate = info.moveSpeedRate;
    nameLabelSet = true;
    if (nameOverlay) nameOverlay->text = info.GetLocalizedName();
    RefreshNameOverlayColor();
}

void Summon::SetSummonLevel(int32_t newLevel) {
    level = newLevel;
    // The owner's bonus raises the skills alone. At level 3 with a bonus of 2, skills use 5 while
    // the health and attack rates stay at 3.
    const int32_t bonus = ownerPlayer ? ownerPlayer->BonusSkillLearnLevel() : 0;
    ResetSummonSkills(newLevel + bonus);
}

void Summon::ResetSummonSkills(int32_t skillLevel) {
    if (!monsterInfo) return;
    SetSkills(monsterInfo->skillInfos, skillLevel, true, false, false, nullptr);
}

double Summon::BuffSum(double (*field)(const Buff&)) const {
    double sum = 0;
    for (const Buff& b : buffs) sum += field(b);
    return sum;
}

double Summon::HealthMaxPercent() const {
    if (!ownerPlayer) return 1;
    // The owner's factor comes without its buffs, so the buffs counted here are the summon's own.
    // They are added up first: two of 0.1 give a factor of 1.2.
    return (1 + BuffSum([](const Buff& b) { return b.healthMaxPercent(); })) * ownerPlayer->HealthMaxPercent_NonBuff();
}

double Summon::HealthMax() {
    if (!ownerPlayer || !monsterInfo) return RescaleHealth(1);
    // An owner's 1000 health with a rate of 0.5 and a percent factor of 1.2 makes 600 before
    // rescaling.
    const double v = std::floor(ownerPlayer->HealthMax_OnlyHealth() *
                                static_cast<double>(monsterInfo->healthRate.GetValue(level)) * HealthMaxPercent());
    return RescaleHealth(v);
}

double Summon::Damage() const {
    if (!ownerPlayer || !monsterInfo) return 1;
    // Owner damage of 200 with a rate of 0.5 and a buff of 0.1 gives 110.
    return (1 + BuffSum([](const Buff& b) { return b.attackPercent(); })) *
           (ownerPlayer->Damage_NonBuff() * static_cast<double>(monsterInfo->attackRate.GetValue(level)));
}

float Summon::CriticalProb() const {
    if (!ownerPlayer) return 0;
    float sum = 0;
    for (const Buff& b : buffs) sum += b.criticalProb();
    // Buffs scale the owner's chance rather than add to it: 0.2 with a buff of 0.5 gives 0.3, and
    // an owner at 0 stays at 0.
    return (1 + sum) * ownerPlayer->CriticalProb_NonBuff();
}

float Summon::MoveSpeed() const {
    float sum = 0;
    for (const Buff& b : buffs) sum += b.moveSpeedPercent();
    // With an owner, the monster's own speed rate is left out and the owner's speed is the base;
    // the rate counts for a summon without one.
    if (ownerPlayer) return std::clamp((1 + sum) * ownerPlayer->MoveSpeed_NonBuff(), 0.0f, 10.0f);
    return std::clamp(Entity::MoveSpeed() * moveSpeedRate, 0.0f, 10.0f);
}

double Summon::HealthRecovery() const { return ownerPlayer ? ownerPlayer->HealthRecovery() : 0; }

void Summon::SetBattleMode(BattleModeType mode, bool force) {
    switch (mode) {
        case BattleModeType::None:
            if (force || !target() || target()->Health <= 0) {
                battleModeType = BattleModeType::None;
                CmdClearTarget();
            }
            break;
        case BattleModeType::ForcedSkillOnly:
            battleModeType = BattleModeType::ForcedSkillOnly;
            break;
        case BattleModeType::AllSkill:
            // An unforced switch can't displace a forced move or ForcedSkillOnly, but the timer
            // below restarts either way.
            if (force || (!isForcedMoving && battleModeType != BattleModeType::ForcedSkillOnly))
                battleModeType = BattleModeType::AllSkill;
            allSkillTime = 0;
            break;
    }
}

void Summon::DisableBattleModeOnTimeout() {
    if (battleModeType != BattleModeType::AllSkill) return;
    allSkillTime += engine::Time::deltaTime();
    // Unforced, so a living target blocks the change; allSkillTime stays past the limit and the
    // request repeats on later updates until the target is gone.
    if (allSkillTime >= AllSkillModeDuration) SetBattleMode(BattleModeType::None, false);
}

engine::Vector2 Summon::GetRandomOwnerAroundPosition(engine::Vector3 centre) const {
    const float g = monsterInfo ? static_cast<float>(monsterInfo->grade) * gradeMoveDistance : 0.0f;
    const engine::Vector2 wanted =
        engine::Vector2(centre) + GameUtil::GetRandomOffset(moveMinDistance + g, moveMaxDistance + g);
    // The search radius grows with the grade like the offset does, so the fallback can still reach
    // ground near the centre.
    return OnWalkableGround(wanted, moveMaxDistance + g);
}

void Summon::ForcedMoveRandomOwnerAroundPosition() {
    if (Health <= 0 || _state == EntityState::DEAD) return;
    if (agent) agent->SetStoppingDistance(0);
    if (!target() || !ownerPlayer) return;
    const engine::Vector2 destination = GetRandomOwnerAroundPosition(ownerPlayer->transform()->position());
    if (_state == EntityState::MOVING) {
        if (agent) agent->SetDestination(destination);
        CmdClearTarget();
        // While this flag is set, unforced AllSkill requests are refused, so the summon isn't
        // drawn back into the fight halfway.
        isForcedMoving = true;
        SetBattleMode(BattleModeType::None, true);
    } else {
        // In other states the destination is stored and flagged as pending instead of steering the
        // agent at once.
        forcedMoveDestination = destination;
        hasPendingForcedMove = true;
    }
}

int32_t Summon::GetIntKey() const { return monsterInfo ? monsterInfo->intKey : -1; }

void Summon::RelabelName() {
    // An empty label is left empty, so relabelling doesn't bring a blank name back.
    if (nameOverlay && monsterInfo && !nameOverlay->text.empty()) nameOverlay->text = monsterInfo->GetLocalizedName();
}

const std::string& Summon::GetName() const {
    // The result is a reference to a member that the next call rewrites, so a caller that keeps
    // the name must copy it.
    shownName_ = monsterInfo ? monsterInfo->GetLocalizedName() : std::string();
    return shownName_;
}

void Summon::RefreshNameOverlayColor() {
    if (!nameOverlay) return;
    // The order settles overlaps: in PvP another party member's summon is red, because that test
    // comes before the party one.
    if (IsLocalPlayer())
        nameOverlay->color = engine::Color::FromRGBA32(255, 187, 0, 255);
    else if (StageLink::Current().IsPvpMode())
        nameOverlay->color = engine::Color(1, 0, 0, 1);
    else if (IsLocalPlayerParty())
        nameOverlay->color = engine::Color::FromRGBA32(13, 183, 222, 255);
    else
        nameOverlay->color = engine::Color::white();
}

bool Summon::IsLocalPlayer() const { return ownerPlayer && ownerPlayer.get() == Player::localPlayer.get(); }
Player* Summon::OwningPlayer() const { return ownerPlayer.get(); }

void Summon::PublishOwnHealth() {
    if (IsLocalPlayer()) ObserverManager::Instance().Notify(SummonHealthMessage(GetIntKey(), Health, HealthMax()));
}
bool Summon::IsLocalPlayerTeam() const { return ownerPlayer && ownerPlayer->IsLocalPlayerTeam(); }
bool Summon::IsLocalPlayerParty() const { return ownerPlayer && ownerPlayer->IsLocalPlayerParty(); }
bool Summon::IsAutoMode() const { return ownerPlayer && ownerPlayer->IsAutoMode(); }
engine::Vector3 Summon::GetAutoCenter() const {
    return ownerPlayer ? ownerPlayer->GetAutoCenter() : Entity::GetAutoCenter();
}

double Summon::DealDamageAt(Entity* victim, Entity* attacker, int32_t skillKey, double damage, int32_t hitCount,
                            float angle) {
    if (ownerPlayer) return ownerPlayer->DealDamageAt(victim, attacker, skillKey, damage, hitCount, angle);
    return Entity::DealDamageAt(victim, attacker, skillKey, damage, hitCount, angle);
}

void Summon::OnSkillCastFinished(SkillSlot&) { nextActionTime = GameUtil::GetElapsedSeconds() + skillAfterDelay; }

void Summon::SetDeadAutoTargetEntity(Entity* dead) {
    if (dead && dead == target() && autoSelectTarget) autoSelectTarget->SetDeadAutoTarget(dead);
}

void Summon::WarpPosition(engine::Vector2 position) { Entity::WarpPosition(position); }

void Summon::OnDeath() {
    Entity::OnDeath();
    StageLink::Current().OnDeath(this);
    if (!ownerPlayer) return;
    // Goes out before the owner despawns the summon, with 0 as both current and maximum health.
    if (IsLocalPlayer() && monsterInfo) ObserverManager::Instance().Notify(SummonHealthMessage(GetIntKey(), 0, 0));
    ownerPlayer->DespawnSummon(this, true);
}

void Summon::RefreshPlayerInside() {
    if (IsLocalPlayer()) return;
    Entity::RefreshPlayerInside();
    // Both conditions must hold: a summon still in range is not moved, however far its owner is.
    // The local player's summon has already returned above and is not warped from here.
    if (!IsPlayerInsideRange() && EventOwnerTooFarToWarp()) WarpToOwner();
}

void Summon::WarpToOwner() {
    if (!ownerPlayer) return;
    if (agent) agent->SetStoppingDistance(0);
    const engine::Vector2 to = GetRandomOwnerAroundPosition(ownerPlayer->transform()->position());
    if (agent)
        agent->Warp(to);
    else
        Entity::WarpPosition(to);
}

void Summon::FrameLateUpdate() {
    Entity::FrameLateUpdate();
    if (!IsPlayerInsideRange()) return;
    UpdateChatter();
    if (!autoSelectTarget) {
        autoSelectTarget = gameObject()->AddComponent<AutoSelectTarget>();
        autoSelectTarget->Initialize(this);
    }
    autoSelectTarget->OnLateUpdate();
    // Reached just while in range, so the timeout stands still outside it.
    DisableBattleModeOnTimeout();
}

void Summon::UpdateChatter() {
    if (!IsLocalPlayer() || !monsterInfo || !monsterInfo->isSpeech) return;
    speechElapsed += engine::Time::deltaTime();
    if (speechElapsed <= speechInterval) return;
    // Reset before the tests below, so a refused line waits out a whole new interval. Casting
    // blocks speech, and so does any roll other than 0.
    speechElapsed = 0;
    speechInterval = engine::Random::Range(SpeechIntervalMin, SpeechIntervalMax);
    if ((_state != EntityState::IDLE && _state != EntityState::MOVING) || engine::Random::Range(0, 3) != 0) return;
    ShowSpeechBubble(ScriptableMonster::GetMonsterSpeechText(monsterInfo->monsterName), true, 1.0f);
}

}  // namespace game
