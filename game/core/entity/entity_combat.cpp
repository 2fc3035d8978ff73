/*
 * Carries an actor's fight from choosing a skill to its consequences: casting, buffs, damage and
 * healing, plus the steps companions take to chase a target and cast. A cast spans several frames:
 * StartCastSkill stamps the end times into the slot, a state step waits for them, and
 * FinishCastSkill applies the skill and starts its cooldown. These steps share currentSkill
 * (chosen or being cast), attackingSkill (applied, attack time still running) and the target, with
 * -1 or null for none. State steps return the next state and leave storing it to the caller.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "game/core/entity/damage_effect_controller.hpp"
#include "game/core/entity/entity.hpp"
#include "game/core/entity/spirit_summoner.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/core/map/stage_link.hpp"
#include "game/core/options/camera_off_state.hpp"
#include "game/core/options/option_settings.hpp"
#include "game/core/player/player.hpp"
#include "game/core/player/player_feedback.hpp"
#include "game/data/game_util.hpp"

namespace game {
namespace {

constexpr double kCriticalRate = 1.5;
constexpr float kShortestCastTime = 0.05f;
constexpr float kShortestCooldown = 0.25f;

double Now() { return GameUtil::GetElapsedSeconds(); }

bool IsValidIndex(const std::vector<SkillSlot>& skills, int32_t index) {
    return index >= 0 && index < static_cast<int32_t>(skills.size());
}

}  // namespace

// FinishCastSkill passes false for checkCooldown, because the cooldown was a condition for
// starting the cast and not for completing it. A slot without skill data fails this check and the
// two below, so callers may use slot.data() once one of them has passed.
bool Entity::CastCheckSelf(const SkillSlot& slot, bool checkCooldown) const {
    if (checkCooldown && slot.CooldownRemaining() != 0) return false;
    const ScriptableSkill* skill = slot.data();
    return skill && skill->CheckSelf(this, slot.level);
}

bool Entity::CastCheckTarget(const SkillSlot& slot) const {
    const ScriptableSkill* skill = slot.data();
    return skill && skill->CheckTarget(this);
}

bool Entity::CastCheckDistance(const SkillSlot& slot, engine::Vector2& destination) const {
    const ScriptableSkill* skill = slot.data();
    return skill && skill->CheckDistance(this, slot.level, destination);
}

void Entity::StartCastSkill(SkillSlot& slot, int32_t index) {
    const double t = Now();
    // A skill with a cast time of 0 still casts for 0.05 s. Started at t = 10 with an attack time
    // of 0.5, it gets castTimeEnd 10.05 and attackTimeEnd 10.55.
    const float c = std::max(kShortestCastTime, slot.castTime());
    slot.castTimeEnd = t + c;
    slot.attackTimeEnd = t + c + slot.attackTime();
    // Cleared before the started hook runs and read again after it, so a position left by an
    // earlier cast cannot reach the animation call below.
    NonTargetSkillPosition = {};
    RpcSkillCastStarted(index);
    RpcCastingSkillAnimation(this, slot.intKey, slot.level, NonTargetSkillPosition);
    cancelSkill = false;
}

// The animation trigger and currentSkill are set even for a dead actor or a bad index; only the
// skill's own hook needs a living caster and a valid slot.
void Entity::RpcSkillCastStarted(int32_t index) {
    attackAnimationTrigger = true;
    currentSkill = index;
    if (Health > 0 && IsValidIndex(skills, index)) {
        if (const ScriptableSkill* skill = skills[static_cast<size_t>(index)].data()) skill->OnSkillCastStarted(this);
    }
}

void Entity::RpcSkillCastFinished(SkillSlot& slot) {
    // Applying the skill may have cost the caster its life; a dead caster gets neither hook,
    // though FinishCastSkill still starts the cooldown.
    if (Health <= 0) return;
    if (const ScriptableSkill* skill = slot.data()) skill->OnSkillCastFinished(this);
    OnSkillCastFinished(slot);
}

void Entity::FinishCastSkill(SkillSlot& slot) {
    // Caster and target are checked again because both may have changed during the cast time. A
    // refused cast starts no cooldown, and the -1 in currentSkill tells the state step that there
    // is nothing left to cast.
    if (!CastCheckSelf(slot, false) || !CastCheckTarget(slot)) {
        currentSkill = -1;
        return;
    }
    const ScriptableSkill* skill = slot.data();
    slot.ApplySkill(this);
    RpcSkillCastFinished(slot);
    // The reduced cooldown never drops below 0.25 s: 2 s at a CooldownPercent of 0.1 would be 0.2
    // s and is raised to 0.25 s. It counts from the end of the cast, not from its start.
    slot.cooldownEnd = Now() + std::max(kShortestCooldown, slot.cooldown() * CooldownPercent());
    if (!dynamic_cast<Player*>(this)) {
        DelayNextAction();
        return;
    }
    // Skills flagged as forced summon skills give no card skills, which leaves the hook below to a
    // player's other casts.
    if (skill->summonForcedSkill) return;
    OnCastFinishedCardSkills(skill);
}

// A buff whose data names a prevBuff travels with that weaker companion, at the same level.
// Without refresh, a companion already held blocks the whole call; otherwise both are added. With
// refresh, the companion is added or renewed first, then the stronger buff. False does not mean
// that nothing changed: a plain replacement by key also returns false.
bool Entity::AddOrRefreshBuff(const Buff& buff, bool refresh) {
    if (Health <= 0) return false;
    const BuffSkill* companionSkill = buff.data ? buff.data->prevBuff : nullptr;
    if (companionSkill) {
        // The weaker stage is a debuff exactly when it is a target buff skill cast on the target.
        const bool companionDebuff = companionSkill->DebuffsTarget();
        Buff companion(*companionSkill, companionDebuff, buff.level);
        const int32_t present = GetBuffIndexByIntKey(companion.buffIntKey);
        if (refresh) {
            if (present < 0) {
                SpawnClientBuff(companion.buffIntKey);
                buffs.push_back(companion);
            } else {
                buffs[static_cast<size_t>(present)] = companion;
            }
            // The match is on the companion's key and not on the buff's own, so a held buff with
            // another key but the same prevBuff is replaced too. This path also renews debuffs,
            // which the rule at the end of the method would leave alone. With no match, the buff
            // is handled by its own key below.
            for (Buff& held : buffs) {
                if (held.data && held.data->prevBuff && held.data->prevBuff->_intKey == companion.buffIntKey) {
                    held = buff;
                    SpawnClientBuff(buff.buffIntKey);
                    return true;
                }
            }
        } else {
            if (present >= 0) return false;
            SpawnClientBuff(companion.buffIntKey);
            buffs.push_back(companion);
        }
    }
    const int32_t index = GetBuffIndexByIntKey(buff.buffIntKey);
    if (index < 0) {
        SpawnClientBuff(buff.buffIntKey);
        buffs.push_back(buff);
        return true;
    }
    // A debuff never replaces a debuff of the same key; anything else restarts with the new times.
    if (!buff.isDebuff) buffs[static_cast<size_t>(index)] = buff;
    return false;
}

void Entity::UpdateBuffs() {
    // Newest first: removing the buff at an index leaves the lower indexes in place. A periodic cast may change
    // the list (a buff of its own, a death), so every step re-checks its index.
    for (size_t i = buffs.size(); i-- > 0;) {
        if (i >= buffs.size()) continue;
        // The definition and the level are read before the casts, since a cast can grow or shrink
        // the list and make a reference into it invalid.
        const BuffSkill* definition = buffs[i].data;
        // The tick comes before the expiry check, so a tick due in the frame in which the buff
        // ends is still cast. A dead actor casts nothing, but its ticks move on and its buffs
        // still run out.
        if (definition && definition->spawnBuff && buffs[i].NextTickRemaining() == 0) {
            const int32_t level = buffs[i].level;
            if (_state != EntityState::DEAD && Health > 0) {
                for (const ScriptableSkill* skill : definition->spawnSkills)
                    if (SpawnSkillReaches(skill)) skill->ApplySkill(this, level, nullptr);
            }
            // The next tick counts from now and not from the missed due time, so a long frame
            // gives one cast instead of a burst to catch up.
            if (i < buffs.size()) buffs[i].skillApplyTick = Now() + definition->spawnSkillTick;
        }
        if (i < buffs.size() && buffs[i].BuffTimeRemaining() == 0) buffs.erase(buffs.begin() + static_cast<long>(i));
    }
}

bool Entity::SpawnSkillReaches(const ScriptableSkill* skill) const {
    if (!skill) return false;
    if (skill->IsSelfCentered()) return true;
    const Entity* t = target();
    if (!t) return false;
    const engine::Vector2 from(GetHitPosition());
    // The distance runs from this actor's hit position to the target's transform position, and a
    // target exactly at castRange counts as reached.
    return engine::Vector2::Distance(from, engine::Vector2(t->transform()->position())) <= skill->castRange;
}

void Entity::ClearBuffs(bool alsoSummons) {
    buffs.clear();
    if (alsoSummons) ClearOwnSummons();
    DespawnSpirit(spawnSpirit.get());
}

// Meant for this actor's own spirit, as spawnSpirit is cleared whichever spirit is passed. The
// link goes before the object is destroyed, so code run by the destruction no longer finds the
// spirit here.
void Entity::DespawnSpirit(Entity* spirit) {
    if (!spirit) return;
    spawnSpirit = nullptr;
    spirit->DestroyObject();
}

// spawnSpirit is set only after a successful summon, so a failed attempt leaves the actor free to
// try again.
bool Entity::SpawnSplitSkill(const SpawnSpiritSkill* skill) {
    if (spawnSpirit || !skill) return false;
    SpiritSummoner* summoner = SpiritSummoner::Current();
    Entity* spirit = summoner ? summoner->Summon(*this, *skill) : nullptr;
    if (!spirit) return false;
    spawnSpirit = spirit;
    return true;
}

void Entity::RpcSkillWarp(Entity* actor, engine::Vector2 position) {
    if (actor && actor->agent) actor->agent->Warp(position);
}

// Indexes out of range are ignored, so the -1 of a failed key search can be passed straight in.
// Later buffs move down by one, which makes indexes found earlier stale.
void Entity::RemoveBuff(int32_t index) {
    if (index >= 0 && index < static_cast<int32_t>(buffs.size())) buffs.erase(buffs.begin() + index);
}

bool Entity::RemoveDeBuff() {
    const size_t before = buffs.size();
    std::erase_if(buffs, [](const Buff& b) { return b.isDebuff; });
    return buffs.size() != before;
}

bool Entity::CancelBuff() {
    const size_t before = buffs.size();
    // Debuffs stay, and so do buffs whose data sets IgnoreBuffCancle; a buff without data has no
    // such protection and is removed.
    std::erase_if(buffs, [](const Buff& b) { return !b.isDebuff && !(b.data && b.data->IgnoreBuffCancle); });
    return buffs.size() != before;
}

int32_t Entity::GetBuffIndexByIntKey(int32_t key) const {
    for (size_t i = 0; i < buffs.size(); ++i)
        if (buffs[i].buffIntKey == key) return static_cast<int32_t>(i);
    return -1;
}

// The extra rate r scales only pairs with an advantage: fire on grass with r = 1.1 gives 1.65,
// while fire on water stays 1. Advantages are not mirrored as penalties: light on normal gives 1,
// although normal on light gives 1.25.
float Entity::GetElementDamageRate(ElementType a, ElementType d, float r) {
    using E = ElementType;
    switch (a) {
        case E::normal:
            return d == E::light ? 1.25f * r : 1.0f;
        case E::fire:
            return d == E::grass ? 1.5f * r : d == E::earth ? 1.2f * r : 1.0f;
        case E::water:
            return d == E::fire ? 1.5f * r : d == E::earth ? 1.2f * r : 1.0f;
        case E::grass:
            return d == E::water ? 1.5f * r : d == E::earth ? 1.2f * r : 1.0f;
        case E::earth:
            return d == E::normal ? 1.2f * r : 1.0f;
        case E::dark:
            return (d == E::fire || d == E::water || d == E::grass) ? 1.25f * r : 1.0f;
        case E::light:
            return d == E::dark ? 1.5f * r : 1.0f;
        default:
            return 1.0f;
    }
}

// Critical chance, illusion and look direction come from this actor, while the element, the battle
// mode switch and the stage totals use `attacker`, which may be null. The order of the steps
// matters: critical, cap, truncation, element, illusion or sleep, then the health change.
double Entity::DealDamageAt(Entity* target, Entity* attacker, int32_t skillKey, double damage, int32_t hitCount,
                            float angle) {
    // Written as !(damage > 0) so that NaN is turned away along with zero and negative damage.
    if (!target || !(damage > 0) || target->Health <= 0) return 0;
    target->HealthMax();

    const float critical = CriticalProb();
    double amount = damage;
    DamageEffectType type = DamageEffectType::Normal;
    if (engine::Random::value() < critical) {
        type = DamageEffectType::Crit;
        amount = std::min(damage * kCriticalRate, MAX_DAMAGE);
        const ScriptableSkill* skill = ScriptableSkill::Find(skillKey);
        const int32_t overHits = skill ? skill->CriticalOverHits() : 0;
        if (overHits >= 1) {
            int32_t extra = 1;
            double total = amount;
            // After a critical, further rolls extend the hit until one fails, and the failing roll
            // still adds plain damage. With damage 100 and overHits 3, the critical gives 150, a
            // successful roll makes it 300, and a failed second roll ends it at 400.
            for (int32_t i = 0; i < overHits - 1; ++i) {
                const bool again = engine::Random::value() < critical;
                total += again ? damage * kCriticalRate : damage;
                if (!again) break;
                ++extra;
            }
            amount = total;
            hitCount *= 1 + extra;
        }
    }
    StageLink& stage = StageLink::Current();
    // The over-hit sum can pass the limit even when the first critical did not, so the cap is
    // applied again.
    amount = std::min(amount, MAX_DAMAGE);
    // Truncation comes before the element rate: 10.9 becomes 10 and then 15 at a rate of 1.5, not
    // 16.35.
    if (stage.IsPvpMode()) amount = std::trunc(amount);
    if (attacker)
        amount *= GetElementDamageRate(attacker->attackElement, target->defenceElement, attacker->AddElementRate());

    double shown = 0;
    // Range excludes its upper bound, so this is an even draw between 0 and 1: an actor under
    // illusion misses about half its hits. A miss does not wake a sleeping target, but it still
    // sets battle modes and shows a damage of 0.
    if (FindIllusionBuffIndex() >= 0 && engine::Random::Range(0, 2) == 1) {
        shown = 0;
    } else {
        shown = std::min(amount, MAX_TOTAL_DAMAGE);
        if (shown > 0) {
            const int32_t sleep = target->FindSleepBuffIndex();
            // The hit that wakes a sleeper is the one that gains from the sleep: 50 becomes 100,
            // and the next hit is normal again.
            if (sleep >= 0) {
                target->RemoveBuff(sleep);
                shown *= SleepBuffAddDamageRate;
            }
        }
    }

    // Overkill is not counted: a target with 30 health hit for 100 loses 30, and 30 is returned
    // and added to the stage totals, while the number shown stays 100.
    const double removed = std::min(target->Health, shown);
    bool spared = false;
    // In the default mode, other players and summons that are not the local player's keep their
    // health. The hit otherwise runs as usual, and the return value and totals still carry the
    // computed amount.
    if (stage.IsDefaultMode()) {
        auto* player = dynamic_cast<Player*>(target);
        spared =
            (player && !player->isLocalPlayer()) || (target->Kind() == EntityKind::Summon && !target->IsLocalPlayer());
    }
    if (!spared) target->Health -= removed;

    target->SetBattleMode(BattleModeType::AllSkill, true);
    if (attacker) attacker->SetBattleMode(BattleModeType::AllSkill, true);
    if (attacker && attacker->IsLocalPlayer()) {
        stage.AddLocalPlayerDamage(attacker, removed);
        if (stage.IsDamageRaceMode()) stage.AddDamageRaceMonsterDamage(removed);
    }
    PublishHealthChanged(target);
    ShowDamage(target, attacker, skillKey, shown, type, hitCount, angle);
    return removed;
}

void Entity::ShowDamage(Entity* target, Entity* attacker, int32_t skillKey, double amount, DamageEffectType type,
                        int32_t hitCount, float angle) {
    if (!target) return;
    hitCount = std::max(1, hitCount);
    if (target->damageEffectController)
        target->damageEffectController->AddDamageEffectInfo(attacker, hitCount, skillKey, amount, type, lookDirection,
                                                            angle);
    target->OnHit(attacker);
    // Damage can land after its dealer has died; a player or summon that is hit is then told about
    // this dead actor.
    if (Health <= 0 && (dynamic_cast<Player*>(target) || target->Kind() == EntityKind::Summon))
        target->SetDeadAutoTargetEntity(this);
}

// Healing stops at the target's maximum and cannot bring back the dead; revival has to go another
// way.
void Entity::AddHpAt(Entity* target, double amount) {
    if (!target || !(amount > 0) || target->Health <= 0) return;
    target->Health = std::min(target->Health + amount, target->HealthMax());
    PublishHealthChanged(target);
}

void Entity::AddHpAt(Entity* target, int32_t skillKey, double rate, int32_t hitCount) {
    if (!target || !(rate > 0) || target->Health <= 0) return;
    hitCount = std::max(1, hitCount);
    // The rate is a share of the target's maximum health, not the healer's: 1234 at 0.05 gives
    // 61.7, cut to 61 in PvP. The number shown is this full amount, even when the target was
    // missing less.
    double heal = target->HealthMax() * rate;
    if (StageLink::Current().IsPvpMode()) heal = std::trunc(heal);
    if (heal > 0) target->Health = std::min(target->Health + heal, target->HealthMax());
    if (OptionSettings::ShowSkillEffect == 1 && (IsLocalPlayer() || target->IsLocalPlayer())) {
        if (target->damageEffectController)
            target->damageEffectController->AddDamageEffectInfo(target, hitCount, skillKey, heal,
                                                                DamageEffectType::healthHeal, lookDirection, 0);
        target->OnHit(target);
    }
}

}  // namespace game

namespace game {

int32_t Entity::ChooseReadySkill(bool onlyInRange, bool forcedOnly) {
    const double now = GameUtil::GetElapsedSeconds();
    // The wait between actions blocks every skill, whatever the cooldowns say.
    if (nextActionTime > now) return -1;
    std::vector<int32_t> candidates;
    // Needs a non-empty list. Range excludes its upper bound, so the draw stays within the valid
    // indexes.
    auto pick = [&candidates]() {
        return candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
    };
    for (size_t i = 0; i < skills.size(); ++i) {
        const SkillSlot& s = skills[i];
        engine::Vector2 destination;
        if (s.cooldownEnd < now && (!forcedOnly || s.summonForcedSkill()) && CastCheckDistance(s, destination))
            candidates.push_back(static_cast<int32_t>(i));
    }
    if (!candidates.empty()) return pick();
    // The second pass drops the reach test so that a caller can choose a skill first and walk into
    // its range afterwards. The list is empty at this point and can be filled again.
    if (onlyInRange || skills.empty()) return -1;
    for (size_t i = 0; i < skills.size(); ++i)
        if (skills[i].cooldownEnd < now && (!forcedOnly || skills[i].summonForcedSkill()))
            candidates.push_back(static_cast<int32_t>(i));
    return candidates.empty() ? -1 : pick();
}

void Entity::GoTo(engine::Vector2 destination, float stoppingDistance) {
    if (!agent) return;
    agent->SetStoppingDistance(stoppingDistance);
    agent->SetDestination(destination);
}

void Entity::StopAgent() {
    if (agent) GameUtils::StopAgent(*agent);
}

void Entity::LogInvalidState() const { engine::Log::Error("invalid state:{}", static_cast<int>(_state)); }

// The base EventDied returns false, so this exit is taken only by kinds of actor that override it.
// The empty result tells the caller to go on with its own step.
std::optional<EntityState> Entity::DiedExit(bool stopAgent) {
    if (!EventDied()) return std::nullopt;
    if (stopAgent) StopAgent();
    OnDeath();
    return EntityState::DEAD;
}

std::optional<EntityState> Entity::MovingStopExit() {
    if (EventStunOrSleepState()) {
        StopAgent();
        CancelCastSkill();
        return EntityState::IDLE;
    }
    if (MoveSpeed() <= 0) {
        StopAgent();
        return EntityState::IDLE;
    }
    if (EventMoveEnd()) return EntityState::IDLE;
    return std::nullopt;
}

// A missing target does not count as a dead one here, so callers that need a target must test for
// that case themselves.
std::optional<EntityState> Entity::TargetDiedExit() {
    if (!EventTargetDied()) return std::nullopt;
    CmdClearTarget();
    currentSkill = -1;
    StopAgent();
    return EntityState::IDLE;
}

bool Entity::TryCastCurrentSkillInReach() {
    if (!EventSkillRequest()) return false;
    SkillSlot& slot = skills[static_cast<size_t>(currentSkill)];
    engine::Vector2 destination;
    // All three checks pass before the agent is stopped, so a failed attempt leaves the actor
    // walking as before.
    if (!CastCheckSelf(slot, true) || !CastCheckTarget(slot) || !CastCheckDistance(slot, destination)) return false;
    StopAgent();
    StartCastSkill(slot, currentSkill);
    return true;
}

// The angle points from the target to this actor, in degrees, shifted by a whole number from -90
// to 89. An actor straight to the right of its target has angle 0 and gets a result between -90
// and 89, so it does not cross to the far side.
float Entity::GetCastMoveAngle(const Entity& t) const {
    const engine::Vector2 d = engine::Vector2(transform()->position()) - engine::Vector2(t.transform()->position());
    const int a = engine::Random::Range(0, 180);
    return std::atan2(d.y, d.x) * 57.29578f + static_cast<float>(a - 90);
}

// Takes degrees: distance 4 at angle 90 gives the point 4 units above the target on the y axis.
engine::Vector2 Entity::GetCastMovePosition(const Entity& t, float distance, float angle) {
    const float r = angle * 0.017453292f;
    return engine::Vector2(t.transform()->position()) + engine::Vector2(std::cos(r), std::sin(r)) * distance;
}

EntityState Entity::UpdateCompanionChase(float approachFactor) {
    const bool forcedOnly = battleModeType == BattleModeType::ForcedSkillOnly;
    if (EventTargetTooFar()) {
        if (HasSkills()) {
            // Before walking on, a ready skill that already reaches is preferred to the current
            // one. The actor goes idle with it chosen, and the cast starts from a later step.
            const int32_t c = ChooseReadySkill(true, forcedOnly);
            if (c >= 0) {
                currentSkill = c;
                StopAgent();
                return EntityState::IDLE;
            }
        }
        // castMoveAngle is read and not drawn anew, so the goal keeps its side of the target from
        // step to step. With a factor of 0.8 and a range of 5, the goal lies 4 units from the
        // target. The dereference relies on EventTargetTooFar being true only when there is a
        // target.
        GoTo(GetCastMovePosition(*target(), approachFactor * GetCurrentSkillCastRange(), castMoveAngle), 0);
        return EntityState::MOVING;
    }
    if (TryCastCurrentSkillInReach()) return EntityState::CASTING;
    if (!EventTargetAlive()) return EntityState::MOVING;
    // The choice may be out of reach or -1 while nothing is ready; the companion stops and goes
    // idle in both cases.
    if (HasSkills())
        currentSkill = ChooseReadySkill(false, forcedOnly);
    else
        engine::Log::Error("{} has no skills to attack with.", gameObject()->name);
    StopAgent();
    return EntityState::IDLE;
}

// The caller must have checked EventSkillRequest, because currentSkill is used as an index without
// a test. Reach is not checked here. A failed caster check keeps the target, so another skill can
// be tried on it.
EntityState Entity::CastCompanionSkillRequest() {
    SkillSlot& slot = skills[static_cast<size_t>(currentSkill)];
    if (!CastCheckSelf(slot, true)) {
        currentSkill = -1;
        return EntityState::IDLE;
    }
    if (!CastCheckTarget(slot)) {
        CmdClearTarget();
        currentSkill = -1;
        return EntityState::IDLE;
    }
    StartCastSkill(slot, currentSkill);
    return EntityState::CASTING;
}

// Works in two phases, told apart by attackingSkill. With a cast time of 0.5 and an attack time of
// 0.3 started at t = 10, the skill is applied at 10.5, attackingSkill then holds its index, and
// the companion goes idle at 10.8. Losing the target can end either phase early.
EntityState Entity::UpdateCompanionCasting() {
    auto drop = [this] {
        currentSkill = -1;
        attackingSkill = -1;
        cancelSkill = true;
        CmdClearTarget();
        return EntityState::IDLE;
    };
    // A skill whose target check passes without a target goes on.
    if (EventTargetMissing() && (!EventSkillRequest() || !CastCheckTarget(skills[static_cast<size_t>(currentSkill)])))
        return drop();
    if (EventTargetDied()) return drop();
    if (attackingSkill != -1) {
        if (!EventAttackTimeElapsed()) return EntityState::CASTING;
        currentSkill = -1;
        attackingSkill = -1;
        return EntityState::IDLE;
    }
    if (EventCastTimeElapsed()) {
        FinishCastSkill(skills[static_cast<size_t>(currentSkill)]);
        // The skill may have just killed its target, in which case the attack time is not waited
        // out.
        if (target() && target()->Health <= 0) {
            CmdClearTarget();
            currentSkill = -1;
            return EntityState::IDLE;
        }
        // If FinishCastSkill refused the cast, currentSkill is already -1, so no attack phase
        // begins and the next step ends in IDLE.
        attackingSkill = currentSkill;
        return EntityState::CASTING;
    }
    // Nothing left to cast or wait for.
    return EventSkillRequest() ? EntityState::CASTING : EntityState::IDLE;
}

}  // namespace game
