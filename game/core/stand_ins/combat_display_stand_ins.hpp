/*
 * Holds plain records of what actors want displayed: the latest health values and element for a
 * bar, and a growing list of numbers to show over an actor. Nothing is drawn; callers read the
 * public fields back.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

#include "engine/core/component.hpp"
#include "game/core/entity/entity_types.hpp"
#include "game/skills/targeting/auto_select_target.hpp"

namespace game {

class Entity;

// Stand-ins for the health bar and the damage texts until the skill effects land: they keep what actors
// hand them.
class HealthPointProgressBar : public engine::Component {
public:
    double health = 0;
    double healthMax = 0;
    ElementType elementIcon = ElementType::normal;
    // Stores both values as given, with no clamping, so health may be above healthMax or below
    // zero.
    void SetHealthPoint(double health_, double healthMax_) {
        health = health_;
        healthMax = healthMax_;
    }
    void SetElementIcon(ElementType element) { elementIcon = element; }
};

// The kind of number shown over an actor.
enum class DamageEffectType : uint8_t {
    Normal = 0,
    Block = 1,
    Crit = 2,
    healthHeal = 3,
    ManaHeal = 4,
    AddDamage = 5,
    Poison = 6,
    Miss = 7
};

// Entries stay in infos in the order they were added, and nothing here removes them. The source
// and owner pointers do not keep their entities alive.
class DamageEffectController : public engine::Component {
public:
    struct Info {
        Entity* source = nullptr;
        int32_t hitCount = 0;
        int32_t skillKey = 0;
        double amount = 0;
        DamageEffectType type = DamageEffectType::Normal;
        engine::Vector2 direction;
        float angle = 0;
    };
    std::vector<Info> infos;
    void AddDamageEffectInfo(Entity* source, int32_t hitCount, int32_t skillKey, double amount, DamageEffectType type,
                             engine::Vector2 direction, float angle) {
        // The values fill Info by position, so this order must match the order of its fields.
        infos.push_back({source, hitCount, skillKey, amount, type, direction, angle});
    }
    int updates = 0;
    bool activeText = false;
    void Initialize(Entity* owner_) { owner = owner_; }
    void OnUpdate() { ++updates; }
    bool IsActiveUIDamageText() const { return activeText; }
    Entity* owner = nullptr;
};

}  // namespace game
