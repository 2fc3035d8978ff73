/*
 * Works out the ambient darkening and ties each light to the scene's RenderSystem while it is
 * enabled.
 */
#include "engine/render/lighting.hpp"

#include <algorithm>

#include "engine/core/fields.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/render_system.hpp"

namespace engine {

Color Lighting2D::AmbientMultiplier() const {
    // No preset means no darkening.
    if (bufferPresets.empty()) return Color::white();
    const Color& d = bufferPresets.front().darknessColor;
    float a = Mathf::Clamp01(d.a);
    // Blends from white to the darkness colour by its alpha: 0.2343 at alpha 0.6289 gives about
    // 0.518.
    return Color(1.0f + (d.r - 1.0f) * a, 1.0f + (d.g - 1.0f) * a, 1.0f + (d.b - 1.0f) * a, 1.0f);
}

Rect Light2D::Bounds() const {
    Vector3 p = transform()->position();
    // The larger radius is used in case coreSize exceeds size; a spot light gets the full circle's
    // box.
    float r = std::max(size, coreSize);
    return Rect(p.x - r, p.y - r, r * 2.0f, r * 2.0f);
}

void Light2D::OnEnable() {
    if (RenderSystem* system = scene() ? scene()->GetService<RenderSystem>() : nullptr) system->Register(this);
}

void Light2D::OnDisable() {
    // system_ is null for a light that was never registered.
    if (system_) system_->Unregister(this);
}

void Light2D::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("color", color);
    v.Field("size", size);
    v.Field("coreSize", coreSize);
    v.Field("spotAngle", spotAngle);
    v.Field("outerAngle", outerAngle);
    v.Field("maskTranslucency", maskTranslucency);
    v.Field("maskTranslucencyIntensity", maskTranslucencyIntensity);
}

}  // namespace engine
