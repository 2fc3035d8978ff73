/*
 * Sets a monster up from two records, its definition and its custom entry, and runs its death,
 * return, name label and speech. InitStatus prepares a spawn: it fixes level, skills and
 * respawning, and the stage type decides how the stats are made. OnDeath draws a time of return,
 * EventRespawnTimeElapsed tests it and Revive asks the parent spawner to place the monster again.
 * FrameLateUpdate steps aggro, battle mode and speech only while the player is inside range. Both
 * records are held by pointer, so they must outlive their use here.
 */
#include "game/monsters/monster.hpp"

#include <algorithm>
#include <cmath>

#include "engine/assets/game_object_template.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_renderer.hpp"
#include "game/core/animation/animation_controller.hpp"
#include "game/core/entity/health_point_progress_bar.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/core/map/stage_link.hpp"
#include "game/core/player/player.hpp"
#include "game/core/resource_cache.hpp"
#include "game/core/skills/scriptable_skill.hpp"
#include "game/data/game_util.hpp"
#include "game/monsters/monster_respawner.hpp"
#include "game/monsters/scriptable_custom_monster.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/skills/targeting/aggro_area.hpp"

namespace game {

void Monster::VisitFields(engine::FieldVisitor& v) {
    Entity::VisitFields(v);
    v.Field("isBoss", isBoss);
    v.Field("moveProbability", moveProbability);
    v.Field("moveDistance", moveDistance);
    v.Field("scaleRate", scaleRate);
    v.Field("CharacterLoopEffect", CharacterLoopEffect);
    v.Field("aggroArea", aggroArea);
}

// Once isInit is set, further calls do nothing, so the damage effect controller is not attached
// twice.
void Monster::Initalize() {
    if (isInit) return;
    Entity::Initalize();
    AttachDamageEffectController();
    // An area that is already assigned is kept. A monster may also have none, so each use tests
    // the pointer.
    if (!aggroArea) aggroArea = GetComponent<AggroArea>();
    // The monster steps its aggro area itself, and only while the local player is near.
    if (aggroArea) {
        aggroArea->owner = this;
        aggroArea->drivenByOwner = true;
    }
}

// The level has to be set before the stats, because SetMonsterStatus looks up the definition's
// rates by it. The custom entry is kept by address, not copied.
void Monster::InitStatus(const MonsterInfo& info, const CustomMonsterInfo& custom, float statMultiplier,
                         float respawnSeconds, bool noRespawn, StageType stageType, engine::Vector2 position) {
    speechInterval = engine::Random::Range(SpeechIntervalMin, SpeechIntervalMax);
    // Starting at a random point of the interval keeps monsters that spawn together from speaking
    // in step.
    speechElapsed = engine::Random::Range(0.0f, speechInterval);
    level = custom.level;
    customMonsterInfo = &custom;
    MarkPlayerInside();
    // A red mob starts in AllSkill, and FrameLateUpdate does not time it out of that mode.
    battleModeType = custom.isRedMob ? BattleModeType::AllSkill : BattleModeType::None;
    InitializeFromMonster(info, position);
    InitSkills(info, custom);
    respawn = !noRespawn;
    // Only stage and field take over respawnSeconds and set the experience reward; the other types
    // leave both members as they were.
    switch (stageType) {
        case StageType::stage:
        case StageType::field:
            dungeonType = DungeonType::None;
            respawnTime = respawnSeconds;
            rewardExperience = level;
            SetMonsterStatus(info, custom, statMultiplier);
            break;
        case StageType::damage_race:
            dungeonType = DungeonType::Damage_Race;
            isBoss = true;
            baseHealthMax = 5.0;  // the damage-race boss health of index 0: 5 to the power 1
            baseAttack = 1;
            ResetHealth();
            break;
        case StageType::summon:
            dungeonType = DungeonType::Summon;
            isBoss = true;
            useFollowDistance = false;
            SetMonsterStatus(info, custom, statMultiplier);
            break;
        case StageType::trainer:
            dungeonType = DungeonType::Trainer;
            useFollowDistance = false;
            SetMonsterStatus(info, custom, statMultiplier);
            break;
        // Neither stats nor dungeon type are set here for pvp.
        case StageType::pvp:
            break;
    }
}

void Monster::InitializeFromMonster(const MonsterInfo& info, engine::Vector2 position) {
    Entity::InitializeFromMonster(info, position);
    if (UIHealthBar) UIHealthBar->SetElementIcon(ScriptableMonster::Instance().GetElementIcon(defenceElement));
    monsterInfo = &info;
    startPosition = position;
    // Makes the next showing of the label write the name afresh; otherwise a monster that is set
    // up again would keep its former text.
    nameLabelSet = false;
    moveSpeedRate = info.moveSpeedRate;
}

// Level 10 and grade 2 with all rates at 1 give a base of 2 * 91 = 182, and 182 * 0.3 = 54.6 is
// cut to 54. Level 1 and grade 0 give 0.3, which is cut to 0 and raised to the minimum of 1.
double Monster::GetMonsterAttack(int32_t level, int32_t grade, float customRate, float definitionRate,
                                 float multiplier) {
    const double base = (grade * 0.5 + 1) * static_cast<double>(level * 10 - 9);
    const double v = std::trunc(base * customRate * definitionRate * multiplier * 0.3);
    return std::max(1.0, v);
}

// Uses the same base as the attack but without the factor 0.3 and without a minimum: level 10 and
// grade 2 at rates of 1 give 182.
double Monster::GetMonsterHealth(int32_t level, int32_t grade, float customRate, float definitionRate,
                                 float multiplier) {
    const double base = (grade * 0.5 + 1) * static_cast<double>(level * 10 - 9);
    return std::trunc(base * customRate * definitionRate * multiplier);
}

// The formulas take the custom entry's level while the rates are looked up by the member level;
// InitStatus makes the two equal beforehand.
void Monster::SetMonsterStatus(const MonsterInfo& info, const CustomMonsterInfo& custom, float m) {
    const int32_t L = custom.level;
    const int32_t G = custom.grade;
    baseAttack = GetMonsterAttack(L, G, custom.attackRate, info.attackRate.GetValue(level), m);
    baseHealthMax = GetMonsterHealth(L, G, custom.healthRate, info.healthRate.GetValue(level), m);
    ResetHealth();
}

void Monster::InitSkills(const MonsterInfo& info, const CustomMonsterInfo& custom) {
    SetSkills(info.skillInfos, custom.level, custom.useAllSkill, custom.ignoreSkillLevel, true, nullptr);
}

// Overrides the computed stats, so it belongs after InitStatus, which except for pvp would write
// both values again.
void Monster::SetBaseHealth(double health) {
    baseAttack = 1;
    baseHealthMax = health;
    ResetHealth();
}

// The key is -1 as long as no definition is set.
int32_t Monster::GetIntKey() const { return monsterInfo ? monsterInfo->intKey : -1; }
int32_t Monster::GetCustomGrade() const { return customMonsterInfo ? customMonsterInfo->grade : 0; }

// A negative key matches nothing, not even an entry that carries the same negative key.
bool Monster::CompareCustomMonster(int32_t key) const {
    return key >= 0 && customMonsterInfo && key == customMonsterInfo->intKey;
}

// A label that was not written yet is skipped, as SetActiveNameOverlay fetches the current name
// when it first shows it.
void Monster::RelabelName() {
    if (nameOverlay && nameLabelSet && customMonsterInfo) nameOverlay->text = customMonsterInfo->GetName();
}

// The reference is to a member that each call rewrites, so copy the text if it has to outlast the
// next call. This is the definition's name; the label shows the custom entry's.
const std::string& Monster::GetName() const {
    shownName_ = monsterInfo ? monsterInfo->GetLocalizedName() : std::string();
    return shownName_;
}

// The rate applies before the limit: a speed of 4 at rate 3 makes 12 and is cut to 10.
float Monster::MoveSpeed() const { return std::clamp(Entity::MoveSpeed() * moveSpeedRate, 0.0f, 10.0f); }

void Monster::SetBattleMode(BattleModeType mode, bool force) {
    Entity::SetBattleMode(mode, force);
    // Entering the mode again while it runs restarts its full duration.
    if (mode == BattleModeType::AllSkill) allSkillTime = 0;
}

void Monster::OnSkillCastFinished(SkillSlot&) { nextActionTime = GameUtil::GetElapsedSeconds() + skillAfterDelay; }

void Monster::SetDeadAutoTargetEntity(Entity* dead) {
    if (aggroArea) aggroArea->SetDeadAutoTarget(dead);
}

// Only a living monster gets the effect, but the hit colour is cleared in either case.
void Monster::PlaySummonStoneEffect() {
    if (Health > 0) {
        if (const auto* tmpl = ResourceCache::Instance().Load<engine::GameObjectTemplate>(summonStoneEffectPath)) {
            if (engine::GameObject* effect = engine::Instantiate(*tmpl, transform()))
                effect->transform()->SetLocalPosition(
                    ScriptableSkill::SpawnPivotOffset(this, SpawnPivot::Center, lookDirection));
        }
    }
    if (animationController) animationController->SetHitColor(false);
}

void Monster::OnDeath() {
    Entity::OnDeath();
    StageLink::Current().OnDeath(this);
    // The wait lies between half and the whole of respawnTime: 10 seconds give 5 to 10, so
    // monsters killed together return spread out.
    respawnTimeEnd = GameUtil::GetElapsedSeconds() + engine::Random::Range(respawnTime * 0.5f, respawnTime);
    if (CharacterLoopEffect) CharacterLoopEffect->SetActive(false);
}

// A monster set up with noRespawn never passes, however long it has been dead.
bool Monster::EventRespawnTimeElapsed() const {
    return respawn && _state == EntityState::DEAD && GameUtil::GetElapsedSeconds() >= respawnTimeEnd;
}

// Fails if the parent is not a MonsterRespawner or if that one declines; the effect and the
// fade-in wait for success.
bool Monster::Revive() {
    auto* respawner = dynamic_cast<MonsterRespawner*>(parentSpawner.get());
    if (!respawner || !respawner->SpawnMonster(this)) {
        // Puts the next try off by half a second, counted from the old end time: due at 10.0 and
        // refused at 10.02, it is due again at 10.5.
        respawnTimeEnd += 0.5;
        return false;
    }
    if (CharacterLoopEffect) CharacterLoopEffect->SetActive(true);
    ResetAnimationStates();
    if (animationController) animationController->StartFadeInAnimation();
    return true;
}

// States other than DEAD and IDLE leave the collider as it is, so a revived monster gets it back
// once it is IDLE.
void Monster::PreUpdateState() {
    if (!collider) return;
    if (_state == EntityState::DEAD && collider->enabled()) collider->SetEnabled(false);
    if (_state == EntityState::IDLE && !collider->enabled()) collider->SetEnabled(true);
}

void Monster::FrameLateUpdate() {
    Entity::FrameLateUpdate();
    // Out of range the AllSkill and speech timers stand still, and they go on from the same value
    // when the player returns.
    if (!IsPlayerInsideRange()) return;
    if (aggroArea) aggroArea->Step();
    const bool red = customMonsterInfo && customMonsterInfo->isRedMob;
    if (!red && battleModeType != BattleModeType::None) {
        allSkillTime += engine::Time::deltaTime();
        if (allSkillTime >= AllSkillModeDuration) SetBattleMode(BattleModeType::None, false);
    }
    UpdateChatter();
}

// A request shows the label until the next call, which hides it. To keep it up, nameOverlayState
// must be set to Enable again before each call.
void Monster::UpdateNameOverlay() {
    switch (nameOverlayState) {
        case NameOverlayState::Enable:
            SetActiveNameOverlay(true);
            nameOverlayState = NameOverlayState::WaitDisable;
            break;
        case NameOverlayState::WaitDisable:
            SetActiveNameOverlay(false);
            nameOverlayState = NameOverlayState::Disable;
            break;
        case NameOverlayState::Disable:
            break;
    }
}

void Monster::SetActiveNameOverlay(bool show) {
    if (!nameOverlay) return;
    if (show && !nameLabelSet && customMonsterInfo) {
        nameOverlay->text = customMonsterInfo->GetName();
        nameLabelSet = true;
    }
    const Player* local = Player::localPlayer.get();
    const int32_t P = local ? local->level : 0;
    const int32_t M = customMonsterInfo ? customMonsterInfo->level : level;
    // For a player of level 30, monsters from level 36 up are reddish, levels 11 to 35 white and
    // 10 or below grey. Without a local player the level counts as 0.
    if (P + 5 < M)
        nameOverlay->color = engine::Color::FromRGBA32(229, 134, 127, 255);
    else if (P < M + 20)
        nameOverlay->color = engine::Color::white();
    else
        nameOverlay->color = engine::Color::FromRGBA32(190, 190, 190, 255);
    nameOverlay->gameObject()->SetActive(show);
    nameOverlayActive = show;
}

void Monster::UpdateChatter() {
    if (!monsterInfo || !customMonsterInfo) return;
    if (!ScriptableMonster::CanSpeak(*monsterInfo, customMonsterInfo->overrideMonsterSpeech)) return;
    speechElapsed += engine::Time::deltaTime();
    if (speechElapsed <= speechInterval) return;
    // The timer restarts before the state and the random draw are tested, so a monster that stays
    // silent this time waits a whole new interval.
    speechElapsed = 0;
    speechInterval = engine::Random::Range(SpeechIntervalMin, SpeechIntervalMax);
    if ((_state != EntityState::IDLE && _state != EntityState::MOVING) || engine::Random::Range(0, 3) != 0) return;
    const std::string text = customMonsterInfo->overrideMonsterSpeech
                                 ? ScriptableMonster::GetCustomMonsterSpeechText(customMonsterInfo->intKey)
                                 : ScriptableMonster::GetMonsterSpeechText(monsterInfo->monsterName);
    ShowSpeechBubble(text, true, 1.0f);
}

}  // namespace game
