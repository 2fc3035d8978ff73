/*
 * Steps a UI image through its sprites on the fixed step, and runs a separate event timer on the
 * frame's delta. Playing, stopping and enabling go through ResetAnimation, which sets the frame
 * time and shows the first sprite. Step then spends the gathered time to move frameIndex on.
 */
#include "game/ui/sprite_animation.hpp"

#include <algorithm>

#include "engine/core/fields.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/image.hpp"

namespace game {

float UISpriteAnimation::FixedStepLength() { return engine::Time::fixedDeltaTime(); }

void UISpriteAnimation::Show(int index) {
    if (imageComponent && index >= 0 && index < static_cast<int>(sprites.size()))
        imageComponent->SetSprite(sprites[static_cast<size_t>(index)]);
}

void UISpriteAnimation::ResetAnimation() {
    timer = 0.0f;
    frameIndex = 0;
    // With no frames there is nothing to show and no frame time; the animation stays where it is.
    if (sprites.empty()) return;
    // Six tenths of a second over 3 sprites gives 0.2 s each. A changed playTime counts only from
    // the next reset.
    frameTime = playTime / static_cast<float>(sprites.size());
    Show(0);
}

void UISpriteAnimation::PlayAnimation() {
    ResetAnimation();
    isPlaying = true;
}

void UISpriteAnimation::StopAniamtion() {
    ResetAnimation();
    isPlaying = false;
}

void UISpriteAnimation::OnEnable() {
    if (sprites.empty()) return;
    // Without isStartPlay the flag is left alone, so an animation that was playing goes on, from
    // its first frame.
    if (isStartPlay) isPlaying = true;
    ResetAnimation();
}

void UISpriteAnimation::Step(float fixedDelta) {
    if (!isPlaying || sprites.empty()) return;
    timer += fixedDelta;
    int last = static_cast<int>(sprites.size()) - 1;
    if (frameIndex < last) {
        if (timer > frameTime) {
            ++frameIndex;
            // Keeps the remainder so that the pace does not drift: with 0.05 s frames, a timer of
            // 0.06 carries 0.01 over.
            timer -= frameTime;
            Show(frameIndex);
        }
        return;
    }
    // A single run ends on the first step after the one that showed the last sprite.
    if (!isLoop) {
        if (finishedCallback) finishedCallback();
        isPlaying = false;
        return;
    }
    // Before a loop restarts, the last sprite stays for delayTime, but never for less than one
    // frame time.
    float hold = std::max(delayTime, frameTime);
    if (timer > hold) {
        frameIndex = 0;
        timer -= hold;
        Show(0);
    }
}

void UISpriteAnimation::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("imageComponent", imageComponent);
    v.Field("playTime", playTime);
    v.Field("delayTime", delayTime);
    v.Field("isStartPlay", isStartPlay);
    v.Field("isLoop", isLoop);
}

void EventTimer::OnEnable() {
    if (isEnablePlay) {
        isPlaying = true;
        timer = 0.0f;
    } else {
        isPlaying = false;
    }
}

void EventTimer::Update() { Step(engine::Time::deltaTime()); }

void EventTimer::Step(float deltaTime) {
    if (!isPlaying) return;
    timer += deltaTime;
    if (timer >= delayTime && onComplete) onComplete();
}

void EventTimer::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("isEnablePlay", isEnablePlay);
    v.Field("delayTime", delayTime);
}

}  // namespace game
