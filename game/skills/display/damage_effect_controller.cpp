/*
 * Turns damage events on an entity into floating numbers, hit reactions and hit animations.
 * AddDamageEffectInfo stores an event together with the timing and looks of its skill. OnUpdate
 * expands one stored event a frame: its numbers go to the text display with a delay, while its
 * reactions and animations go into two countdown queues that the same call then ticks. Initialize
 * has to come first, since OnUpdate does nothing before it. The text display is spawned for the
 * first number and reused for later ones until ClearUIDamageText gives it back.
 */
#include "game/core/entity/damage_effect_controller.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "game/core/animation/animation_controller.hpp"
#include "game/core/animation/shake_camera.hpp"
#include "game/core/entity/damage_text_display.hpp"
#include "game/core/entity/entity.hpp"
#include "game/core/options/option_settings.hpp"
#include "game/core/player/player.hpp"
#include "game/core/screens/game_screens.hpp"
#include "game/core/skills/scriptable_skill.hpp"
#include "game/core/sound/sound_controller.hpp"
#include "game/skills/effects/skill_effect_animation.hpp"

namespace game {

using engine::Color;

// Every colour carries alpha 0: the damage text makes itself visible.
const Color DamageEffectController::normalTextColor = Color::FromRGBA32(255, 255, 255, 0);
const Color DamageEffectController::critTextColor = Color::FromRGBA32(255, 50, 0, 0);
const Color DamageEffectController::healthHealTextColor = Color::FromRGBA32(70, 225, 90, 0);
const Color DamageEffectController::manaHealTextColor = Color::FromRGBA32(70, 200, 255, 0);
const Color DamageEffectController::addDamageTextColor = Color::FromRGBA32(0, 250, 150, 0);
const Color DamageEffectController::poisonTextColor = Color::FromRGBA32(150, 100, 150, 0);
const Color DamageEffectController::missTextColor = Color::FromRGBA32(130, 130, 130, 0);

namespace {
// Null gives false even when there is no local player, where comparing two null pointers alone
// would give true.
bool IsLocalPlayer(const Entity* entity) { return entity && entity == Player::localPlayer.get(); }

// Copies what ShowHitEffect needs, so a waiting animation does not depend on the damage entry,
// which OnUpdate erases in the frame that expands it.
std::unique_ptr<HitEffectInfo> MakeHitEffect(const DamageEffectInfo& info, float remainTime) {
    auto effect = std::make_unique<HitEffectInfo>();
    effect->remainTime = remainTime;
    effect->hitDirection = info.hitDirection;
    effect->hitAnimation = info.hitAnimation;
    effect->hitAnimationTime = info.hitAnimationTime;
    effect->sourceEntity = info.sourceEntity;
    effect->hitAngle = info.hitAngle;
    return effect;
}

// Fires the entries whose time has run out, front to back; the walk re-reads the size, since firing may reach
// code that queues more.
template <typename Info, typename Fire>
void TickTimed(std::vector<std::unique_ptr<Info>>& entries, float deltaTime, Fire fire) {
    // An entry fires in the first call that brings its time to 0 or below: 0.05 s at 0.02 s a
    // frame goes 0.03, 0.01, -0.01 and fires on the third. Entries appended by a callback are
    // reached by this same walk and lose this frame's time too.
    for (size_t i = 0; i < entries.size();) {
        entries[i]->remainTime -= deltaTime;
        if (entries[i]->remainTime > 0) {
            ++i;
            continue;
        }
        // The entry leaves the vector before it fires, so a callback that adds to the vector or
        // clears it cannot destroy the object it was handed. The index stays put because the next
        // entry has moved into this slot.
        std::unique_ptr<Info> fired = std::move(entries[i]);
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
        fire(*fired);
    }
}
}  // namespace

Color DamageEffectController::GetDamageTextColor(DamageEffectType type) {
    switch (type) {
        case DamageEffectType::Crit:
            return critTextColor;
        case DamageEffectType::healthHeal:
            return healthHealTextColor;
        case DamageEffectType::ManaHeal:
            return manaHealTextColor;
        case DamageEffectType::AddDamage:
            return addDamageTextColor;
        case DamageEffectType::Poison:
            return poisonTextColor;
        case DamageEffectType::Miss:
            return missTextColor;
        // Normal hits end up here, as does any type not listed above.
        default:
            return normalTextColor;
    }
}

// Starts afresh for an owner: pending numbers, reactions and animations are dropped unplayed, and
// the held text display is returned so that the next number spawns one at the new owner's
// position.
void DamageEffectController::Initialize(Entity* owner) {
    damageEffectInfos.clear();
    hitEffectInfos.clear();
    hitReactionInfos.clear();
    initialized_ = true;
    ownerEntity = owner;
    ClearUIDamageText();
}

// Gives the display back and drops the damage entries not yet expanded. Reactions and animations
// that are already counting down stay queued and still play.
void DamageEffectController::ClearUIDamageText() {
    // Despawning needs the pointer, so the reference is cleared only afterwards. With no screens
    // installed the reference is simply dropped.
    if (DamageTextDisplay* held = damageTextController.get()) {
        if (GameScreens* screens = GameScreens::Installed()) screens->DespawnDamageTextController(held);
    }
    damageTextController = nullptr;
    damageEffectInfos.clear();
}

// Builds one event. The random delay is drawn here, once, so that the numbers, reactions and
// animations made from the event stay in step. A skill key that is below 1 or not in the
// dictionary leaves the skill-driven fields at their defaults.
DamageEffectInfo DamageEffectController::MakeDamageEffectInfo(Entity* source, int32_t hitCount, int32_t skillIntKey,
                                                              double damageAmount, DamageEffectType type,
                                                              engine::Vector2 hitDirection, float hitAngle) {
    DamageEffectInfo info;
    // The total is split evenly over the hits: 300 over 3 hits gives 100 each. A count of 1 or
    // less is stored as a single hit carrying the whole amount.
    if (hitCount >= 2) {
        info.hitCount = hitCount;
        info.damageAmount = damageAmount / hitCount;
        if (info.damageAmount <= 0 && damageAmount > 0) info.damageAmount = 1;
    } else {
        info.hitCount = 1;
        info.damageAmount = damageAmount;
    }
    info.sourceEntity = source;
    info.skillIntKey = skillIntKey;
    info.hitDirection = hitDirection;
    info.damageEffectType = type;
    info.hitAngle = hitAngle;
    if (skillIntKey >= 1) {
        auto& skills = ScriptableSkill::dict();
        auto found = skills.find(skillIntKey);
        if (found != skills.end() && found->second) {
            const ScriptableSkill& skill = *found->second;
            info.spawnAfterDelay = skill.effectSpawnAfterDelay;
            info.beforeDelay = skill.hitDivBeforeDelay;
            // The random delay applies only when its upper value exceeds the fixed one: a fixed
            // 0.1 with 0.4 draws from that span, while a fixed 0.4 with 0.1 stays 0.4.
            if (skill.isHitEffectRandomDelay && skill.hitDivBeforeDelay < skill.hitEffectDelayRandomValue)
                info.beforeDelay = engine::Random::Range(skill.hitDivBeforeDelay, skill.hitEffectDelayRandomValue);
            info.hitInterval = skill.hitDivDelay;
            info.showPerHitEffect = skill.ShowHitDivEffect;
            info.hitAnimation = skill.hitSkillAnimation();
            info.hitSoundType = skill.hitSountType;
            info.hitAnimationTime = skill.hitSkillAnimatPlayTime;
            info.shakeValue = skill.cameraShakeValue;
        }
    }
    return info;
}

// Only queues the event. As OnUpdate takes one entry a frame, five events added together need five
// frames to start.
void DamageEffectController::AddDamageEffectInfo(Entity* source, int32_t hitCount, int32_t skillIntKey,
                                                 double damageAmount, DamageEffectType type,
                                                 engine::Vector2 hitDirection, float hitAngle) {
    damageEffectInfos.push_back(
        MakeDamageEffectInfo(source, hitCount, skillIntKey, damageAmount, type, hitDirection, hitAngle));
}

void DamageEffectController::OnUpdate() {
    if (!initialized_) return;
    if (!damageEffectInfos.empty()) {
        // This is a copy because showing the event reaches other code, which may clear the queue
        // while the event is still in use. The queue is tested for emptiness again before the
        // erase for the same reason.
        const DamageEffectInfo info = damageEffectInfos.front();
        ShowDamageTexts(info);
        AddHitReactions(info);
        AddHitEffects(info);
        if (!damageEffectInfos.empty()) damageEffectInfos.erase(damageEffectInfos.begin());
    }
    // The queues tick after the new event has been expanded, so an entry queued with no time left
    // plays in this same frame.
    const float dt = engine::Time::deltaTime();
    TickTimed(hitReactionInfos, dt, [this](const HitReactionInfo& r) { PlayHitReaction(r); });
    // The owner is looked up when the animation fires, not when it is queued; ShowHitEffect
    // ignores a null one.
    TickTimed(hitEffectInfos, dt, [this](const HitEffectInfo& e) { ShowHitEffect(ownerEntity.get(), e); });
}

void DamageEffectController::ShowDamageTexts(const DamageEffectInfo& info) {
    const float first = info.spawnAfterDelay + info.beforeDelay;
    if (info.hitCount < 2) {
        ShowDamageText(info, first);
        return;
    }
    // Numbers start one interval apart: a spawn delay of 0.2, a before delay of 0.1 and an
    // interval of 0.15 put three hits at 0.3, 0.45 and 0.6 s.
    for (int32_t i = 0; i < info.hitCount; ++i) ShowDamageText(info, first + info.hitInterval * i);
}

void DamageEffectController::ShowDamageText(const DamageEffectInfo& info, float delay) {
    const bool miss = info.damageEffectType == DamageEffectType::Miss;
    SetDamageTextUI(ownerEntity.get(), miss ? 0.0 : info.damageAmount, info.damageEffectType,
                    GetDamageTextColor(info.damageEffectType), delay, info.hitDirection);
}

// Passes one number to the display, spawning the display on demand. The caller chooses the colour;
// the type serves here only to tell a miss, which needs no amount, from the rest.
void DamageEffectController::SetDamageTextUI(Entity* entity, double amount, DamageEffectType type, Color color,
                                             float delay, engine::Vector2 direction) {
    if (OptionSettings::DamageFont == 0) return;
    const bool miss = type == DamageEffectType::Miss;
    if (!miss) {
        // The negated test drops NaN along with zero and negative amounts. Fractions below 1 are
        // raised, so 0.3 is passed on as 1 while 2.5 stays as it is.
        if (!(amount > 0)) return;
        if (amount < 1) amount = 1;
    }
    if (!damageTextController) {
        GameScreens* screens = GameScreens::Installed();
        Entity* owner = ownerEntity.get();
        if (!screens || !owner) return;
        DamageTextDisplay* spawned = screens->SpawnDamageTextController(owner->damageEffectControllerPos.get());
        if (!spawned) return;
        damageTextController = spawned;
        // Runs only for a fresh display, so the entity given with the first number is the one it
        // is set up for; later numbers reuse the display without looking at their entity.
        spawned->Initialize(entity, IsLocalPlayer(entity), this);
    }
    damageTextController->AddDamage(amount, color, delay, direction.x > 0, miss);
}

// Holding a display is not enough: it may be inactive itself or sit under an inactive parent.
bool DamageEffectController::IsActiveUIDamageText() const {
    const DamageTextDisplay* held = damageTextController.get();
    return held && held->gameObject()->activeInHierarchy();
}

// Schedules the hit colour, camera shake and sound to start together with the first number. Added
// damage gets its number alone: it is skipped here and in AddHitEffects.
void DamageEffectController::AddHitReactions(const DamageEffectInfo& info) {
    if (info.damageEffectType == DamageEffectType::AddDamage) return;
    const float first = info.spawnAfterDelay + info.beforeDelay;
    auto reaction = [&info](float remain, int32_t index) {
        auto r = std::make_unique<HitReactionInfo>();
        r->remainTime = remain;
        r->shakeValue = info.shakeValue;
        r->soundType = info.hitSoundType;
        r->hitIndex = index;
        r->sourceEntity = info.sourceEntity;
        return r;
    };
    // Per-hit mode queues each hit, even one with no delay. Otherwise the whole event shares one
    // reaction, which skips the queue when there is nothing to wait for.
    if (info.showPerHitEffect) {
        for (int32_t i = 0; i < info.hitCount; ++i)
            hitReactionInfos.push_back(reaction(first + info.hitInterval * i, i));
    } else if (first > 0) {
        hitReactionInfos.push_back(reaction(first, 0));
    } else {
        // The temporary reaction lives until the call has returned, so nothing has to hold it.
        PlayHitReaction(*reaction(0, 0));
    }
}

// The owner takes the hit colour whoever struck it, while the shake and the sound are played only
// for hits dealt by the local player.
void DamageEffectController::PlayHitReaction(const HitReactionInfo& reaction) {
    if (Entity* owner = ownerEntity.get(); owner && owner->animationController)
        owner->animationController->SetHitColor(true);
    Entity* source = reaction.sourceEntity.get();
    if (!IsLocalPlayer(source)) return;
    // Only index 0 shakes the camera, but the sound repeats: a three-hit skill with per-hit
    // effects gives one shake and three sounds.
    if (reaction.hitIndex == 0)
        if (ShakeCamera* shake = ShakeCamera::Instance()) shake->SetShakeCamera(reaction.shakeValue);
    if (reaction.soundType != 0 && OptionSettings::effectSoundValue > 0)
        if (SoundController* sound = SoundController::Instance())
            sound->PlayEffectSound(static_cast<EffectSoundType>(reaction.soundType));
}

void DamageEffectController::AddHitEffects(const DamageEffectInfo& info) {
    if (info.damageEffectType == DamageEffectType::AddDamage) return;
    // The animation comes first; the number and the reaction follow it by the spawn delay.
    if (info.showPerHitEffect) {
        // With a before delay of 0.1 and an interval of 0.2, three animations start at 0.1, 0.3
        // and 0.5 s.
        for (int32_t i = 0; i < info.hitCount; ++i)
            hitEffectInfos.push_back(MakeHitEffect(info, info.beforeDelay + info.hitInterval * i));
    } else if (info.beforeDelay > 0) {
        hitEffectInfos.push_back(MakeHitEffect(info, info.beforeDelay));
    } else {
        ShowHitEffect(ownerEntity.get(), *MakeHitEffect(info, 0));
    }
}

// Places a copy of the hit animation at the entity's effect mount, then shifts it by the pivot and
// turns it by its direction type. With effects switched off, or with no animation, play time,
// entity or mount, it returns before creating anything.
void DamageEffectController::ShowHitEffect(Entity* entity, const HitEffectInfo& info) {
    if (OptionSettings::ShowSkillEffect != 1 || !info.hitAnimation || !(info.hitAnimationTime > 0) || !entity) return;
    engine::Transform* mount = entity->effectMount();
    if (!mount) return;
    engine::GameObject* copy = engine::Instantiate(info.hitAnimation->gameObject(), mount->position());
    if (!copy) return;
    engine::Transform* placed = copy->transform();
    placed->SetEulerAngles(mount->eulerAngles());
    auto* animation = copy->GetComponent<SkillEffectAnimation>();
    if (!animation) return;
    placed->SetPosition(placed->position() + ScriptableSkill::SpawnPivotOffset(entity, animation->effectAnimationPivot,
                                                                               entity->lookDirection));
    using Direction = BaseSkillAnimation::DirectionType;
    // The squared distance to (-1, 0) lets a direction with a tiny rounding error still count as
    // left. A zero direction does not: d becomes (1, 0), the sum is 1, and a look animation is
    // turned by 180 degrees.
    const engine::Vector2 d = info.hitDirection - engine::Vector2(-1, 0);
    const bool facesLeft = d.x * d.x + d.y * d.y < 1e-10f;
    // Each case except fix replaces the rotation taken from the mount with a local one.
    switch (animation->directionType) {
        case Direction::fix:
            break;
        case Direction::look:
            placed->SetLocalEulerAngles(facesLeft ? engine::Vector3(0, 0, 0) : engine::Vector3(0, 180, 0));
            break;
        case Direction::angle:
            placed->SetLocalEulerAngles({0, 0, info.hitAngle});
            break;
        case Direction::randomAngle:
            placed->SetLocalEulerAngles({0, 0, static_cast<float>(engine::Random::Range(0, 360))});
            break;
        case Direction::randomLook:
            placed->SetLocalEulerAngles(engine::Random::Range(0, 2) == 1 ? engine::Vector3(0, 0, 0)
                                                                         : engine::Vector3(0, 180, 0));
            break;
        case Direction::randomAngle_30_150:
            placed->SetLocalEulerAngles({0, 0, static_cast<float>(engine::Random::Range(30, 150))});
            break;
    }
    animation->SetDestroyTime(info.hitAnimationTime);
    if (Entity* source = info.sourceEntity.get()) animation->casterTrans = source->cachedTransform();
}

// Shows a skill's hit animation on a target at once, with no number or reaction. The event is
// built only to read the skill's settings through its key, and its delays are ignored. The target
// need not be this controller's owner.
void DamageEffectController::ShowHitEffect(Entity* source, Entity* target, const ScriptableSkill* skill) {
    if (!skill) return;
    const DamageEffectInfo info =
        MakeDamageEffectInfo(source, 1, skill->_intKey, 0, DamageEffectType::Normal, {0, 0}, 0);
    ShowHitEffect(target, *MakeHitEffect(info, 0));
}

// Shows a restored amount as a single number without delay, in the caller's colour instead of the
// one from GetDamageTextColor. The conversion to double rounds amounts above 2^53 that it cannot
// hold exactly.
void DamageEffectController::ShowTHDDamagePopup(bool isHealth, uint64_t amount, Color healthColor, Color manaColor) {
    if (amount == 0) return;
    SetDamageTextUI(ownerEntity.get(), static_cast<double>(amount),
                    isHealth ? DamageEffectType::healthHeal : DamageEffectType::ManaHeal,
                    isHealth ? healthColor : manaColor, 0.0f, {0, 0});
}

}  // namespace game
