#pragma once

#include <chrono>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Text;
}

namespace game {

// The phone's back key and the exit popup: a first press closes the open windows and asks for a second, which
// within two seconds opens the popup. The popup saves (at once the first time, then at most every ten seconds)
// and quits, keeping what was played as closing the window does.
class UIGameExitPopup : public engine::Component {
public:
    static constexpr float saveDelaySeconds = 9.0f;
    static constexpr float BackKeyWindow = 2.0f;

    static engine::Ref<UIGameExitPopup>& Instance();

    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::GameObject> obj_saveButton;
    engine::Ref<engine::GameObject> obj_saveDelay;
    engine::Ref<engine::ui::Text> txt_saveDelay;
    std::chrono::system_clock::time_point lastSaveTime{};
    bool isFirstSave = true;
    bool canSave = true;
    float backKeyTimer = 0;

    void OnSave();
    void OnQuit();
    void OnCancle();
    void CloseAllUI();

    static UIGameExitPopup* Create(engine::Transform* parent);
    static void RegisterMethods();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace game
