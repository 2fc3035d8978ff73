#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class GameObject;
}

namespace game {

class MapRoofColliderItem;

// The roof of a building: taken off while the local player touches one of its parts, put back one second after
// the last contact ends.
class MapRoofCollider : public engine::Component {
public:
    static constexpr float HideDelayTime = 1.0f;

    std::vector<engine::Ref<MapRoofColliderItem>> items;
    float hideTimer = 0;
    bool isCoverActive = true;
    int contactCount = 0;

    void StartDisableRoof();
    void EndDisableRoof();
    void SetActiveRenderers(bool active);
    void Update() override;
};

// One part of a roof with its own contact area; its object shows the building's inside while the roof is off.
class MapRoofColliderItem : public engine::Component {
public:
    engine::Ref<MapRoofCollider> mapRoofCollider;
    engine::Ref<engine::GameObject> obj_renderer;

    void SetActiveRenderer(bool active);
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
};

// Draws the roof of its building while switched off and takes it away while switched on: the object a roof part
// switches when the building's inside shows.
class RoofOpening : public engine::Component {
public:
    engine::Ref<engine::GameObject> roof;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
