/*
 * Fills one row of the blocked-nickname list and handles its unblock button. UpdateScrollObject
 * gives the row its nickname, keeping the raw text for the service and showing an escaped copy. A
 * click asks the chat manager's client to unblock that nickname, reports the outcome and closes
 * the list. CreateTemplate leaves its row inactive, and UpdateScrollObject switches a row on when
 * it is filled.
 */
#include "game/chat/ui/ui_ban_user_slot.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/rich_text.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/chat/ui/ui_chatting.hpp"
#include "game/data/game_util.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "game/ui/system_message.hpp"
#include "platform/realtime/realtime_chat_client.hpp"

namespace game {

using engine::Color;
using engine::ui::Controls;

void UIBanUserSlot::UpdateScrollObject(const std::string& nickname, int32_t itemIndex) {
    ScrollEntry<std::string>::UpdateScrollObject(nickname, itemIndex);
    nickname_ = nickname;
    if (NameText) NameText->SetText(engine::EscapeRichText(nickname));
    if (Btn_UnLockButton) {
        // A recycled row is filled again for other nicknames; without this each refill would add
        // one more listener and a single click would unblock several times over.
        Btn_UnLockButton->onClick.RemoveAllListeners();
        engine::Ref<UIBanUserSlot> self(this);
        Btn_UnLockButton->onClick.AddListener([self] {
            if (self) self->OnClickUnblock();
        });
    }
    if (!gameObject()->activeInHierarchy()) gameObject()->SetActive(true);
}

void UIBanUserSlot::OnClickUnblock() {
    UIChatting* chat = UIChatting::instance().get();
    platform::RealtimeChatClient* client = chat ? chat->Client() : nullptr;
    // No client or an empty nickname counts as a refusal, so a click while offline gives the red
    // message too.
    const bool unblocked = client && !nickname_.empty() && client->UnblockUser(nickname_);
    if (UISystemMessage* messages = UISystemMessage::Instance()) {
        // A refused unblock is told as a failure: the nickname stays blocked.
        if (unblocked)
            messages->CreateMessagePopup(GameUtil::GetLocalizedText("UIConst_Network_10"));
        else
            messages->CreateMessagePopup(GameUtil::GetLocalizedText("Network_Error_06"), UISystemMessage::kRed);
    }
    if (UIOption* option = UIOption::instance().get()) option->BanUserListClose();
}

void UIBanUserSlot::VisitFields(engine::FieldVisitor& v) {
    ScrollEntry<std::string>::VisitFields(v);
    v.Field("NameText", NameText);
    v.Field("Btn_UnLockButton", Btn_UnLockButton);
}

UIBanUserSlot* UIBanUserSlot::CreateTemplate(engine::Transform* parent) {
    engine::GameObject* root = Controls::CreateUIObject("UIBanUserSlot", parent);
    Controls::Place(root, {0, 1}, {1, 1}, {0.5f, 1}, {0, 60});
    root->AddComponent<engine::ui::Image>()->color = Color(1, 1, 1, 0.08f);
    auto* slot = root->AddComponent<UIBanUserSlot>();
    auto* name =
        Controls::CreateText(root->transform(), "NameText", "", 22, Color::white(), engine::ui::TextAnchor::MiddleLeft);
    // On a row W wide the label runs from 16 to W - 134 and the button starts at W - 128, which
    // leaves 6 between them.
    Controls::Place(name->gameObject(), {0, 0}, {1, 1}, {0, 0.5f}, {-150, 0}, {16, 0});
    slot->NameText = name;
    engine::ui::Button* unlock = Controls::CreateButton(root->transform(), "Btn_UnLockButton",
                                                        GameUtil::GetLocalizedText("UIConst_Option_Unblock"));
    Controls::Place(unlock->gameObject(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {120, 48}, {-8, 0});
    slot->Btn_UnLockButton = unlock;
    root->SetActive(false);
    return slot;
}

}  // namespace game
