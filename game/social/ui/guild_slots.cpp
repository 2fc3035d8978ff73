/*
 * Fills the rows of the guild window's lists and binds their buttons. For each record a list
 * shows, UpdateScrollObject writes the texts and then binds taps to a copy of that record. Member
 * rows share this filling and differ only in BindSelectButton, which chooses the tap's action and
 * hands it to BindTap, where the player's own row is filtered out. The actions end in the guild
 * window or the user information popup, both looked up at the time of the tap.
 */
#include "game/social/ui/guild_slots.hpp"

#include "engine/core/clock.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/text/format.hpp"
#include "engine/text/rich_text.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/core/game_utils.hpp"
#include "game/data/game_util.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/social/ui/ui_server_guild.hpp"
#include "game/social/ui/ui_user_info_popup.hpp"

namespace game {

namespace {

// Without a server manager the name is empty. The result is a reference, so the empty string is
// static to outlive the call.
const std::string& MyNickName() {
    static const std::string none;
    BackEndServerManager* m = BackEndServerManager::instance();
    return m ? m->MyNickName : none;
}

// A tap does nothing while no popup instance exists.
void OpenUserInfo(const std::string& nickname, const std::string& userId) {
    if (UIUserInfoPopup* popup = UIUserInfoPopup::instance().get()) popup->OpenPanel(nickname, -1, userId);
}

}  // namespace

void UIRecvGuildSlot::UpdateScrollObject(const GuildJoinUserInfo& record, int32_t itemIndex) {
    ScrollEntry<GuildJoinUserInfo>::UpdateScrollObject(record, itemIndex);
    // Nicknames are escaped so that markup inside one shows as plain text and does not format the
    // label.
    if (NickNameText) NickNameText->SetText(engine::EscapeRichText(record.nickName));
    // Taps come after this call has returned, when the record reference may no longer be valid, so
    // each callback captures this copy by value.
    const GuildJoinUserInfo bound = record;
    if (SelectButton)
        GameUtils::SetOnlyListener(SelectButton->onClick, [bound] { OpenUserInfo(bound.nickName, bound.inDate); });
    if (ApplyButton)
        GameUtils::SetOnlyListener(ApplyButton->onClick, [bound] {
            if (UIServerGuild* guild = UIServerGuild::instance().get()) guild->JoinApply(bound);
        });
    if (DeleteButton)
        GameUtils::SetOnlyListener(DeleteButton->onClick, [bound] {
            if (UIServerGuild* guild = UIServerGuild::instance().get()) guild->JoinDelete(bound);
        });
}

const char* UIServerGuildMemberSlot::PositionTerm(GuildPosition position) {
    switch (position) {
        case GuildPosition::Master:
            return "UIConst_Guild32";
        case GuildPosition::ViceManager:
            return "UIConst_Guild33";
        // Member leaves the switch to share the final return, which also gives a value outside the
        // enum the plain member's term.
        case GuildPosition::Member:
            break;
    }
    return "UIConst_Guild34";
}

void UIServerGuildMemberSlot::UpdateScrollObject(const GuildUserInfo& record, int32_t itemIndex) {
    ScrollEntry<GuildUserInfo>::UpdateScrollObject(record, itemIndex);
    if (MemberText) MemberText->SetText(engine::EscapeRichText(record.nickName));
    UIServerGuild* guild = UIServerGuild::instance().get();
    // The colours belong to the guild window; without one the image keeps the colour it had, while
    // the rest of the row is still filled.
    if (PositionImage && guild) PositionImage->color = guild->PositionColor(record.position);
    if (LastConnectTimeText)
        LastConnectTimeText->SetText(
            engine::Format(GameUtil::GetLocalizedText("UIConst_GuildPopup_27"),
                           UIUtility::GetTimeSpanText(record.lastLoginTime, engine::Clock::UtcNow(), true)));
    if (MemberTypeText) MemberTypeText->SetText(GameUtil::GetLocalizedText(PositionTerm(record.position)));
    // This call is virtual, so a derived row changes its tap without repeating the filling above.
    BindSelectButton(record);
}

void UIServerGuildMemberSlot::BindTap(const GuildUserInfo& record, const std::function<void()>& doNothing,
                                      std::function<void()> onOther) {
    if (!SelectButton) return;
    // The player's own row is recognised by nickname, not by user id. It gets an empty callback
    // instead of being skipped, since a skipped button would keep the callback bound for the row's
    // former record.
    GameUtils::SetOnlyListener(SelectButton->onClick, record.nickName == MyNickName() ? doNothing : std::move(onOther));
}

void UIServerGuildMemberSlot::BindSelectButton(const GuildUserInfo& record) {
    static const std::function<void()> doNothing = [] {};
    BindTap(record, doNothing, [record] {
        if (UIServerGuild* guild = UIServerGuild::instance().get()) guild->ManagerPopUPOpen(record);
    });
}

void UIServerGuildMemberInfoSlot::BindSelectButton(const GuildUserInfo& record) {
    static const std::function<void()> doNothing = [] {};
    BindTap(record, doNothing, [record] { OpenUserInfo(record.nickName, record.inDate); });
}

// The management row's tap is the base row's: the management popup.
void UIServerGuildMemberManagerSlot::BindSelectButton(const GuildUserInfo& record) {
    UIServerGuildMemberSlot::BindSelectButton(record);
}

void UIGuildSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("GuildNameText", GuildNameText);
    v.Field("GuildMasterText", GuildMasterText);
    v.Field("GuildMemberCountText", GuildMemberCountText);
    v.Field("GuildInfoButton", GuildInfoButton);
}

void UIRecvGuildSlot::VisitFields(engine::FieldVisitor& v) {
    ScrollEntry<GuildJoinUserInfo>::VisitFields(v);
    v.Field("NickNameText", NickNameText);
    v.Field("SelectButton", SelectButton);
    v.Field("ApplyButton", ApplyButton);
    v.Field("DeleteButton", DeleteButton);
}

void UIServerGuildMemberSlot::VisitFields(engine::FieldVisitor& v) {
    ScrollEntry<GuildUserInfo>::VisitFields(v);
    v.Field("PositionImage", PositionImage);
    v.Field("MemberText", MemberText);
    v.Field("MemberTypeText", MemberTypeText);
    v.Field("LastConnectTimeText", LastConnectTimeText);
    v.Field("SelectButton", SelectButton);
}

}  // namespace game
