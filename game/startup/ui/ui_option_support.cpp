#include "engine/app/device.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/data/game_util.hpp"
#include "game/guide/ui/select_controller_tutorial.hpp"
#include "game/social/ui/ui_notice_system.hpp"
#include "game/startup/ui/language_setting.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "game/ui/alarm_popup.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/widget_kit.hpp"

// The options' support actions: sharing the store link, the one-to-one inquiry, the notice board and the
// movement control chooser, with the two small windows the screen opens over itself.

namespace game {

namespace {

UIAlarmPopup* Alarm() {
    GameUIManager* ui = GameUIManager::Instance();
    return ui ? HudScreens::Of(*ui).alarmPopup.get() : nullptr;
}

}  // namespace

void UIOption::OnClickSharingDownloadLink() {
    if (UIAlarmPopup* alarm = Alarm())
        alarm->Open(GameUtil::GetLocalizedText("UIConst_Option_32"), true,
                    [] { engine::Device::Share(StorePageUrl, ""); });
}

void UIOption::OnClickQnA() {
    // The service offers no inquiry authorisation of its own: the view is asked for with an empty one.
    std::string userInDate;
    if (platform::BackendClient* client = BackEndServerManager::Client()) {
        const platform::BackendResult info = client->GetUserInfo();
        if (info.IsSuccess() && info.json.is_object() && info.json.contains("row") && info.json["row"].is_object()) {
            const nlohmann::json& row = info.json["row"];
            if (auto it = row.find("inDate"); it != row.end() && it->is_string()) userInDate = it->get<std::string>();
        }
    }
    const bool opened = OnQAButton_OpenQuestionView("", userInDate);
    engine::Log::Info(opened ? "1대1 문의 창이 생성되었습니다" : "1대1 문의 창이 생성 실패");
}

bool UIOption::OnQAButton_OpenQuestionView(const std::string&, const std::string&) {
    // A desktop has no inquiry view: the inquiry opens as the support address, copied on confirming.
    UIAlarmPopup* alarm = Alarm();
    if (!alarm) return false;
    alarm->Open(engine::Format(GameUtil::GetLocalizedText("UIConst_Option_34"), std::string(SupportEmail)), true,
                [] { engine::Device::SetClipboardText(SupportEmail); });
    return true;
}

void UIOption::OnClickNoticeOpen() {
    if (UINoticeSystem* notice = UINoticeSystem::instance().get()) notice->OpenNotice();
}

void UIOption::OnClickOpenMoveButton() {
    if (selectControllerTutorial) selectControllerTutorial->Open(moveIndex, {}, true);
}

void UIOption::BuildSupportButtons(engine::Transform* accountTab, float top) {
    using engine::ui::Controls;
    struct Row {
        const char* name;
        const char* term;
        const char* method;
    };
    const Row rows[] = {{"btn_share", "UIConst_Option_Share", "OnClickSharingDownloadLink"},
                        {"btn_qna", "UIConst_Option_QnA", "OnClickQnA"},
                        {"btn_notice", "UIConst_Option_Notice", "OnClickNoticeOpen"},
                        {"btn_moveType", "UIConst_Option_MoveType", "OnClickOpenMoveButton"}};
    float y = top;
    for (const Row& row : rows) {
        widgets::BoundButton(accountTab, row.name, GameUtil::GetLocalizedText(row.term), this, row.method, {0, 1},
                             {508, 56}, {16, y});
        y -= 66;
    }
    // Over the screen's own panel.
    selectControllerTutorial = SelectControllerTutorial::Create(transform());
    languageSetting = LanguageSetting::Create(transform());
}

}  // namespace game
