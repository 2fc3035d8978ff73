/*
 * Runs a timed companion from its call to its dismissal. The summoner copies the spirit template,
 * and InitializeSummon ties the copy to its owner, fills it from the monster definition and starts
 * the clock. FrameLateUpdate then turns the time left into Health, while UpdateState chooses moves
 * and casts through one method per state. OnDeath gives the spirit back to its owner. The
 * summoned_ flag gates both updates, so a template neither counts down nor decides.
 */
#include "game/monsters/spirit.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_renderer.hpp"
#include "game/core/entity/auto_select_target.hpp"
#include "game/core/entity/health_point_progress_bar.hpp"
#include "game/core/entity/spirit_summoner.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/core/player/player_feedback.hpp"
#include "game/data/game_util.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/skills/kinds/spawn_spirit_skill.hpp"

namespace game {

namespace {

// Makes a skill's spirit from the monster table's spirit template, named after its definition.
class TableSpiritSummoner final : public SpiritSummoner {
public:
    Entity* Summon(Entity& owner, const SpawnSpiritSkill& skill) override {
        ScriptableMonster& monsters = ScriptableMonster::Instance();
        const MonsterInfo* info = monsters.FindMonsterInfo(skill.monsterIntKey);
        if (!info) return nullptr;
        engine::GameObject* go = monsters.InstantiateSpirit();
        Spirit* spirit = go ? go->GetComponent<Spirit>() : nullptr;
        if (!spirit) {
            // A copy without a Spirit component would stay behind with nothing here holding it, so
            // it is destroyed before giving up.
            if (go) engine::Object::Destroy(go);
            return nullptr;
        }
        go->name = info->monsterName;
        spirit->InitializeSummon(&owner, *info, 1, static_cast<double>(skill.spawnSeconds),
                                 Spirit::GetSpawnPosition(owner));
        return spirit;
    }
};

TableSpiritSummoner& TableSummoner() {
    static TableSpiritSummoner summoner;
    return summoner;
}
// Installed when the program starts, as the stage's link is: every program that builds the monsters' templates
// (and so links this file) calls up spirits.
[[maybe_unused]] const bool installed = (SpiritSummoner::Install(&TableSummoner()), true);

}  // namespace

engine::Vector2 Spirit::GetSpawnPosition(const Entity& owner) {
    const engine::Vector2 at(owner.transform()->position());
    const bool right = owner.lookDirection.x == 1.0f && owner.lookDirection.y == 0.0f;
    return {at.x + (right ? spawnOffset : -spawnOffset), at.y};
}

void Spirit::InitializeSummon(Entity* ownerEntity, const MonsterInfo& info, int32_t spiritLevel, double seconds,
                              engine::Vector2 position) {
    // The owner comes first because IsLocalPlayer and the party and team checks answer through it.
    owner = ownerEntity;
    MarkPlayerInside();
    level = spiritLevel;
    InitializeFromMonster(info, position);
    // Attack is a snapshot: an owner with 200 damage and a rate of 0.5 gives 100, and later
    // changes to the owner's damage don't reach the spirit.
    damage = ownerEntity ? ownerEntity->Damage() * static_cast<double>(info.attackRate.GetValue(spiritLevel)) : 0;
    baseAttack = damage;
    lifetime = seconds;
    // The end is a fixed clock time, not a running count, so updates skipped by FrameLateUpdate
    // don't lengthen the life.
    despawnTime = GameUtil::GetElapsedSeconds() + seconds;
    Health = seconds;
    lastHealthMax = seconds;
    ResetSummonSkills(&info, spiritLevel);
    SetBattleMode(BattleModeType::AllSkill, true);
    // Set last, so no countdown or decision runs on half-filled state.
    summoned_ = true;
}

void Spirit::InitializeFromMonster(const MonsterInfo& info, engine::Vector2 position) {
    Entity::InitializeFromMonster(info, position);
    if (UIHealthBar) UIHealthBar->SetElementIcon(ScriptableMonster::Instance().GetElementIcon(defenceElement));
    monsterInfo = &info;
    nameLabelSet = true;
    if (nameOverlay) nameOverlay->text.clear();
    // Wandering, returning and automatic targeting measure from this spot, not from the owner's
    // current position.
    anchorPosition = position;
    moveSpeedRate = info.moveSpeedRate;
}

void Spirit::ResetSummonSkills(const MonsterInfo* info, int32_t) {
    if (!info) return;
    // INT_MAX stands where a summon passes its skill level, so the level argument of this method
    // plays no part.
    SetSkills(info->skillInfos, INT_MAX, true, true, true, nullptr);
}

int32_t Spirit::GetIntKey() const { return monsterInfo ? monsterInfo->intKey : -1; }

void Spirit::Initalize() {
    if (isInit) return;
    Entity::Initalize();
    AttachDamageEffectController();
}

bool Spirit::IsPlayerInsideRange() const { return IsLocalPlayer() || isPlayerInside; }

float Spirit::MoveSpeed() const {
    // The addend goes in before the rate: a base of 3 with rate 1.5 gives (3 + 2) * 1.5 = 7.5,
    // while a base of 6 gives 12, cut to 10.
    return std::clamp((Entity::MoveSpeed() + moveSpeedAddend) * moveSpeedRate, 0.0f, moveSpeedMax);
}

void Spirit::OnSkillCastFinished(SkillSlot&) { nextActionTime = GameUtil::GetElapsedSeconds() + skillAfterDelay; }

void Spirit::FrameLateUpdate() {
    Entity::FrameLateUpdate();
    // Tested after the base update, so a spirit destroyed during it is left alone. One out of
    // range skips the rest, and its Health catches up from despawnTime later.
    if (!summoned_ || IsDestroyed() || !IsPlayerInsideRange()) return;
    if (!autoSelectTarget) {
        autoSelectTarget = gameObject()->AddComponent<AutoSelectTarget>();
        autoSelectTarget->Initialize(this);
    }
    autoSelectTarget->OnLateUpdate();
    // With 8 seconds given and 3 gone, Health is 5. Whatever else changed Health since the last
    // update is overwritten here.
    Health = despawnTime - GameUtil::GetElapsedSeconds();
    if (IsLocalPlayer() && UIHealthBar) {
        UIHealthBar->SetHealthPoint(std::max(0.0, Health), HealthMax());
        SetHealthBarVisible(true);
    }
}

void Spirit::OnDeath() {
    Entity::OnDeath();
    summoned_ = false;
    if (owner)
        owner->DespawnSpirit(this);
    else
        DestroyObject();
}

double Spirit::DealDamageAt(Entity* victim, Entity* attacker, int32_t skillKey, double amount, int32_t hitCount,
                            float angle) {
    if (owner) return owner->DealDamageAt(victim, attacker, skillKey, amount, hitCount, angle);
    return Entity::DealDamageAt(victim, attacker, skillKey, amount, hitCount, angle);
}

void Spirit::SetDeadAutoTargetEntity(Entity* dead) {
    if (dead && dead == target() && autoSelectTarget) autoSelectTarget->SetDeadAutoTarget(dead);
}

bool Spirit::EventOwnerTooFarToFollow() const {
    return engine::Vector2::Distance(anchorPosition, engine::Vector2(transform()->position())) > returnDistance;
}

engine::Vector2 Spirit::GetRandomOwnerAroundPosition() const {
    const float g = monsterInfo ? 0.2f * static_cast<float>(monsterInfo->grade) : 0.0f;
    return anchorPosition + GameUtil::GetRandomOffset(1.0f + g, 2.0f + g);
}

bool Spirit::Strayed() const {
    // Distance alone is not enough: a pending skill request or a valid target keeps the spirit
    // from turning back.
    return !EventSkillRequest() && EventOwnerTooFarToFollow() && !CheckEnableTarget(target());
}

EntityState Spirit::UpdateState() {
    // A spirit that was never called up (a template) takes no decisions.
    if (!summoned_) return _state;
    return UpdateStateWith(&Spirit::UpdateStateIdle, &Spirit::UpdateStateMoving, &Spirit::UpdateStateCasting);
}

EntityState Spirit::UpdateStateIdle() {
    if (auto next = DiedExit(false)) return *next;
    if (EventStunOrSleepState()) return EntityState::IDLE;
    if (EventTargetDied()) {
        CmdClearTarget();
        currentSkill = -1;
        return EntityState::IDLE;
    }
    if (Strayed()) {
        // A spirit that can't move stays idle rather than entering a moving state it could not
        // finish.
        if (MoveSpeed() <= 0) return EntityState::IDLE;
        GoTo(anchorPosition, returnStoppingDistance);
        return EntityState::MOVING;
    }
    if (EventTargetTooFar()) {
        if (MoveSpeed() <= 0) return EntityState::IDLE;
        castMoveAngle = GetCastMoveAngle(*target());
        // Aims for 80 percent of the cast range, 4 units for a range of 5, so a target that shifts
        // slightly is still in reach.
        GoTo(GetCastMovePosition(*target(), approachFactor * GetCurrentSkillCastRange(), castMoveAngle), 0);
        return EntityState::MOVING;
    }
    if (EventSkillRequest()) return CastCompanionSkillRequest();
    if (!EventTargetAlive() && battleModeType != BattleModeType::ForcedSkillOnly) {
        // The chance scales with frame time: 0.02 seconds gives 0.002 per update, so a wander
        // starts about every ten seconds of such idling at any frame rate.
        if (engine::Random::value() <= engine::Time::deltaTime() * wanderRate && MoveSpeed() > 0) {
            GoTo(GetRandomOwnerAroundPosition(), 0);
            return EntityState::MOVING;
        }
        return EntityState::IDLE;
    }
    // Records the choice without leaving idle; the skill request check above can act on it in a
    // later update.
    if (HasSkills()) currentSkill = ChooseSkill(false);
    return EntityState::IDLE;
}

EntityState Spirit::UpdateStateMoving() {
    if (auto next = DiedExit(true)) return *next;
    if (auto next = MovingStopExit()) return *next;
    if (auto next = TargetDiedExit()) return *next;
    if (Strayed()) {
        GoTo(anchorPosition, returnStoppingDistance);
        return EntityState::MOVING;
    }
    return UpdateCompanionChase(approachFactor);
}

EntityState Spirit::UpdateStateCasting() {
    if (auto next = DiedExit(false)) return *next;
    return UpdateCompanionCasting();
}

int32_t Spirit::ChooseSkill(bool onlyInRange) {
    return ChooseReadySkill(onlyInRange, battleModeType == BattleModeType::ForcedSkillOnly);
}

}  // namespace game
