/*
 * Draws a health bar as two scaled transforms: a fill that jumps to the current rate and a trail
 * that shrinks down to it over the following frames. SetHealthPoint moves the fill, and OnUpdate
 * lets the trail catch up.
 */
#include "game/skills/display/health_point_progress_bar.hpp"

#include <cmath>

#include "engine/core/fields.hpp"
#include "engine/core/math.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/monsters/scriptable_monster.hpp"

namespace game {

// Returns a share from 0 to 1: 30 of 120 gives 0.25, and 150 of 120 is clamped to 1. A maximum
// that is zero, negative or NaN gives 0, as does a NaN current value.
float HealthPointProgressBar::HealthRate(double current, double maximum) {
    if (!(maximum > 0)) return 0.0f;
    const float rate = static_cast<float>(current / maximum);
    if (std::isnan(rate)) return 0.0f;
    return engine::Mathf::Clamp01(rate);
}

void HealthPointProgressBar::SetHealthPoint(double current, double maximum) {
    const float rate = HealthRate(current, maximum);
    if (FillTransform) FillTransform->SetLocalScale({rate, 1, 0});
    // A rising rate lifts the trail at once; a falling one leaves it behind for OnUpdate to
    // shrink.
    if (FillAnimationTransform && FillAnimationTransform->localScale().x < rate)
        FillAnimationTransform->SetLocalScale({rate, 1, 0});
}

void HealthPointProgressBar::SetElementIcon(int32_t element) {
    if (!sp_element) return;
    const std::vector<SpriteRef>& icons = ScriptableMonster::Instance().elementIcons;
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    // Unknown elements clear the icon.
    const bool known = element >= 0 && static_cast<size_t>(element) < icons.size() && !icons[element].empty();
    sp_element->sprite = known ? engine::LoadSprite(icons[element].reference) : nullptr;
}

// When the owner drives the bar, only the base update runs here, and OnUpdate is left to another
// caller.
void HealthPointProgressBar::Update() {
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
    // The last step can overshoot: a trail of 0.51 lowered by 0.02 falls below a fill of 0.5 and
    // is set back to it.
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
