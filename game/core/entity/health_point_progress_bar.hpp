#pragma once

#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

struct SpriteRef;

// The small health bar drawn above an actor: the fill's x scale is the health rate, and a trailing fill behind it
// follows a drop slowly so that the lost part stays visible for a moment; a rise shows at once on both. Monsters
// also show the icon of their defence element.
class HealthPointProgressBar : public engine::Component {
public:
    engine::Ref<engine::Transform> FillTransform;
    engine::Ref<engine::Transform> FillAnimationTransform;
    engine::Ref<engine::SpriteRenderer> sp_element;
    // Shrink speed of the trailing fill, in x-scale units a second.
    float trailSpeed = 1.0f;
    // Set on an actor's bar: the actor steps it from its own late step (only while the local player is near), so
    // the bar takes no engine tick of its own.
    bool drivenByOwner = false;
    // How far the bar stands above its place, following its actor's name when that rose clear of others; not
    // stored.
    float raisedBy = 0;

    void SetHealthPoint(double current, double maximum);
    // Shows that element icon; none for a missing or empty icon.
    void SetElementIcon(const SpriteRef* icon);

    // A bar under `parent` whose left end lies at `leftEnd`: a dark back, the trailing fill and the fill, `width`
    // units long, drawn on the sorting layer given, with room for the element icon at its right end.
    static HealthPointProgressBar* Build(engine::Transform* parent, engine::Vector3 leftEnd, float width,
                                         engine::Color fill, const char* sortingLayer);
    static constexpr float kHeight = 0.16f;

    // The health rate shown for a current and maximum health, within 0..1.
    static float HealthRate(double current, double maximum);

    void Update() override;
    // One frame of the trailing fill.
    void OnUpdate();
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace game
