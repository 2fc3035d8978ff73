/*
 * Plays a short flash on a button: Attach adds a hidden white overlay and the component,
 * StartLevelUpIconEvent shows the overlay and enlarges the object, and Update feeds frame times to
 * Step until StopLevelUpIconEvent restores it. Each scale is worked out from baseScale, read once
 * in Awake, so a start during a running flash does not add up.
 */
#include "game/missions/ui/level_up_icon_event.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"

namespace game {

void LevelUpIconEvent::Awake() {
    isPlaying = false;
    baseScale = transform()->localScale().x;
}

void LevelUpIconEvent::SetScale(float scale) { transform()->SetLocalScale({scale, scale, 0}); }

void LevelUpIconEvent::StartLevelUpIconEvent() {
    elapsedTime = 0;
    isPlaying = true;
    if (targetImage) {
        targetImage->color.a = 0.5f;
        targetImage->gameObject()->SetActive(true);
    }
    SetScale(baseScale * (1 + aniScale));
}

void LevelUpIconEvent::StopLevelUpIconEvent() {
    if (targetImage) {
        targetImage->gameObject()->SetActive(false);
        targetImage->color.a = 1;
    }
    SetScale(baseScale);
    isPlaying = false;
}

void LevelUpIconEvent::Step(float deltaTime) {
    if (!isPlaying) return;
    elapsedTime += deltaTime;
    // Ending before the division below also covers an aniTime of 0, which stops on the first step.
    if (elapsedTime >= aniTime) {
        StopLevelUpIconEvent();
        return;
    }
    // With a base of 1, aniScale 0.2 and aniTime 0.3, the scale starts at 1.2 and is 1.1 after
    // 0.15 seconds.
    SetScale(baseScale * (1 + aniScale * (1 - elapsedTime / aniTime)));
}

void LevelUpIconEvent::Update() { Step(engine::Time::deltaTime()); }

void LevelUpIconEvent::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("targetImage", targetImage);
    v.Field("aniTime", aniTime);
    v.Field("aniScale", aniScale);
}

LevelUpIconEvent* LevelUpIconEvent::Attach(engine::GameObject* target) {
    engine::ui::Image* flash =
        engine::ui::Controls::CreateImage(target->transform(), "img_levelUpFlash", engine::Color(1, 1, 1, 1));
    engine::ui::Controls::Place(flash->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    // Taps pass through the overlay to the button beneath.
    flash->raycastTarget = false;
    flash->gameObject()->SetActive(false);
    auto* effect = target->AddComponent<LevelUpIconEvent>();
    effect->targetImage = flash;
    return effect;
}

}  // namespace game
