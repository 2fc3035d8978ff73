/*
 * Builds and drives a full-screen notice with one text and a close button. The first popup to wake
 * becomes the shared instance and installs itself as the SeasonResetScreen; the static
 * OpenSeasonPopup and that interface both lead to ShowSeasonReset. Showing and hiding switch the
 * panel below the root, not the root that carries this component. The close button finds its
 * handler by registered name.
 */
#include "game/startup/ui/ui_season_reset_popup.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/data/game_util.hpp"

namespace game {

using engine::Color;
using engine::ui::Controls;

engine::Ref<UISeasonResetPopup>& UISeasonResetPopup::instance() {
    static engine::Ref<UISeasonResetPopup> one;
    return one;
}

void UISeasonResetPopup::Awake() {
    // The first popup to wake keeps the slot. A second one finds it taken, so it neither replaces
    // the instance nor installs itself as the screen.
    if (!instance()) instance() = this;
    if (instance().get() == this) SeasonResetScreen::Install(this, this);
}

void UISeasonResetPopup::OnDestroy() {
    // Clearing is left to the holder: destroying a duplicate must not drop the reference to the
    // popup still in use.
    if (instance().get() == this) instance() = engine::Ref<UISeasonResetPopup>();
}

void UISeasonResetPopup::OpenSeasonPopup(const std::string& text) {
    if (UISeasonResetPopup* popup = instance().get()) popup->ShowSeasonReset(text);
}

void UISeasonResetPopup::ShowSeasonReset(const std::string& text) {
    // The text is set before the panel goes on, so the notice doesn't appear with the wording of
    // an earlier call.
    if (SeasonText) SeasonText->SetText(text);
    if (Panel) Panel->SetActive(true);
}

void UISeasonResetPopup::CloseSeasonPopup() {
    if (Panel) Panel->SetActive(false);
}

void UISeasonResetPopup::RegisterMethods() {
    engine::MethodRegistry::Register<UISeasonResetPopup>("CloseSeasonPopup", &UISeasonResetPopup::CloseSeasonPopup);
}

UISeasonResetPopup* UISeasonResetPopup::Create(engine::Transform* parent) {
    // The listener added below refers to its method by name, so the name is registered first.
    RegisterMethods();
    engine::GameObject* root = Controls::CreateUIObject("UISeasonResetPopup", parent);
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* popup = root->AddComponent<UISeasonResetPopup>();
    // A dimmed screen that keeps taps off the play screen while the notice is up.
    engine::GameObject* panel = Controls::CreateUIObject("Panel", root->transform());
    Controls::Place(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    panel->AddComponent<engine::ui::Image>()->color = Color(0, 0, 0, 0.5f);
    popup->Panel = panel;
    engine::ui::ControlStyle style;
    engine::ui::Image* box = Controls::CreateImage(panel->transform(), "box", style.panel);
    Controls::Place(box->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {560, 280});
    engine::ui::Text* text = Controls::CreateText(box->transform(), "SeasonText", "", 24, style.text);
    Controls::Place(text->gameObject(), {0, 0.35f}, {1, 1}, {0.5f, 0.5f}, {-40, -20});
    popup->SeasonText = text;
    engine::ui::Button* close = Controls::CreateButton(box->transform(), "btn_close",
                                                       GameUtil::GetLocalizedText("UIConst_Button_Close"), style);
    Controls::Place(close->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {220, 64}, {0, 24});
    close->onClick.AddPersistentListener(popup, "CloseSeasonPopup");
    // Built hidden; ShowSeasonReset switches the panel on.
    panel->SetActive(false);
    return popup;
}

void UISeasonResetPopup::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("Panel", Panel);
    v.Field("SeasonText", SeasonText);
}

}  // namespace game
