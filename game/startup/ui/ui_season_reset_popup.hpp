#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/core/screens/start_screens.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace game {

// The notice that a ranking season has been reset, shown when a dungeon entry finds the ranking's week new.
class UISeasonResetPopup : public engine::Component, public SeasonResetScreen {
public:
    static engine::Ref<UISeasonResetPopup>& instance();

    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::ui::Text> SeasonText;

    void Awake() override;
    void OnDestroy() override;
    // Shows the notice with the text; nothing while the screen has no such popup.
    static void OpenSeasonPopup(const std::string& text);
    void ShowSeasonReset(const std::string& text) override;
    void CloseSeasonPopup();

    static UISeasonResetPopup* Create(engine::Transform* parent);
    static void RegisterMethods();
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace game
