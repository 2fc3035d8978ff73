/*
 * Picks a sprite by animation type and frame from a character's set and puts it on one renderer.
 * The type and frame are remembered, so that a new set can show the same pose at once.
 */
#include "game/skills/animation/sub_animation.hpp"

#include "engine/core/fields.hpp"

namespace game {

void SubAnimation::Awake() {
    // A set assigned before waking takes precedence over the path.
    if (!spritesToAnimate && !spritesToAnimatePath.empty())
        spritesToAnimate = ScriptableCharacterSprites::Load(spritesToAnimatePath);
}

void SubAnimation::SetSpritesToAnimate(const ScriptableCharacterSprites* sprites) {
    spritesToAnimate = sprites;
    ChangeSprite(animationType, spriteIndex);
}

// A missing set or an index out of range yields a null sprite reference, but the request is still
// recorded for the next set.
void SubAnimation::ChangeSprite(int32_t type, int32_t index) {
    const SpriteRef* sprite = nullptr;
    if (spritesToAnimate && index >= 0 && type >= 0 &&
        type < static_cast<int32_t>(spritesToAnimate->spriteInfos.size())) {
        const auto& row = spritesToAnimate->spriteInfos[static_cast<size_t>(type)].sprites;
        if (index < static_cast<int32_t>(row.size())) sprite = &row[static_cast<size_t>(index)];
    }
    ChangeSprite(type, index, sprite);
}

void SubAnimation::ChangeSprite(int32_t type, int32_t index, const SpriteRef* sprite) {
    animationType = type;
    spriteIndex = index;
    if (renderer) renderer->sprite = SpriteOf(sprite);
}

void SubAnimation::SetAlpha(float alpha) {
    if (renderer) renderer->color.a = alpha;
}

void SubAnimation::IsEnable(bool flag) {
    if (renderer) renderer->SetEnabled(!flag);
}

void SubAnimation::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("renderer", renderer);
    // The field carries the path; Awake turns it into the pointer.
    v.Field("spritesToAnimate", spritesToAnimatePath);
}

}  // namespace game
