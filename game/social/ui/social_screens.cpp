/*
 * Builds the widget trees of the ranking popup, the post box and the user information popup, and
 * creates the other social windows beside them. Each Create here makes a root that fills its
 * parent, puts the screen's component on it, hangs a window below and stores the widgets in the
 * component's fields, where the screen's own methods find them. The component sits on the root and
 * not on the panel, so hiding the panel leaves the component running. Rows that repeat are made
 * once, as inactive templates.
 */
#include "game/social/ui/social_screens.hpp"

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
#include "game/social/ui/social_layout.hpp"
#include "game/social/ui/ui_event_popup.hpp"
#include "game/social/ui/ui_notice_system.hpp"
#include "game/social/ui/ui_post.hpp"
#include "game/social/ui/ui_ranking_popup.hpp"
#include "game/social/ui/ui_server_guild.hpp"
#include "game/social/ui/ui_user_info_popup.hpp"
#include "game/startup/ui/ui_sprite_pivot_setter.hpp"

namespace game {

using engine::Color;
using engine::ui::Controls;
namespace ui = social_ui;

namespace {

// The text is looked up once, while the widget is built. TopLeftButton takes the term itself, so
// the button calls below pass the bare key instead of going through here.
std::string Term(const char* term) { return GameUtil::GetLocalizedText(term); }

// Turns a method into a click handler. The handler holds a Ref instead of the bare pointer and
// tests it at the click, so a button that outlives its component does nothing.
template <typename T>
std::function<void()> Call(T* target, void (T::*method)()) {
    engine::Ref<T> self(target);
    return [self, method] {
        if (self) (self.get()->*method)();
    };
}

// Lays out the columns shared by the list rows and the player's own row, so that the two line up.
// In a row 640 wide the icon covers x 14 to 54, the rank 64 to 154, the name 160 to 460 and the
// score 470 to 620.
void RankingRow(engine::GameObject* row, UIRankingSlot* slot) {
    engine::Transform* t = row->transform();
    slot->RankIcon = ui::TopLeftImage(t, "RankIcon", Color::white(), {14, 18}, {40, 40});
    slot->RankText = ui::TopLeftLabel(t, "RankText", "", 24, {64, 18}, {90, 40});
    slot->NickNameText = ui::TopLeftLabel(t, "NickNameText", "", 24, {160, 18}, {300, 40});
    slot->ScoreText = ui::TopLeftLabel(t, "ScoreText", "", 24, {470, 18}, {150, 40});
}

}  // namespace

UIRankingPopup* UIRankingPopup::Create(engine::Transform* parent) {
    engine::GameObject* root = Controls::CreateUIObject("UIRankingPopup", parent);
    // Anchors at opposite corners of the parent with no extra size make the root stretch with its
    // parent.
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* popup = root->AddComponent<UIRankingPopup>();
    // The window gets an empty title because RankingNameText, whose text changes, is laid where
    // the title would be.
    popup->RankPanel =
        ui::Window(root->transform(), "RankPanel", {680, 1080}, "", Call(popup, &UIRankingPopup::CloseRanking));
    engine::Transform* p = popup->RankPanel->transform();
    popup->RankingNameText = ui::TopLeftLabel(p, "RankingNameText", "", 30, {24, 10}, {500, 56});
    popup->RankingNameText->color = ui::kTitle;
    // The list ends at y 936 (76 + 860), which leaves room for the player's own row from 960 to
    // 1056 in the 1080 high window.
    popup->dynamicScrollRect = ui::TopLeftScroll(p, "dynamicScrollRect", {20, 76}, {640, 860});
    // Lies over the middle of the scroll area and starts hidden.
    popup->EmptyRankText = ui::TopLeftLabel(p, "EmptyRankText", Term("UIConst_Party_Empty"), 24, {20, 440}, {640, 60});
    popup->EmptyRankText->alignment = engine::ui::TextAnchor::MiddleCenter;
    popup->EmptyRankText->gameObject()->SetActive(false);
    engine::GameObject* row = ui::RowTemplate(p, "RankingSlotPrefab", {640, 76});
    auto* slot = row->AddComponent<UIRankingSlot>();
    // The button sits on the row object itself, so the whole row takes the click and not just a
    // part of it. The player's own row below gets no such button.
    slot->SelectButton = row->AddComponent<engine::ui::Button>();
    RankingRow(row, slot);
    popup->RankingSlotPrefab = slot;

    engine::ui::Image* mine = ui::TopLeftImage(p, "MyRankingSlot", Color(0.32f, 0.27f, 0.12f, 1), {20, 960}, {640, 96});
    auto* mySlot = mine->gameObject()->AddComponent<UIRankingSlot>();
    RankingRow(mine->gameObject(), mySlot);
    mySlot->RankIcon->gameObject()->SetActive(false);
    // The caption goes under the rank text, which ends at y 58, and itself ends at 90 inside the
    // 96 high row.
    ui::TopLeftLabel(mine->transform(), "Caption", Term("UIConst_RankUI_Mine"), 16, {64, 64}, {200, 26});
    popup->MyRankingSlot = mySlot;
    return popup;
}

// Builds the post box. UIPost::OpenPanel counts on the layout made here: the level reward row is
// child 0 of the content column, and the post rows follow from child 1.
UIPost* UIPost::Create(engine::Transform* parent) {
    engine::GameObject* root = Controls::CreateUIObject("UIPost", parent);
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* post = root->AddComponent<UIPost>();
    post->PostPanel = ui::Window(root->transform(), "PostPanel", {680, 1040}, Term("UIConst_PostUI_Title"),
                                 Call(post, &UIPost::ClosePanel));
    engine::Transform* p = post->PostPanel->transform();
    engine::GameObject* list = Controls::CreateUIObject("content", p);
    // Anchor and pivot are both the top left corner and y grows upwards here, so -80 means 80
    // below the window's top edge.
    Controls::Place(list, {0, 1}, {0, 1}, {0, 1}, {640, 940}, {20, -80});
    auto* column = list->AddComponent<engine::ui::VerticalLayoutGroup>();
    column->spacing = 8;
    // With size control and forced expansion off, the column just stacks its children and they
    // keep the sizes they were made with.
    column->childControlWidth = column->childControlHeight = false;
    column->childForceExpandWidth = column->childForceExpandHeight = false;
    post->content = list->transform();

    // The level reward row is the list's first child.
    engine::GameObject* reward = ui::RowTemplate(list->transform(), "levelRewardSlot", {640, 110});
    // RowTemplate returns an inactive object. This row is used itself and not copied, so it has to
    // be switched on.
    reward->SetActive(true);
    auto* rewardSlot = reward->AddComponent<UIPostLevelRewardSlot>();
    engine::Transform* rt = reward->transform();
    rewardSlot->LevelText = ui::TopLeftLabel(rt, "LevelText", "", 26, {16, 10}, {140, 40});
    rewardSlot->LevelText->color = ui::kTitle;
    rewardSlot->MsgText = ui::TopLeftLabel(rt, "MsgText", "", 22, {16, 56}, {400, 40});
    rewardSlot->AmountText = ui::TopLeftLabel(rt, "AmountText", "", 24, {330, 10}, {120, 40});
    engine::ui::Button* claim = ui::TopLeftButton(rt, "ClaimButton", "UIConst_PostUI_Receive", {490, 26}, {134, 60},
                                                  Call(rewardSlot, &UIPostLevelRewardSlot::OnClickSlot));
    // The greyed cover hides the claim button whole, its label in the same place as the button's.
    engine::ui::Image* disabled =
        ui::TopLeftImage(rt, "obj_disableButton", Color(0.3f, 0.3f, 0.3f, 1), {490, 26}, {134, 60});
    engine::ui::Text* disabledLabel = Controls::CreateText(
        disabled->transform(), "Text", Term("UIConst_PostUI_Receive"), 20, Color(0.6f, 0.6f, 0.6f, 1));
    Controls::Place(disabledLabel->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    // The label lets clicks through to the cover behind it. The cover takes them and, being
    // created after the claim button, lies above it, so the button can't be pressed while the
    // cover shows.
    disabledLabel->raycastTarget = false;
    disabled->raycastTarget = true;
    (void)claim;
    // UIPostLevelRewardSlot::RefreshSlot shows this cover while the player's level is below the
    // one the reward asks for.
    rewardSlot->obj_disableButton = disabled->gameObject();
    post->levelRewardSlot = rewardSlot;

    // The template hangs from the window and not from the content column, otherwise it would count
    // as one of the column's children.
    engine::GameObject* row = ui::RowTemplate(p, "postSlotPrefab", {640, 120});
    auto* slot = row->AddComponent<UIPostSlot>();
    engine::Transform* t = row->transform();
    slot->PostMsgText = ui::TopLeftLabel(t, "PostMsgText", "", 24, {16, 8}, {400, 36});
    slot->MsgText = ui::TopLeftLabel(t, "MsgText", "", 20, {16, 44}, {400, 34});
    slot->TimeText = ui::TopLeftLabel(t, "TimeText", "", 18, {16, 82}, {300, 30});
    slot->ItemIcon = ui::TopLeftImage(t, "ItemIcon", Color::white(), {420, 24}, {64, 64});
    // The amount is a child of the icon, so OpenPanel hides both by switching off the icon of a
    // post without a reward.
    slot->AmountText = ui::TopLeftLabel(slot->ItemIcon->transform(), "AmountText", "", 18, {0, 40}, {64, 24});
    // No handler yet: OpenPanel sets one for the post a row shows.
    slot->RecvButton = ui::TopLeftButton(t, "RecvButton", "UIConst_PostUI_Receive", {500, 30}, {124, 60}, {});
    post->postSlotPrefab = slot;

    post->EmptyPostPanel =
        ui::TopLeftLabel(p, "EmptyPostPanel", Term("UIConst_PostUI_Empty"), 24, {20, 480}, {640, 60})->gameObject();
    post->EmptyPostPanel->SetActive(false);
    return post;
}

// Builds two windows under one root, the player's details and the report form. The form is created
// last, so it is drawn over the details.
UIUserInfoPopup* UIUserInfoPopup::Create(engine::Transform* parent) {
    engine::GameObject* root = Controls::CreateUIObject("UIUserInfoPopup", parent);
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* popup = root->AddComponent<UIUserInfoPopup>();
    popup->Panel = ui::Window(root->transform(), "Panel", {640, 980}, "", Call(popup, &UIUserInfoPopup::ClosePanel));
    engine::Transform* p = popup->Panel->transform();
    popup->NameText = ui::TopLeftLabel(p, "NameText", "", 30, {24, 10}, {460, 56});
    popup->NameText->color = ui::kTitle;
    engine::ui::Image* preview =
        ui::TopLeftImage(p, "previewFrame", Color(0.08f, 0.09f, 0.12f, 1), {24, 80}, {220, 220});
    // The picture is centred in its frame: (220 - 160) / 2 gives the offset of 30.
    popup->img_costumeIcon =
        ui::TopLeftImage(preview->transform(), "img_costumeIcon", Color::white(), {30, 30}, {160, 160});
    // Character frames are 32 texels: a frame of that size fills the picture.
    popup->previewPivotSetter = popup->img_costumeIcon->gameObject()->AddComponent<UISpritePivotSetter>();
    popup->previewPivotSetter->defaultSize = 32;
    // Makes an equipment icon with its grade label just below: the icon ends at y 186 and the
    // label starts at 190. The lambda captures by reference and must not outlive this call.
    auto equipSlot = [&](const char* name, float x) {
        UIUserInfoAttachSlot s;
        s.Icon = ui::TopLeftImage(p, name, Color::white(), {x, 90}, {96, 96});
        s.RairityText = ui::TopLeftLabel(p, std::string(name) + "_grade", "", 18, {x, 190}, {110, 30});
        return s;
    };
    popup->slotWeapon = equipSlot("slotWeapon", 270);
    popup->slotArmor = equipSlot("slotArmor", 390);
    // Three icons at x 270, 380 and 490, the last ending at 570 in the 640 wide window. They get
    // no grade label, so that member stays empty.
    for (int i = 0; i < 3; ++i)
        popup->slotSummons.push_back({ui::TopLeftImage(p, "slotSummon" + std::to_string(i), Color::white(),
                                                       {270.0f + 110.0f * static_cast<float>(i), 230}, {80, 80}),
                                      {}});

    engine::GameObject* stats = Controls::CreateUIObject("content", p);
    Controls::Place(stats, {0, 1}, {0, 1}, {0, 1}, {592, 420}, {24, -330});
    auto* column = stats->AddComponent<engine::ui::VerticalLayoutGroup>();
    column->spacing = 6;
    column->childControlWidth = column->childControlHeight = false;
    column->childForceExpandWidth = column->childForceExpandHeight = false;
    popup->content = stats->transform();
    // As in the post box, the row template stays outside the column it serves.
    engine::GameObject* statRow = ui::RowTemplate(p, "originalSlot", {592, 60});
    auto* statSlot = statRow->AddComponent<UIUserInfoStatusSlot>();
    statSlot->statusNameText = ui::TopLeftLabel(statRow->transform(), "statusNameText", "", 22, {16, 10}, {300, 40});
    statSlot->statusValueText = ui::TopLeftLabel(statRow->transform(), "statusValueText", "", 22, {330, 10}, {250, 40});
    popup->originalSlot = statSlot;

    engine::ui::Button* whisper = ui::TopLeftButton(p, "WhisperButton", "UIConst_UserInfoUI_Whisper", {24, 880},
                                                    {180, 64}, Call(popup, &UIUserInfoPopup::OnClickWhisper));
    engine::ui::Button* ban = ui::TopLeftButton(p, "BanButton", "UIConst_UserInfo_01", {230, 880}, {180, 64},
                                                Call(popup, &UIUserInfoPopup::OnButtonBan));
    // Relies on TopLeftButton naming its label "Text". The result of Find is used unchecked, so a
    // rename there has to be followed here.
    popup->txt_banButton = ban->transform()->Find("Text")->gameObject()->GetComponent<engine::ui::Text>();
    engine::ui::Button* report = ui::TopLeftButton(p, "ReportButton", "UIConst_UserInfoUI_Report", {436, 880},
                                                   {180, 64}, Call(popup, &UIUserInfoPopup::ReportOpen));
    // The three actions aimed at another player are gathered so that they can be handled as one
    // group.
    for (engine::ui::Button* b : {whisper, ban, report}) popup->otherUserButtons.emplace_back(b->gameObject());

    popup->ReportPanel = ui::Window(root->transform(), "ReportPanel", {600, 460}, Term("UIConst_UserInfoUI_Report"),
                                    Call(popup, &UIUserInfoPopup::ReportClose));
    engine::Transform* rp = popup->ReportPanel->transform();
    popup->ReportNameText = ui::TopLeftLabel(rp, "ReportNameText", "", 24, {30, 70}, {540, 40});
    engine::ui::ControlStyle style;
    style.fontSize = 22;
    popup->ReportReasonInputField =
        Controls::CreateInputField(rp, "ReportReasonInputField", Term("UIConst_UserInfoUI_Reason"), style);
    // The form's parts follow one another downwards: the reason field from y 130 to 190, the
    // detail field from 210 to 330 and the send button from 360 to 424, in a window 460 high.
    Controls::Place(popup->ReportReasonInputField->gameObject(), {0, 1}, {0, 1}, {0, 1}, {540, 60}, {30, -130});
    popup->ReportDetailInputField =
        Controls::CreateInputField(rp, "ReportDetailInputField", Term("UIConst_UserInfoUI_Detail"), style);
    Controls::Place(popup->ReportDetailInputField->gameObject(), {0, 1}, {0, 1}, {0, 1}, {540, 120}, {30, -210});
    ui::TopLeftButton(rp, "ReportSendButton", "UIConst_UserInfoUI_Send", {200, 360}, {200, 64},
                      Call(popup, &UIUserInfoPopup::ReportSend));
    return popup;
}

// Creation order is drawing order, since later siblings lie over earlier ones. The returned
// pointers can be dropped because the objects belong to the tree under uiRoot.
void BuildSocialScreens(engine::Transform* uiRoot) {
    UIServerGuild::Create(uiRoot);
    UIRankingPopup::Create(uiRoot);
    UIPost::Create(uiRoot);
    UIEventPopup::Create(uiRoot);
    UINoticeSystem::Create(uiRoot);
    // Over the others: guild members, ranked players and join requests open it.
    UIUserInfoPopup::Create(uiRoot);
}

}  // namespace game
