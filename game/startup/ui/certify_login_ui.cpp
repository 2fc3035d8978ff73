/*
 * Builds and drives three startup popups: the terms agreement, the certification notice and the
 * account save warning. Each has a static Create that assembles the widgets in code, attaches the
 * component to the root object and binds buttons through Call. The first two react to presses and
 * to calls from outside, while the save warning polls in Update until a local player exists and
 * its turn comes. What is open or agreed is held in the active flags of the panels and icons
 * themselves, so handlers change a flag and other methods read it back.
 */
#include "game/startup/ui/certify_login_ui.hpp"

#include "engine/app/application.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/startup/ui/startup_panels.hpp"
#include "game/startup/ui/startup_screens.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/start_popups.hpp"
#include "game/ui/system_message.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

namespace ui = startup_ui;

namespace {

// Turns a member function into a widget callback. The callback owns a Ref and tests it at each
// press, so a press that arrives once the component is gone does nothing.
template <typename T>
std::function<void()> Call(T* self, void (T::*method)()) {
    return [s = engine::Ref<T>(self), method] {
        if (s) (s.get()->*method)();
    };
}

// The title spans 180 to 320 units above the middle; the terms panel's top stays under it.
constexpr float kTermsPanelY = -110;

// Centres a panel horizontally at height y; a null panel or one without a RectTransform is left
// alone. For the terms panel, 560 high at y -110, the top edge comes to -110 + 280 = 170, ten
// units under the title's lower edge.
void Place(engine::GameObject* panel, float y) {
    if (auto* rect = panel ? panel->GetComponent<engine::ui::RectTransform>() : nullptr)
        rect->SetAnchoredPosition({0, y});
}

}  // namespace

UIAccountAuth* UIAccountAuth::Create(engine::Transform* parent, bool visible) {
    engine::GameObject* root = ui::Screen(parent, "UIAccountAuth", {0, 0, 0, 0}, true);
    auto* self = root->AddComponent<UIAccountAuth>();
    // Narrower than the start screen on an upright phone, and opaque so the start screen does not show through
    // the terms.
    self->mainPanel = ui::Panel(root->transform(), "mainPanel", {700, 560}, {0.10f, 0.12f, 0.16f, 1.0f}, visible);
    // Below the start screen's title, which stays whole above the terms.
    Place(self->mainPanel, kTermsPanelY);
    engine::Transform* main = self->mainPanel->transform();
    // The terms and the page number start empty and are filled by SetPage(0) at the end of Create.
    // That call must stay after the labels and arrow buttons are made, because SetPage skips
    // widgets that are still null.
    self->txt_terms = ui::Label(main, "txt_terms", "", 20, {0, 75}, {660, 360});
    self->txt_terms->alignment = engine::ui::TextAnchor::UpperLeft;
    self->trans_terms = self->txt_terms->gameObject()->GetComponent<engine::ui::RectTransform>();
    self->txt_page = ui::Label(main, "txt_page", "", 22, {0, -140}, {200, 40});
    self->btn_left = ui::Button(main, "btn_left", "UIConst_Button_Previous", {-250, -140},
                                Call(self, &UIAccountAuth::OnClickLeft), {140, 56});
    self->btn_right = ui::Button(main, "btn_right", "UIConst_Button_Next", {250, -140},
                                 Call(self, &UIAccountAuth::OnClickRight), {140, 56});
    ui::Button(main, "AgreeButton", "UIConst_Terms_Agree", {-150, -220},
               Call(self, &UIAccountAuth::OnAgreeCheckButton));
    // The icon's active flag is the only record of the agreement: OnAgreeCheckButton flips it and
    // CloseButton reads it.
    self->AgreeCheckIcon = ui::Label(main, "AgreeCheckIcon", "V", 30, {-300, -220}, {40, 40})->gameObject();
    // Starts off, so the terms cannot be closed before the player has agreed.
    self->AgreeCheckIcon->SetActive(false);
    ui::Button(main, "CloseButton", "UIConst_Button_Close", {150, -220}, Call(self, &UIAccountAuth::CloseButton));
    self->contentPanel = ui::Panel(root->transform(), "contentPanel", {700, 560});
    Place(self->contentPanel, kTermsPanelY);
    self->SetPage(0);
    return self;
}

void UIAccountAuth::SetPage(int page) {
    if (trans_terms) trans_terms->SetAnchoredPosition({trans_terms->anchoredPosition().x, 0});
    // Keeps termsPage within 0 to 2, which the index into kTerms relies on. A page outside that
    // range falls back to the first one: 3 gives 0, and so does -1.
    termsPage = page < 0 || page > 2 ? 0 : page;
    // A further page needs more than an entry here: the range check above, the "/ 3" in the page
    // text and the last-page test for btn_right all count on three.
    static const char* const kTerms[] = {"UIConst_Terms04", "UIConst_Terms04_2", "UIConst_Terms04_3"};
    if (txt_page) txt_page->SetText(engine::Format("{0} / 3", termsPage + 1));
    if (txt_terms) txt_terms->SetText(GameUtil::GetLocalizedText(kTerms[termsPage]));
    // The arrows are disabled at the ends, so stepping past the first or last page does not happen
    // through the buttons; on page 0 only the right one works, on page 2 only the left one.
    if (btn_left) btn_left->SetInteractable(termsPage != 0);
    if (btn_right) btn_right->SetInteractable(termsPage != 2);
}

void UIAccountAuth::OnAgreeCheckButton() {
    if (AgreeCheckIcon) AgreeCheckIcon->SetActive(!AgreeCheckIcon->activeSelf());
}

void UIAccountAuth::OpenConentPanel() { engine::Application::OpenURL(TermsAddress); }

void UIAccountAuth::CloseContentPanel() { widgets::Show(contentPanel, false); }

// Closes the terms only when the check icon is on. Otherwise the panel stays and a message is
// shown, or nothing visible happens when there is no UISystemMessage.
void UIAccountAuth::CloseButton() {
    if (AgreeCheckIcon && AgreeCheckIcon->activeSelf()) {
        widgets::Show(mainPanel, false);
        return;
    }
    if (UISystemMessage* m = UISystemMessage::Instance())
        m->CreateMessagePopup(GameUtil::GetLocalizedText("UIConst_Network_09"));
}

void UIAccountAuth::QuitGameButton() { engine::Application::Quit(); }

CertifyLoginUI* CertifyLoginUI::Create(engine::Transform* parent) {
    engine::GameObject* root = ui::Panel(parent, "CertifyLoginUI", {700, 420}, {0.12f, 0.08f, 0.08f, 0.97f});
    auto* self = root->AddComponent<CertifyLoginUI>();
    self->obj_certifyUI = ui::Panel(root->transform(), "obj_certifyUI", {680, 260}, {0, 0, 0, 0});
    ui::Label(self->obj_certifyUI->transform(), "Text", GameUtil::GetLocalizedText("UIConst_Certify_Text"), 26, {0, 20},
              {660, 220});
    self->obj_noticeUI = ui::Panel(root->transform(), "obj_noticeUI", {680, 260}, {0, 0, 0, 0});
    self->txt_notice = ui::Label(self->obj_noticeUI->transform(), "txt_notice", "", 26, {0, 20}, {660, 220});
    ui::Button(root->transform(), "ExitButton", "UIConst_Button_Quit", {-140, -150},
               Call(self, &CertifyLoginUI::OnExitButton));
    ui::Button(root->transform(), "QAButton", "UIConst_Certify_QA", {140, -150},
               Call(self, &CertifyLoginUI::OnClickQA));
    return self;
}

// Opens the panel with one of its two parts. An empty text picks the certification part, any other
// text is shown as the notice; InGameStartUI passes the ban message here, empty when there was
// none.
void CertifyLoginUI::SetAcivePanel(const std::string& text) {
    // The root itself is switched on as well, since showing a part inside an inactive root would
    // display nothing.
    gameObject()->SetActive(true);
    bool notice = !text.empty();
    widgets::Show(obj_certifyUI, !notice);
    widgets::Show(obj_noticeUI, notice);
    if (notice && txt_notice) txt_notice->SetText(text);
}

void CertifyLoginUI::OnExitButton() { engine::Application::Quit(); }

void CertifyLoginUI::OnClickQA() { engine::Application::OpenURL(InquiryAddress); }

namespace {

constexpr engine::Vector2 kWarningSize{720, 320};

}  // namespace

// The root is made visible and the two panels decide what the player sees, so the component can go
// on polling while the popup looks closed.
UIAccountSaveWarningPopup* UIAccountSaveWarningPopup::Create(engine::Transform* parent) {
    engine::GameObject* root = ui::Screen(parent, "UIAccountSaveWarningPopup", {0, 0, 0, 0}, true);
    auto* self = root->AddComponent<UIAccountSaveWarningPopup>();
    self->shade = ui::Screen(root->transform(), "Shade", {0, 0, 0, 0.55f}, false);
    self->Panel = ui::Panel(root->transform(), "Panel", kWarningSize);
    ui::Label(self->Panel->transform(), "Text", GameUtil::GetLocalizedText("UIConst_AccountSaveWarning"), 26, {0, 50},
              {680, 180});
    ui::Button(self->Panel->transform(), "AgreeButton", "UIConst_Button_Confirm", {-140, -110},
               Call(self, &UIAccountSaveWarningPopup::OnClickAgree));
    ui::Button(self->Panel->transform(), "CancelButton", "UIConst_Button_Cancel", {140, -110},
               Call(self, &UIAccountSaveWarningPopup::OnClickCancle));
    // The leave question stands in the warning's place, as large and opaque, so nothing of the warning shows beside
    // it; its second button goes back to the warning.
    self->ClosePanel = ui::Panel(root->transform(), "ClosePanel", kWarningSize, {0.2f, 0.1f, 0.1f, 1.0f});
    ui::Label(self->ClosePanel->transform(), "Text", GameUtil::GetLocalizedText("UIConst_AccountSaveWarning_Exit"), 26,
              {0, 50}, {680, 180});
    ui::Button(self->ClosePanel->transform(), "ExitButton", "UIConst_Button_Quit", {-140, -110},
               Call(self, &UIAccountSaveWarningPopup::OnClickGameExit));
    ui::Button(self->ClosePanel->transform(), "BackButton", "UIConst_AccountSaveWarning_Back", {140, -110},
               Call(self, &UIAccountSaveWarningPopup::OnClickClosePanel));
    return self;
}

void UIAccountSaveWarningPopup::Update() {
    // The shade follows the panels by polling, so the click handlers need to switch nothing but
    // their own panel.
    const bool asking = (Panel && Panel->activeSelf()) || (ClosePanel && ClosePanel->activeSelf());
    if (shade && shade->activeSelf() != asking) shade->SetActive(asking);
    // Made with the in-game scene, before the play screen's UI manager: it joins the manager once that is there.
    if (GameUIManager* ui = GameUIManager::Instance(); ui && !StartupScreens::Of(*ui).accountSaveWarningPopup)
        StartupScreens::Of(*ui).accountSaveWarningPopup = this;
    Player* p = Player::localPlayer.get();
    // The level is looked at once, on the first frame with a local player. At level 1 waitingTurn
    // stays false and the warning is not shown, even if the player reaches level 2 later in the
    // run; at level 5 it starts waiting.
    if (!levelChecked) {
        if (!p) return;
        levelChecked = true;
        waitingTurn = p->level > 1;
    }
    // It shows alone, after the start-up of play and the popups that came before it.
    if (waitingTurn && p && p->successLocalPlayerInitialize() &&
        !StartPopups::EarlierPending(StartPopups::Kind::accountSaveWarning)) {
        // Cleared before the panel opens, so that later frames do not open it again after the
        // player has agreed.
        waitingTurn = false;
        widgets::Show(Panel, true);
    }
}

void UIAccountSaveWarningPopup::OnClickAgree() { widgets::Show(Panel, false); }
// Panel stays active beneath the leave question, which is why OnClickClosePanel only has to hide
// ClosePanel to bring the warning back.
void UIAccountSaveWarningPopup::OnClickCancle() { widgets::Show(ClosePanel, true); }
void UIAccountSaveWarningPopup::OnClickClosePanel() { widgets::Show(ClosePanel, false); }
void UIAccountSaveWarningPopup::OnClickGameExit() { engine::Application::Quit(); }

}  // namespace game
