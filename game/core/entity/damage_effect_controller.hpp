#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/core/entity/damage_effect_type.hpp"
#include "game/core/entity/damage_text_display.hpp"

namespace game {

class Entity;
class ScriptableSkill;
class SkillEffectAnimation;

// One received hit or heal waiting to be presented.
struct DamageEffectInfo {
    // Hits the amount is split into; at least 1.
    int32_t hitCount = 1;
    engine::Ref<Entity> sourceEntity;
    int32_t skillIntKey = 0;
    engine::Vector2 hitDirection;
    // The amount of one hit.
    double damageAmount = 0;
    DamageEffectType damageEffectType = DamageEffectType::Normal;
    float spawnAfterDelay = 0;
    float beforeDelay = 0;
    float hitInterval = 0;
    bool showPerHitEffect = false;
    // The skill's hit animation template, copied for each shown animation; may be absent.
    const SkillEffectAnimation* hitAnimation = nullptr;
    int32_t hitSoundType = 0;
    float hitAnimationTime = 0;
    float shakeValue = 0;
    float hitAngle = 0;
};

// A hit reaction (flash, and for the local player's hits the camera shake and hit sound) waiting to fire.
struct HitReactionInfo {
    float remainTime = 0;
    float shakeValue = 0;
    int32_t soundType = 0;
    int32_t hitIndex = 0;
    engine::Ref<Entity> sourceEntity;
};

// A hit animation waiting to be shown.
struct HitEffectInfo {
    float remainTime = 0;
    engine::Vector2 hitDirection;
    const SkillEffectAnimation* hitAnimation = nullptr;
    float hitAnimationTime = 0;
    engine::Ref<Entity> sourceEntity;
    float hitAngle = 0;
};

// Turns each hit or heal an actor receives into its presentation: floating numbers through the actor's damage
// text controller, a hit flash, a camera shake and hit sound when the local player caused it, and the skill's hit
// animation at the actor's effect mount. Health has already changed when a record arrives; one queued record is
// presented per frame.
// Its code, which copies the skills' hit animations, stands with them in game/skills/display/.
class DamageEffectController : public engine::Component {
public:
    static const engine::Color normalTextColor;
    static const engine::Color critTextColor;
    static const engine::Color healthHealTextColor;
    static const engine::Color manaHealTextColor;
    static const engine::Color addDamageTextColor;
    static const engine::Color poisonTextColor;
    static const engine::Color missTextColor;

    engine::Ref<Entity> ownerEntity;
    std::vector<DamageEffectInfo> damageEffectInfos;
    std::vector<std::unique_ptr<HitEffectInfo>> hitEffectInfos;
    std::vector<std::unique_ptr<HitReactionInfo>> hitReactionInfos;
    engine::Ref<DamageTextDisplay> damageTextController;

    void Initialize(Entity* owner);
    // Gives the damage text controller back and drops the queued records; pending reactions stay.
    void ClearUIDamageText();
    // Queues one record; the amount is the total of all hits.
    void AddDamageEffectInfo(Entity* source, int32_t hitCount, int32_t skillIntKey, double damageAmount,
                             DamageEffectType type, engine::Vector2 hitDirection, float hitAngle);
    // The per-frame work, called by the owner.
    void OnUpdate();
    void SetDamageTextUI(Entity* entity, double amount, DamageEffectType type, engine::Color color, float delay,
                         engine::Vector2 direction);
    // True while a damage text controller is held and its object is active; the owner keeps its health bar shown.
    bool IsActiveUIDamageText() const;
    void ShowTHDDamagePopup(bool isHealth, uint64_t amount, engine::Color healthColor, engine::Color manaColor);

    // One hit animation at the entity's effect mount, turned by the animation's direction type.
    static void ShowHitEffect(Entity* entity, const HitEffectInfo& info);
    // The skill's hit animation on the target at once, whatever its delays.
    static void ShowHitEffect(Entity* source, Entity* target, const ScriptableSkill* skill);

    static engine::Color GetDamageTextColor(DamageEffectType type);
    // The record for the arguments, its timing taken from the skill when the key names one.
    static DamageEffectInfo MakeDamageEffectInfo(Entity* source, int32_t hitCount, int32_t skillIntKey,
                                                 double damageAmount, DamageEffectType type,
                                                 engine::Vector2 hitDirection, float hitAngle);

private:
    void ShowDamageTexts(const DamageEffectInfo& info);
    void ShowDamageText(const DamageEffectInfo& info, float delay);
    void AddHitReactions(const DamageEffectInfo& info);
    void AddHitEffects(const DamageEffectInfo& info);
    void PlayHitReaction(const HitReactionInfo& reaction);

    bool initialized_ = false;
};

}  // namespace game
