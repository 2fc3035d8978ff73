#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "game/core/entity/entity_types.hpp"
#include "game/skills/targeting/auto_select_target.hpp"

namespace game {

class Entity;

// Stand-ins for the health bar, the damage texts, and the target marker until the skill
// effects land: they keep what actors hand them.
class HealthPointProgressBar : public engine::Component {
public:
    double health = 0;
    double healthMax = 0;
    ElementType elementIcon = ElementType::normal;
    void SetHealthPoint(double health_, double healthMax_) {
        health = health_;
        healthMax = healthMax_;
    }
    void SetElementIcon(ElementType element) { elementIcon = element; }
};

class DamageEffectController : public engine::Component {
public:
    int updates = 0;
    bool activeText = false;
    void Initialize(Entity* owner_) { owner = owner_; }
    void OnUpdate() { ++updates; }
    bool IsActiveUIDamageText() const { return activeText; }
    Entity* owner = nullptr;
};

class TargetMarker : public engine::Component {};

}  // namespace game
