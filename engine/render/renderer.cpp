/*
 * Keeps a renderer registered with its scene's render system while it is enabled; without a scene
 * or service it stays unregistered.
 */
#include "engine/render/renderer.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/render_system.hpp"

namespace engine {

float Renderer::SortingY() const { return transform()->position().y; }

void Renderer::OnEnable() {
    if (RenderSystem* system = scene() ? scene()->GetService<RenderSystem>() : nullptr) system->Register(this);
}

void Renderer::OnDisable() {
    // Uses the stored system, not the scene's current service, which may have changed since
    // registration.
    if (system_) system_->Unregister(this);
}

void Renderer::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("sortingLayerName", sortingLayerName);
    v.Field("sortingOrder", sortingOrder);
}

}  // namespace engine
