/*
 * Lists the chat client's blocked names in a panel that is built once and then shown or hidden.
 * Building has to come first, because it supplies the scroll view and slot template that the first
 * opening hands to the recycling list. Each opening asks the client for the names again, so the
 * list reflects the blocks at that moment.
 */
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "game/chat/ui/ui_ban_user_slot.hpp"
#include "game/chat/ui/ui_chatting.hpp"
#include "game/data/game_util.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "game/ui/system_message.hpp"
#include "platform/realtime/realtime_chat_client.hpp"

namespace game {

using engine::Color;
using engine::ui::Controls;

void UIOption::BanUserListOpen() {
    UIChatting* chat = UIChatting::instance().get();
    // A missing chat screen or client yields an empty list, so the player sees the same message as
    // with nobody blocked and the panel is not opened.
    platform::RealtimeChatClient* client = chat ? chat->Client() : nullptr;
    std::vector<std::string> names = client ? client->GetBlockedUserList() : std::vector<std::string>{};
    if (names.empty()) {
        if (UISystemMessage* messages = UISystemMessage::Instance())
            messages->CreateMessagePopup(GameUtil::GetLocalizedText("UIConst_Option_31"));
        return;
    }
    if (BanListPanel) BanListPanel->SetActive(true);
    // The list object is made on the first opening that has names and kept afterwards. Later
    // openings only swap its contents, so the scroll view and template are wired up once. Both
    // branches move `names` away, so it must not be read after this point.
    if (!banList) {
        banList = std::make_unique<engine::ui::RecyclingScrollList<std::string>>();
        banList->spacing = 5;
        banList->Initiate(banListScroll.get(), std::move(names), 0, banListSlotTemplate.get());
    } else {
        banList->ChangeList(std::move(names), 0, true);
    }
}

void UIOption::BanUserListClose() {
    if (BanListPanel) BanListPanel->SetActive(false);
}

void UIOption::BuildBanUserList(engine::Transform* frame) {
    engine::ui::ControlStyle style;
    engine::ui::Image* panelImage = Controls::CreateImage(frame, "BanListPanel", style.panel);
    Controls::Place(panelImage->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    engine::Transform* p = panelImage->transform();
    auto* title = Controls::CreateText(p, "txt_title", GameUtil::GetLocalizedText("UIConst_Option_BanList"), 28,
                                       Color::FromRGBA32(0xFF, 0xBB, 0x00));
    Controls::Place(title->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-40, 50}, {0, -12});
    engine::ui::Button* close = Controls::CreateButton(p, "btn_close", "X", style);
    Controls::Place(close->gameObject(), {1, 1}, {1, 1}, {1, 1}, {52, 52}, {-10, -10});
    // The handler is bound by its name as a string, so renaming the method means changing this
    // text too.
    close->onClick.AddPersistentListener(this, "BanUserListClose");
    engine::ui::ScrollRect* scroll = Controls::CreateScrollView(p, "scroll", style);
    Controls::Place(scroll->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-32, -100}, {0, -30});
    banListScroll = scroll;
    // The template is created under the panel, so hiding the panel hides it as well.
    banListSlotTemplate = UIBanUserSlot::CreateTemplate(p)->gameObject();
    BanListPanel = panelImage->gameObject();
    BanListPanel->SetActive(false);
}

}  // namespace game
