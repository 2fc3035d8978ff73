#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace game {

class DamageEffectController;
class Entity;

// The damage numbers of one actor as its damage effects drive them: the game screen spawns one under the actor
// when its first number shows and takes it back when the actor clears its texts.
class DamageTextDisplay : public engine::Component {
public:
    virtual void Initialize(Entity* entity, bool isLocalPlayer, DamageEffectController* owner) = 0;
    // Shows one damage text after the delay: the amount, or the miss wording.
    virtual void AddDamage(double damage, engine::Color color, float startDelay, bool sideFlag, bool isMiss) = 0;
};

}  // namespace game
