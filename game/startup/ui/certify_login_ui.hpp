#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Transform;
}
namespace engine::ui {
class Button;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

// The terms agreement panel: three pages of terms, a link to the full terms and an agree check.
class UIAccountAuth : public engine::Component {
public:
    static constexpr const char* TermsAddress = "https://tamer.example/terms";

    engine::Ref<engine::GameObject> mainPanel;
    engine::Ref<engine::GameObject> contentPanel;
    engine::Ref<engine::ui::RectTransform> trans_terms;
    engine::Ref<engine::ui::Text> txt_terms;
    engine::Ref<engine::ui::Text> txt_page;
    engine::Ref<engine::ui::Button> btn_left;
    engine::Ref<engine::ui::Button> btn_right;
    int termsPage = 0;
    engine::Ref<engine::GameObject> AgreeCheckIcon;

    static UIAccountAuth* Create(engine::Transform* parent, bool visible);

    void OnClickLeft() { SetPage(termsPage - 1); }
    void OnClickRight() { SetPage(termsPage + 1); }
    void SetPage(int page);
    void OnAgreeCheckButton();
    void OpenConentPanel();
    void CloseContentPanel();
    void CloseButton();
    void QuitGameButton();
};

// The certification panel of the start screen: the certification part (in use on another device, or refused by
// the service) or the notice part with a ban message; it can only quit or ask the operators.
class CertifyLoginUI : public engine::Component {
public:
    // The operators' one-to-one inquiry page.
    static constexpr const char* InquiryAddress = "https://tamer.example/inquiry";

    engine::Ref<engine::GameObject> obj_certifyUI;
    engine::Ref<engine::GameObject> obj_noticeUI;
    engine::Ref<engine::ui::Text> txt_notice;

    static CertifyLoginUI* Create(engine::Transform* parent);

    void SetAcivePanel(const std::string& text);
    void OnExitButton();
    void OnClickQA();
};

// Once per run, on the first frame with a local player above level 1: a warning about saving the account, shown
// when the popups that came before it as play started are closed.
class UIAccountSaveWarningPopup : public engine::Component {
public:
    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::GameObject> ClosePanel;
    // Under the warning and its leave question while either shows: the play screen takes no tap until they are
    // answered.
    engine::Ref<engine::GameObject> shade;
    bool levelChecked = false;
    // Due to show, waiting for its turn among the popups that come as play starts.
    bool waitingTurn = false;

    static UIAccountSaveWarningPopup* Create(engine::Transform* parent);

    void Update() override;
    void OnClickAgree();
    void OnClickCancle();
    void OnClickClosePanel();
    void OnClickGameExit();
};

}  // namespace game
