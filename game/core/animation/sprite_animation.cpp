/*
 * Steps rows of sprites on the fixed update, either a single row or one chosen from a list. Both
 * components pass their state to StepRow, which advances index and time, and they stop playing
 * when it returns false. The time per frame must have been computed before stepping:
 * ResetAnimation does so for the single row, Awake for the list.
 */
#include "game/core/animation/sprite_animation.hpp"

#include <algorithm>

#include "engine/core/time.hpp"

namespace game {

void SpriteAnimationInfo::ComputeChangeTime() {
    // Four sprites over 1 second give 0.25 each; an empty row gives 0 instead of dividing by zero.
    changeTime = sprites.empty() ? 0.0f : playTime / static_cast<float>(sprites.size());
}

void SpriteAnimationInfo::Show(engine::SpriteRenderer* renderer, int32_t frame) const {
    // A frame outside the row leaves the renderer as it is, including the -1 that SetLastSprite
    // passes for an empty row.
    if (!renderer || frame < 0 || frame >= static_cast<int32_t>(sprites.size())) return;
    renderer->sprite = SpriteOf(&sprites[static_cast<size_t>(frame)]);
}

namespace {

// One fixed step of a row: at most one frame changes, the surplus time carries over, and every comparison is
// strict. False once a one-shot row has finished (after its callback) or when the row has no frames.
bool StepRow(const std::vector<SpriteRef>& sprites, float delayTime, bool isLoop, float changeTime, int32_t& index,
             float& deltaTime, engine::SpriteRenderer* renderer, float fixedDelta,
             const std::function<void()>& onFinished) {
    const int32_t n = static_cast<int32_t>(sprites.size());
    if (n == 0) return false;
    deltaTime += fixedDelta;
    if (index < n - 1) {
        if (deltaTime > changeTime) {
            ++index;
            deltaTime -= changeTime;
            if (renderer) renderer->sprite = SpriteOf(&sprites[static_cast<size_t>(index)]);
        }
        return true;
    }
    if (isLoop) {
        // The last frame of a loop stays for the longer of the two times, not their sum: a delay
        // of 0.5 with a change time of 0.1 holds it for 0.5.
        const float hold = std::max(delayTime, changeTime);
        if (deltaTime > hold) {
            index = 0;
            deltaTime -= hold;
            if (renderer) renderer->sprite = SpriteOf(&sprites.front());
        }
        return true;
    }
    // A one-shot finishes on the first step that begins on its last frame, without waiting for
    // changeTime.
    if (onFinished) {
        // A copy: the callback may replace itself.
        std::function<void()> callback = onFinished;
        callback();
    }
    return false;
}

}  // namespace

bool SpriteAnimationInfo::Step(engine::SpriteRenderer* renderer, float fixedDelta) {
    return StepRow(sprites, delayTime, isLoop, changeTime, index, deltaTime, renderer, fixedDelta, onFinished);
}

void SpriteAnimation::ResetAnimation() {
    deltaTime = 0;
    index = 0;
    // Computed again on each reset, so a changed playTime or sprite list takes effect from here.
    changeTime = sprites.empty() ? 0.0f : playTime / static_cast<float>(sprites.size());
    SetFirstSprite();
}

void SpriteAnimation::PlayAnimation() {
    ResetAnimation();
    isPlay = true;
}

void SpriteAnimation::StopAniamtion() {
    ResetAnimation();
    isPlay = false;
}

void SpriteAnimation::SetFirstSprite() {
    if (rendererComponent && !sprites.empty()) rendererComponent->sprite = SpriteOf(&sprites.front());
}

void SpriteAnimation::SetLastSprite() {
    if (rendererComponent && !sprites.empty()) rendererComponent->sprite = SpriteOf(&sprites.back());
}

void SpriteAnimation::OnEnable() {
    if (sprites.empty()) return;
    if (isStartPlay) isPlay = true;
    // Without isAutoClear the row carries on from the frame and time it had when it was disabled.
    if (isAutoClear) ResetAnimation();
}

void SpriteAnimation::FixedUpdate() {
    if (!isPlay) return;
    if (!StepRow(sprites, delayTime, isLoop, changeTime, index, deltaTime, rendererComponent.get(),
                 engine::Time::fixedDeltaTime(), onFinished))
        isPlay = false;
}

void SpriteAnimationList::Awake() {
    for (SpriteAnimationInfo& info : infos) {
        info.deltaTime = 0;
        info.index = 0;
        // This is the only place the list computes the frame times, so an entry altered later
        // needs its own ComputeChangeTime call.
        info.ComputeChangeTime();
    }
}

void SpriteAnimationList::OnEnable() {
    if (!infos.empty() && isStartPlay) isPlay = true;
}

void SpriteAnimationList::FixedUpdate() {
    if (!isPlay) return;
    SpriteAnimationInfo* info = Entry(currentIndex);
    // Only the current entry advances; an index outside the list stops playback.
    isPlay = info ? info->Step(rendererComponent.get(), engine::Time::fixedDeltaTime()) : false;
}

SpriteAnimationInfo* SpriteAnimationList::Entry(int32_t i) {
    if (i < 0 || i >= static_cast<int32_t>(infos.size())) return nullptr;
    return &infos[static_cast<size_t>(i)];
}

void SpriteAnimationList::PlayAnimation(int32_t i) {
    SpriteAnimationInfo* info = Entry(i);
    if (!info) return;
    // Nothing is drawn here. Step writes a sprite only when the index changes, so SetFirstSprite
    // is what puts frame 0 on screen.
    currentIndex = i;
    info->deltaTime = 0;
    info->index = 0;
    isPlay = true;
}

void SpriteAnimationList::StopAniamtion(int32_t i) {
    SpriteAnimationInfo* info = Entry(i);
    if (!info) return;
    info->deltaTime = 0;
    info->index = 0;
    // isPlay is shared by the whole list, so stopping any valid entry halts playback, whichever
    // entry is current.
    isPlay = false;
}

void SpriteAnimationList::SetFirstSprite(int32_t i) {
    if (SpriteAnimationInfo* info = Entry(i)) info->Show(rendererComponent.get(), 0);
}

void SpriteAnimationList::SetLastSprite(int32_t i) {
    if (SpriteAnimationInfo* info = Entry(i))
        info->Show(rendererComponent.get(), static_cast<int32_t>(info->sprites.size()) - 1);
}

void SpriteAnimationList::SetOnFinished(int32_t i, std::function<void()> callback) {
    // An index outside the list drops the callback silently.
    if (SpriteAnimationInfo* info = Entry(i)) info->onFinished = std::move(callback);
}

}  // namespace game
