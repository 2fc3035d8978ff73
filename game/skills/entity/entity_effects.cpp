// The actors' skill effects: the templates a skill names, copied at the actor.

#include <exception>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "game/core/entity/entity.hpp"
#include "game/core/options/camera_off_state.hpp"
#include "game/core/options/option_settings.hpp"
#include "game/data/game_util.hpp"
#include "game/skills/effects/buff_skill_effect.hpp"
#include "game/skills/effects/one_time_target_skill_effect.hpp"
#include "game/skills/effects/skill_effect_animation.hpp"
#include "game/skills/kinds/dot_fixed_range_skill.hpp"
#include "game/skills/kinds/range_damage_skill.hpp"

namespace game {
namespace {

const engine::Vector3 kUnturned{0, 0, 0};
const engine::Vector3 kHalfTurn{0, 180, 0};

// The one-time effect template of a skill kind that shows one when it lands, or null.
const OneTimeTargetSkillEffect* OneTimeEffectOf(const ScriptableSkill* skill) {
    // A null skill, from a key that was not found, fails both casts and falls through to null, so
    // callers may pass a lookup result straight in.
    if (const auto* heal = dynamic_cast<const HealSkill*>(skill)) return heal->effect();
    if (const auto* range = dynamic_cast<const RangeDamageSkill*>(skill)) return range->effect();
    return nullptr;
}

// Offsets a fresh one-time effect from the spawner's pivot for its animation and turns it by the animation's
// direction type, both for a facing. False when the copy carries no skill animation (nothing is changed).
bool PrepareOneTimeEffect(const Entity& spawner, OneTimeTargetSkillEffect& effect, engine::Vector2 facing) {
    auto* animation = effect.gameObject()->GetComponentInChildren<BaseSkillAnimation>(true);
    if (!animation) return false;
    const auto* effectAnimation = dynamic_cast<SkillEffectAnimation*>(animation);
    // A plain skill animation has no pivot setting of its own, so it is placed by the bottom
    // pivot.
    const SpawnPivot pivot = effectAnimation ? effectAnimation->effectAnimationPivot : SpawnPivot::Bottom;
    effect.SetPivot(ScriptableSkill::SpawnPivotOffset(&spawner, pivot, facing));
    // Only a facing equal to right counts as right. Left, up, down and zero all take the half turn
    // in the look case below.
    const bool right = facing == engine::Vector2::right();
    switch (animation->directionType) {
        case BaseSkillAnimation::DirectionType::look:
            effect.transform()->SetLocalEulerAngles(right ? kUnturned : kHalfTurn);
            break;
        case BaseSkillAnimation::DirectionType::randomLook:
            // The facing plays no part here: either turn can come out, drawn anew for each copy.
            effect.transform()->SetLocalEulerAngles(engine::Random::Range(0, 2) == 0 ? kUnturned : kHalfTurn);
            break;
        default:
            break;
    }
    // True tells the caller that the pivot was set, also when the direction type left the rotation
    // as it was.
    return true;
}

// Copies the whole object the template sits on and returns the effect component of the copy, so
// the template itself is not changed by what callers set afterwards. Null when the copy could not
// be made or has no such component.
OneTimeTargetSkillEffect* CopyOf(const OneTimeTargetSkillEffect& tmpl) {
    engine::GameObject* go = engine::Instantiate(tmpl.gameObject());
    return go ? go->GetComponent<OneTimeTargetSkillEffect>() : nullptr;
}

}  // namespace

// The effect mount wins when there is one; otherwise the effect starts at the entity's own
// position.
engine::Vector3 Entity::EffectSpawnPosition() const {
    if (engine::Transform* mount = effectMount()) return mount->position();
    return transform()->position();
}

// Without a mount the answer is zero rotation and not the entity's own turn, unlike the position
// above. SkillEffectAnimation::Update asks for it again each frame when it follows its parent.
engine::Vector3 Entity::EffectSpawnRotation() const {
    if (engine::Transform* mount = effectMount()) return mount->eulerAngles();
    return kUnturned;
}

void Entity::RpcCastingSkillAnimation(Entity* caster, int32_t skillKey, int32_t, engine::Vector2 position) {
    if (CameraOffState::CameraOff || !caster) return;
    try {
        // Stored before the skill is looked up, so a key that finds no skill still updates the
        // caster's position value.
        caster->NonTargetSkillPosition = position;
        const ScriptableSkill* skill = ScriptableSkill::Find(skillKey);
        if (!skill) return;
        if (!skill->castSkillAnimationPath.empty()) {
            if (const SkillEffectAnimation* tmpl = skill->castSkillAnimation()) {
                engine::GameObject* go = engine::Instantiate(tmpl->gameObject(), caster->EffectSpawnPosition());
                if (go) {
                    go->transform()->SetEulerAngles(caster->EffectSpawnRotation());
                    if (auto* animation = go->GetComponent<SkillEffectAnimation>()) {
                        // A looping cast has no natural end, so its life is the cast and attack
                        // times together: 0.5 and 1 give 1.5. Any other animation lives for its
                        // own play time.
                        animation->SetDestroyTime(skill->isLoopCastAnimation ? skill->castTime + skill->attackTime
                                                                             : animation->playTime);
                        // Set on every copy, but the animation turns with the caster only when its
                        // followParentDirect is on.
                        animation->parentEntity = caster;
                    }
                }
            }
        }
        if (skill->showSpeechBubble) {
            // A skill without its own bubble text uses a term built from its name, so a skill
            // named Fireball asks for "Speech_Fireball". Either way the term goes through
            // localization before it is shown.
            const std::string term =
                skill->speechBubbleText.empty() ? "Speech_" + skill->name : skill->speechBubbleText;
            caster->ShowSpeechBubble(GameUtil::GetLocalizedText(term), false, 0.5f);
        }
    } catch (const std::exception&) {
        // The exception ends here: a failed animation or bubble is logged and does not reach the
        // caller.
        engine::Log::Error("ERROR Casting");
    }
}

// Shows a buff's effect on this entity. An unknown key, a skill that is not a buff and a buff
// without an effect template all end quietly at the null template.
void Entity::SpawnClientBuff(int32_t buffKey) {
    const auto* skill = dynamic_cast<const BuffSkill*>(ScriptableSkill::Find(buffKey));
    const BuffSkillEffect* tmpl = skill ? skill->effect() : nullptr;
    if (!tmpl) return;
    // One offset serves twice: it places the copy now and is handed to the effect with its target,
    // so both work from the same pivot even if the entity turns in between.
    const engine::Vector3 offset = ScriptableSkill::SpawnPivotOffset(this, skill->skillSpawnPivot, lookDirection);
    engine::GameObject* go = engine::Instantiate(tmpl->gameObject(), transform()->position() + offset);
    if (!go) return;
    // Replaces any turn the template brought along; the facing only enters through the offset.
    go->transform()->SetEulerAngles(kUnturned);
    if (auto* effect = go->GetComponent<BuffSkillEffect>()) {
        effect->target = this;
        effect->targetPivot = offset;
        effect->buffIntKey = buffKey;
    }
}

// Plays the landing effect of a heal or range damage skill from this entity, which supplies the
// pivot and the facing. For other kinds OneTimeEffectOf gives null and nothing is shown.
void Entity::TargetSpawnEffect(int32_t skillKey, bool fullScreen, Entity* target) {
    if (CameraOffState::CameraOff) return;
    try {
        if (const OneTimeTargetSkillEffect* tmpl = OneTimeEffectOf(ScriptableSkill::Find(skillKey)))
            SpawnOneTimeEffect(*tmpl, fullScreen, target);
    } catch (const std::exception&) {
        engine::Log::Error("ERROR : " + std::to_string(skillKey));
    }
}

void Entity::SpawnOneTimeEffect(const OneTimeTargetSkillEffect& tmpl, bool fullScreen, Entity* target) {
    OneTimeTargetSkillEffect* effect = CopyOf(tmpl);
    if (!effect) return;
    // The result is ignored on purpose of flow: a copy without a skill animation still plays, with
    // the pivot and turn it came with.
    PrepareOneTimeEffect(*this, *effect, lookDirection);
    // A full-screen effect is handed over whole; the target is not used and InitializePosition is
    // not called from here.
    if (fullScreen) {
        AttachFullScreenEffect(*effect, lookDirection);
        return;
    }
    // The target is put in place before InitializePosition runs, so keep this order. With a null
    // target the copy keeps the target value it was made with.
    if (target) effect->target = target->cachedTransform();
    effect->InitializePosition();
}

// Plays a fixed area's ground effect at a point instead of on an entity. The direction passed in,
// not this entity's own look direction, decides the pivot offset and the turn.
void Entity::RpcDotRangeSkillNontargetEffect(int32_t skillKey, engine::Vector2 position, engine::Vector2 direction) {
    if (CameraOffState::CameraOff) return;
    try {
        const auto* skill = dynamic_cast<const DotFixedRangeSkill*>(ScriptableSkill::Find(skillKey));
        const OneTimeTargetSkillEffect* tmpl = skill ? skill->nonTargetSkillEffect() : nullptr;
        if (!tmpl) return;
        OneTimeTargetSkillEffect* effect = CopyOf(*tmpl);
        if (!effect || !PrepareOneTimeEffect(*this, *effect, direction)) return;
        // The flag and the point must both be set before InitializePosition is called, since no
        // target entity is given here.
        effect->NontTargetInitSkill = true;
        effect->NonTargetPos = position;
        effect->InitializePosition();
    } catch (const std::exception&) {
        engine::Log::Error("ERROR : " + std::to_string(skillKey));
    }
}

}  // namespace game
