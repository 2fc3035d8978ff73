#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/physics/bounds.hpp"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// Keeps a map's large decorations switched off while they are far from the camera: a few times a second every
// object's box is compared with a box around the view (as high as the view, twice as wide) and the objects whose
// boxes meet it are switched on, the others off.
class MapCustomRenderController : public engine::Component {
public:
    static constexpr float checkInterval = 0.3f;

    std::vector<engine::Ref<engine::GameObject>> MapCustomObjects;
    std::vector<engine::Bounds> MapCustomBouns;
    std::vector<bool> MapCustomEnables;
    engine::Ref<engine::Camera> GameCamera;
    engine::Ref<engine::Transform> CameraTransform;
    float viewHeight = 0;
    float viewWidth = 0;
    engine::Bounds viewBounds;
    float checkTimer = 0;

    void Start() override;
    void Update() override;
    void UpdateViewBounds();
    void SetCustomEnable(size_t index, bool on);
    // Adds an object with its box, switched on.
    void AddCustomObject(engine::GameObject* object, const engine::Bounds& box);
};

}  // namespace game
