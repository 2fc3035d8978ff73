/*
 * Implements the shared behaviour of actors: setup, per-frame work, health, buff-derived figures,
 * skills, targeting checks and animation choice. FrameUpdate runs control, buffs and the state
 * machine, then FrameLateUpdate turns the resulting state into animation, speech bubble and health
 * bar; both do this only while the local player is near. Maximum health is computed on demand from
 * the base value and the buffs, and asking for it also rescales the current health. The skill list
 * and its list of animation types run in parallel, and currentSkill indexes into them, so a cast
 * has to be cancelled before the lists are rebuilt.
 */
#include "game/core/entity/entity.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/assets/game_object_template.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/render/text_renderer.hpp"
#include "game/core/animation/animation_controller.hpp"
#include "game/core/entity/damage_effect_controller.hpp"
#include "game/core/entity/entity_system.hpp"
#include "game/core/entity/health_point_progress_bar.hpp"
#include "game/core/entity/speech_bubble_controller.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/core/map/stage_link.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/core/options/option_settings.hpp"
#include "game/core/player/player.hpp"
#include "game/core/resource_cache.hpp"
#include "game/core/screens/game_screens.hpp"
#include "game/data/costume_info.hpp"
#include "game/data/game_util.hpp"
#include "game/data/monster_info.hpp"

namespace game {
namespace {

// Table indices 1 to 3 pick an attack animation; any other value, such as 0, leaves the skill's
// own choice in place.
AnimationType AttackOfIndex(int32_t index, AnimationType fallback) {
    switch (index) {
        case 1:
            return AnimationType::attack1;
        case 2:
            return AnimationType::attack2;
        case 3:
            return AnimationType::attack3;
        default:
            return fallback;
    }
}

bool IsPassive(const ScriptableSkill* skill) { return dynamic_cast<const PassiveSkill*>(skill) != nullptr; }

// An unknown layer gives an empty mask, which matches nothing, rather than a shift by a negative
// count. Layer 3 gives 8; the shift is unsigned so that layer 31 works too.
int32_t LayerBit(const char* name) {
    int layer = engine::LayerMask::NameToLayer(name);
    return layer < 0 ? 0 : static_cast<int32_t>(1u << layer);
}

}  // namespace

Entity::Entity() : lastHitTime(engine::Clock::UtcNow()) {}

const Player* Entity::LocalPlayer() { return Player::localPlayer.get(); }

void Entity::Awake() {
    // Parts not wired by a template are looked up on the actor itself.
    if (!agent) agent = GetComponent<NavMeshAgent2D>();
    if (!collider) collider = GetComponent<engine::CircleCollider2D>();
    if (!animationController) animationController = GetComponentInChildren<AnimationController>(true);
    Initalize();
}

void Entity::RelabelNamesIn(engine::Scene& scene) {
    for (engine::GameObject* root : scene.GetRootGameObjects())
        for (Entity* entity : root->GetComponentsInChildren<Entity>(true)) entity->RelabelName();
}

const std::string& Entity::GetName() const {
    // The string is static because the method returns a reference, which must stay valid after the
    // call.
    static const std::string empty;
    return empty;
}

engine::Transform* Entity::effectMount() const { return _effectMount.get(); }

void Entity::Initalize() {
    if (isInit) return;
    // Set before the work below, so a call that comes back here during the controller's setup
    // returns at once.
    isInit = true;
    // The actor steps its bar from its late step, only while the local player is near.
    if (UIHealthBar) UIHealthBar->drivenByOwner = true;
    if (animationController) {
        animationTransform = animationController->transform();
        animationController->Initialize(this);
    }
}

// Builds the holder object only when no controller is wired or made yet, but initializes the
// controller on each call so that it is bound to this actor.
void Entity::AttachDamageEffectController() {
    if (!damageEffectController) {
        engine::Transform* parent = damageEffectControllerPos ? damageEffectControllerPos.get() : transform();
        engine::GameObject* holder = scene()->CreateGameObject("DamageController", parent);
        holder->transform()->SetLocalPosition({0, 0.4f, 0});
        damageEffectController = holder->AddComponent<DamageEffectController>();
    }
    damageEffectController->Initialize(this);
}

void Entity::Start() {
    ResetHealth();
    started_ = true;
}

void Entity::OnEnable() {
    if (EntitySystem* system = EntitySystem::Get()) system->Add(this);
    if (animationController) animationController->StartFadeInAnimation();
    GameScreens* screens = GameScreens::Installed();
    if (screens && !SkipsMinimap()) screens->AddMinimapItem(this);
}

void Entity::OnDestroy() {
    // An actor removed without DestroyObject still takes its spirit and summons with it.
    ClearOwnSummons();
    DespawnSpirit(spawnSpirit.get());
}

// Undoes the registrations of OnEnable. The minimap removal is also called for actors that were
// never added because they skip the minimap.
void Entity::OnDisable() {
    if (system_) system_->Remove(this);
    if (GameScreens* screens = GameScreens::Installed()) screens->RemoveMinimapItem(this);
}

void Entity::RefreshAgentSpeed() {
    if (agent) agent->SetSpeed(MoveSpeed());
}

void Entity::RefreshAgentCrowd() {
    if (agent) agent->SetInCrowd(IsPlayerInsideRange());
}

void Entity::FrameUpdate() {
    // The speed is refreshed even for distant actors, because the agent can go on moving while the
    // rest of the frame's work is skipped.
    RefreshAgentSpeed();
    if (!IsPlayerInsideRange()) return;

    UpdateControl();
    UpdateBuffs();
    // Runs after control and buffs, so the state chosen this frame already takes their changes
    // into account.
    stateChange(UpdateState());

    // Movement decides the facing; a standing actor turns to its target, and with neither it keeps
    // its last direction.
    engine::Vector2 velocity = agent ? agent->velocity() : engine::Vector2{};
    if (velocity != engine::Vector2{}) {
        lookDirection = GameUtil::GetFacingDirection(velocity, lookDirection);
    } else if (Entity* t = target()) {
        engine::Vector2 to = engine::Vector2(t->transform()->position()) - engine::Vector2(transform()->position());
        lookDirection = GameUtil::GetFacingDirection(to, lookDirection);
    }
    UpdateNameOverlay();
    if (damageEffectController) damageEffectController->OnUpdate();

    // The timer is tested before this frame's time is added, and the excess over one second is
    // dropped. With 0.3 s frames it reaches 1.2 after four frames and recovery runs on the fifth.
    // It stands still while the local player is away.
    if (recoverTimer > 1) {
        recoverTimer = 0;
        Recover();
    }
    recoverTimer += engine::Time::deltaTime();
}

void Entity::FrameLateUpdate() {
    if (IsPlayerInsideRange()) {
        UpdateAnimation();
        UpdateSpeechBubble();
        UpdateHealthBar();
    }
}

void Entity::RefreshPlayerInside() {
    const Player* local = LocalPlayer();
    // Without a local player the last result is kept instead of turning false.
    if (!local) return;
    isPlayerInside = CheckPlayerInsideDistance(local, transform()->position());
}

bool Entity::CheckPlayerInsideDistance(const Player* player, engine::Vector3 position) {
    if (!player) return false;
    engine::Vector2 d = engine::Vector2(player->transform()->position()) - engine::Vector2(position);
    // Squared lengths avoid a square root. Height along z is ignored, and an actor at exactly the
    // limit counts as outside.
    return d.sqrMagnitude() < maxPlayerInsideDistance * maxPlayerInsideDistance;
}

void Entity::UpdateSpeechBubble() {
    if (speechBubbleController) speechBubbleController->OnUpdate();
}

void Entity::Recover() {
    const double recovery = HealthRecovery();
    if (recovery <= 0 || Health <= 0 || _state == EntityState::DEAD) return;
    const bool pvp = StageLink::Current().IsPvpMode();
    // PvP gives 5% of the recovery, rounded down: 110 restores 5, and 15 restores nothing.
    Health += pvp ? std::floor(recovery * 0.05) : recovery;
    // HealthMax may itself rescale Health. The minimum takes Health by reference, so it compares
    // the value after that rescale.
    Health = std::min(Health, HealthMax());
    if (this == LocalPlayer() || pvp) PublishHealthChanged(this);
}

// Stops the body where it fell: without dropping the path and velocity the agent would carry it on
// towards its old destination.
void Entity::OnDeath() {
    ClearBuffs(!StageLink::Current().IsAutoModeStage());
    if (agent) {
        agent->ResetPath();
        agent->SetVelocity({});
    }
    CmdClearTarget();
}

// Matches by the skill object's address, where FindSkillSlotIndex matches by key; -1 means null or
// not in the list.
int32_t Entity::GetSkillIndex(const ScriptableSkill* skill) const {
    if (!skill) return -1;
    for (size_t i = 0; i < skills.size(); ++i)
        if (skills[i].data() == skill) return static_cast<int32_t>(i);
    return -1;
}

bool Entity::Revive() {
    Health = HealthMax();
    return true;
}

void Entity::OnHit(Entity*) {
    // An actor without a bar returns before the hit time is noted, since that time only serves to
    // hide the bar again.
    if (!UIHealthBar) return;
    UIHealthBar->SetHealthPoint(Health, HealthMax());
    lastHitTime = engine::Clock::UtcNow();
    RefreshHealthBar();
    SetHealthBarVisible(true);
    if (Health <= 0) SetHealthBarVisible(false);
}

void Entity::SetHealthBarVisible(bool show) {
    // Only showing is refused for a dead actor; hiding must still go through, as the death paths
    // rely on it.
    if (Health <= 0 && show) return;
    // The player's health-bar option keeps every bar hidden.
    show = show && OptionSettings::ShowHPBar != 0;
    if (UIHealthBar) {
        if (show) {
            UIHealthBar->gameObject()->SetActive(true);
        } else if (damageEffectController && !damageEffectController->IsActiveUIDamageText()) {
            UIHealthBar->gameObject()->SetActive(false);
        }
    }
    // Keeps the request after the option was applied, which can differ from the object's active
    // state while damage numbers hold the bar up.
    healthBarShown = show;
}

void Entity::RefreshHealthBar() {
    if (UIHealthBar) UIHealthBar->SetHealthPoint(Health, HealthMax());
    if (Health <= 0) SetHealthBarVisible(false);
}

void Entity::ShowHealthBar() {
    RefreshHealthBar();
    SetHealthBarVisible(true);
}

void Entity::UpdateHealthBar() {
    RefreshHealthBar();
    if (UIHealthBar && UIHealthBar->drivenByOwner && UIHealthBar->isActiveAndEnabled()) UIHealthBar->OnUpdate();
    // Hides the bar once no hit has arrived for the delay; each hit moves lastHitTime and so
    // starts the wait over.
    if (healthBarShown && engine::Clock::UtcNow() - lastHitTime > std::chrono::duration<double>(healthBarHideDelay))
        SetHealthBarVisible(false);
}

void Entity::DestroyObject() {
    ClearBuffs(true);
    engine::Object::Destroy(gameObject());
}

// The old path is dropped first so the agent does not walk back towards it. The transform keeps
// its z, and the agent is then warped to the same point so the two agree.
void Entity::WarpPosition(engine::Vector2 position) {
    if (agent) {
        agent->ResetPath();
        agent->SetVelocity({});
    }
    engine::Vector3 p = transform()->position();
    transform()->SetPosition({position.x, position.y, p.z});
    if (agent) agent->Warp(position);
}

// Gives an actor a monster's look and traits, clearing what a previous use may have left: cast,
// target, buffs, cooldowns and state. Health and skills are not touched here; ResetHealth and
// SetSkills handle those.
void Entity::InitializeFromMonster(const MonsterInfo& info, engine::Vector2 position) {
    currentSkill = -1;
    CmdClearTarget();
    ClearBuffs(true);
    ClearCoolDownTime(0);
    _state = EntityState::IDLE;
    if (animationController) animationController->SetSpriteData(info);
    attackElement = info.atkElementType;
    defenceElement = info.defElementType;
    grade = info.grade;
    tier = info.tier;
    const float s = AnchorScaleRate();
    if (namePosTransform) {
        // The damage numbers sit half a unit above the name. With a pivot of 2 and a scale of 1.5
        // the name is at 3 and the numbers at 3.5; without a name anchor the numbers take the 3
        // themselves.
        namePosTransform->SetLocalPosition(engine::Vector3::up() * (info.namePivotY * s));
        if (damageEffectControllerPos)
            damageEffectControllerPos->SetLocalPosition(engine::Vector3::up() * (info.namePivotY * s + 0.5f));
    } else if (damageEffectControllerPos) {
        damageEffectControllerPos->SetLocalPosition(engine::Vector3::up() * (info.namePivotY * s));
    }
    if (bottomEffectMount) bottomEffectMount->SetLocalScale(engine::Vector3::one() * info.bottomEffectSize);
    WarpPosition(position);
}

// Entering a battle mode takes effect at once. Leaving it needs force or the lack of a living
// target, so a call during a fight changes nothing.
void Entity::SetBattleMode(BattleModeType mode, bool force) {
    if (mode != BattleModeType::None) {
        battleModeType = mode;
        return;
    }
    if (force || !target() || target()->Health <= 0) {
        battleModeType = BattleModeType::None;
        CmdClearTarget();
    }
}

// Not a plain getter: when the maximum has changed since the last call, it also adjusts Health.
// Read Health after calling it if both values are needed together.
double Entity::HealthMax() { return RescaleHealth(baseHealthMax * HealthMaxPercent()); }

// Buff shares add up instead of multiplying: 0.1 and 0.2 give 1.3, not 1.32.
double Entity::HealthMaxPercent() const {
    double sum = 0;
    for (const Buff& b : buffs) sum += b.healthMaxPercent();
    return 1 + sum;
}

double Entity::AttackAddPercent() const {
    double sum = 0;
    for (const Buff& b : buffs) sum += b.attackPercent();
    return 1 + sum;
}

float Entity::CriticalProb() const {
    // Starts from zero, so the chance here comes from buffs alone.
    float sum = 0;
    for (const Buff& b : buffs) sum += b.criticalProb();
    return sum;
}

float Entity::MoveSpeed() const {
    float sum = 0;
    for (const Buff& b : buffs) sum += b.moveSpeedPercent();
    // The lower bound keeps slows that add up to more than 100% from giving a negative speed.
    return std::clamp((1 + sum) * baseMoveSpeed, 0.0f, MaxMoveSpeed);
}

float Entity::CooldownPercent() const {
    float sum = 0;
    for (const Buff& b : buffs) sum += b.cooldownPercent();
    // A reduction of 0.3 leaves 0.7 of the cooldown; reductions of 1 or more leave none, never a
    // negative time.
    return std::max(0.0f, 1 - sum);
}

float Entity::AddElementRate() const {
    float sum = 0;
    for (const Buff& b : buffs) sum += b.addElementRate();
    return 1 + sum;
}

// Keeps the health ratio when the maximum changes: 50 of 100 becomes 75 when the maximum rises to
// 150. An unchanged maximum returns early, so repeated calls do not truncate Health again and
// again.
double Entity::RescaleHealth(double newMax) {
    if (newMax == lastHealthMax) return newMax;
    // With no previous maximum there is no ratio to keep.
    if (lastHealthMax > 0)
        Health = std::trunc(Health / lastHealthMax * newMax);
    else
        Health = std::min(Health, newMax);
    lastHealthMax = newMax;
    return newMax;
}

void Entity::ResetHealth() {
    // One of one is a full ratio, so the rescale inside HealthMax cannot carry over an old, partly
    // emptied ratio. The last assignment then sets the exact maximum without truncation.
    Health = 1;
    lastHealthMax = 1;
    Health = HealthMax();
}

float Entity::GetHealthRate() {
    // Fetched first because the call may rescale Health, which the division then reads.
    const double max = HealthMax();
    return max <= 0 ? 0.0f : static_cast<float>(Health / max);
}

int32_t Entity::SkillLayerPlayer() { return LayerBit("Player"); }
int32_t Entity::SkillLayerMonster() { return LayerBit("Monster"); }

// Gives the layer a caster's skill strikes, or its own side with inverse. A player on a normal
// stage gets Monster, and Player with inverse. A monster, or anyone in PvP, gets the reverse; a
// null caster counts as a player.
int32_t Entity::SkillLayer(const Entity* caster, bool inverse) {
    const bool monsterSide = (caster && caster->Kind() == EntityKind::Monster) || StageLink::Current().IsPvpMode();
    if (!monsterSide) return inverse ? SkillLayerPlayer() : SkillLayerMonster();
    return inverse ? SkillLayerMonster() : SkillLayerPlayer();
}

// Sets the flag without a distance check and passes it on to the agent and the system straight
// away. The next RefreshPlayerInside decides anew by distance.
void Entity::MarkPlayerInside() {
    isPlayerInside = true;
    RefreshAgentCrowd();
    if (system_) system_->Refresh(this);
}

bool Entity::IsMoving() const {
    if (!agent) return false;
    // A path still being computed counts as moving, so the move animation does not drop out
    // between the order and the first step.
    return agent->pathPending() || agent->remainingDistance() > agent->stoppingDistance() ||
           agent->velocity() != engine::Vector2{};
}

engine::Vector3 Entity::GetHitPosition() const {
    engine::Vector3 p = transform()->position();
    if (collider) p += engine::Vector3(collider->offset());
    return p;
}

void Entity::SetSkills(const std::vector<SkillTableInfo>& table, int32_t forLevel, bool allSkills, bool maxLevel,
                       bool noSpawnSpirit, const CostumeInfo* costume) {
    // Must come before the lists are cleared, because it writes to the slot that currentSkill
    // points at.
    CancelCastSkill();
    CmdClearTarget();
    currentSkill = -1;
    attackingSkill = -1;
    skills.clear();
    skillAnimationTypes.clear();

    // The only place that fills the two lists, which keeps them the same length; UpdateAnimation
    // looks up a slot's animation by the slot's index.
    auto add = [this](const ScriptableSkill& skill, AnimationType animation) {
        SkillSlot slot(skill);
        slot.level = 1;
        skills.push_back(slot);
        skillAnimationTypes.push_back(animation);
    };

    if (costume) {
        for (int32_t key : {Player::forcedSummonTargetIntKey, Player::summonDefenceIntKey,
                            Player::summonForcedSkillOnlyIntKey, Player::summonStoneSkillIntKey}) {
            const ScriptableSkill* skill = ScriptableSkill::Find(key);
            if (!skill) continue;
            // The stone summon has an animation index of its own; the other three summon skills
            // share one.
            int32_t index = key == Player::summonStoneSkillIntKey ? costume->summonStoneSkillAnimationIndex
                                                                  : costume->forcedSummonTargetAnimationIndex;
            add(*skill, AttackOfIndex(index, skill->animationType));
        }
    }
    // Passes every minimum level, while entries with an upper limit below this value drop out. Of
    // tiers 1 to 10 and 11 without limit, only the second stays.
    if (maxLevel) forLevel = INT32_MAX;

    auto skillOf = [](const SkillTableInfo& entry) {
        // The entry's direct pointer wins; the key is looked up only without one, and the result
        // may still be null.
        return entry.skill ? entry.skill : ScriptableSkill::Find(entry.skillIntKey);
    };
    for (const SkillTableInfo& entry : table) {
        const ScriptableSkill* skill = skillOf(entry);
        if (!skill) continue;
        if (forLevel < entry.minLevel) continue;
        // A maximum of 0 means no upper limit. At level 12 an entry for levels 5 to 10 is skipped.
        if (entry.maxLevel > 0 && entry.maxLevel < forLevel) continue;
        if (noSpawnSpirit && skill->CallsUpSpirit()) continue;
        const AnimationType animation = AttackOfIndex(entry.skillAnimationIndex, skill->animationType);
        // A skill not meant for field monsters is replaced by the nearest earlier tier that is,
        // found by following the upgrade links backwards; if there is none, the entry is dropped.
        if (!allSkills && !skill->fieldMonsterUseSkill) {
            const ScriptableSkill* earlier = nullptr;
            int32_t index = entry.prevUpgradeSkillIndex;
            // The step count is bounded by the table size, so links that form a loop cannot hang
            // the search; an index outside the table ends it.
            for (size_t steps = 0; steps < table.size() && index >= 0 && index < static_cast<int32_t>(table.size());
                 ++steps) {
                const SkillTableInfo& prev = table[static_cast<size_t>(index)];
                const ScriptableSkill* candidate = skillOf(prev);
                if (candidate && candidate->fieldMonsterUseSkill) {
                    earlier = candidate;
                    break;
                }
                index = prev.prevUpgradeSkillIndex;
            }
            // Several higher tiers can lead back to the same earlier skill, which should get only
            // one slot.
            if (!earlier || FindSkillSlotIndex(earlier->_intKey) >= 0) continue;
            add(*earlier, animation);
        } else {
            add(*skill, animation);
        }
    }
}

SkillSlot* Entity::FindSkill(const ScriptableSkill* skill) { return skill ? FindSkill(skill->_intKey) : nullptr; }

// The pointer goes into the skills vector, so it is no longer valid once SetSkills has rebuilt the
// list.
SkillSlot* Entity::FindSkill(int32_t intKey) {
    int32_t i = FindSkillSlotIndex(intKey);
    return i < 0 ? nullptr : &skills[static_cast<size_t>(i)];
}

int32_t Entity::FindSkillSlotIndex(int32_t intKey) const {
    for (size_t i = 0; i < skills.size(); ++i)
        if (skills[i].intKey == intKey) return static_cast<int32_t>(i);
    return -1;
}

// Besides being alive, the actor must have an animation controller whose object is active in the
// scene, so hidden actors are not targeted.
bool Entity::CheckEnableTarget(const Entity* entity) {
    return entity && entity->Health > 0 && entity->_state != EntityState::DEAD && entity->animationController &&
           entity->animationController->gameObject()->activeInHierarchy();
}

void Entity::InitilizeSpeechBubble() {
    if (!speechBubbleController) {
        engine::Transform* under = animationController ? animationController->transform()->parent() : transform();
        engine::GameObject* bubble = nullptr;
        // Done before the template is instantiated, so that the component types it names can be
        // found.
        SpeechBubbleController::RegisterComponents();
        if (const engine::GameObjectTemplate* tmpl =
                ResourceCache::Instance().Load<engine::GameObjectTemplate>(SpeechBubbleController::TemplatePath))
            bubble = engine::Instantiate(*tmpl, under);
        if (!bubble) {
            // Without the template the actor still speaks through a bare bubble.
            bubble = scene()->CreateGameObject("SpeechBubbleController", under);
            auto* controller = bubble->AddComponent<SpeechBubbleController>();
            controller->Message = bubble->AddComponent<engine::TextRenderer>();
        }
        bubble->transform()->SetParent(transform(), true);
        if (nameOverlay) {
            // The bubble floats 0.7 above the name where there is one, and otherwise sits at the
            // actor's origin.
            bubble->transform()->SetPosition(nameOverlay->transform()->position() + engine::Vector3(0, 0.7f, 0));
        } else {
            bubble->transform()->SetLocalPosition({});
        }
        speechBubbleController = bubble->GetComponent<SpeechBubbleController>();
    }
    // Outside the creation block, so the sorting is set again on each call, also for a bubble that
    // was already there.
    if (speechBubbleController && speechBubbleController->Message) {
        speechBubbleController->Message->sortingLayerName = "Default";
        speechBubbleController->Message->sortingOrder = 2;
    }
}

void Entity::ShowSpeechBubble(const std::string& text, bool gradual, float seconds) {
    InitilizeSpeechBubble();
    if (speechBubbleController) speechBubbleController->ShowSpeechBubble(text, this, gradual, seconds);
}

bool Entity::EventStunOrSleepState() const {
    for (const Buff& b : buffs)
        if (b.isSleepBuff() || b.isStunBuff()) return true;
    return false;
}

int32_t Entity::FindStunBuffIndex() const {
    for (size_t i = 0; i < buffs.size(); ++i)
        if (buffs[i].isStunBuff()) return static_cast<int32_t>(i);
    return -1;
}

int32_t Entity::FindSleepBuffIndex() const {
    for (size_t i = 0; i < buffs.size(); ++i)
        if (buffs[i].isSleepBuff()) return static_cast<int32_t>(i);
    return -1;
}

int32_t Entity::FindIllusionBuffIndex() const {
    for (size_t i = 0; i < buffs.size(); ++i)
        if (buffs[i].isIllusionBuff()) return static_cast<int32_t>(i);
    return -1;
}

// Reports a health change to whoever shows it. The local player's figures go out first, then
// either the PvP message, which names only the side, or, for monsters on summon and trainer
// stages, the dungeon refresh. The actor's own publishing runs in all cases.
void Entity::PublishHealthChanged(Entity* actor) {
    if (!actor) return;
    if (actor == LocalPlayer())
        ObserverManager::Instance().Notify(PlayerHealthMessage(actor->Health, actor->HealthMax()));
    StageLink& stage = StageLink::Current();
    if (stage.IsPvpMode()) {
        ObserverManager::Instance().Notify(PvpHealthMessage(actor->IsLocalPlayerTeam()));
    } else if (actor->Kind() == EntityKind::Monster &&
               (stage.CurrentStageType() == StageType::summon || stage.CurrentStageType() == StageType::trainer)) {
        stage.RefreshDungeonMonsterHealth();
    }
    actor->PublishOwnHealth();
}

float Entity::GetCurrentSkillCastRange() const {
    // Guards the index below: without a requested skill there is no valid slot to read.
    if (!EventSkillRequest()) return 0;
    return skills[static_cast<size_t>(currentSkill)].EffectiveCastRange(this, target());
}

void Entity::CancelCastSkill() {
    if (EventSkillRequest()) {
        SkillSlot& slot = skills[static_cast<size_t>(currentSkill)];
        const double now = GameUtil::GetElapsedSeconds();
        // Moves the cast and attack ends back before now, so neither phase appears to be still
        // running.
        slot.castTimeEnd = now - slot.castTime();
        slot.attackTimeEnd = now - (slot.castTime() + slot.attackTime());
        // A cancelled cast still costs at least 0.25 s. A cooldown of 2 at 0.5 gives 1 s, while
        // 0.4 at 0.5 is raised from 0.2 to 0.25.
        slot.cooldownEnd = now + std::max(0.25f, slot.cooldown() * CooldownPercent());
        currentSkill = -1;
    }
    // Raised even when nothing was being cast; UpdateAnimation uses it to force an animation
    // change.
    cancelSkill = true;
}

// Passive skills keep their timers. With 0 the others are left freshly reset; a positive value
// puts them all on that cooldown.
void Entity::ClearCoolDownTime(float seconds) {
    const double now = GameUtil::GetElapsedSeconds();
    for (SkillSlot& slot : skills) {
        if (IsPassive(slot.data())) continue;
        slot.ResetTimers();
        if (seconds > 0) slot.cooldownEnd = now + seconds;
    }
}

void Entity::UpdateAnimation() {
    AnimationController* ac = animationController.get();
    if (!ac) {
        // With no look to animate, a prop swing still runs its time out.
        UpdatePropAttackAnimation();
        attackAnimationTrigger = false;
        return;
    }
    // The states are rebuilt from nothing each time, so a flag from the previous frame cannot
    // linger.
    ac->States = {};
    ac->State(AnimationType::move) = IsMoving();
    ac->State(AnimationType::idle) = _state == EntityState::IDLE;
    ac->State(AnimationType::death) = _state == EntityState::DEAD;
    ac->State(AnimationType::hit) = ac->IsHitColorTime();

    for (size_t i = 0; i < skills.size(); ++i) {
        const SkillSlot& slot = skills[i];
        // The first learned active skill still within its attack time decides the animation; the
        // loop ends with it.
        if (slot.level <= 0 || IsPassive(slot.data()) || slot.AttackTimeRemaining() <= 0) continue;
        AnimationType type = i < skillAnimationTypes.size() ? skillAnimationTypes[i] : AnimationType::attack1;
        // A look without the wanted animation falls back to attack1, and to idle if it lacks that
        // too.
        if (!ac->HasAnimationType(type))
            type = ac->HasAnimationType(AnimationType::attack1) ? AnimationType::attack1 : AnimationType::idle;
        if (attackAnimationTrigger) ac->State(type) = true;
        if (type == AnimationType::attack1 || type == AnimationType::attack2 || type == AnimationType::attack3)
            ac->ChangeAnimationPlayTime(type, std::max(0.01f, slot.castTime() + slot.attackTime()));
        break;
    }

    // Facing left is the unturned look; any other direction is shown by turning it half round
    // about the y axis.
    ac->ChangeDirection(lookDirection == engine::Vector2::left() ? engine::Vector3(0, 0, 0)
                                                                 : engine::Vector3(0, 180, 0));
    // The prop swing call stands first so that it runs every frame; behind another operand,
    // short-circuiting could skip it and stall the swing. While it returns true, a cancelled skill
    // alone does not force a change.
    const bool force =
        (!UpdatePropAttackAnimation() && cancelSkill) || attackAnimationTrigger || ac->State(AnimationType::death);
    ac->ChangeAnimation(force);
    // Cleared after use, so one trigger forces the animation in a single frame only.
    attackAnimationTrigger = false;
    ac->OnUpdate();
}

// Drops any running attack or hit state at once and forces the change, without waiting for the
// next late step.
void Entity::ResetAnimationStates() {
    AnimationController* ac = animationController.get();
    if (!ac) return;
    ac->States = {};
    ac->State(AnimationType::idle) = _state == EntityState::IDLE;
    ac->ChangeAnimation(true);
}

// False when no skill is requested, so callers cannot mistake an idle actor for one that has
// finished casting.
bool Entity::EventCastTimeElapsed() const {
    return EventSkillRequest() && skills[static_cast<size_t>(currentSkill)].CastTimeRemaining() == 0;
}

bool Entity::EventAttackTimeElapsed() const {
    return EventSkillRequest() && skills[static_cast<size_t>(currentSkill)].AttackTimeRemaining() == 0;
}

bool Entity::EventTargetTooFar() const {
    if (!target() || !EventSkillRequest()) return false;
    // CheckDistance needs somewhere to write the point to move to; only its yes or no matters
    // here.
    engine::Vector2 destination;
    return !skills[static_cast<size_t>(currentSkill)].CheckDistance(this, destination);
}

}  // namespace game
