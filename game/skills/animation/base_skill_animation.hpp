#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/data/item_info.hpp"

namespace engine {
class SpriteRenderer;
struct Sprite;
}  // namespace engine

namespace game {

// Plays an ordered list of sprites on a renderer (and, in step, on extra renderers with frame lists of their
// own). It plays once and destroys its object, loops, or holds its last frame; it can wait blank before its first
// frame, and other code can give it a lifetime that also fits the frames into that time.
class BaseSkillAnimation : public engine::Component {
public:
    // How the code that places the animation turns it; the animation only stores it.
    enum class DirectionType : int32_t {
        fix = 0,
        look = 1,
        angle = 2,
        randomAngle = 3,
        randomLook = 4,
        randomAngle_30_150 = 5
    };

    struct SubSkillAnimation {
        engine::Ref<engine::SpriteRenderer> spriteRenerer;
        ScriptableSprites spriteData;
        std::vector<const engine::Sprite*> frames;
        void VisitFields(engine::FieldVisitor& v);
    };

    ScriptableSprites SpritesData;
    engine::Ref<engine::SpriteRenderer> SpriteRender;
    std::vector<SubSkillAnimation> subSkillAnimations;
    float playTime = 0;
    bool IsLoop = false;
    bool isOneTimePlaySelfDestroy = true;
    float afterTime = 0;
    DirectionType directionType = DirectionType::fix;

    int32_t frameCount = 0;
    int32_t frameIndex = 0;
    float frameDuration = 0;
    float frameTimer = 0;
    float destroyTimer = 0;
    float destroyTime = 0;
    bool useDestroyTime = false;
    float afterTimer = 0;

    // The object goes once `seconds` have run (after the wait); a shorter time than one pass, or any time on a
    // one-shot, spreads the frames over it.
    void SetDestroyTime(float seconds);
    void ReplayLoopAnimation();
    // Frame i on the main renderer and on every extra one; out of range shows no sprite.
    void ShowFrame(int32_t frame);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void DestroySelf();
    std::vector<const engine::Sprite*> frames_;
    bool destroyRequested_ = false;
};

}  // namespace game
