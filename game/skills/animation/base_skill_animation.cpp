/*
 * Steps a skill effect through its sprite frames and destroys the object when its run or its given
 * lifetime ends. Awake resolves the sprite lists and derives the time per frame; Update then
 * handles the opening wait, the lifetime and the frame steps in that order. All drawing goes
 * through ShowFrame, which keeps the extra renderers on the same frame number as the main one.
 */
#include "game/core/options/option_settings.hpp"
#include "game/skills/animation/base_skill_animation.hpp"

#include <cmath>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/core/animation/sprite_fields.hpp"

namespace game {
namespace {

// Frames are looked up once, so showing one only swaps the renderer's sprite.
std::vector<const engine::Sprite*> ResolveFrames(const ScriptableSprites& data) {
    // One entry per reference in the same order, so a frame number means the same in both lists.
    std::vector<const engine::Sprite*> out;
    out.reserve(data.sprites.size());
    for (const SpriteRef& s : data.sprites) out.push_back(engine::LoadSprite(s.reference));
    return out;
}

const engine::Sprite* FrameOf(const std::vector<const engine::Sprite*>& frames, int32_t frame) {
    // Out of range, including the -1 used for a blank, gives no sprite. An extra list shorter than
    // the main one therefore goes blank once its frames run out.
    if (frame < 0 || frame >= static_cast<int32_t>(frames.size())) return nullptr;
    return frames[static_cast<size_t>(frame)];
}

}  // namespace

void BaseSkillAnimation::SubSkillAnimation::VisitFields(engine::FieldVisitor& v) {
    v.Field("spriteRenerer", spriteRenerer);
    VisitSpriteRefs(v, "spriteData", spriteData.sprites);
}

void BaseSkillAnimation::Awake() {
    // Later changes to SpritesData are not picked up, because playback reads only the lists
    // resolved here.
    frames_ = ResolveFrames(SpritesData);
    for (SubSkillAnimation& sub : subSkillAnimations) sub.frames = ResolveFrames(sub.spriteData);
    if (!SpriteRender) SpriteRender = GetComponent<engine::SpriteRenderer>();
    if (!SpriteRender) engine::Log::Error("Sprite renderer is missing on skill animation " + name());
    if (!SpritesData.sprites.empty()) {
        ShowFrame(afterTime > 0 ? -1 : 0);
        frameIndex = 0;
        frameCount = static_cast<int32_t>(SpritesData.sprites.size());
        frameTimer = 0;
        useDestroyTime = false;
        // A playTime of 0.5 over 10 frames gives 0.05 seconds each.
        frameDuration = playTime / static_cast<float>(frameCount);
    } else {
        engine::Log::Error("skillAnimationError : " + name());
    }
}

void BaseSkillAnimation::OnEnable() {
    // The option is read only on enabling. Update does not look at it, so a hidden effect still
    // runs its time and ends as usual.
    const bool show = OptionSettings::ShowSkillEffect == 1;
    if (SpriteRender) SpriteRender->SetEnabled(show);
    for (SubSkillAnimation& sub : subSkillAnimations)
        if (sub.spriteRenerer) sub.spriteRenerer->SetEnabled(show);
}

void BaseSkillAnimation::DestroySelf() {
    // One Update can get here twice, when the lifetime and the last frame of a one-shot run out
    // together.
    if (destroyRequested_) return;
    destroyRequested_ = true;
    engine::Object::Destroy(gameObject());
}

void BaseSkillAnimation::Update() {
    const float dt = engine::Time::deltaTime();
    // Returning here keeps the wait out of both the lifetime and the frame time.
    if (afterTime > 0 && afterTime > afterTimer) {
        afterTimer += dt;
        ShowFrame(-1);
        return;
    }
    if (useDestroyTime) {
        destroyTimer += dt;
        if (destroyTimer >= destroyTime) {
            useDestroyTime = false;
            DestroySelf();
        }
    }
    if (!SpriteRender) return;
    // Without a positive frame time the frames cannot be stepped: a one-shot ends, anything else stays put.
    if (!(frameDuration > 0) || !std::isfinite(frameDuration)) {
        if (!IsLoop && isOneTimePlaySelfDestroy)
            DestroySelf();
        else if (!IsLoop && frameCount > 0)
            ShowFrame(frameCount - 1);
        return;
    }
    frameTimer += dt;
    if (frameTimer < frameDuration) return;
    // The guard above ensures a positive frameDuration, without which this loop could not end.
    // After a long frame it catches up: 0.35 seconds at 0.1 per frame takes three steps and
    // carries about 0.05 over.
    while (frameTimer >= frameDuration) {
        if (frameIndex > frameCount) return;
        frameTimer -= frameDuration;
        // frameIndex is the next frame to show, so it equals frameCount while the last frame is on
        // screen; the end is handled one step later.
        if (frameIndex == frameCount) {
            if (IsLoop) {
                frameIndex = 0;
            } else if (isOneTimePlaySelfDestroy) {
                DestroySelf();
                return;
            } else {
                frameIndex = frameCount - 1;
            }
        }
        ShowFrame(frameIndex);
        ++frameIndex;
    }
}

// Call it after Awake, which clears useDestroyTime and recomputes frameDuration when there are
// sprites.
void BaseSkillAnimation::SetDestroyTime(float seconds) {
    destroyTime = seconds;
    useDestroyTime = true;
    if (seconds == playTime) return;
    // With a playTime of 1 and 10 frames, 0.5 seconds gives 0.05 per frame. At 2 seconds a
    // one-shot slows to 0.2, while a loop keeps 0.1 and repeats.
    if ((seconds < playTime || !IsLoop) && frameCount > 0) frameDuration = seconds / static_cast<float>(frameCount);
}

void BaseSkillAnimation::ReplayLoopAnimation() {
    if (!IsLoop) return;
    frameIndex = 0;
    frameTimer = 0;
    ShowFrame(0);
}

void BaseSkillAnimation::ShowFrame(int32_t frame) {
    if (SpriteRender) SpriteRender->sprite = FrameOf(frames_, frame);
    for (SubSkillAnimation& sub : subSkillAnimations)
        if (sub.spriteRenerer) sub.spriteRenerer->sprite = FrameOf(sub.frames, frame);
}

void BaseSkillAnimation::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    VisitSpriteRefs(v, "SpritesData", SpritesData.sprites);
    v.Field("SpriteRender", SpriteRender);
    v.Field("subSkillAnimations", subSkillAnimations);
    v.Field("playTime", playTime);
    v.Field("IsLoop", IsLoop);
    v.Field("isOneTimePlaySelfDestroy", isOneTimePlaySelfDestroy);
    v.Field("afterTime", afterTime);
    v.Field("directionType", directionType);
}

}  // namespace game
