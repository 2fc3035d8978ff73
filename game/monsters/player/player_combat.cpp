/*
 * Drives the player's fighting. An update runs the handler for the current state, and the state it
 * returns tells whether the player idles, moves, casts or is dead. Skill attempts don't cast by
 * themselves: they pass through TryUseSkill and UseSkillOrApproach to CmdUseSkill, which only
 * records currentSkill, and a later idle or moving update checks that request again and starts the
 * cast. Casting has two stages, told apart by attackingSkill. The rest covers potions and buff
 * items on shared slot cooldowns, card skills, kill rewards, the target marker, and the cleanup on
 * death that lets the dead state revive the player.
 */
#include <algorithm>
#include <string>

#include "engine/assets/game_object_template.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "game/core/entity/auto_select_target.hpp"
#include "game/core/entity/damage_effect_controller.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/core/map/stage_link.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/core/player/player.hpp"
#include "game/core/player/player_control_state.hpp"
#include "game/core/player/player_feedback.hpp"
#include "game/core/resource_cache.hpp"
#include "game/core/screens/game_screens.hpp"
#include "game/data/content_info.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/monsters/monster.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/monsters/summon.hpp"
#include "game/skills/effects/dot_fixed_range_skill_effect.hpp"
#include "game/skills/targeting/target_marker.hpp"

namespace game {
namespace {

// Floor, in seconds, for the option skill's cooldown. CooldownPercent can fall to 0, and without
// this floor the skill would be ready again at once.
constexpr float kShortestCooldown = 0.25f;

// The buff a skill item gives: its resolved skill, else the skill of its key.
const ScriptableSkill* SkillOfItem(const SkillItemContentData& data) {
    return data.skillData ? data.skillData : ScriptableSkill::Find(data.skillDataIntKey);
}

using player_detail::Now;
using player_detail::ShowText;
using player_detail::ShowTextWith;

}  // namespace

// Guarded by isInit so that a repeated call does nothing. The damage controller and the auto
// targeting are created only when the fields are still empty, so ones set up beforehand are kept.
void Player::Initalize() {
    if (isInit) return;
    Entity::Initalize();
    if (!damageEffectController) {
        engine::GameObject* holder = scene()->CreateGameObject("DamageController", transform());
        // With a mount the numbers start 0.4 above it, so a mount at height 1.5 gives 1.9. Without
        // one they start at the player's own position.
        engine::Vector3 at = damageEffectControllerPos
                                 ? damageEffectControllerPos->position() + engine::Vector3(0, 0.4f)
                                 : transform()->position();
        holder->transform()->SetPosition(at);
        damageEffectController = holder->AddComponent<DamageEffectController>();
    }
    damageEffectController->Initialize(this);
    if (!autoSelectTarget) {
        autoSelectTarget = gameObject()->AddComponent<AutoSelectTarget>();
        autoSelectTarget->Initialize(this);
    }
    // Assigned directly, so SetBattleMode and its pass over the summons do not run here.
    battleModeType = BattleModeType::AllSkill;
}

void Player::LateUpdateAutoSelectTarget() {
    if (autoSelectTarget) autoSelectTarget->OnLateUpdate();
}

EntityState Player::UpdateState() {
    return UpdateStateWith(&Player::UpdateIdleState, &Player::UpdateMovingState, &Player::UpdateCastingState,
                           &Player::UpdateDeadState);
}

// Death is tested before anything else, then stun and sleep, which leave a waiting skill request
// untouched. Movement drops the request. The order decides which event wins when several hold in
// the same update.
EntityState Player::UpdateIdleState() {
    if (EventDied()) {
        OnDeath();
        return EntityState::DEAD;
    }
    if (EventStunOrSleepState()) return EntityState::IDLE;
    if (IsMoving()) {
        CancelCastSkill();
        return EntityState::MOVING;
    }
    if (!EventSkillRequest()) return EntityState::IDLE;
    // currentSkill may be -1, so it serves as an index only after EventSkillRequest has answered
    // true.
    SkillSlot& slot = skills[static_cast<size_t>(currentSkill)];
    engine::Vector2 destination;
    // A request that fails a check is cancelled here, whereas UpdateMovingState keeps it and tries
    // again on the next update.
    if (!CastCheckSelf(slot, true) || !CastCheckTarget(slot) || !CastCheckDistance(slot, destination)) {
        CancelCastSkill();
        return EntityState::IDLE;
    }
    StopAgent();
    StartCastSkill(slot, currentSkill);
    _isClickMove = false;
    return EntityState::CASTING;
}

// Casts out of a walk when a requested skill comes into range. A walk started by a click is left
// to finish first, as isClickMove() keeps the state at MOVING.
EntityState Player::UpdateMovingState() {
    if (EventDied()) {
        OnDeath();
        return EntityState::DEAD;
    }
    if (EventMoveEnd()) return EntityState::IDLE;
    if (EventStunOrSleepState()) {
        StopAgent();
        CancelCastSkill();
        return EntityState::IDLE;
    }
    if (isClickMove() || !EventSkillRequest()) return EntityState::MOVING;
    SkillSlot& slot = skills[static_cast<size_t>(currentSkill)];
    engine::Vector2 destination;
    // Failing is normal while still approaching, so the request stays and the walk goes on until
    // the distance check passes.
    if (!CastCheckSelf(slot, true) || !CastCheckTarget(slot) || !CastCheckDistance(slot, destination))
        return EntityState::MOVING;
    StopAgent();
    StartCastSkill(slot, currentSkill);
    return EntityState::CASTING;
}

// Runs a cast in two stages. While attackingSkill is -1 the cast time is awaited; then
// FinishCastSkill fires the skill and attackingSkill holds its index until the attack time has
// passed. Only then is the request cleared and a follow-up chosen.
EntityState Player::UpdateCastingState() {
    if (EventDied()) {
        OnDeath();
        return EntityState::DEAD;
    }
    // An agent still moving is halted first, and the cast's timers are not looked at until a later
    // update.
    if (IsMoving()) {
        StopAgent();
        return EntityState::CASTING;
    }
    const bool targetGone = EventTargetMissing() || EventTargetDied();
    // Losing the target matters only if the cast was told to cancel or the skill has fired with
    // its cast time still running. Even then the cast goes on if CheckTarget accepts the player's
    // present situation.
    if (targetGone && (cancelSkill || (attackingSkill != -1 && !EventCastTimeElapsed()))) {
        if (!EventSkillRequest()) return EntityState::IDLE;
        const ScriptableSkill* skill = skills[static_cast<size_t>(currentSkill)].data();
        if (!skill || !skill->CheckTarget(this)) {
            attackingSkill = -1;
            CancelCastSkill();
            return EntityState::IDLE;
        }
    }
    if (attackingSkill == -1) {
        if (!EventCastTimeElapsed() && EventSkillRequest()) return EntityState::CASTING;
        if (!EventSkillRequest()) return EntityState::IDLE;
        SkillSlot& slot = skills[static_cast<size_t>(currentSkill)];
        const ScriptableSkill* skill = slot.data();
        if (EventTargetAlive() || (skill && skill->CheckTarget(this))) {
            // Copied before FinishCastSkill so that attackingSkill receives the index that was
            // cast, even if the call changes currentSkill.
            const int32_t casting = currentSkill;
            FinishCastSkill(slot);
            attackingSkill = casting;
            return EntityState::CASTING;
        }
        CmdClearTarget();
        CancelCastSkill();
        return EntityState::IDLE;
    }
    if (EventSkillRequest() && !EventAttackTimeElapsed()) return EntityState::CASTING;
    const int32_t finished = attackingSkill;
    attackingSkill = -1;
    CancelCastSkill();
    // The index is checked again because the skill list can be replaced during the attack, for
    // example by ChangeSkills when another costume is worn.
    if (finished >= 0 && finished < static_cast<int32_t>(skills.size())) {
        const ScriptableSkill* skill = skills[static_cast<size_t>(finished)].data();
        const int32_t next = skill ? GetSkillIndex(skill->nextSkill) : -1;
        if (next >= 0 && CastCheckTarget(skills[static_cast<size_t>(next)])) {
            // ignoreState is true because _state can still be CASTING here, which TryUseSkill
            // would otherwise treat as busy. Returning right after gives the chained skill
            // precedence over the pending action.
            TryUseSkill(next, true, true);
            return EntityState::IDLE;
        }
    }
    ApplyPendingAction();
    return EntityState::IDLE;
}

// Revival happens only in the default mode. In other modes the player stays dead as far as this
// handler is concerned.
EntityState Player::UpdateDeadState() {
    if (!StageLink::Current().IsDefaultMode()) return EntityState::DEAD;
    Revive();
    return EntityState::IDLE;
}

// Returns true when the skill was requested or an approach towards its target began, so true does
// not mean that a cast has started.
bool Player::TryUseSkill(int32_t skillIndex, bool ignoreState, bool showMessage) {
    if (skillIndex < 0 || skillIndex >= static_cast<int32_t>(skills.size())) return false;
    SkillSlot& slot = skills[static_cast<size_t>(skillIndex)];
    // This block only informs the player. Whether the skill may be used is decided by the checks
    // further down.
    if (showMessage) {
        if (slot.IsReady()) {
            int32_t held = FindSleepBuffIndex();
            if (held < 0) held = FindStunBuffIndex();
            if (held >= 0) ShowTextWith("UIConst_PlayerController_26", buffs[static_cast<size_t>(held)].SkillName());
        } else {
            ShowText("UIConst_PlayerController_30");
        }
    }
    const bool busy =
        (_state == EntityState::MOVING && isClickMove()) || (_state == EntityState::CASTING && !ignoreState);
    if (busy) {
        // Only attempts that show messages are remembered for later, so a silent attempt cannot
        // replace the skill already waiting.
        if (showMessage) pendingSkillIndex = skillIndex;
        return false;
    }
    if (slot.level < 1 || !CastCheckSelf(slot, true) || !CastCheckTarget(slot)) return false;
    _isClickMove = false;
    // Out of range, the skill is queued while the agent walks. Without an agent nothing could
    // bring the player closer, so nothing is queued.
    if (!UseSkillOrApproach(skillIndex) && agent) queuedSkillIndex = skillIndex;
    return true;
}

bool Player::TryUseAutoSkill(int32_t skillIndex, bool showMessage) {
    if (skillIndex < 0 || skillIndex >= static_cast<int32_t>(skills.size())) return false;
    if (skills[static_cast<size_t>(skillIndex)].IsReady()) return TryUseSkill(skillIndex, false, showMessage);
    if (showMessage) ShowText("UIConst_PlayerController_30");
    return false;
}

// Expects a valid index, which TryUseSkill has checked. Returns true if the target was in range
// and the request was passed on, false if the player has to come closer.
bool Player::UseSkillOrApproach(int32_t skillIndex) {
    SkillSlot& slot = skills[static_cast<size_t>(skillIndex)];
    engine::Vector2 destination;
    if (CastCheckDistance(slot, destination)) {
        CmdUseSkill(skillIndex, lookDirection);
        return true;
    }
    if (agent) {
        // Stopping at 80% of the cast range leaves a margin for small movements of the target:
        // with a range of 5 the agent halts at 4, not on the very edge.
        agent->SetStoppingDistance(slot.EffectiveCastRange(this, target()) * 0.8f);
        agent->SetDestination(destination);
    }
    return false;
}

// Records the request and nothing more; the cast begins in UpdateIdleState or UpdateMovingState. A
// skill that is unlearned or cooling down is ignored without a message.
void Player::CmdUseSkill(int32_t skillIndex, engine::Vector2 direction) {
    if (skillIndex < 0 || _state == EntityState::DEAD || skillIndex >= static_cast<int32_t>(skills.size())) return;
    const SkillSlot& slot = skills[static_cast<size_t>(skillIndex)];
    if (slot.level < 1 || !slot.IsReady()) return;
    currentSkill = skillIndex;
    lookDirection = direction;
    cancelSkill = false;
    skipNextMoveInput = true;
}

// Sets the attached summons' cooldowns to end exactly that many seconds from now, whether this
// shortens or lengthens them. OnDeath passes 0, which frees them at once.
void Player::ClearCoolDownTime(float seconds) {
    Entity::ClearCoolDownTime(seconds);
    const double now = Now();
    for (AttachSummonSlot& slot : attachSummons) slot.CooldownEnd = now + seconds;
}

float Player::GetCooldownMonsterItemSlot(MonsterItemSlotType kind) const {
    const double end = monsterItemSlotCooldowns[static_cast<size_t>(kind)];
    const double now = Now();
    // Subtracting as double before narrowing keeps the fraction exact even for large clock values:
    // an end of 105.5 at time 103 gives 2.5, and a past end gives 0.
    return end > now ? static_cast<float>(end - now) : 0.0f;
}

void Player::SetCooldownMonsterItemSlot(MonsterItemSlotType kind) {
    monsterItemSlotCooldowns[static_cast<size_t>(kind)] = Now() + monsterItemSlotCooldown;
}

void Player::TryUseContentItem_Potion(int32_t itemKey, bool showMessage) {
    // Stock is tested before the cooldown, so a player without potions is told about that and not
    // about the wait.
    if (GetContentResourceAmount(itemKey) < 1) {
        if (showMessage) ShowText("UIConst_PlayerController_07");
        return;
    }
    const auto* potion = dynamic_cast<const PotionContentItem*>(ScriptableContents::GetContentInfo(itemKey));
    if (!potion) return;
    if (GetCooldownMonsterItemSlot(MonsterItemSlotType::potion) > 0) {
        if (showMessage) ShowText("UIConst_Common_2");
        return;
    }
    SetCooldownMonsterItemSlot(MonsterItemSlotType::potion);
    // recovery is a share of maximum health: 0.3 of 1000 restores 300. Each summon is healed by
    // the same share of its own maximum.
    AddHpAt(this, HealthMax() * potion->recovery);
    for (auto& summon : spawnSummons)
        if (summon) AddHpAt(summon.get(), summon->HealthMax() * potion->recovery);
    AddContentResource(itemKey, -1, true, false, false);
    ShowTextWith("UIConst_PlayerController_28", potion->GetName());
}

void Player::TryUseContentData_SkillItem(int32_t itemKey, bool showMessage) {
    if (GetCooldownMonsterItemSlot(MonsterItemSlotType::skillItem) > 0) {
        if (showMessage) ShowText("UIConst_Common_2");
        return;
    }
    const auto* data =
        dynamic_cast<const SkillItemContentData*>(ScriptableContents::Instance().GetContentData(itemKey));
    if (!data || !SkillOfItem(*data)) return;
    // The slot cools down whether or not the item can be paid for.
    SetCooldownMonsterItemSlot(MonsterItemSlotType::skillItem);
    if (!HasRecipeItems(data->recipeInfo, 1)) {
        if (showMessage) ShowText("UIConst_CraftPopup_12");
        return;
    }
    if (dynamic_cast<const BuffSkill*>(SkillOfItem(*data))) UseContentData_SkillItem(*data, true, showMessage, false);
}

bool Player::UseContentData_SkillItem(const SkillItemContentData& data, bool payRecipe, bool showMessage,
                                      bool refresh) {
    const auto* skill = dynamic_cast<const BuffSkill*>(SkillOfItem(data));
    if (!skill) return false;
    // Both answers are taken before AddOrRefreshBuff, since that call can change the very buffs
    // they ask about.
    const bool heldBefore = HasBuff(skill->_intKey);
    const bool weakerStageBlocks = !refresh && skill->prevBuff && HasBuff(skill->prevBuff->_intKey);
    bool applied = AddOrRefreshBuff(Buff(*skill), refresh);
    // A buff already held is renewed in place although the answer is false; the renewal is a use like the first,
    // paid for and announced, not a free one.
    if (!applied && heldBefore && !weakerStageBlocks && Health > 0) applied = true;
    if (!applied) {
        if (weakerStageBlocks && showMessage) ShowText("UIConst_PlayerController_25");
        return false;
    }
    if (data.recovery > 0) AddHpAt(this, HealthMax() * data.recovery);
    // The cost is paid only once the buff has been applied or renewed, so a refused use takes no
    // items.
    if (payRecipe) PayRecipeCost(data.recipeInfo);
    ShowTextWith("UIConst_PlayerController_28", data.GetName());
    return true;
}

void Player::CmdUseOptionSkill(engine::Vector2 direction) {
    if (_state == EntityState::DEAD || UseOptionSkill.empty()) return;
    // Works on a copy because ApplySkill may alter UseOptionSkill, which would leave a reference
    // dangling. The copy, with its new cooldown, is written back if the list still has an entry.
    SkillSlot slot = UseOptionSkill.front();
    if (slot.level < 1 || !slot.IsReady()) return;
    lookDirection = direction;
    cancelSkill = false;
    // A 10 second cooldown at 0.7 becomes 7 seconds, while one that works out at 0 is raised to
    // 0.25.
    slot.cooldownEnd = Now() + std::max(kShortestCooldown, slot.cooldown() * CooldownPercent());
    slot.ApplySkill(this);
    if (!UseOptionSkill.empty()) UseOptionSkill.front() = slot;
}

bool Player::IsAutoMode() const { return PlayerControlState::IsSkillAuto || CameraOffState::CameraOff; }

// Each card in the worn weapon and armour rolls separately, so one finished cast can queue up to
// four card skills. Which skill finished makes no difference.
void Player::OnCastFinishedCardSkills(const ScriptableSkill*) {
    auto queueCards = [this](int32_t card1, int32_t card2) {
        for (int32_t key : {card1, card2}) {
            // Zero marks an empty card slot.
            if (key <= 0) continue;
            const MonsterInfo* monster = ScriptableMonster::Instance().GetMonsterInfo(key);
            if (monster && monster->cardCastSkill)
                FinishCastSkill_applyCardSkill(monster->cardCastSkill, monster->cardCastSkillRate);
        }
    };
    if (const EquipmentSlot* weapon = GetEquipmentSlot(AttachEquipIndex))
        queueCards(weapon->CardSlot1, weapon->CardSlot2);
    if (const ArmorSlot* armor = GetArmorSlot(AttachArmorIndex)) queueCards(armor->CardSlot1, armor->CardSlot2);
}

void Player::FinishCastSkill_applyCardSkill(const ScriptableSkill* skill, float chance) {
    if (engine::Random::value() <= chance) cardSkillQueue.push_back(skill);
}

double Player::DealDamageAt(Entity* target, Entity* attacker, int32_t skillKey, double damage, int32_t hitCount,
                            float angle) {
    // Must be read before the base call lowers it. A monster at 30 health hit for 50 goes from 30
    // to 0 or below and is rewarded; the next hit starts from there and is not.
    const double healthBefore = target ? target->Health : 0;
    const double removed = Entity::DealDamageAt(target, attacker, skillKey, damage, hitCount, angle);
    if (auto* monster = dynamic_cast<Monster*>(target)) {
        // Only the hit that takes the monster from alive to dead hands out its rewards; later hits on the
        // corpse (a second collider, area ticks, a party member's hit) grant nothing.
        if (healthBefore > 0 && removed > 0 && monster->Health <= 0) OnDamageDealtToMonster(*monster, healthBefore);
    }
    return removed;
}

// The death reward is handed out on behalf of the player who struck, but experience goes to the
// local player, for an own kill or one by a party member, and only while the striker lives.
// Missions and the kill count advance for own kills in the default mode.
void Player::OnDamageDealtToMonster(Monster& monster, double) {
    if (monster.Health > 0) return;
    monster.OnDeathReward(this);
    Player* local = localPlayer.get();
    if (Health > 0 && local && (local == this || IsLocalPlayerParty())) local->AddExperience(monster);
    if (local == this && StageLink::Current().IsDefaultMode()) {
        ObserverManager::Instance().Notify(KillMonsterCountMessage());
        // Walks by index and reads the size anew on each pass, so a mission that changes the list
        // while being notified does not break the loop.
        for (size_t i = 0; i < progressMissions.size(); ++i) {
            const BaseMissionItemInfo* mission = progressMissions[i].MissionItemInfo();
            if (mission) mission->OnMonsterKilled(*this, &monster);
        }
        ++pendingKillCount;
    }
}

void Player::OnLateUpdate_TargetMarker() {
    // The marker is built on first use. If that fails the pointer stays null and the next call
    // tries again.
    if (!targetMarker) {
        // The marker's template names the skill components.
        RegisterSkillComponents();
        const engine::GameObjectTemplate* marker =
            ResourceCache::Instance().Load<engine::GameObjectTemplate>("TargetMarker");
        engine::GameObject* copy = marker ? engine::Instantiate(*marker) : nullptr;
        targetMarker = copy ? copy->GetComponent<TargetMarker>() : nullptr;
        if (!targetMarker) return;
    }
    Entity* t = target();
    if (!t) {
        targetMarker->SetActive(false);
        return;
    }
    targetMarker->SetActive(true);
    targetMarker->SetTarget(t);
    if (auto* monster = dynamic_cast<Monster*>(t)) monster->nameOverlayState = Monster::NameOverlayState::Enable;
}

// Passed on only for the current target; the death of another entity does not disturb auto
// targeting.
void Player::SetDeadAutoTargetEntity(Entity* entity) {
    if (entity && entity == target() && autoSelectTarget) autoSelectTarget->SetDeadAutoTarget(entity);
}

void Player::SetBattleMode(BattleModeType mode, bool force) {
    Entity::SetBattleMode(mode, force);
    for (auto& summon : spawnSummons)
        if (summon) summon->SetBattleMode(mode, force);
}

// The base class and the stage are told in every mode. The cleanup after that belongs to the
// default mode, where UpdateDeadState revives the player, who then returns without target, request
// or running cooldowns.
void Player::OnDeath() {
    Entity::OnDeath();
    StageLink& stage = StageLink::Current();
    stage.OnDeath(this);
    if (!stage.IsDefaultMode()) return;
    CmdClearTarget();
    CancelCastSkill();
    ClearBuffs(true);
    ClearCoolDownTime(0);
    // The alarm and the auto mode belong to the person at this device, so other players' deaths
    // stop here.
    if (!isLocalPlayer()) return;
    if (GameScreens* screens = GameScreens::Installed())
        screens->OpenAlarm(GameUtil::GetLocalizedText("UIConst_Player_DefaultDeath"), true, {});
    if (PlayerControlState::IsSkillAuto) PlayerControlState::CancelAutoMode();
}

bool Player::Revive() {
    GoToHome();
    return Entity::Revive();
}

}  // namespace game
