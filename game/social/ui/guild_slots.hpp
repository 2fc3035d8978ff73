#pragma once

#include <functional>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/recycling_list.hpp"
#include "game/social/guild_records.hpp"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace game {

// One row of the guild list; the guild window fills it and binds its button.
class UIGuildSlot : public engine::Component {
public:
    engine::Ref<engine::ui::Text> GuildNameText;
    engine::Ref<engine::ui::Text> GuildMasterText;
    engine::Ref<engine::ui::Text> GuildMemberCountText;
    engine::Ref<engine::ui::Button> GuildInfoButton;

    void VisitFields(engine::FieldVisitor& v) override;
};

// One row of the join requests the player's guild received.
class UIRecvGuildSlot : public engine::ui::ScrollEntry<GuildJoinUserInfo> {
public:
    engine::Ref<engine::ui::Text> NickNameText;
    engine::Ref<engine::ui::Button> SelectButton;
    engine::Ref<engine::ui::Button> ApplyButton;
    engine::Ref<engine::ui::Button> DeleteButton;

    void UpdateScrollObject(const GuildJoinUserInfo& record, int32_t itemIndex) override;

    void VisitFields(engine::FieldVisitor& v) override;
};

// One member row of the guild window's member lists. A tap on another member's row acts on that member; a tap on
// the signed-in player's own row does nothing.
class UIServerGuildMemberSlot : public engine::ui::ScrollEntry<GuildUserInfo> {
public:
    engine::Ref<engine::ui::Image> PositionImage;
    engine::Ref<engine::ui::Text> MemberText;
    engine::Ref<engine::ui::Text> MemberTypeText;
    engine::Ref<engine::ui::Text> LastConnectTimeText;
    engine::Ref<engine::ui::Button> SelectButton;

    void UpdateScrollObject(const GuildUserInfo& record, int32_t itemIndex) override;
    virtual void BindSelectButton(const GuildUserInfo& record);

    // The term that names a position.
    static const char* PositionTerm(GuildPosition position);

protected:
    void BindTap(const GuildUserInfo& record, const std::function<void()>& doNothing, std::function<void()> onOther);

    void VisitFields(engine::FieldVisitor& v) override;
};

// The member info list's row: a tap opens the member's user information.
class UIServerGuildMemberInfoSlot : public UIServerGuildMemberSlot {
public:
    void BindSelectButton(const GuildUserInfo& record) override;
};

// The member management list's row: a tap opens the management popup for that member.
class UIServerGuildMemberManagerSlot : public UIServerGuildMemberSlot {
public:
    void BindSelectButton(const GuildUserInfo& record) override;
};

}  // namespace game
