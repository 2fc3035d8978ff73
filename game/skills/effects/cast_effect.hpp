#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class GameObject;
}

namespace game {

class Player;

// Shows the cast-bar panel exactly while the player casts a skill that asks for one.
class CastEffect : public engine::Component {
public:
    engine::Ref<Player> player;
    engine::Ref<engine::GameObject> panel;

    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace game
