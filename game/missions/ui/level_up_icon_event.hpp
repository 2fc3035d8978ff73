#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
}

namespace game {

// The flash of a level-up on a panel button: a half-transparent overlay shows and the button shrinks back from a
// little larger to its own size, then the overlay hides.
class LevelUpIconEvent : public engine::Component {
public:
    engine::Ref<engine::ui::Image> targetImage;
    float aniTime = 0.3f;
    float aniScale = 0.2f;
    float baseScale = 1;
    float elapsedTime = 0;
    bool isPlaying = false;

    void StartLevelUpIconEvent();
    void StopLevelUpIconEvent();
    // One frame of the effect, `deltaTime` seconds long.
    void Step(float deltaTime);

    void Awake() override;
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;

    // The effect on the object, with a white overlay over it as its image.
    static LevelUpIconEvent* Attach(engine::GameObject* target);

private:
    void SetScale(float scale);
};

}  // namespace game
