#pragma once

#include <cstdint>
#include <string>

#include "engine/core/ref.hpp"
#include "game/props/prop.hpp"

namespace engine {
class GameObject;
}

namespace game {

class SpriteAnimationList;

// A signpost: shows its message while it is the player's target, and breaks after one to four hits (it gives
// nothing). It is whole again each time it becomes active.
class PropSign : public Prop {
public:
    static constexpr int32_t HealthBound = 5;

    std::string messageKey;
    engine::Ref<SpriteAnimationList> ani_boxOpen;
    engine::Ref<engine::GameObject> obj_enableBox;
    engine::Ref<engine::GameObject> obj_disableBox;
    int32_t currentHealth = 1;

    bool IsUseAttack() const override { return true; }
    void ActiveCollision(bool active) override;
    void OnClickAttack() override;
    void SetEnableBox(bool whole);

    void Awake() override;
    void OnEnable() override;
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace game
