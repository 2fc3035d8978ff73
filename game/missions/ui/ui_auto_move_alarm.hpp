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

    // How long the notice stays up once shown; then it closes on its own, as its animation ends.
    static constexpr float ShownSeconds = 3.0f;

    void Show(engine::Vector2 target);
    void Close();
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;

    static UIAutoMoveAlarm* Create(engine::Transform* parent);

private:
    float shownFor_ = 0;
};

}  // namespace game
