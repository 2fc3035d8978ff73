#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
}

namespace game {

class Entity;

// One dot of the minimap: it follows one registered entity, coloured by the entity's kind.
class UIMinimapIconItem : public engine::Component {
public:
    static const engine::Color white, red, green, blue, yellow, clear;

    engine::Ref<engine::Transform> iconTransform;
    engine::Ref<engine::ui::Image> iconImage;
    engine::Ref<engine::Transform> targetTransform;
    engine::Ref<Entity> targetEntity;

    bool EqualTarget(const Entity* entity) const;
    void SetMinimapItemInfo(Entity* entity);
    engine::Vector2 GetTargetPosition() const;
    void SetPosition(float x, float y);
    void SetDeactive();
    void RefreshColor();
    // The colour the rule gives an entity (white for none).
    static engine::Color ColorOf(const Entity* entity);
};

// The small square map of the play screen: a dot for each registered entity within 20 world units of the local
// player on either axis, placed where it stands relative to the player. A tap opens the world map.
class UIMinimapController : public engine::Component {
public:
    static constexpr float Size = 168.0f;

    engine::Ref<engine::Transform> playerIconTrans;
    engine::Ref<engine::Transform> pointParent;
    engine::Ref<engine::GameObject> originalItem;
    std::vector<engine::Ref<UIMinimapIconItem>> iconItems;
    float worldRangeX = 20.0f;
    float worldRangeY = 20.0f;
    float minimapRangeX = 64.0f;
    float minimapRangeY = 64.0f;

    void OnAddItem(Entity* entity);
    void OnRemoveItem(Entity* entity);
    void RefreshMinimapIconColor(Entity* entity);
    void OnClickMinimap();
    void RefreshIcons();
    // Registers the actors already active in the scene, as each would have on becoming active (for a minimap made
    // after they came out).
    void RegisterPresent(engine::Scene& scene);

    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;

    // The minimap in the top-right corner of the play screen.
    static UIMinimapController* Create(engine::Transform* parent);

private:
    UIMinimapIconItem* Find(const Entity* entity) const;
    void ReturnDot(size_t index);
};

}  // namespace game
