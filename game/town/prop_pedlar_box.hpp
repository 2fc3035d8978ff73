#pragma once

#include <cstdint>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/props/prop.hpp"

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine

namespace game {

class Pedlar;
class SpriteAnimationList;

// The box a pedlar sets down beside it. Breaking it open robs the pedlar once per visit: the loot is the pedlar's
// own roll, and the pedlar then complains and trades no more. No cooldown, no box rules of the player.
class PropPedlarBox : public Prop {
public:
    engine::Ref<SpriteAnimationList> ani_boxOpen;
    engine::Ref<engine::GameObject> obj_enableBox;
    engine::Ref<engine::GameObject> obj_disableBox;
    int32_t maxHealth = 5;
    int32_t currentHealth = 1;
    engine::Ref<Pedlar> ownerPedlar;

    void InitOwnerPedlar(Pedlar* owner);
    // Leaves the player controller's targets and destroys the box.
    void DestroyObject();
    bool IsUseAttack() const override { return true; }
    void ActiveCollision(bool active) override;
    void OnClickAttack() override;

    void Awake() override;
    void OnEnable() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void SetEnableBox(bool openable);
    void RefreshOpenable();
};

// A pedlar's box in the world, built as the other props are; unbound until its pedlar claims it.
engine::GameObject* BuildPropPedlarBoxObject(engine::Scene& scene, engine::Transform* parent, engine::Vector2 at);

}  // namespace game
