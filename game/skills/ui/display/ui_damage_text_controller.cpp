/*
 * Spawns damage texts for one actor and runs the fade of its total-damage display. Each hit takes
 * a text from the pool, places it in the world and hands it its values, after which the text times
 * itself. The total display is driven by a countdown that Update lowers, with a flag that marks
 * whether the fade has begun. Initialize sets the actor and hides the display.
 */
#include "game/skills/ui/display/ui_damage_text_controller.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/text_renderer.hpp"
#include "game/core/entity/damage_effect_controller.hpp"
#include "game/core/entity/entity.hpp"
#include "game/core/objects/game_object_pool.hpp"
#include "game/skills/ui/display/ui_damage_text.hpp"
#include "game/ui/tween/property_tweens.hpp"

namespace game {

void UIDamageTextController::Initialize(Entity* entity_, bool isLocalPlayer_, DamageEffectController* owner_) {
    entity = entity_;
    owner = owner_;
    isLocalPlayer = isLocalPlayer_;
    ClearTotalDamage();
    if (damageTextRenderer) damageTextRenderer->sortingLayerName = "WorldUI";
}

void UIDamageTextController::ClearTotalDamage() {
    // This switches off the controller's own object, yet AddDamage still works because it is a
    // direct call and not an engine tick.
    gameObject()->SetActive(false);
    totalDamageFading = false;
    // Stopping and rewinding the fade lets the display start from the tween's first state next
    // time.
    if (totalDamageTweenAlpha) {
        totalDamageTweenAlpha->Stop();
        totalDamageTweenAlpha->ResetToBeginning();
    }
}

void UIDamageTextController::AddDamage(double damage, engine::Color color, float startDelay, bool sideFlag,
                                       bool isMiss) {
    if (!originalDamageText) return;
    // The text is spawned without a parent, so it does not follow the actor after it has been
    // placed.
    engine::GameObject* object = GameObjectPool::Instance()->Spawn(originalDamageText.get(), nullptr);
    if (!object) return;
    object->transform()->SetPosition(transform()->position());
    if (auto* text = object->GetComponent<UIDamageText>())
        text->Initialize(damage, color, sideFlag, startDelay, isMiss, this, !isLocalPlayer);
}

void UIDamageTextController::RefreshDespawnDelta(double, UIBaseDamageText*) {}

void UIDamageTextController::AddTotalDamage(double, UIBaseDamageText*) {}

void UIDamageTextController::Update() {
    totalDamageCountdown -= engine::Time::deltaTime();
    if (entity && entity->EventDied()) {
        ClearTotalDamage();
        return;
    }
    if (totalDamageFading) {
        // The countdown keeps falling during the fade, which starts at 0 and is cut off at -1,
        // giving it about one second.
        if (totalDamageCountdown <= -1) ClearTotalDamage();
    } else if (totalDamageCountdown <= 0) {
        if (totalDamageTweenAlpha) totalDamageTweenAlpha->PlayForward();
        totalDamageFading = true;
    }
}

void UIDamageTextController::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("totalDamageText", totalDamageText);
    v.Field("damageTextRenderer", damageTextRenderer);
    v.Field("totalDamageTweenScale", totalDamageTweenScale);
    v.Field("totalDamageTweenAlpha", totalDamageTweenAlpha);
    v.Field("originalDamageText", originalDamageText);
}

}  // namespace game
