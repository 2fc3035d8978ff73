/*
 * Runs the party popup with its two tabs, nearby players to invite and party members to kick, both
 * drawn with the same row type. A refresh copies the local player's list, sorts it and fills row i
 * from entry i; a click sends back only that row number, which is looked up in the same sorted
 * copy. The copy and the rows must therefore change together. Create builds the widgets once and
 * registers the click methods first, Open and Close switch the inner panel, and isShow keeps
 * refreshes from outside away from a closed popup.
 */
#include "game/panel/ui/party/ui_party_popup.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/text/rich_text.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/text.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/chat/ui/ui_chatting.hpp"
#include "game/chat/ui/ui_detail_chatting.hpp"
#include "game/data/costume_info.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_costume.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/social/ui/ui_user_info_popup.hpp"
#include "game/stage/other_player.hpp"
#include "game/startup/ui/ui_sprite_pivot_setter.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/system_message.hpp"

namespace game {

using engine::Color;
using engine::ui::Controls;

namespace {

// Takes a localisation term, not finished text. Without a system message instance nothing is
// shown.
void ShowTerm(const char* term) {
    if (UISystemMessage* m = UISystemMessage::Instance()) m->CreateMessagePopup(GameUtil::GetLocalizedText(term));
}

}  // namespace

// Rows.

void UIPartyPopupSlot::InitSlot(int32_t index, Action slot, Action button, Action whisper) {
    // The number is kept and handed to all three handlers, so it must be the row's position in the
    // list the popup looks it up in.
    slotIndex = index;
    onClickSlotDelegate = std::move(slot);
    onClickButtonDelegate = std::move(button);
    onClickWhisper = std::move(whisper);
}

// Fills the row from `other`, or hides it when there is none. `local` serves as the starting point
// for the distance and as the judge of the level limit.
void UIPartyPopupSlot::SetSlot(const Player& local, const OtherPlayer* other) {
    if (!other) {
        SetDisable();
        return;
    }
    // Undoes an earlier SetDisable, since rows are reused between refreshes.
    gameObject()->SetActive(true);
    if (txt_level) txt_level->SetText(engine::Format("Lv.{0}", other->otherPlayerLevel));
    // Player names are free text: escaping makes a name with markup characters appear as typed and
    // not as formatting.
    if (txt_name) txt_name->SetText(engine::EscapeRichText(other->GetName()));
    // The preview is the first sprite of the costume's first sprite group. With no costume data or
    // an empty group the picture is not touched.
    if (const CostumeInfo* costume = ScriptableCostume::Instance().GetCostumeInfo(other->AttachCostumeIndex)) {
        if (img_preview && costume->spriteData && !costume->spriteData->spriteInfos[0].sprites.empty()) {
            img_preview->SetSprite(
                engine::ui::ResolveUiSprite(costume->spriteData->spriteInfos[0].sprites[0].reference));
            // Has to follow SetSprite, because the pivot is worked out for the sprite now shown.
            if (pivotSetter) pivotSetter->ResetSpritePivot();
        }
    }
    // Two decimals and a unit: a distance of 7.5 reads "7.50M".
    if (txt_distance) txt_distance->SetText(engine::Format("{0:F2}", GameUtil::GetDistance(&local, other)) + "M");
    // The dark cover appears when the local player's party rule refuses this level. It takes no
    // raycast, so the button below can still be pressed and OnClickInvite can give the reason.
    if (obj_disableInvite) obj_disableInvite->SetActive(!local.EnableChatPlayerParty_Level(other->otherPlayerLevel));
}

void UIPartyPopupSlot::SetDisable() { gameObject()->SetActive(false); }

// The three click methods have the same form: they pass on slotIndex, and a row that InitSlot has
// not bound yet ignores the click.
void UIPartyPopupSlot::OnClickSlot() {
    if (onClickSlotDelegate) onClickSlotDelegate(slotIndex);
}
void UIPartyPopupSlot::OnClickParty() {
    if (onClickButtonDelegate) onClickButtonDelegate(slotIndex);
}
void UIPartyPopupSlot::OnClickWhisper() {
    if (onClickWhisper) onClickWhisper(slotIndex);
}

void UIPartyPopupSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("txt_level", txt_level);
    v.Field("txt_name", txt_name);
    v.Field("img_preview", img_preview);
    v.Field("pivotSetter", pivotSetter);
    v.Field("txt_distance", txt_distance);
    v.Field("obj_disableInvite", obj_disableInvite);
    v.Field("txt_button", txt_button);
}

// Builds a row for either tab; the caller's term labels the middle button, and the handlers given
// to InitSlot decide what it does.
UIPartyPopupSlot* UIPartyPopupSlot::Create(engine::Transform* parent, const char* name, const char* buttonTerm) {
    engine::GameObject* root = Controls::CreateUIObject(name, parent);
    Controls::Place(root, {0, 1}, {1, 1}, {0.5f, 1}, {0, 72});
    root->AddComponent<engine::ui::Image>()->color = Color(1, 1, 1, 0.08f);
    auto* slot = root->AddComponent<UIPartyPopupSlot>();
    // The whole row is a button for the user info, with the party and whisper buttons as children
    // on top of it.
    root->AddComponent<engine::ui::Button>()->onClick.AddPersistentListener(slot, "OnClickSlot");
    engine::ui::Image* preview = Controls::CreateImage(root->transform(), "img_preview", Color::white());
    Controls::Place(preview->gameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {60, 60}, {6, 0});
    slot->img_preview = preview;
    // Character frames are 32 texels: a frame of that size fills the picture.
    slot->pivotSetter = preview->gameObject()->AddComponent<UISpritePivotSetter>();
    slot->pivotSetter->defaultSize = 32;
    auto* lv = Controls::CreateText(root->transform(), "txt_level", "", 20, Color::FromRGBA32(255, 230, 150),
                                    engine::ui::TextAnchor::MiddleLeft);
    // The picture covers 6 to 66 from the left edge, so level and name both start at 74, one 14
    // above the middle line and the other 14 below.
    Controls::Place(lv->gameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {90, 30}, {74, 14});
    slot->txt_level = lv;
    auto* nm =
        Controls::CreateText(root->transform(), "txt_name", "", 22, Color::white(), engine::ui::TextAnchor::MiddleLeft);
    Controls::Place(nm->gameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {200, 30}, {74, -14});
    slot->txt_name = nm;
    auto* dist = Controls::CreateText(root->transform(), "txt_distance", "", 20, Color(0.8f, 0.8f, 0.8f, 1),
                                      engine::ui::TextAnchor::MiddleRight);
    // Measured from the right edge, whisper takes 10 to 120, the party button 128 to 238 and the
    // distance 250 to 360.
    Controls::Place(dist->gameObject(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {110, 30}, {-250, 0});
    slot->txt_distance = dist;
    engine::ui::Button* act =
        Controls::CreateButton(root->transform(), "btn_party", GameUtil::GetLocalizedText(buttonTerm));
    Controls::Place(act->gameObject(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {110, 52}, {-128, 0});
    act->onClick.AddPersistentListener(slot, "OnClickParty");
    engine::ui::Image* block = Controls::CreateImage(act->transform(), "obj_disableInvite", Color(0, 0, 0, 0.6f));
    Controls::Place(block->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    block->raycastTarget = false;
    block->gameObject()->SetActive(false);
    slot->obj_disableInvite = block->gameObject();
    engine::ui::Button* whisper =
        Controls::CreateButton(root->transform(), "btn_whisper", GameUtil::GetLocalizedText("UIConst_Party_Whisper"));
    Controls::Place(whisper->gameObject(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {110, 52}, {-10, 0});
    whisper->onClick.AddPersistentListener(slot, "OnClickWhisper");
    return slot;
}

// Popup.

void UIPartyPopup::TryRefreshInstance() {
    // A static entry for callers without a popup at hand; it does nothing until the popup is
    // registered in PanelScreens.
    if (auto* partyPopup = PanelScreens::Get().partyPopup.get()) partyPopup->TryRefresh_Party();
}

// Shows the popup on the tab and sort order used last. A server lock stops it before anything is
// shown and gives a message instead; with no server manager there is no lock to check.
void UIPartyPopup::Open() {
    BackEndServerManager* link = BackEndServerManager::instance();
    if (link && link->GetEventPartyPopupLock()) {
        ShowTerm("ServerEvent_LockMessage_02");
        return;
    }
    if (panel) panel->SetActive(true);
    isShow = true;
    // The sort type comes before the tab, because selecting the tab refreshes its list and the
    // sorting reads sortType.
    SetSortType(sortType);
    OnClickTab(currentTab);
}

// Hides the inner panel only. The root, the lists and the slot bindings remain, so the next Open
// can go on from them.
void UIPartyPopup::Close() {
    if (panel) panel->SetActive(false);
    isShow = false;
}

// Also called by Open with the stored tab. Marking the buttons and filling the list both happen
// here, so the two cannot disagree.
void UIPartyPopup::OnClickTab(int32_t tab) {
    for (size_t i = 0; i < tabInfos.size(); ++i) tabInfos[i].SetSelected(static_cast<int32_t>(i) == tab);
    Refresh(tab);
}

// Stores the tab before filling it. Tab 0 is the nearby list and other values lead to the party
// list. isShow is not checked, unlike in RefreshCurrentTab.
void UIPartyPopup::Refresh(int32_t tab) {
    currentTab = tab;
    if (tab != 0)
        RefreshParty();
    else
        RefreshNearPlayers();
}

// Stores the order and marks its button but does not sort; the callers refresh a list afterwards.
void UIPartyPopup::SetSortType(int32_t type) {
    sortType = type;
    for (size_t i = 0; i < sortButtons.size(); ++i) sortButtons[i].SetSelected(static_cast<int32_t>(i) == type);
}

void UIPartyPopup::OnClickSortDistance() {
    SetSortType(static_cast<int32_t>(PartySortType::distance));
    RefreshCurrentTab();
}

void UIPartyPopup::OnClickSortLevel() {
    SetSortType(static_cast<int32_t>(PartySortType::level));
    RefreshCurrentTab();
}

// Used after a change of order, so the visible list is sorted anew. A closed popup is left alone,
// as Open refreshes anyway.
void UIPartyPopup::RefreshCurrentTab() {
    if (!isShow) return;
    if (currentTab == 1)
        RefreshParty();
    else
        RefreshNearPlayers();
}

// For news about the party: on the nearby tab there is nothing to redraw, since choosing the party
// tab reads the members again.
void UIPartyPopup::TryRefresh_Party() {
    if (isShow && currentTab == 1) RefreshParty();
}

// Returns a sorted copy without the empty references, so the player's own list keeps its order and
// the comparisons can read each entry directly. Distance puts the nearest first; other sort types
// go by level, lowest first. The sort is stable: levels 30, 12, 30 become 12, 30, 30, with the two
// 30s in their former order, so equal rows do not swap places between refreshes.
std::vector<engine::Ref<OtherPlayer>> UIPartyPopup::SortPlayers(
    const Player& local, const std::vector<engine::Ref<OtherPlayer>>& list) const {
    std::vector<engine::Ref<OtherPlayer>> out;
    for (const auto& p : list)
        if (p) out.push_back(p);
    if (sortType == static_cast<int32_t>(PartySortType::distance)) {
        const Player* here = &local;
        std::stable_sort(out.begin(), out.end(), [here](const auto& a, const auto& b) {
            return GameUtil::GetDistance(a.get(), here) < GameUtil::GetDistance(b.get(), here);
        });
    } else {
        std::stable_sort(out.begin(), out.end(),
                         [](const auto& a, const auto& b) { return a->otherPlayerLevel < b->otherPlayerLevel; });
    }
    return out;
}

// Redraws the member tab on its fixed set of slots. Without a local player the slots stay as they
// are.
void UIPartyPopup::RefreshParty() {
    Player* local = Player::localPlayer.get();
    if (!local) return;
    // The slots live as long as the popup and their numbers never change, so the handlers are
    // bound once, on the first refresh that has a local player.
    if (!isPartySlotsBound) {
        isPartySlotsBound = true;
        // The handlers hold a reference and test it before the call, so a click without a popup
        // does nothing.
        engine::Ref<UIPartyPopup> self(this);
        for (size_t i = 0; i < partySlots.size(); ++i) {
            if (!partySlots[i]) continue;
            partySlots[i]->InitSlot(
                static_cast<int32_t>(i),
                [self](int32_t k) {
                    if (self) self->OnClickPartyMember(k);
                },
                [self](int32_t k) {
                    if (self) self->OnClickKick(k);
                },
                [self](int32_t k) {
                    if (self) self->OnClickPartyWhisper(k);
                });
        }
    }
    // From here on slot i stands for partyList[i]: a click on slot 1 is looked up as the second
    // entry of this sorted copy, not of local->partyMembers.
    partyList = SortPlayers(*local, local->partyMembers);
    if (obj_party_empty) obj_party_empty->SetActive(partyList.empty());
    // The localised format receives the number of members found and the number of slots, in that
    // order.
    if (txt_party)
        txt_party->SetText(engine::Format(GameUtil::GetLocalizedText("UIConst_LeftWindow_07"),
                                          static_cast<int32_t>(partyList.size()),
                                          static_cast<int32_t>(partySlots.size())));
    // Slots past the last member are hidden. With 2 members, slots 0 and 1 are filled and those
    // from 2 on are disabled.
    for (size_t i = 0; i < partySlots.size(); ++i) {
        if (!partySlots[i]) continue;
        if (i < partyList.size())
            partySlots[i]->SetSlot(*local, partyList[i].get());
        else
            partySlots[i]->SetDisable();
    }
}

void UIPartyPopup::SearchNearPlayers() {
    if (Player* local = Player::localPlayer.get()) local->SearchNearPlayer_Party();
}

// Starts a search and then shows what nearChatPlayers holds at that moment. Unlike the party tab,
// the rows are made from a template to fit the number of players.
void UIPartyPopup::RefreshNearPlayers() {
    Player* local = Player::localPlayer.get();
    if (!local) return;
    SearchNearPlayers();
    nearPlayerList = SortPlayers(*local, local->nearChatPlayers);
    const engine::GameObject* templateObject = originalNearPlayerSlot ? originalNearPlayerSlot->gameObject() : nullptr;
    // The rows must be cleared too, or the players of the previous search would stay visible
    // behind the empty note.
    if (nearPlayerList.empty()) {
        if (obj_near_empty) obj_near_empty->SetActive(true);
        if (templateObject && nearPlayerContent) UIUtility::SetChildCount(templateObject, 0, nearPlayerContent.get());
        return;
    }
    if (obj_near_empty) obj_near_empty->SetActive(false);
    // Caps the rows, not the list: nearPlayerList keeps all sorted entries, and since the first
    // ones get rows, the sort order decides who is shown when there are more than maxNearRows.
    const int n = std::min(static_cast<int>(nearPlayerList.size()), maxNearRows);
    if (templateObject && nearPlayerContent) UIUtility::SetChildCount(templateObject, n, nearPlayerContent.get());
    engine::Ref<UIPartyPopup> self(this);
    // The child count is checked as well as n, so the loop never asks for a row that was not made.
    for (int i = 0; nearPlayerContent && i < n && i < nearPlayerContent->childCount(); ++i) {
        auto* row = nearPlayerContent->GetChild(i)->gameObject()->GetComponent<UIPartyPopupSlot>();
        if (!row) continue;
        // Bound on each refresh, because the number of rows can change and a row may not have been
        // bound before.
        row->InitSlot(
            i,
            [self](int32_t k) {
                if (self) self->OnClickNearPlayer(k);
            },
            [self](int32_t k) {
                if (self) self->OnClickInvite(k);
            },
            [self](int32_t k) {
                if (self) self->OnClickNearWhisper(k);
            });
        row->SetSlot(*local, nearPlayerList[static_cast<size_t>(i)].get());
    }
}

// Turns a row number into a player. A negative number, one equal to or above the list's size, or a
// missing local player gives nullptr. A non-null result thus also tells the callers that
// Player::localPlayer is set, which is why they use it without their own check.
OtherPlayer* UIPartyPopup::Entry(const std::vector<engine::Ref<OtherPlayer>>& list, int32_t index) const {
    if (!Player::localPlayer || index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<size_t>(index)].get();
}

void UIPartyPopup::OnClickPartyMember(int32_t index) {
    if (OtherPlayer* o = Entry(partyList, index)) OpenUserInfo(o);
}

// Leaves the removal to the local player; the rows are not redrawn here.
void UIPartyPopup::OnClickKick(int32_t index) {
    if (OtherPlayer* o = Entry(partyList, index)) Player::localPlayer->KickChatPlayerParty(o);
}

void UIPartyPopup::OnClickPartyWhisper(int32_t index) {
    if (OtherPlayer* o = Entry(partyList, index)) OpenWhisper(o);
}

void UIPartyPopup::OnClickNearPlayer(int32_t index) {
    if (OtherPlayer* o = Entry(nearPlayerList, index)) OpenUserInfo(o);
}

// Asks the level rule again on the click, since the dark cover over the button does not block it.
// An accepted invitation is followed by a new search and redraw; a refusal shows a message and
// leaves the list as it was.
void UIPartyPopup::OnClickInvite(int32_t index) {
    OtherPlayer* o = Entry(nearPlayerList, index);
    if (!o) return;
    Player* local = Player::localPlayer.get();
    if (local->EnableChatPlayerParty_Level(o->otherPlayerLevel)) {
        local->InviteChatPlayerParty(o);
        RefreshNearPlayers();
    } else {
        ShowTerm("UIConst_LeftWindow_18");
    }
}

void UIPartyPopup::OnClickNearWhisper(int32_t index) {
    if (OtherPlayer* o = Entry(nearPlayerList, index)) OpenWhisper(o);
}

// Adds the player to the cached whisper partners first, then opens the detail chat on the whisper
// channel with that name. The popup closes in either case, even when there is no chat to open.
void UIPartyPopup::OpenWhisper(OtherPlayer* other) {
    if (UIChatting* chat = UIChatting::instance().get()) {
        chat->TryAddCachedWhisperChattingInfo(other->GetName());
        if (chat->detailChatting) chat->detailChatting->OpenPanel(ChatType::Whisper, other->GetName());
    }
    Close();
}

void UIPartyPopup::OpenUserInfo(OtherPlayer* other) {
    // The info popup is opened with this value, so a player without one gets an error message and
    // no popup.
    const std::string inDate = other->GetUserIndate();
    if (inDate.empty()) {
        ShowTerm("Network_Error_01");
        return;
    }
    UIUserInfoPopup::Open(other->GetName(), -1, inDate);
}

// Makes the methods callable by name. Each string must equal the one given to
// AddPersistentListener in this popup and its rows, or the button would not find its method.
void UIPartyPopup::RegisterMethods() {
    using engine::MethodRegistry;
    MethodRegistry::Register<UIPartyPopup>("Open", &UIPartyPopup::Open);
    MethodRegistry::Register<UIPartyPopup>("Close", &UIPartyPopup::Close);
    MethodRegistry::Register<UIPartyPopup>("OnClickSortDistance", &UIPartyPopup::OnClickSortDistance);
    MethodRegistry::Register<UIPartyPopup>("OnClickSortLevel", &UIPartyPopup::OnClickSortLevel);
    MethodRegistry::Register<UIPartyPopup>("OnClickTab", &UIPartyPopup::OnClickTab);
    MethodRegistry::Register<UIPartyPopupSlot>("OnClickSlot", &UIPartyPopupSlot::OnClickSlot);
    MethodRegistry::Register<UIPartyPopupSlot>("OnClickParty", &UIPartyPopupSlot::OnClickParty);
    MethodRegistry::Register<UIPartyPopupSlot>("OnClickWhisper", &UIPartyPopupSlot::OnClickWhisper);
}

namespace {

// A tab or sort button: an "on" and an "off" look over one clickable button.
std::pair<engine::GameObject*, engine::GameObject*> Toggle(engine::Transform* parent, const char* name,
                                                           const char* term, engine::Vector2 size, engine::Vector2 at,
                                                           engine::Object* target, const char* method,
                                                           const engine::MethodArgument& arg) {
    // Returns the "on" and "off" objects for the caller to store. "on" is a translucent tint over
    // the button and takes no raycast, so the button stays clickable while marked; "off" has no
    // graphic, which leaves the plain button to show.
    engine::ui::Button* b = Controls::CreateButton(parent, name, GameUtil::GetLocalizedText(term));
    Controls::Place(b->gameObject(), {0, 1}, {0, 1}, {0, 1}, size, at);
    // `arg` travels with the click: the tabs pass their number to OnClickTab, while the sort
    // buttons pass an empty argument to methods that take none.
    b->onClick.AddPersistentListener(target, method, arg);
    engine::ui::Image* on = Controls::CreateImage(b->transform(), "on", Color(1, 0.73f, 0, 0.55f));
    Controls::Place(on->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    on->raycastTarget = false;
    engine::GameObject* off = Controls::CreateUIObject("off", b->transform());
    return {on->gameObject(), off};
}

}  // namespace

// Builds the whole popup hidden and returns it; registering it in PanelScreens is not done here.
UIPartyPopup* UIPartyPopup::Create(engine::Transform* parent) {
    RegisterMethods();
    engine::GameObject* root = Controls::CreateUIObject("UIPartyPopup", parent);
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    // The component sits on the root and the visible parts under "panel", so hiding the panel does
    // not deactivate the popup itself.
    auto* popup = root->AddComponent<UIPartyPopup>();
    engine::GameObject* panel = Controls::CreateUIObject("panel", root->transform());
    Controls::Place(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    panel->AddComponent<engine::ui::Image>()->color = Color(0, 0, 0, 0.55f);
    popup->panel = panel;
    engine::ui::ControlStyle style;
    engine::ui::Image* frame = Controls::CreateImage(panel->transform(), "frame", style.panel);
    Controls::Place(frame->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {660, 900});
    engine::Transform* f = frame->transform();
    auto* title = Controls::CreateText(f, "txt_title", GameUtil::GetLocalizedText("UIConst_Party_Title"), 30,
                                       Color::FromRGBA32(0xFF, 0xBB, 0x00));
    Controls::Place(title->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-40, 50}, {0, -12});
    engine::ui::Button* close = Controls::CreateButton(f, "btn_close", "X", style);
    Controls::Place(close->gameObject(), {1, 1}, {1, 1}, {1, 1}, {52, 52}, {-10, -10});
    close->onClick.AddPersistentListener(popup, "Close");

    // The two tabs on the left (16 to 366), the two sort buttons beside them on the right (376 to 646).
    const char* tabTerms[2] = {"UIConst_Party_Near", "UIConst_Party_Member"};
    // The loop number is the tab number: 0 must stay the nearby tab and 1 the party tab, as the
    // refresh methods test for these values.
    for (int i = 0; i < 2; ++i) {
        auto [on, off] =
            Toggle(f, i == 0 ? "tab_near" : "tab_party", tabTerms[i], {170, 56},
                   {16.0f + 180.0f * static_cast<float>(i), -70}, popup, "OnClickTab", engine::MethodArgument::Int(i));
        engine::GameObject* content = Controls::CreateUIObject(i == 0 ? "nearPanel" : "partyPanel", f);
        // Inside the 660 by 900 frame this gives 628 by 670, moved 70 down: it starts 185 below
        // the frame's top, clear of the tab buttons that end at 126, and stops 45 above the
        // bottom.
        Controls::Place(content, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-32, -230}, {0, -70});
        popup->tabInfos[static_cast<size_t>(i)].obj_on = on;
        popup->tabInfos[static_cast<size_t>(i)].obj_off = off;
        popup->tabInfos[static_cast<size_t>(i)].tabPanel = content;
    }
    const char* sortTerms[2] = {"UIConst_Party_SortDistance", "UIConst_Party_SortLevel"};
    const char* sortMethods[2] = {"OnClickSortDistance", "OnClickSortLevel"};
    // SetSortType compares a button's position with the sort type's number, so the order of these
    // arrays has to follow PartySortType.
    for (int i = 0; i < 2; ++i) {
        auto [on, off] = Toggle(f, sortMethods[i], sortTerms[i], {130, 48},
                                {376.0f + 140.0f * static_cast<float>(i), -74}, popup, sortMethods[i], {});
        popup->sortButtons[static_cast<size_t>(i)].obj_on = on;
        popup->sortButtons[static_cast<size_t>(i)].obj_off = off;
    }

    engine::Transform* nearPanel = popup->tabInfos[0].tabPanel->transform();
    engine::GameObject* rows = Controls::CreateUIObject("nearPlayerContent", nearPanel);
    Controls::Place(rows, {0, 0}, {1, 1}, {0.5f, 1}, {0, 0});
    // The layout stacks the rows but leaves their height alone, so each keeps the 72 from its own
    // Create and the next starts 76 further down.
    auto* layout = rows->AddComponent<engine::ui::VerticalLayoutGroup>();
    layout->spacing = 4;
    layout->childControlHeight = false;
    popup->nearPlayerContent = rows->transform();
    // The template hangs beside the row container, not in it; otherwise it would be counted as a
    // child and taken for row 0.
    UIPartyPopupSlot* nearTemplate =
        UIPartyPopupSlot::Create(nearPanel, "originalNearPlayerSlot", "UIConst_Party_Invite");
    nearTemplate->gameObject()->SetActive(false);
    popup->originalNearPlayerSlot = nearTemplate;
    auto* nearEmpty = Controls::CreateText(
        nearPanel, "obj_near_empty", GameUtil::GetLocalizedText("UIConst_Party_Empty"), 22, Color(0.8f, 0.8f, 0.8f, 1));
    Controls::Place(nearEmpty->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    popup->obj_near_empty = nearEmpty->gameObject();

    engine::Transform* partyPanel = popup->tabInfos[1].tabPanel->transform();
    auto* count =
        Controls::CreateText(partyPanel, "txt_party", "", 22, Color::white(), engine::ui::TextAnchor::MiddleLeft);
    Controls::Place(count->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-20, 40}, {0, 0});
    popup->txt_party = count;
    // Makes all slots up front, one for each possible member, and their order in partySlots gives
    // them their numbers.
    for (size_t i = 0; i < Player::maxPartyMembers; ++i) {
        UIPartyPopupSlot* slot = UIPartyPopupSlot::Create(partyPanel, "partySlot", "UIConst_Party_Kick");
        // Replaces the placing done by the row's Create. Slot 0 covers 46 to 118 below the panel's
        // top and slot 1 covers 124 to 196, which keeps them under the 40 high count line with 6
        // between them.
        Controls::Place(slot->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 72},
                        {0, -46.0f - 78.0f * static_cast<float>(i)});
        slot->gameObject()->SetActive(false);
        popup->partySlots.emplace_back(slot);
    }
    auto* partyEmpty =
        Controls::CreateText(partyPanel, "obj_party_empty", GameUtil::GetLocalizedText("UIConst_Party_Empty"), 22,
                             Color(0.8f, 0.8f, 0.8f, 1));
    Controls::Place(partyEmpty->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    popup->obj_party_empty = partyEmpty->gameObject();
    // Hidden until Open, which also fills the lists; no player data is read while building.
    panel->SetActive(false);
    return popup;
}

}  // namespace game
