#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/data/item_drop_data.hpp"

namespace engine {
class SpriteRenderer;
class Transform;
struct Sprite;
}  // namespace engine

namespace game {

class TweenPosition;

// The small object that shows a gain in the world: it jumps out to its landing point, shimmers there for about a
// second, flies into the player and is announced in the pick-up list. It grants nothing itself.
class ItemDrop : public engine::Component {
public:
    static constexpr const char* TemplatePath = "Entities/DropItem";
    static constexpr const char* PoolKey = "DropItem";
    static constexpr float dropItemAniTime = 0.5f;
    static constexpr engine::Color dropGetEquipColor{1, 1, 1, 1};
    static constexpr engine::Color dropGetMonsterColor{94 / 255.0f, 101 / 255.0f, 105 / 255.0f, 1};
    static constexpr engine::Color dropGetCardColor{13 / 255.0f, 183 / 255.0f, 222 / 255.0f, 1};

    const engine::Sprite* sp_getIcon = nullptr;
    engine::Ref<engine::SpriteRenderer> contentSprite;
    std::unique_ptr<ItemDropData> dropData;
    engine::Vector2 startPosition;
    engine::Vector2 controlPoint;
    float flightProgress = 0;
    float initialProgress = 0;
    float speed = 2;
    engine::Ref<engine::Transform> iconTrans;
    engine::Ref<TweenPosition> pickupTweenPos;
    bool isPickingUp = false;
    float pickupDelay = 0;
    float animationTimer = 0;
    std::vector<const engine::Sprite*> pickupSprites;
    std::vector<const engine::Sprite*> dropSprites;
    engine::Color pickupColor{1, 1, 1, 1};

    void Awake() override;
    void Initialize(std::unique_ptr<ItemDropData> data);
    void Update() override;
    void StartPickupEffect();
    void FinishPickup();
    void Refresh() { flightProgress = initialProgress; }
    bool IsNotMoving() const;
    const engine::Sprite* GetAnimationFrame(float phase) const;
    static engine::Vector2 EvaluateFlightCurve(engine::Vector2 start, engine::Vector2 control, engine::Vector2 target,
                                               float t);
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void ChooseLooks();
    void Announce();
};

}  // namespace game
