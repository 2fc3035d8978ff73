/*
 * Builds the widget tree of the guild window in one pass and stores the parts that the window's
 * methods need later in its public fields. Each panel hangs under one root object, and row
 * templates are filled with empty texts so that rows can be made from them once data arrives.
 * Panel buttons reach the window's methods through a guarded callback, while buttons inside guild
 * and request rows are left without an action because that depends on the row's record. Positions
 * are fixed numbers, so resizing one element means checking its neighbours by hand.
 */
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "game/data/game_util.hpp"
#include "game/social/ui/guild_slots.hpp"
#include "game/social/ui/social_layout.hpp"
#include "game/social/ui/ui_server_guild.hpp"

namespace game {

using engine::Color;
using engine::ui::Controls;
namespace ui = social_ui;

namespace {

// Shared by the guild, member and request rows. The width matches the 640 of the lists that hold
// them, so widening a row means widening those lists too.
constexpr engine::Vector2 kRowBox{640, 84};

// Used for both the create and the search panel, which keeps the two fields alike in size,
// position and length limit.
engine::ui::InputField* NameField(engine::Transform* parent, const char* name) {
    engine::ui::ControlStyle style;
    style.fontSize = 22;
    engine::ui::InputField* input =
        Controls::CreateInputField(parent, name, GameUtil::GetLocalizedText("UIConst_GuildUI_Name"), style);
    // Both anchors and the pivot sit at the parent's top left corner, where y grows upwards, hence
    // the negative offset. The field covers 90 to 150 below the top edge, just above the price
    // label that starts at 154 on the create panel.
    Controls::Place(input->gameObject(), {0, 1}, {0, 1}, {0, 1}, {400, 60}, {30, -90});
    // One limit for both uses means that any name that fits when creating a guild can also be
    // typed in full when searching for it.
    input->characterLimit = 16;
    return input;
}

// A member row of either list: position bar, nickname, position name and last login, the whole row a button.
template <typename Slot>
engine::GameObject* MemberRowTemplate(engine::Transform* parent, const char* name) {
    // Slot is a template parameter, so a type used here must offer SelectButton, PositionImage,
    // MemberText, MemberTypeText and LastConnectTimeText; a missing one fails at compile time.
    engine::GameObject* row = ui::RowTemplate(parent, name, kRowBox);
    auto* slot = row->AddComponent<Slot>();
    slot->SelectButton = row->AddComponent<engine::ui::Button>();
    engine::Transform* t = row->transform();
    slot->PositionImage = ui::TopLeftImage(t, "PositionImage", Color::white(), {10, 12}, {12, 60});
    slot->MemberText = ui::TopLeftLabel(t, "MemberText", "", 24, {36, 8}, {300, 36});
    slot->MemberTypeText = ui::TopLeftLabel(t, "MemberTypeText", "", 20, {36, 44}, {300, 32});
    // The name texts end at 36 + 300 = 336 and this one spans 380 to 630, so it stays inside the
    // 640 wide row without touching them.
    slot->LastConnectTimeText = ui::TopLeftLabel(t, "LastConnectTimeText", "", 18, {380, 24}, {250, 36});
    return row;
}

}  // namespace

UIServerGuild* UIServerGuild::Create(engine::Transform* parent) {
    engine::GameObject* root = Controls::CreateUIObject("UIServerGuild", parent);
    // Anchors at opposite corners with a zero size make the root stretch over its whole parent.
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    // The widget fields are still unset at this point, so nothing that runs while the component is
    // being added can rely on them.
    auto* w = root->AddComponent<UIServerGuild>();
    engine::Ref<UIServerGuild> self(w);
    // Wraps a method without parameters as a click handler. The handler holds a copy of the Ref
    // and tests it on each click, so a click does nothing once the Ref is empty. Methods that take
    // an argument, such as JoinApply, do not fit this form.
    auto call = [self](void (UIServerGuild::*method)()) {
        return [self, method] {
            if (self) (self.get()->*method)();
        };
    };
    engine::Transform* r = root->transform();
    const std::string title = GameUtil::GetLocalizedText("UIConst_GuildUI_Title");

    // The guild list.
    w->GuildPanel = ui::Window(r, "GuildPanel", {680, 1040}, title, call(&UIServerGuild::GuildPanelClose));
    engine::Transform* list = w->GuildPanel->transform();
    w->CreateButton = ui::TopLeftButton(list, "CreateButton", "UIConst_GuildUI_Create", {20, 76}, {180, 56},
                                        call(&UIServerGuild::CreateOpen))
                          ->gameObject();
    // Takes exactly the same rectangle as the create button, so only one of the two should be
    // visible at a time. Both are stored as objects so that they can be switched.
    w->MyGuildButton = ui::TopLeftButton(list, "MyGuildButton", "UIConst_GuildUI_MyGuild", {20, 76}, {180, 56},
                                         call(&UIServerGuild::MyGuildOpen))
                           ->gameObject();
    ui::TopLeftButton(list, "SearchButton", "UIConst_GuildUI_Search", {210, 76}, {180, 56},
                      call(&UIServerGuild::SearchOpen));
    engine::GameObject* rows = Controls::CreateUIObject("obj_guildList", list);
    Controls::Place(rows, {0, 1}, {0, 1}, {0, 1}, {640, 860}, {20, -150});
    auto* column = rows->AddComponent<engine::ui::VerticalLayoutGroup>();
    column->spacing = 6;
    // With size control and expansion off, rows keep their own height of 84. With the spacing of
    // 6, nine rows need 9 * 84 + 8 * 6 = 804 of the 860 available, and a tenth would need 894.
    column->childControlWidth = column->childControlHeight = false;
    column->childForceExpandWidth = column->childForceExpandHeight = false;
    w->obj_guildList = rows;
    // The same object as obj_guildList, so switching that off also hides every row placed under
    // this transform.
    w->guildContent = rows->transform();
    w->obj_emptyGuild = ui::TopLeftLabel(list, "obj_emptyGuild", GameUtil::GetLocalizedText("UIConst_GuildUI_Empty"),
                                         24, {20, 400}, {640, 60})
                            ->gameObject();
    w->obj_emptyGuild->SetActive(false);
    {
        // The template's parent is the panel and not the column, which keeps it out of the
        // vertical layout.
        engine::GameObject* row = ui::RowTemplate(list, "guildSlotPrefab", kRowBox);
        auto* slot = row->AddComponent<UIGuildSlot>();
        slot->GuildNameText = ui::TopLeftLabel(row->transform(), "GuildNameText", "", 24, {16, 6}, {420, 38});
        slot->GuildMasterText = ui::TopLeftLabel(row->transform(), "GuildMasterText", "", 20, {16, 44}, {260, 32});
        slot->GuildMemberCountText =
            ui::TopLeftLabel(row->transform(), "GuildMemberCountText", "", 20, {290, 44}, {160, 32});
        slot->GuildInfoButton =
            ui::TopLeftButton(row->transform(), "GuildInfoButton", "UIConst_GuildUI_View", {500, 14}, {124, 56}, {});
        w->guildSlotPrefab = slot;
    }

    // One guild's page.
    w->GuildInfoPanel = ui::Window(r, "GuildInfoPanel", {680, 1040}, "", call(&UIServerGuild::GuildInfoClose));
    engine::Transform* info = w->GuildInfoPanel->transform();
    // The window itself gets an empty title, and this label takes the heading's place so that the
    // text can change with the guild shown.
    w->GuildNameText = ui::TopLeftLabel(info, "GuildNameText", "", 30, {24, 12}, {460, 52});
    w->GuildNameText->color = ui::kTitle;
    w->GuildMemberCountText = ui::TopLeftLabel(info, "GuildMemberCountText", "", 22, {24, 70}, {200, 40});
    ui::TopLeftButton(info, "RefreshButton", "UIConst_GuildUI_Refresh", {470, 66}, {180, 50},
                      call(&UIServerGuild::RefreshButtonOn));
    w->guildInfoDynamicScrollRect = ui::TopLeftScroll(info, "guildInfoDynamicScrollRect", {20, 130}, {640, 790});
    w->GuildMemberInfoSlotPrefab = MemberRowTemplate<UIServerGuildMemberInfoSlot>(info, "GuildMemberInfoSlotPrefab");
    // The three buttons start at 20, 240 and 460 and are 200 wide, so they never overlap and any
    // combination can be shown. Their top at 950 clears the member list, which ends at 130 + 790 =
    // 920.
    w->GuildJoinButton = ui::TopLeftButton(info, "GuildJoinButton", "UIConst_GuildUI_Join", {20, 950}, {200, 64},
                                           call(&UIServerGuild::GuildJoin))
                             ->gameObject();
    w->GuildExitButton = ui::TopLeftButton(info, "GuildExitButton", "UIConst_GuildUI_Exit", {240, 950}, {200, 64},
                                           call(&UIServerGuild::GuildExit))
                             ->gameObject();
    w->ManagerButton = ui::TopLeftButton(info, "ManagerButton", "UIConst_GuildUI_Manage", {460, 950}, {200, 64},
                                         call(&UIServerGuild::GuildManagerPanelOpen))
                           ->gameObject();

    // The own guild's member management and join requests.
    w->ManagerPanel = ui::Window(r, "ManagerPanel", {680, 1000}, GameUtil::GetLocalizedText("UIConst_GuildUI_Manage"),
                                 call(&UIServerGuild::GuildManagerPanelClose));
    engine::Transform* manage = w->ManagerPanel->transform();
    ui::TopLeftButton(manage, "JoinRequestButton", "UIConst_GuildUI_Requests", {20, 72}, {200, 56},
                      call(&UIServerGuild::GuildJoinPanelOpen));
    w->guildManagerDynamicScrollRect =
        ui::TopLeftScroll(manage, "guildManagerDynamicScrollRect", {20, 140}, {640, 840});
    w->GuildMemberManagerSlotPrefab =
        MemberRowTemplate<UIServerGuildMemberManagerSlot>(manage, "GuildMemberManagerSlotPrefab");

    w->JoinManagerPanel =
        ui::Window(r, "JoinManagerPanel", {680, 900}, GameUtil::GetLocalizedText("UIConst_GuildUI_Requests"),
                   call(&UIServerGuild::GuildJoinPanelClose));
    engine::Transform* join = w->JoinManagerPanel->transform();
    w->guildJoinDynamicScrollRect = ui::TopLeftScroll(join, "guildJoinDynamicScrollRect", {20, 76}, {640, 800});
    {
        engine::GameObject* row = ui::RowTemplate(join, "guildJoinSlotPrefab", kRowBox);
        auto* slot = row->AddComponent<UIRecvGuildSlot>();
        slot->NickNameText = ui::TopLeftLabel(row->transform(), "NickNameText", "", 24, {16, 20}, {240, 44});
        slot->SelectButton =
            ui::TopLeftButton(row->transform(), "SelectButton", "UIConst_GuildUI_View", {270, 14}, {110, 56}, {});
        // Accepting or refusing needs the request of this particular row, so the action is left
        // empty in the template.
        slot->ApplyButton =
            ui::TopLeftButton(row->transform(), "ApplyButton", "UIConst_GuildUI_Accept", {390, 14}, {110, 56}, {});
        slot->DeleteButton =
            ui::TopLeftButton(row->transform(), "DeleteButton", "UIConst_GuildUI_Refuse", {510, 14}, {110, 56}, {});
        // This field keeps the row object, whereas guildSlotPrefab keeps the slot component.
        w->guildJoinSlotPrefab = row;
    }

    // The management popup for one member.
    w->ManagerPopUPPanel = ui::Window(r, "ManagerPopUPPanel", {560, 360}, "", call(&UIServerGuild::ManagerPopUPClose));
    engine::Transform* pop = w->ManagerPopUPPanel->transform();
    w->ManagerPopUPIconImage = ui::TopLeftImage(pop, "ManagerPopUPIconImage", Color::white(), {30, 80}, {56, 56});
    w->ManagerPopUPNickNameText = ui::TopLeftLabel(pop, "ManagerPopUPNickNameText", "", 28, {100, 72}, {400, 40});
    w->ManagerPopUPPositionNameText =
        ui::TopLeftLabel(pop, "ManagerPopUPPositionNameText", "", 22, {100, 112}, {400, 34});
    // The four actions form a grid with columns at 30 and 290 and rows at 180 and 260. The
    // handlers carry no member, so the target has to come from the window's own state, and hiding
    // a button leaves a gap without moving the others.
    w->ManagerPopUPMasterButton = ui::TopLeftButton(pop, "ManagerPopUPMasterButton", "UIConst_GuildUI_HandOver",
                                                    {30, 180}, {240, 60}, call(&UIServerGuild::NominateMaster))
                                      ->gameObject();
    w->ManagerPopUPViceButton = ui::TopLeftButton(pop, "ManagerPopUPViceButton", "UIConst_GuildUI_Appoint", {290, 180},
                                                  {240, 60}, call(&UIServerGuild::NominateViceMaster))
                                    ->gameObject();
    w->ManagerPopUPReleaseViceButton =
        ui::TopLeftButton(pop, "ManagerPopUPReleaseViceButton", "UIConst_GuildUI_Release", {290, 260}, {240, 60},
                          call(&UIServerGuild::ReleaseViceMaster))
            ->gameObject();
    w->ManagerPopUPDeleteButton = ui::TopLeftButton(pop, "ManagerPopUPDeleteButton", "UIConst_GuildUI_Expel", {30, 260},
                                                    {240, 60}, call(&UIServerGuild::ExpelMember))
                                      ->gameObject();

    // Creating and finding a guild.
    w->CreatePanel = ui::Window(r, "CreatePanel", {600, 300}, GameUtil::GetLocalizedText("UIConst_GuildUI_Create"),
                                call(&UIServerGuild::CreateClose));
    w->GuildCreateInput = NameField(w->CreatePanel->transform(), "GuildCreateInput");
    w->GuildPriceText = ui::TopLeftLabel(w->CreatePanel->transform(), "GuildPriceText", "", 22, {30, 154}, {540, 40});
    ui::TopLeftButton(w->CreatePanel->transform(), "CreateConfirmButton", "UIConst_Button_Confirm", {200, 200},
                      {200, 64}, call(&UIServerGuild::CreateGuild));
    w->SearchPanel = ui::Window(r, "SearchPanel", {600, 300}, GameUtil::GetLocalizedText("UIConst_GuildUI_Search"),
                                call(&UIServerGuild::SearchClose));
    w->GuildSearchInput = NameField(w->SearchPanel->transform(), "GuildSearchInput");
    ui::TopLeftButton(w->SearchPanel->transform(), "SearchConfirmButton", "UIConst_Button_Confirm", {200, 200},
                      {200, 64}, call(&UIServerGuild::SerarchGuild));
    // The pointer does not own the window; the component belongs to the root object under the
    // given parent.
    return w;
}

}  // namespace game
