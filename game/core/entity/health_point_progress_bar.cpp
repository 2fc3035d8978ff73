/*
 * Shows health as the x scale of holder transforms, from 0 for empty to 1 for full. SetHealthPoint
 * writes the fill at once and lifts the trail only on a rise; OnUpdate then shrinks a longer trail
 * by frame time until it meets the fill. That step comes from Update, or from the owner when
 * drivenByOwner is set. Build creates the objects and links the references the other methods test
 * before use.
 */
#include "game/core/entity/health_point_progress_bar.hpp"

#include <cmath>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/data/sprite_ref.hpp"

namespace game {

float HealthPointProgressBar::HealthRate(double current, double maximum) {
    // Written as a negation so that a NaN maximum also gives 0, along with zero and negative ones.
    if (!(maximum > 0)) return 0.0f;
    const float rate = static_cast<float>(current / maximum);
    // A NaN current, or infinity over infinity, gets past the first test and would otherwise reach
    // the transform's scale.
    if (std::isnan(rate)) return 0.0f;
    return engine::Mathf::Clamp01(rate);
}

void HealthPointProgressBar::SetHealthPoint(double current, double maximum) {
    const float rate = HealthRate(current, maximum);
    if (FillTransform) FillTransform->SetLocalScale({rate, 1, 0});
    // A rise from 0.3 to 0.8 moves the trail to 0.8 as well; a drop from 0.8 to 0.5 leaves it at
    // 0.8 for OnUpdate to shrink.
    if (FillAnimationTransform && FillAnimationTransform->localScale().x < rate)
        FillAnimationTransform->SetLocalScale({rate, 1, 0});
}

void HealthPointProgressBar::SetElementIcon(const SpriteRef* icon) {
    if (!sp_element) return;
    sp_element->sprite = icon && !icon->empty() ? engine::LoadSprite(icon->reference) : nullptr;
}

namespace {

// The bar sprite: a white strip whose pivot is its left end, so scaling its parent shortens it towards the left.
constexpr const char* kBarSprite = "sprites/common#bar";

engine::SpriteRenderer* Strip(engine::Transform* parent, const char* name, engine::Vector3 at, engine::Vector2 size,
                              engine::Color color, const char* layer, int order) {
    engine::GameObject* go = parent->gameObject()->scene()->CreateGameObject(name, parent);
    go->transform()->SetLocalPosition(at);
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = engine::LoadSprite(kBarSprite);
    if (sprite->sprite) {
        const engine::Vector2 native = sprite->sprite->size();
        // Scales the sprite to the wanted size whatever its own: 2 units from a sprite 0.5 wide
        // needs a scale of 4. The test avoids dividing by zero.
        if (native.x > 0 && native.y > 0) go->transform()->SetLocalScale({size.x / native.x, size.y / native.y, 1});
    }
    sprite->color = color;
    sprite->sortingLayerName = layer;
    sprite->sortingOrder = order;
    return sprite;
}

}  // namespace

HealthPointProgressBar* HealthPointProgressBar::Build(engine::Transform* parent, engine::Vector3 leftEnd, float width,
                                                      engine::Color fill, const char* sortingLayer) {
    engine::GameObject* bar = parent->gameObject()->scene()->CreateGameObject("HealthBar", parent);
    bar->transform()->SetLocalPosition(leftEnd);
    auto* healthBar = bar->AddComponent<HealthPointProgressBar>();
    constexpr float border = 0.04f;
    // The back sticks out past both ends: for a width of 1 it runs from -0.04 to 1.04.
    Strip(bar->transform(), "Back", {-border, 0, 0}, {width + border * 2, kHeight + border * 2},
          engine::Color(0.08f, 0.08f, 0.1f, 0.85f), sortingLayer, 10);
    for (const bool trail : {true, false}) {
        // The holder carries the health rate and its child strip the size, so writing a rate of
        // 0.5 to the holder halves the bar without losing its built width.
        engine::GameObject* holder =
            parent->gameObject()->scene()->CreateGameObject(trail ? "Trail" : "Fill", bar->transform());
        // The trail is drawn over the back and under the fill, so only the part beyond the fill's
        // end shows.
        Strip(holder->transform(), "Strip", {0, 0, 0}, {width, kHeight},
              trail ? engine::Color(1, 0.95f, 0.75f, 1) : fill, sortingLayer, trail ? 11 : 12);
        (trail ? healthBar->FillAnimationTransform : healthBar->FillTransform) = holder->transform();
    }
    engine::GameObject* icon = parent->gameObject()->scene()->CreateGameObject("Element", bar->transform());
    icon->transform()->SetLocalPosition({width + 0.18f, 0, 0});
    auto* element = icon->AddComponent<engine::SpriteRenderer>();
    element->sortingLayerName = sortingLayer;
    element->sortingOrder = 13;
    healthBar->sp_element = element;
    return healthBar;
}

void HealthPointProgressBar::Update() {
    // Stepping the trail here as well as from the owner would shrink it twice in a frame.
    if (drivenByOwner) {
        Component::Update();
        return;
    }
    OnUpdate();
}

void HealthPointProgressBar::OnUpdate() {
    if (!FillTransform || !FillAnimationTransform) return;
    const engine::Vector3 fill = FillTransform->localScale();
    engine::Vector3 trail = FillAnimationTransform->localScale();
    if (!(fill.x < trail.x)) return;
    trail.x -= engine::Time::deltaTime() * trailSpeed;
    FillAnimationTransform->SetLocalScale(trail);
    // Stops an overshoot: with the fill at 0.50 and the trail at 0.51, a step of 0.016 gives
    // 0.494, which is set back to 0.50.
    if (fill.x > trail.x) FillAnimationTransform->SetLocalScale(fill);
}

void HealthPointProgressBar::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("FillTransform", FillTransform);
    v.Field("FillAnimationTransform", FillAnimationTransform);
    v.Field("sp_element", sp_element);
    v.Field("drivenByOwner", drivenByOwner);
}

}  // namespace game
