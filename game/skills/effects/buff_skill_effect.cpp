/*
 * Keeps an effect on its target while the matching buff is in the target's list, and destroys it
 * once the buff is missing or expired or the safety time runs out.
 */
#include "game/skills/effects/buff_skill_effect.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "game/core/entity/entity.hpp"
#include "game/data/game_util.hpp"

namespace game {

void BuffSkillEffect::Awake() {
    ownTransform = transform();
    _safeDestory = safeDestroySeconds;
}

const Buff* BuffSkillEffect::FindOwnBuff() const {
    if (!target) return nullptr;
    for (const Buff& b : target->buffs)
        if (b.buffIntKey == buffIntKey) return &b;
    return nullptr;
}

void BuffSkillEffect::Update() {
    if (destroyRequested_) return;
    _safeDestory -= engine::Time::deltaTime();
    const Buff* buff = FindOwnBuff();
    bool done = _safeDestory < 0 || !buff;
    // A found buff implies a live target, as FindOwnBuff returns null without one.
    if (buff) {
        if (GameUtil::GetElapsedSeconds() >= buff->buffTimeEnd) done = true;
        if (engine::Transform* t = target->cachedTransform()) transform()->SetPosition(t->position() + targetPivot);
    }
    if (done) {
        // Keeps later updates from requesting destruction again.
        destroyRequested_ = true;
        engine::Object::Destroy(gameObject());
    }
}

}  // namespace game
