#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/core/entity/damage_effect_type.hpp"
#include "game/core/entity/entity_types.hpp"
#include "game/core/skills/buff.hpp"
#include "game/core/skills/scriptable_skill.hpp"
#include "game/core/skills/skill_slot.hpp"
#include "game/data/scriptable_character_sprites.hpp"
#include "game/data/skill_table_info.hpp"

namespace engine {
class Scene;
class CircleCollider2D;
class Transform;
class GameObject;
class SpriteRenderer;
class TextRenderer;
}  // namespace engine

namespace game {

class AnimationController;
class CostumeInfo;
class DamageEffectController;
class EntitySystem;
class HealthPointProgressBar;
class NavMeshAgent2D;
class OneTimeTargetSkillEffect;
class Player;
class SpawnSpiritSkill;
class SpeechBubbleController;
struct MonsterInfo;
enum class StageType : int32_t;

// The base of every actor that stands in the world (players, monsters, summons, spirits, NPCs). Far from the local
// player an actor only keeps its agent's speed up to date; within 25 units it runs its control, buffs, state,
// facing, regeneration, animation, bubble and health bar.
class Entity : public engine::Component {
public:
    static constexpr double MAX_DAMAGE = 1e18;
    static constexpr double MAX_TOTAL_DAMAGE = 1e19;
    static constexpr double healthBarHideDelay = 3.0;
    static constexpr float maxPlayerInsideDistance = 25.0f;
    static constexpr float SleepBuffAddDamageRate = 2.0f;
    static constexpr int32_t BindSkillIntKey = 97;
    static constexpr float MaxMoveSpeed = 10.0f;
    static constexpr float baseMoveSpeed = 2.0f;
    static constexpr double baseAttackAddPercent = 1.0;
    static constexpr float baseCooldownPercent = 1.0f;

    engine::Ref<NavMeshAgent2D> agent;
    engine::Ref<AnimationController> animationController;
    engine::Ref<engine::Transform> animationTransform;
    engine::Ref<engine::CircleCollider2D> collider;
    EntityState _state = EntityState::IDLE;
    std::vector<SkillSlot> skills;
    std::vector<AnimationType> skillAnimationTypes;
    engine::Ref<HealthPointProgressBar> UIHealthBar;
    engine::Vector2 NonTargetSkillPosition;
    ElementType attackElement = ElementType::normal;
    ElementType defenceElement = ElementType::normal;
    int32_t grade = 0;
    int32_t tier = 0;
    BattleModeType battleModeType = BattleModeType::None;
    engine::Ref<SpeechBubbleController> speechBubbleController;
    engine::Ref<Entity> _target;
    engine::Ref<DamageEffectController> damageEffectController;
    bool attackAnimationTrigger = false;
    bool cancelSkill = false;
    int32_t currentSkill = 0;
    int32_t attackingSkill = -1;
    std::chrono::system_clock::time_point lastHitTime;
    bool healthBarShown = false;
    engine::Ref<engine::GameObject> obj_emoji;
    engine::Ref<engine::SpriteRenderer> sp_emoji;
    engine::Ref<engine::Transform> _effectMount;
    engine::Ref<engine::Transform> bottomEffectMount;
    engine::Ref<engine::Transform> damageEffectControllerPos;
    engine::Ref<engine::Transform> namePosTransform;
    engine::Ref<engine::TextRenderer> nameOverlay;
    engine::Vector2 lookDirection = engine::Vector2::left();
    engine::Ref<engine::Transform> trans_effectSize;
    bool isPlayerInside = false;
    bool isInit = false;
    float recoverTimer = 0;
    bool nameOverlayActive = false;
    // The name label's text is final (monsters set it when first shown).
    bool nameLabelSet = false;
    std::vector<Buff> buffs;
    engine::Ref<Entity> spawnSpirit;
    double nextActionTime = 0;
    int32_t level = 1;
    double baseHealthMax = 100;
    double Health = 0;
    double lastHealthMax = 1;
    double baseAttack = 1;

    Entity();

    void Awake() override;
    void VisitFields(engine::FieldVisitor& v) override;

    // Virtual operations, in their slot order.
    virtual bool EventDied() { return false; }
    virtual engine::Transform* effectMount() const;
    virtual void Initalize();
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // The late per-frame step: animation, bubble and health bar while inside the local player's range.
    virtual void FrameLateUpdate();
    virtual bool IsPlayerInsideRange() const { return isPlayerInside; }
    virtual void RefreshPlayerInside();
    virtual void UpdateSpeechBubble();
    virtual bool UpdatePropAttackAnimation() { return false; }
    virtual EntityState UpdateState() = 0;
    virtual void UpdateControl() = 0;
    virtual void UpdateNameOverlay() {}
    // Writes the name label again from the tables, in the current language; a name typed by a player stays.
    virtual void RelabelName() {}
    // Every actor of the scene relabelled so.
    static void RelabelNamesIn(engine::Scene& scene);
    virtual void Recover();
    virtual void OnDeath();
    virtual int32_t GetSkillIndex(const ScriptableSkill* skill) const;
    virtual void OnSkillCastFinished(SkillSlot&) {}
    virtual bool Revive();
    virtual bool CanAttack(const Entity* other) const { return other && other->Health > 0; }
    virtual void OnHit(Entity* attacker);
    virtual void UpdateHealthBar();
    virtual void DestroyObject();
    virtual bool IsLocalPlayerParty() const { return false; }
    virtual bool IsLocalPlayerTeam() const { return false; }
    virtual bool IsLocalPlayer() const { return false; }
    virtual EntityKind Kind() const { return EntityKind::Other; }
    // The player a summon fights for; null for every other actor.
    virtual Player* OwningPlayer() const { return nullptr; }
    virtual bool IsBoss() const { return false; }
    // The icon the actor shows over its head beside its emoji (an NPC's job); null for none.
    virtual engine::GameObject* HeadIcon() const { return nullptr; }
    // A summon that has fallen too far behind its owner to look for targets; false for every other actor.
    virtual bool FallenBehindOwner() const { return false; }
    virtual void WarpPosition(engine::Vector2 position);
    virtual void InitializeFromMonster(const MonsterInfo& info, engine::Vector2 position);
    // The actor's shown name, empty here; the object's own name stays `gameObject()->name`.
    const std::string& GetName() const override;
    virtual void SetBattleMode(BattleModeType mode, bool force);
    virtual bool IsAutoMode() const { return false; }
    virtual engine::Vector3 GetAutoCenter() const { return {}; }
    virtual void ClearCoolDownTime(float seconds);
    virtual void DelayNextAction() {}
    virtual double HealthMax();
    virtual double HealthMaxPercent() const;
    virtual double HealthRecovery() const { return 0; }
    virtual double HealthRecoveryPercent() const { return 1; }
    virtual double Attack() const { return baseAttack; }
    virtual double AttackAddPercent() const;
    virtual double Damage() const { return Attack() * AttackAddPercent(); }
    virtual float CriticalProb() const;
    virtual float MoveSpeed() const;
    virtual float CooldownPercent() const;

    // Casting, buffs and damage (entity_combat.cpp).
    bool CastCheckSelf(const SkillSlot& slot, bool checkCooldown) const;
    bool CastCheckTarget(const SkillSlot& slot) const;
    bool CastCheckDistance(const SkillSlot& slot, engine::Vector2& destination) const;
    void StartCastSkill(SkillSlot& slot, int32_t index);
    void FinishCastSkill(SkillSlot& slot);
    void RpcSkillCastStarted(int32_t index);
    void RpcSkillCastFinished(SkillSlot& slot);
    // True when a buff was added or replaced through its weaker companion.
    bool AddOrRefreshBuff(const Buff& buff, bool refresh);
    void RemoveBuff(int32_t index);
    bool RemoveDeBuff();
    bool CancelBuff();
    int32_t GetBuffIndexByIntKey(int32_t key) const;
    bool HasBuff(int32_t key) const { return GetBuffIndexByIntKey(key) >= 0; }
    // Health removed from the target.
    virtual double DealDamageAt(Entity* target, Entity* attacker, int32_t skillKey, double damage, int32_t hitCount,
                                float angle);
    void ShowDamage(Entity* target, Entity* attacker, int32_t skillKey, double amount, DamageEffectType type,
                    int32_t hitCount, float angle);
    void AddHpAt(Entity* target, double amount);
    void AddHpAt(Entity* target, int32_t skillKey, double rate, int32_t hitCount);
    // Damage factor of an attack element on a defence element; pairs without an advantage give 1.
    static float GetElementDamageRate(ElementType attack, ElementType defence, float addElementRate);
    virtual void SetDeadAutoTargetEntity(Entity*) {}
    // Card skills won by the attached equipment after a cast (players only).
    virtual void OnCastFinishedCardSkills(const ScriptableSkill*) {}

    // Skill effect objects (game/skills/entity/entity_effects.cpp, beside the effects they copy). Effects appear at the
    // effect mount, or at the actor itself, unturned, when it has none.
    engine::Vector3 EffectSpawnPosition() const;
    engine::Vector3 EffectSpawnRotation() const;
    // The skill's cast animation at the caster's effect mount, and the caster's cast line.
    void RpcCastingSkillAnimation(Entity* caster, int32_t skillKey, int32_t level, engine::Vector2 position);
    // The visual of a buff that this actor has just taken.
    void SpawnClientBuff(int32_t buffKey);
    // The one-time effect of a range damage or heal skill, on a target or full screen.
    void TargetSpawnEffect(int32_t skillKey, bool fullScreen, Entity* target);
    // The ground effect of one strike point of a fixed-range damage-over-time skill.
    void RpcDotRangeSkillNontargetEffect(int32_t skillKey, engine::Vector2 position, engine::Vector2 direction);
    void SpawnOneTimeEffect(const OneTimeTargetSkillEffect& effect, bool fullScreen, Entity* target);
    void AttachFullScreenEffect(OneTimeTargetSkillEffect& effect, engine::Vector2 direction);

    // The per-frame step: the agent's speed, then within range control, buffs, state, facing, name, damage texts
    // and regeneration. The entity system calls it every frame for actors near the local player.
    void FrameUpdate();
    // Brings the agent's speed in line with MoveSpeed.
    void RefreshAgentSpeed();
    // Out of view the actor's agent walks as if alone: separating a crowd that nobody sees would cost every frame.
    void RefreshAgentCrowd();

    static int32_t SkillLayer(const Entity* caster, bool inverse);
    static int32_t SkillLayerPlayer();
    static int32_t SkillLayerMonster();
    EntityState state() const { return _state; }
    void stateChange(EntityState next) {
        if (_state != next) _state = next;
    }
    Entity* target() const { return _target.get(); }
    void SetTarget(Entity* t) { _target = t; }
    engine::Transform* cachedTransform() const { return transform(); }
    bool IsMoving() const;
    // A ready skill picked uniformly: first among those in reach, then (unless onlyInRange) among all; with
    // forcedOnly only skills flagged for forced use. -1 while the next action waits or when none is ready.
    int32_t ChooseReadySkill(bool onlyInRange, bool forcedOnly);
    void GoTo(engine::Vector2 destination, float stoppingDistance);
    // The agent drops its path and stands still.
    void StopAgent();
    // Stops and starts the current skill when its caster, target and reach checks all pass.
    bool TryCastCurrentSkillInReach();
    // The casting step of a companion (summon or spirit) once it is known to be alive.
    EntityState UpdateCompanionCasting();
    // A companion's requested skill starts casting when its caster and target checks pass; otherwise the request is
    // dropped (with the target, when the target check failed) and the companion stands.
    EntityState CastCompanionSkillRequest();
    // The end of a companion's moving step: out of its current skill's reach it stops for a skill that reaches
    // from where it stands or walks to `approachFactor` of the reach on its approach angle; in reach it casts;
    // otherwise it stands and picks its next skill.
    EntityState UpdateCompanionChase(float approachFactor);
    // Where round its target a companion goes to cast: a random angle within a quarter turn of its own side.
    float GetCastMoveAngle(const Entity& target) const;
    static engine::Vector2 GetCastMovePosition(const Entity& target, float distance, float angle);
    float castMoveAngle = 0;
    // Counts the actor as near the local player from now on (actors set up where the player is).
    void MarkPlayerInside();
    bool EventMoveEnd() const { return _state == EntityState::MOVING && !IsMoving(); }
    void ResetHealth();
    void ResetHpMp(StageType) { ResetHealth(); }
    static bool CheckPlayerInsideDistance(const Player* player, engine::Vector3 position);
    bool HasSkills() const { return !skills.empty(); }
    void SetSkills(const std::vector<SkillTableInfo>& table, int32_t level, bool allSkills, bool maxLevel,
                   bool noSpawnSpirit, const CostumeInfo* costume);
    engine::Vector3 GetHitPosition() const;
    void CmdSetTarget(Entity* t) {
        if (t) _target = t;
    }
    void CmdClearTarget() { _target = nullptr; }
    SkillSlot* FindSkill(const ScriptableSkill* skill);
    SkillSlot* FindSkill(int32_t intKey);
    SkillSlot* FindSkillSlot(int32_t intKey) { return FindSkill(intKey); }
    int32_t FindSkillSlotIndex(int32_t intKey) const;
    static bool CheckEnableTarget(const Entity* entity);
    void InitilizeSpeechBubble();
    void ShowSpeechBubble(const std::string& text, bool gradual, float seconds);
    float GetHealthRate();
    bool EventStunOrSleepState() const;
    int32_t FindStunBuffIndex() const;
    int32_t FindSleepBuffIndex() const;
    int32_t FindIllusionBuffIndex() const;
    static void PublishHealthChanged(Entity* actor);
    void ShowHealthBar();
    void SetHealthBarVisible(bool show);
    void RefreshHealthBar();
    double RescaleHealth(double newMax);
    float GetCurrentSkillCastRange() const;
    float AddElementRate() const;
    // Ends the running cast early; it costs the full cooldown.
    void CancelCastSkill();
    // Removes every buff, newest first, and despawns the split-skill spirit; with `alsoSummons` a player also
    // clears its summons.
    void ClearBuffs(bool alsoSummons);
    void DespawnSpirit(Entity* spirit);
    // Calls up this actor's spirit from the skill's monster definition, one unit beside it; false and nothing
    // while it has one or when the definition or the spirit template is missing.
    bool SpawnSplitSkill(const SpawnSpiritSkill* skill);
    // Warps that actor's agent to the position.
    static void RpcSkillWarp(Entity* actor, engine::Vector2 position);
    // The per-frame buff upkeep, newest first: due spawn buffs cast their skills, expired buffs are removed.
    void UpdateBuffs();
    void UpdateAnimation();
    void ResetAnimationStates();

    // State-machine events.
    bool EventSkillRequest() const { return currentSkill >= 0 && currentSkill < static_cast<int32_t>(skills.size()); }
    bool EventCastTimeElapsed() const;
    bool EventAttackTimeElapsed() const;
    bool EventTargetMissing() const { return !_target; }
    bool EventTargetDied() const { return _target && _target->Health <= 0; }
    bool EventTargetAlive() const { return _target && _target->Health > 0; }
    bool EventTargetTooFar() const;

    // The actor died: the agent stops (with stopAgent) and the death is handled (OnDeath). DEAD when taken.
    std::optional<EntityState> DiedExit(bool stopAgent);
    // The exits every moving step takes, in this order, after its own death check: stunned or asleep (the agent
    // stops and the cast is cancelled), no move speed (the agent stops), the move ended. IDLE when one is taken.
    std::optional<EntityState> MovingStopExit();
    // The target died: it is let go with the chosen skill and the agent stops. IDLE when taken.
    std::optional<EntityState> TargetDiedExit();

protected:
    friend class EntitySystem;

    // The local player's place, if there is a local player.
    static const Player* LocalPlayer();
    // Scale of the name anchor for actors drawn at another size (monsters).
    virtual float AnchorScaleRate() const { return 1.0f; }
    // Whether this actor takes no minimap entry.
    virtual bool SkipsMinimap() const { return false; }
    // Makes the "DamageController" child that shows this actor's damage numbers on first need, at (0, 0.4) under
    // `damageEffectControllerPos` (under the actor itself without one), and binds it to the actor.
    void AttachDamageEffectController();
    // After the shared health messages: what an actor of a kind also tells of its own health (a summon of the
    // local player, its slot's bar).
    virtual void PublishOwnHealth() {}
    // Actors with summons of their own drop them with their buffs.
    virtual void ClearOwnSummons() {}
    // Whether a spawn buff's skill is cast this tick: self-cast skills always, others when the target is within
    // the skill's cast range of this actor's collider.
    bool SpawnSkillReaches(const ScriptableSkill* skill) const;
    // One step of the state machine: the update of the state this actor is in. A dead actor without an update of
    // its own stays dead; a state out of range is logged and the actor goes idle.
    template <typename Self>
    EntityState UpdateStateWith(EntityState (Self::*idle)(), EntityState (Self::*moving)(),
                                EntityState (Self::*casting)(), EntityState (Self::*dead)() = nullptr) {
        Self& self = static_cast<Self&>(*this);
        switch (_state) {
            case EntityState::IDLE:
                return (self.*idle)();
            case EntityState::MOVING:
                return (self.*moving)();
            case EntityState::CASTING:
                return (self.*casting)();
            case EntityState::DEAD:
                return dead ? (self.*dead)() : EntityState::DEAD;
        }
        LogInvalidState();
        return EntityState::IDLE;
    }

private:
    void LogInvalidState() const;

    EntitySystem* system_ = nullptr;
    bool started_ = false;
};

}  // namespace game
