#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class TweenController;
class UIGuideMessage;
class UISpriteAnimation;

// One movement control on offer: the objects that grey it out and its preview.
struct UIMoveTypeInfo {
    engine::Ref<engine::GameObject> obj_disable1;
    engine::Ref<engine::GameObject> obj_disable2;
    engine::Ref<UISpriteAnimation> animation1;
};

// The window in which the player chooses how the character is moved: each control with an animated preview and a
// description; confirming stores the choice in the options.
class SelectControllerTutorial : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> obj_closeButton;
    std::vector<UIMoveTypeInfo> uiMoveTypeInfos;
    engine::Ref<UIGuideMessage> guideMessage;
    engine::Ref<engine::GameObject> disableWindow;
    std::vector<std::string> descStringKeys;
    engine::Ref<TweenController> tweenController;
    int selectIndex = 0;
    std::function<void()> onCloseAction;
    bool canClose = false;

    void Open(int currentIndex, std::function<void()> onClose, bool showCloseButton);
    void FinishedTween();
    void OnClickSelectType(int index);
    void OnClickConfirm();
    void Close();
    void OnClose();
    bool IsOpen() const;

    static constexpr const char* ResourcePath = "SelectControllerTutorial";
    static SelectControllerTutorial* Create(engine::Transform* parent);
    static void RegisterMethods();
};

}  // namespace game
