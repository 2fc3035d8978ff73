#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/data/scriptable_character_sprites.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class CostumeInfo;
struct BaseNpcInfo;
class Entity;
struct MonsterInfo;

// Draws an actor as a frame-by-frame sprite animation: one row of its sprite set at a time, chosen from seven
// state flags its owner rewrites every frame, with a fade-in, a white hit flash laid over the body, a ground
// shadow and left/right facing. It makes no game decisions; the owner drives it from its own frame step.
class AnimationController : public engine::Component {
public:
    struct AnimationTimeInfo {
        float playTime = 0;
        float frameTime = 0;
        bool isLoop = false;
    };

    static constexpr float idlePlayTime = 0.5f;
    static constexpr float idleSpriteChangeTime = 0.25f;
    static constexpr float shortHitColorTime = 0.2f;
    static constexpr float hitColorTime = 0.5f;
    static constexpr const char* shadowPath = "Entities/CharacterShadow";

    bool isInitialized = false;
    const ScriptableCharacterSprites* SpriteData = nullptr;
    // Where a template names the sprite set; loaded by Initialize when SpriteData is not set.
    std::string spriteDataPath;
    engine::Ref<engine::Transform> cachedTransform;
    engine::Ref<engine::SpriteRenderer> _spriteRender;
    engine::Ref<engine::SpriteRenderer> _hitSpriteRender;
    int32_t frameIndex = 0;
    int32_t currentAnimationType = -1;
    float frameTimer = 0;
    std::array<AnimationTimeInfo, kAnimationTypeCount> animationTimes{};
    bool isCurrentLoop = false;
    std::array<bool, kAnimationTypeCount> States{};
    engine::Ref<engine::GameObject> _shadowAnimation;
    engine::Ref<engine::Transform> shadowTransform;
    float fadeTimer = 0;
    float fadeTime = 1.0f;
    float baseAlpha = 1.0f;
    bool isHitAnimation = false;
    float hitColorTimer = 0;
    float hitColorDuration = 0;
    float lastDirectionY = 0;
    float lastShadowDirectionY = 0;

    virtual void Play(AnimationType type);
    virtual void SetFrameSprite(int32_t index);
    virtual bool ChangeAnimationPlayTime(AnimationType type, float seconds);
    virtual void PlayByStates();
    virtual void Initialize(Entity* owner);
    virtual bool IsDeathState() const { return States[static_cast<int>(AnimationType::death)]; }
    virtual bool SetAlpha(float ratio);

    // Replaces the rows and chooses again; the frame times stay those computed for the previous rows.
    void SetSpriteData(const ScriptableCharacterSprites* sprites);
    void SetSpriteData(const MonsterInfo& info);
    void SetSpriteData(const CostumeInfo& info);
    void SetSpriteData(const BaseNpcInfo& info);
    void ChangeAnimation(bool force);
    bool HasAnimationType(AnimationType type) const;
    void OnUpdate();
    void ChangeDirection(engine::Vector3 rotation);
    void StartFadeInAnimation();
    void SetHitColor(bool shortFlash);
    bool IsHitColorTime() const { return hitColorTimer > 0; }
    void ShowShadow() { SetShadowActive(true); }
    void HideShadow() { SetShadowActive(false); }
    void ChangeEndDeathSprite();

    void NextFrame();
    void UpdateFrame();
    void UpdateFade();
    void UpdateHitColor();
    void VisitFields(engine::FieldVisitor& v) override;

    // The state flag of a type.
    bool& State(AnimationType type) { return States[static_cast<int>(type)]; }

private:
    const std::vector<SpriteRef>* Row(int32_t type) const;
    int32_t FrameCount(int32_t type) const;
    void SetShadowActive(bool active);
    void SetDefinitionSprites(const ScriptableCharacterSprites* sprites, bool flipX, float idleTime, float moveTime,
                              const float* hitTime, const float* deathTime);

    // Timing and flags exist once an Initialize got past the sprite checks.
    bool hasTiming_ = false;
};

}  // namespace game
