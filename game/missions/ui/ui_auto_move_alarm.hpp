#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Text;
}

namespace game {

class TweensController;

// The heads-up notice of how far an automatic walk goes.
class UIAutoMoveAlarm : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::ui::Text> txt_distance;
    engine::Ref<TweensController> tweenController;

    void Show(engine::Vector2 target);
    void Close();
    void VisitFields(engine::FieldVisitor& v) override;

    static UIAutoMoveAlarm* Create(engine::Transform* parent);
};

}  // namespace game
