#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
struct Sprite;
}
namespace engine::ui {
class Image;
}

namespace game {

// Plays a list of sprites frame by frame on one UI image, on the fixed step, once or in a loop.
class UISpriteAnimation : public engine::Component {
public:
    engine::Ref<engine::ui::Image> imageComponent;
    std::vector<const engine::Sprite*> sprites;
    float playTime = 0.0f;
    float delayTime = 0.0f;
    bool isStartPlay = false;
    bool isLoop = true;
    bool isPlaying = false;
    float frameTime = 0.0f;
    float timer = 0.0f;
    int frameIndex = 0;
    std::function<void()> finishedCallback;

    void PlayAnimation();
    void StopAniamtion();
    void SetFirst() { ResetAnimation(); }
    void SetPlayTime(float seconds) { playTime = seconds; }
    void SetSprites(std::vector<const engine::Sprite*> list) { sprites = std::move(list); }
    void SetOnFinished(std::function<void()> callback) { finishedCallback = std::move(callback); }

    void OnEnable() override;
    void FixedUpdate() override { Step(FixedStepLength()); }
    void VisitFields(engine::FieldVisitor& v) override;

    // One fixed step of the given length.
    void Step(float fixedDelta);

private:
    static float FixedStepLength();
    void ResetAnimation();
    void Show(int index);
};

// Raises its event once its delay has passed, and on every frame after until re-armed or disabled.
class EventTimer : public engine::Component {
public:
    bool isEnablePlay = false;
    float delayTime = 0.0f;
    std::function<void()> onComplete;
    bool isPlaying = false;
    float timer = 0.0f;

    void Play() {
        isPlaying = true;
        timer = 0.0f;
    }
    void OnEnable() override;
    void Update() override;
    void Step(float deltaTime);
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace game
