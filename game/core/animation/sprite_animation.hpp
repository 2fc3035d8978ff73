#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/data/sprite_ref.hpp"

namespace game {

// One row of frames stepped at the fixed time step. Shared by the single-row and the list components.
struct SpriteAnimationInfo {
    std::vector<SpriteRef> sprites;
    float playTime = 0;
    float delayTime = 0;
    bool isLoop = true;
    int32_t index = 0;
    float changeTime = 0;
    float deltaTime = 0;
    std::function<void()> onFinished;

    // One fixed step on the renderer; false once a one-shot row has finished (after its callback) or when the row
    // has no frames.
    bool Step(engine::SpriteRenderer* renderer, float fixedDelta);
    // Seconds per frame: the play time over the frame count (0 for an empty row).
    void ComputeChangeTime();
    void Show(engine::SpriteRenderer* renderer, int32_t frame) const;
    void VisitFields(engine::FieldVisitor& v);
};

// Plays one row of sprites on a renderer, from its editor settings when enabled.
class SpriteAnimation : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> rendererComponent;
    std::vector<SpriteRef> sprites;
    float playTime = 0;
    float delayTime = 0;
    bool isStartPlay = false;
    bool isLoop = true;
    bool isAutoClear = true;
    bool isPlay = false;
    float changeTime = 0;
    float deltaTime = 0;
    int32_t index = 0;
    std::function<void()> onFinished;

    bool IsPlay() const { return isPlay; }
    void PlayAnimation();
    void StopAniamtion();
    void SetFirst() { ResetAnimation(); }
    void SetFirstSprite();
    void SetLastSprite();
    void SetSprites(std::vector<SpriteRef> sprites_) { sprites = std::move(sprites_); }
    void SetPlayTime(float seconds) { playTime = seconds; }
    void SetOnFinished(std::function<void()> callback) { onFinished = std::move(callback); }
    void ResetAnimation();

    void OnEnable() override;
    void FixedUpdate() override;
    void VisitFields(engine::FieldVisitor& v) override;
};

// Several rows on one renderer, one playing at a time: the breakable props' animation.
class SpriteAnimationList : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> rendererComponent;
    std::vector<SpriteAnimationInfo> infos;
    bool isStartPlay = false;
    bool isPlay = false;
    int32_t currentIndex = 0;

    bool IsPlay() const { return isPlay; }
    void PlayAnimation(int32_t i);
    void StopAniamtion(int32_t i);
    void SetFirstSprite(int32_t i);
    void SetLastSprite(int32_t i);
    void SetOnFinished(int32_t i, std::function<void()> callback);

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    SpriteAnimationInfo* Entry(int32_t i);
};

}  // namespace game
