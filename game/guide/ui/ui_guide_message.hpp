#pragma once

#include <functional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class ContentSizeFitter;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

// The one-line instruction box beside a highlighted control. It grows with its text up to MAX_WIDTH and sits at
// the top of the screen while the bottom panel is expanded, at the bottom otherwise.
class UIGuideMessage : public engine::Component {
public:
    static constexpr float MAX_WIDTH = 600.0f;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::ui::RectTransform> trans_dialogue;
    engine::Ref<engine::ui::Text> txt_sizeText;
    engine::Ref<engine::ui::Text> txt_desc;
    engine::Ref<engine::ui::RectTransform> sizeTransform;
    engine::Ref<engine::ui::ContentSizeFitter> sizeFitter;
    bool isShowing = false;
    bool isTopPosition = false;
    int widthCheckFrames = 0;
    // Where the box's middle stands: above the bottom of the parent, and below its top.
    float bottomY = 200.0f;
    float topY = -620.0f;

    void ShowMessage(const std::string& text);
    void HideMessage();
    bool IsActivePanel() const;
    void SetMessagePosition(bool top);

    void LateUpdate() override;

    // The box's middle stands `bottomY` above the bottom of the parent, or `topY` from its top, in canvas units.
    static UIGuideMessage* Create(engine::Transform* parent, float bottomY = 200, float topY = -620);
};

// A timer on the pointing effect: runs its action once the delay has passed, then disables itself.
class UIGuideEffectDelay : public engine::Component {
public:
    float delayTime = 0.0f;
    float elapsedTime = 0.0f;
    std::function<void()> onDelayEnd;

    void SetDelay(float delay, std::function<void()> onEnd);
    void Update() override;
};

}  // namespace game
