/*
 * Asks the player for a review in two steps and opens the store page if both are answered with
 * yes. `Update` repeats a timed check until the player qualifies, and `CheckReview` then decides
 * whether to show the panel. The answer that closes the panel is stored in the player preferences,
 * which keeps later checks from asking again.
 */
#include "game/startup/ui/ui_review_popup.hpp"

#include "engine/app/application.hpp"
#include "engine/app/player_prefs.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/guide/ui/guide_screens.hpp"
#include "game/guide/ui/ui_guide_manager.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "game/ui/button_click_event.hpp"
#include "game/ui/system_message.hpp"

namespace game {

using engine::ui::Controls;

void UIReviewPopup::OnYesButton() {
    // The first yes only moves on to the second question. Nothing is stored yet, so leaving the
    // game between the two questions does not count as having been asked.
    if (reviewStep == 0) {
        reviewStep = 1;
        SetReviewText();
        return;
    }
    MarkReviewAsked();
    if (Panel) Panel->SetActive(false);
    OpenStorePage();
}

void UIReviewPopup::OnNoButton() {
    // A no at either step counts as asked, just like the final yes.
    MarkReviewAsked();
    if (Panel) Panel->SetActive(false);
}

void UIReviewPopup::SetReviewText() {
    if (ContentText) ContentText->SetText(GameUtil::GetLocalizedText(reviewStep == 0 ? "UIReview_01" : "UIReview_02"));
}

void UIReviewPopup::OpenStorePage() {
    engine::Application::OpenURL(UIOption::StorePageUrl);
    if (UISystemMessage* m = UISystemMessage::Instance())
        m->CreateMessagePopup(GameUtil::GetLocalizedText("UIReview_03"));
}

void UIReviewPopup::MarkReviewAsked() {
    engine::PlayerPrefs::SetInt(ReviewInsertKey, 1);
    // Saved at once, so the mark does not depend on a later save.
    engine::PlayerPrefs::Save();
}

bool UIReviewPopup::IsOpen() const { return Panel && Panel->activeSelf(); }

void UIReviewPopup::Update() {
    if (isReviewChecked) return;
    // The timer is compared before this frame's time is added, so a check runs on the update after
    // the interval has been exceeded.
    if (reviewCheckTimer > CheckInterval) {
        reviewCheckTimer = 0.0f;
        CheckReview();
    }
    reviewCheckTimer += engine::Time::deltaTime();
}

void UIReviewPopup::CheckReview() {
    // These early returns leave `isReviewChecked` unset, so another mode, a missing player or too
    // low a level only postpones the question to the next interval.
    if (!StageManager::Instance().IsDefaultMode()) return;
    Player* player = Player::localPlayer.get();
    if (!player || IsOpen()) return;
    if (player->level < ReviewLevel) return;
    // From here the periodic check stops, whatever the tests below decide. The stored key is left
    // alone, since only an answer writes it.
    isReviewChecked = true;
    if (engine::PlayerPrefs::GetInt(ReviewInsertKey, 0) == 1) return;
    // The step and its text are set while the panel is still hidden, so it appears with the first
    // question.
    reviewStep = 0;
    SetReviewText();
    if (GuideScreens::Get().guideManager && GuideScreens::Get().guideManager->IsGuideDeactivePopup()) return;
    if (Panel) Panel->SetActive(true);
}

void UIReviewPopup::RegisterMethods() {
    engine::MethodRegistry::Register<UIReviewPopup>("OnYesButton", &UIReviewPopup::OnYesButton);
    engine::MethodRegistry::Register<UIReviewPopup>("OnNoButton", &UIReviewPopup::OnNoButton);
}

UIReviewPopup* UIReviewPopup::Create(engine::Transform* parent) {
    // The buttons below refer to their handlers by name, so the methods are registered before any
    // button is made.
    RegisterMethods();
    engine::GameObject* root = Controls::CreateUIObject("UIReviewPopup", parent);
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* popup = root->AddComponent<UIReviewPopup>();
    // The component sits on the root and only this child is hidden. The root stays active, so
    // `Update` can keep timing while nothing is shown.
    engine::GameObject* panel = Controls::CreateUIObject("Panel", root->transform());
    Controls::Place(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    panel->AddComponent<engine::ui::Image>()->color = engine::Color(0, 0, 0, 0.55f);
    engine::ui::ControlStyle style;
    engine::ui::Image* frame = Controls::CreateImage(panel->transform(), "frame", style.panel);
    Controls::Place(frame->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {560, 340});
    // Created empty because `SetReviewText` fills it before the panel is shown.
    engine::ui::Text* text = Controls::CreateText(frame->transform(), "ContentText", "", 26, engine::Color::white());
    Controls::Place(text->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-48, 200}, {0, -24});
    text->raycastTarget = false;
    engine::ui::Button* yes = ButtonClickEvent::CreateButton(
        frame->transform(), "btn_yes", GameUtil::GetLocalizedText("UIConst_Common_Yes"), popup, "OnYesButton", {});
    Controls::Place(yes->gameObject(), {0.5f, 0}, {0.5f, 0}, {1, 0}, {200, 64}, {-12, 24});
    engine::ui::Button* no = ButtonClickEvent::CreateButton(
        frame->transform(), "btn_no", GameUtil::GetLocalizedText("UIConst_Common_No"), popup, "OnNoButton", {});
    Controls::Place(no->gameObject(), {0.5f, 0}, {0.5f, 0}, {0, 0}, {200, 64}, {12, 24});
    popup->ContentText = text;
    popup->Panel = panel;
    panel->SetActive(false);
    return popup;
}

}  // namespace game
