#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/core/entity/damage_text_display.hpp"

namespace engine {
class GameObject;
class Renderer;
class TextRenderer;
}  // namespace engine

namespace game {

class DamageEffectController;
class Entity;
class TweenScale;
class TweenTextMeshAlpha;
class UIBaseDamageText;

// The per-actor source of damage texts: every AddDamage spawns one pooled text at the controller's current
// position, which then lives on its own where the actor was hit. The controller also carries a total-damage
// display that initialisation hides together with the controller's own object.
class UIDamageTextController : public DamageTextDisplay {
public:
    engine::Ref<engine::TextRenderer> totalDamageText;
    engine::Ref<engine::Renderer> damageTextRenderer;
    engine::Ref<TweenScale> totalDamageTweenScale;
    engine::Ref<TweenTextMeshAlpha> totalDamageTweenAlpha;
    // The damage text template spawned for each hit.
    engine::Ref<engine::GameObject> originalDamageText;
    float totalDamageCountdown = 0;
    bool totalDamageFading = false;
    bool isLocalPlayer = false;
    engine::Ref<Entity> entity;
    engine::Ref<DamageEffectController> owner;

    void Initialize(Entity* entity, bool isLocalPlayer, DamageEffectController* owner) override;
    // Shows one damage text after the delay: the amount, or the miss wording.
    void AddDamage(double damage, engine::Color color, float startDelay, bool sideFlag, bool isMiss) override;
    void ClearTotalDamage();
    // Told by a text of the local player's controller when it starts to show; changes nothing shown.
    void RefreshDespawnDelta(double damage, UIBaseDamageText* text);
    void AddTotalDamage(double damage, UIBaseDamageText* text);

    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace game
