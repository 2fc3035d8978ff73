/*
 * Plays a character's sprite rows over time. The owner sets flags in States and calls
 * ChangeAnimation; PlayByStates turns the flags into one type by priority, Play starts that row,
 * and OnUpdate advances fade, frames and hit flash by the frame's delta time. Frames reach the
 * renderer through SetFrameSprite, which also keeps the hit overlay in step during a flash.
 * Initialize has to find a renderer and at least one filled row first, since hasTiming_ holds back
 * playing and timing until then.
 */
#include "game/core/animation/animation_controller.hpp"

#include "engine/assets/game_object_template.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "game/core/entity/entity.hpp"
#include "game/core/resource_cache.hpp"
#include "game/data/costume_info.hpp"
#include "game/data/monster_info.hpp"
#include "game/data/npc_info.hpp"

namespace game {
namespace {

constexpr int kIdle = static_cast<int>(AnimationType::idle);
constexpr int kDeath = static_cast<int>(AnimationType::death);

// Default timing of a type; playTime is the seconds for one pass through the whole row, not for a
// single frame.
struct Timing {
    AnimationType type;
    float playTime;
    bool loop;
};
// Only idle and move loop. The others are one-shots, which ChangeAnimation normally lets run to
// their end.
constexpr Timing kTimings[kAnimationTypeCount] = {
    {AnimationType::idle, 1.0f, true},     {AnimationType::move, 0.5f, true},     {AnimationType::attack1, 1.0f, false},
    {AnimationType::attack2, 1.0f, false}, {AnimationType::attack3, 1.0f, false}, {AnimationType::hit, 0.3f, false},
    {AnimationType::death, 0.5f, false},
};

// A single filled row is enough for Initialize to go on; types without frames are handled later by
// Play.
bool AnyRow(const ScriptableCharacterSprites& sprites) {
    for (const auto& info : sprites.spriteInfos)
        if (!info.sprites.empty()) return true;
    return false;
}

}  // namespace

const std::vector<SpriteRef>* AnimationController::Row(int32_t type) const {
    // Covers the -1 that currentAnimationType holds while nothing plays. FrameCount turns the null
    // into 0, so a missing row and an empty one look the same to its callers.
    if (!SpriteData || type < 0 || type >= kAnimationTypeCount) return nullptr;
    return &SpriteData->spriteInfos[static_cast<size_t>(type)].sprites;
}

int32_t AnimationController::FrameCount(int32_t type) const {
    const auto* row = Row(type);
    return row ? static_cast<int32_t>(row->size()) : 0;
}

void AnimationController::SetShadowActive(bool active) {
    if (shadowTransform) shadowTransform->gameObject()->SetActive(active);
}

void AnimationController::Initialize(Entity* owner) {
    // Set before the checks, so OnUpdate may run even after a failed sprite load. In that case
    // hasTiming_ is still false and no row can start.
    isInitialized = true;
    _spriteRender = GetComponent<engine::SpriteRenderer>();
    if (!_spriteRender) {
        engine::Log::Error("SpriteRenderer is Null : " + name());
        return;
    }
    // The alpha the renderer starts with counts as fully visible; SetAlpha scales from it, so it
    // must be read before any fade changes the colour.
    baseAlpha = _spriteRender->color.a;
    cachedTransform = transform();
    // Sprites handed over earlier through SetSpriteData take precedence over the path.
    if (!SpriteData && !spriteDataPath.empty()) SpriteData = ScriptableCharacterSprites::Load(spriteDataPath);
    if (!SpriteData || !AnyRow(*SpriteData)) {
        engine::Log::Error("skillAnimationError : " + name());
        return;
    }
    _spriteRender->sprite = SpriteOf(SpriteData->GetSprite(AnimationType::idle, 0.0f));
    frameTimer = 0;
    frameIndex = 0;
    // With -1 the Play call at the end cannot mistake idle for a loop that is already running.
    currentAnimationType = -1;
    isCurrentLoop = true;

    // The shadow is created once and reused if Initialize runs again. It hangs under the owner's
    // bottom mount if there is one, otherwise beside this object.
    if (!_shadowAnimation) {
        if (const engine::GameObjectTemplate* tmpl =
                ResourceCache::Instance().Load<engine::GameObjectTemplate>(shadowPath)) {
            engine::Transform* parent =
                owner && owner->bottomEffectMount ? owner->bottomEffectMount.get() : transform()->parent();
            engine::GameObject* copy = engine::Instantiate(*tmpl, parent);
            if (copy) {
                _shadowAnimation = copy;
                // The child is what gets shown, hidden and turned; position and scale are set on
                // the copied root.
                shadowTransform = copy->transform()->GetChild(0);
                copy->transform()->SetLocalPosition({});
                copy->transform()->SetLocalScale(engine::Vector3::one());
            }
        }
    }
    // A full timer means no fade is pending, so the actor is visible at once unless
    // StartFadeInAnimation is called.
    fadeTimer = fadeTime;

    // Must be true before the loop, because ChangeAnimationPlayTime and Play return early without
    // it.
    hasTiming_ = true;
    animationTimes = {};
    for (const Timing& t : kTimings) {
        ChangeAnimationPlayTime(t.type, t.playTime);
        animationTimes[static_cast<size_t>(t.type)].isLoop = t.loop;
    }
    States = {};
    Play(AnimationType::idle);
}

void AnimationController::Play(AnimationType requested) {
    if (!hasTiming_) return;
    int32_t type = static_cast<int32_t>(requested);
    // A type without frames falls back to idle, except death, which goes straight to its end state
    // with the shadow hidden.
    if (!HasAnimationType(requested)) {
        if (type == kDeath) {
            SetFrameSprite(-1);
            SetShadowActive(false);
            return;
        }
        type = kIdle;
    }
    // The owner may ask for the same type over and over. A running loop or a death is left alone
    // so it does not jump back to its first frame, while a repeated one-shot such as attack1
    // starts again.
    if (type == currentAnimationType && (type == kDeath || animationTimes[static_cast<size_t>(type)].isLoop)) return;
    currentAnimationType = type;
    frameIndex = 0;
    isCurrentLoop = animationTimes[static_cast<size_t>(type)].isLoop;
    // Shows the first frame at once instead of one frame time later; clearing the timer afterwards
    // gives that frame its full duration.
    NextFrame();
    frameTimer = 0;
}

void AnimationController::NextFrame() {
    const int32_t n = FrameCount(currentAnimationType);
    // frameIndex is the frame to show next, not the one on screen. A one-shot of 3 frames shows 0,
    // 1 and 2 and leaves the index at 3; the following call sees 3 >= 3 and chooses a new type
    // from the flags. A loop wraps to 0 right after its last frame and does not get there.
    int32_t f = frameIndex;
    if (f >= n) {
        if (currentAnimationType == kDeath) {
            SetFrameSprite(-1);
            SetShadowActive(false);
            return;
        }
        if (!isCurrentLoop) {
            PlayByStates();
            return;
        }
    }
    SetFrameSprite(f);
    ++f;
    if (f >= n && isCurrentLoop) f = 0;
    frameIndex = f;
}

void AnimationController::SetFrameSprite(int32_t index) {
    if (!_spriteRender) return;
    const SpriteRef* frame = nullptr;
    const auto* row = Row(currentAnimationType);
    // An index outside the row, such as the -1 used at the end of death, leaves frame null.
    if (row && index >= 0 && index < static_cast<int32_t>(row->size())) frame = &(*row)[static_cast<size_t>(index)];
    const engine::Sprite* sprite = SpriteOf(frame);
    _spriteRender->sprite = sprite;
    if (isHitAnimation && _hitSpriteRender) _hitSpriteRender->sprite = sprite;
}

void AnimationController::UpdateFrame() {
    if (currentAnimationType < 0 || currentAnimationType >= kAnimationTypeCount) return;
    frameTimer += engine::Time::deltaTime();
    const float frameTime = animationTimes[static_cast<size_t>(currentAnimationType)].frameTime;
    if (frameTimer >= frameTime) {
        // The surplus is kept so that playback does not drift: with a frame time of 0.1, a timer
        // of 0.12 goes on from 0.02. It is subtracted before NextFrame because that call may start
        // another row and zero the timer. At most one frame advances per update.
        frameTimer -= frameTime;
        NextFrame();
    }
}

void AnimationController::PlayByStates() {
    if (!hasTiming_) return;
    // Order is priority: the first raised flag wins and idle is what remains. An actor that is
    // both moving and hit therefore shows move.
    static constexpr AnimationType kOrder[] = {AnimationType::death,   AnimationType::attack1, AnimationType::attack2,
                                               AnimationType::attack3, AnimationType::move,    AnimationType::hit};
    AnimationType chosen = AnimationType::idle;
    for (AnimationType t : kOrder) {
        if (States[static_cast<size_t>(t)]) {
            chosen = t;
            break;
        }
    }
    Play(chosen);
}

void AnimationController::ChangeAnimation(bool force) {
    if (!hasTiming_) return;
    // Loops can be replaced at any moment, one-shots only by death or by force. If move is raised
    // during attack1, an unforced call does nothing, and NextFrame picks move up once the attack
    // row has ended.
    if (IsDeathState() || force || isCurrentLoop) PlayByStates();
}

bool AnimationController::HasAnimationType(AnimationType type) const {
    return type != AnimationType::max && FrameCount(static_cast<int32_t>(type)) > 0;
}

bool AnimationController::ChangeAnimationPlayTime(AnimationType type, float seconds) {
    if (!hasTiming_ || !SpriteData) return false;
    const int32_t n = FrameCount(static_cast<int32_t>(type));
    // Refusing empty rows also prevents a division by zero below. As an example, 0.5 seconds over
    // 5 frames gives 0.1 per frame.
    if (n <= 0) return false;
    AnimationTimeInfo& info = animationTimes[static_cast<size_t>(type)];
    info.playTime = seconds;
    info.frameTime = seconds / static_cast<float>(n);
    return true;
}

void AnimationController::SetSpriteData(const ScriptableCharacterSprites* sprites) {
    SpriteData = sprites;
    // Before Initialize the pointer is only stored. Afterwards the type is reset to -1, so the new
    // row starts even if the chosen type is the same as before.
    if (!hasTiming_) return;
    currentAnimationType = -1;
    PlayByStates();
}

void AnimationController::SetDefinitionSprites(const ScriptableCharacterSprites* sprites, bool flipX, float idleTime,
                                               float moveTime, const float* hitTime, const float* deathTime) {
    // The sprites go in first because the times below are divided by the frame counts of the new
    // rows. A null hitTime or deathTime, as for NPCs, leaves that type's timing as it was.
    SetSpriteData(sprites);
    if (!hasTiming_) return;
    if (_spriteRender) _spriteRender->flipX = flipX;
    if (_hitSpriteRender) _hitSpriteRender->flipX = flipX;
    ChangeAnimationPlayTime(AnimationType::idle, idleTime);
    ChangeAnimationPlayTime(AnimationType::move, moveTime);
    if (hitTime) ChangeAnimationPlayTime(AnimationType::hit, *hitTime);
    if (deathTime) ChangeAnimationPlayTime(AnimationType::death, *deathTime);
    if (_shadowAnimation) _shadowAnimation->transform()->SetLocalScale(engine::Vector3::one());
}

void AnimationController::SetSpriteData(const MonsterInfo& info) {
    SetDefinitionSprites(info.spriteData, info.flipX, info.idleTime, info.moveTime, &info.hitTime, &info.deathTime);
}

void AnimationController::SetSpriteData(const BaseNpcInfo& info) {
    SetDefinitionSprites(info.spriteData, info.flipX, info.idleTime, info.moveTime, nullptr, nullptr);
}

void AnimationController::SetSpriteData(const CostumeInfo& info) {
    SetDefinitionSprites(info.spriteData, info.flipX, info.idleTime, info.moveTime, &info.hitTime, &info.deathTime);
}

void AnimationController::StartFadeInAnimation() {
    fadeTimer = 0;
    // The shadow stays hidden during the fade; UpdateFade shows it again at the end.
    SetShadowActive(false);
    SetAlpha(0);
}

void AnimationController::UpdateFade() {
    if (fadeTimer < fadeTime) {
        fadeTimer += engine::Time::deltaTime();
        // Clamping makes the ratio end at exactly 1: with a fade time of 1, a timer of 1.03 is cut
        // to 1.
        if (fadeTimer > fadeTime) {
            fadeTimer = fadeTime;
            SetShadowActive(true);
        }
        SetAlpha(fadeTimer / fadeTime);
    } else {
        SetAlpha(1);
    }
}

bool AnimationController::SetAlpha(float ratio) {
    if (!_spriteRender) return false;
    const float target = baseAlpha * ratio;
    // UpdateFade calls this on each update, so an unchanged alpha leaves early and does not copy
    // the body colour onto the hit overlay again.
    if (_spriteRender->color.a == target) return false;
    _spriteRender->color.a = target;
    if (isHitAnimation && _hitSpriteRender) _hitSpriteRender->color = _spriteRender->color;
    return true;
}

void AnimationController::SetHitColor(bool shortFlash) {
    if (!_spriteRender || !_hitSpriteRender) return;
    // A short flash never restarts one that is still running, while a long flash always starts
    // over. Only the timers are set here; UpdateHitColor switches the overlay.
    if (shortFlash && hitColorTimer > 0) return;
    const float duration = shortFlash ? shortHitColorTime : hitColorTime;
    hitColorDuration = duration;
    hitColorTimer = duration;
}

void AnimationController::UpdateHitColor() {
    if (!_spriteRender || !_hitSpriteRender || hitColorTimer <= 0) return;
    hitColorTimer -= engine::Time::deltaTime();
    const bool active = hitColorTimer > 0;
    // The overlay is switched only when the flash begins or ends. At the beginning it copies the
    // body's current look, because SetFrameSprite mirrors frames only once isHitAnimation is set.
    if (active != isHitAnimation) {
        if (active) {
            _hitSpriteRender->flipX = _spriteRender->flipX;
            _hitSpriteRender->color = _spriteRender->color;
            _hitSpriteRender->sprite = _spriteRender->sprite;
        }
        _hitSpriteRender->SetEnabled(active);
        isHitAnimation = active;
    }
    // Fades the white overlay out in a straight line: 0.2 seconds left of 0.5 gives an alpha of
    // 0.4.
    if (active) _hitSpriteRender->color = engine::Color(1, 1, 1, hitColorTimer / hitColorDuration);
}

void AnimationController::ChangeDirection(engine::Vector3 rotation) {
    // Only y is compared, so a rotation that differs just in x or z is not applied. Body and
    // shadow remember their angles separately; the body is turned in world space, the shadow in
    // local space.
    if (rotation.y != lastDirectionY) {
        lastDirectionY = rotation.y;
        if (cachedTransform) cachedTransform->SetEulerAngles(rotation);
    }
    if (rotation.y != lastShadowDirectionY) {
        lastShadowDirectionY = rotation.y;
        if (shadowTransform) shadowTransform->SetLocalEulerAngles(rotation);
    }
}

void AnimationController::ChangeEndDeathSprite() {
    currentAnimationType = kDeath;
    // Jumps to the finished death without playing it. With the index at the frame count NextFrame
    // stays in its end branch, and a later Play of death returns early because the type already
    // matches.
    frameIndex = FrameCount(kDeath);
    SetFrameSprite(-1);
    SetShadowActive(false);
}

void AnimationController::OnUpdate() {
    if (!isInitialized || !_spriteRender) return;
    // The flash comes last because SetAlpha may copy the body colour onto the overlay, which
    // UpdateHitColor then turns white again.
    UpdateFade();
    UpdateFrame();
    UpdateHitColor();
}

}  // namespace game
