/*
 * Runs the entry popups of the damage race and the PvP dungeon, from building their widgets to the
 * click that starts the dungeon. Both share one frame builder, one reward list filler and one text
 * for the entries left. Create registers the click methods by name, builds the widgets and leaves
 * the panel hidden. Open shows the panel, has Initialize build the reward rows the first time, and
 * refreshes the entry text on later openings too. A small component on the popup's root rewrites
 * the rows when the language changes. Entering closes the popup only when the player's play call
 * succeeds.
 */
#include "game/dungeons/ui/ui_race_pvp_popups.hpp"

#include <string>
#include <vector>

#include "engine/core/clock.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/text.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/dungeons/tables/scriptable_dungeon_kinds.hpp"
#include "game/dungeons/ui/dungeon_ui_build.hpp"
#include "game/panel/ui/bottom/ui_bottom.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/social/ui/ui_ranking_popup.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/system_message.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using engine::Color;
using engine::ui::Controls;

namespace {

// Makes the content hold one row per reward of the table, cloned from the template, and fills and shows each.
template <typename Slot, typename Row>
void BuildRewardRows(Slot* templateSlot, engine::Transform* content, const std::vector<Row>& rows) {
    UIUtility::SetChildCount(templateSlot ? templateSlot->gameObject() : nullptr, static_cast<int>(rows.size()),
                             content);
    // Bounded by both counts, so neither a content with fewer children than rows nor one with more
    // leads to a read past the end.
    for (int i = 0; content && i < content->childCount() && i < static_cast<int>(rows.size()); ++i)
        if (auto* slot = content->GetChild(i)->gameObject()->template GetComponent<Slot>()) {
            slot->Initialize(rows[static_cast<size_t>(i)]);
            // The template is kept inactive and its clones start out the same way, so a filled row
            // has to be switched on.
            slot->gameObject()->SetActive(true);
        }
}

// Today's entries of a dungeon as the player stands: the free ones left, or the ruby price of the next one.
std::string EnterCountText(const ScriptableDungeonBase* dungeon) {
    const Player* player = Player::localPlayer.get();
    if (!player || !dungeon) return {};
    const int32_t total = player->GetDungeonTotalEnterCount(dungeon);
    if (total < 0) return {};
    const int32_t played = player->DungeonPlayCount(dungeon->_intKey);
    // With a total of 3 and 1 played, the text gets 2 and 3. With 3 played it gets 0 and 3 if ruby
    // entry is off; if it is on, the price is asked for with 0 extra entries used, and after 5
    // plays with 2. The inner comparison keeps 5 plays of 3 from showing as -2.
    if (played < total || !dungeon->enableRubyEnter)
        return engine::Format(GameUtil::GetLocalizedText("UIConst_DungeonPopup_EnterLeft"),
                              total > played ? total - played : 0, total);
    return engine::Format(GameUtil::GetLocalizedText("UIConst_DungeonPopup_RubyEnter"),
                          ScriptableDungeonBase::GetRubyEnterPrice(played - total));
}

void ShowMessage(const std::string& text) {
    if (UISystemMessage* messages = UISystemMessage::Instance()) messages->CreateMessagePopup(text);
}

// The shared frame of both entry popups: title, close button, the reward list and its template row.
struct EntryFrame {
    // Plain pointers, used only while a popup is being built; Create copies what the popup needs
    // later into its own fields.
    engine::Transform* frame = nullptr;
    engine::Transform* content = nullptr;
    engine::GameObject* row = nullptr;
    engine::ui::Text* rowRank = nullptr;
    engine::ui::Text* rowReward = nullptr;
    engine::ui::Text* enterCount = nullptr;
};

// Returns the pieces for the caller to wire, and sets panel to the object that opening and closing
// switch. The close button finds its method by the name "Close", so the popup's class has to
// register one under that name.
EntryFrame BuildEntryFrame(engine::GameObject* root, engine::Object* popup, const std::string& title,
                           engine::GameObject*& panel) {
    using namespace dungeon_ui;
    EntryFrame out;
    out.frame = Backdrop(root->transform(), "panel", {620, 900}, panel)->transform();
    Label(out.frame, "txt_title", 32, {0.5f, 1}, {380, 56}, {0, -14})->SetText(title);
    widgets::BoundButton(out.frame, "btn_close", GameUtil::GetLocalizedText("UIConst_Button_Close"), popup, "Close",
                         {1, 1}, {110, 56}, {-12, -12});
    Label(out.frame, "txt_rewardTitle", 24, {0.5f, 1}, {560, 40}, {0, -84})
        ->SetText(GameUtil::GetLocalizedText("UIConst_DungeonPopup_RankReward"));
    out.content = ScrollList(out.frame, "rewards", {560, 500}, {0, -130}, {540, 56});
    // The template row hangs on the frame and not in the content, so it is neither counted among
    // the reward rows nor filled as one of them.
    out.row = widgets::Area(out.frame, "originalSlot", {0.5f, 0.5f}, {540, 56}, {0, 0});
    engine::ui::Image* back = Controls::CreateImage(out.row->transform(), "back", Color(0.24f, 0.27f, 0.33f, 1));
    Controls::Place(back->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    back->raycastTarget = false;
    out.rowRank = Label(out.row->transform(), "txt_rank", 24, {0, 0.5f}, {260, 50}, {20, 0}, true);
    out.rowReward = Label(out.row->transform(), "txt_reward", 24, {1, 0.5f}, {150, 50}, {-20, 0});
    out.rowReward->alignment = engine::ui::TextAnchor::MiddleRight;
    // The rewards are paid in rubies: their picture before the amount.
    if (const ContentInfo* ruby = ScriptableContents::GetContentInfo(ScriptableContents::RubyIndex))
        widgets::ShowSprite(widgets::Icon(out.row->transform(), "img_reward", {1, 0.5f}, {40, 40}, {-176, 0}),
                            ruby->image);
    out.row->SetActive(false);
    out.enterCount = Label(out.frame, "txt_enterCount", 24, {0.5f, 0}, {560, 40}, {0, 130});
    return out;
}

// The reward rows are written in the language of the moment: a switch of language writes them again.
template <typename Popup>
class RewardRowsLanguage : public engine::Component {
public:
    engine::Ref<Popup> popup;

    // OnDestroy takes out the same pair of object and method that is added here; otherwise the
    // observer list would go on pointing at a destroyed component.
    void Awake() override {
        ObserverManager::Instance().AddObserver<LanguageChangedMessage>({this, &RewardRowsLanguage::OnLanguageChanged});
    }
    void OnDestroy() override {
        ObserverManager::Instance().RemoveObserver<LanguageChangedMessage>(
            {this, &RewardRowsLanguage::OnLanguageChanged});
    }
    // Rows not built yet need nothing, as the first Open writes them in the new language. For
    // built rows the flag is cleared first, because Initialize returns at once while it is set.
    // The popup reference is assigned only after AddComponent returns, so it can still be empty
    // before that.
    void OnLanguageChanged(const LanguageChangedMessage&) {
        if (!popup || !popup->isInitialized) return;
        popup->isInitialized = false;
        popup->Initialize();
    }
};

template <typename Popup>
void RebuildRowsOnLanguageChange(Popup* popup) {
    popup->gameObject()->template AddComponent<RewardRowsLanguage<Popup>>()->popup = popup;
}

}  // namespace

// A rank below 1 marks a reward by share instead of by place: rank 0 with 29.6 percent shows the
// top-percent text with 30, while rank 3 shows the place text with 3.
void UIDamageRaceDungeonPopupRewardSlot::Initialize(const DungeonDamageRaceRewardInfo& info) {
    if (txt_rank)
        txt_rank->SetText(info.rank < 1 ? engine::Format(GameUtil::GetLocalizedText("UIConst_RankTopPercent"),
                                                         engine::RoundToInt32(info.percent))
                                        : engine::Format(GameUtil::GetLocalizedText("UIConst_RankPlace"), info.rank));
    if (txt_reward) txt_reward->SetText(engine::Format("X {0}", info.reward));
}

void UIDamageRaceDungeonPopupRewardSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("txt_rank", txt_rank);
    v.Field("txt_reward", txt_reward);
}

// The participants panel is hidden so that one left open last time does not cover the rewards. The
// entry text is written on each opening, since plays in between change it, while the rows are
// kept.
void UIDamageRaceDungeonPopup::Open() {
    isShow = true;
    if (panel) panel->SetActive(true);
    if (rankInfoPanel) rankInfoPanel->SetActive(false);
    Initialize();
    if (txt_enterCount) txt_enterCount->SetText(EnterCountText(ScriptableDungeonDamageRace::Instance()));
}

// Does its work once; clearing isInitialized, as the language component does, makes the next call
// write the rows again.
void UIDamageRaceDungeonPopup::Initialize() {
    if (isInitialized) return;
    isInitialized = true;
    if (const ScriptableDungeonDamageRace* table = ScriptableDungeonDamageRace::Instance())
        BuildRewardRows(originalSlot.get(), content.get(), table->rankRewardInfos);
}

// Shows the number of participants and asks for it at most once per cache period. The first click
// after expiry stores the answer with a new expiry time, counted from before the request; clicks
// until then reuse it.
void UIDamageRaceDungeonPopup::OnClickOpenRank() {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    const auto now = engine::Clock::UtcNow();
    if (joinPlayerCountExpireTime < now) {
        joinPlayerCount = player->GetRaceDamageJoinPlayerCount();
        joinPlayerCountExpireTime = now + std::chrono::seconds(joinPlayerCountCacheSeconds);
        // -1 means that no count was obtained, and it is cached like a number: the click that
        // asked shows one message, and clicks until expiry show another without asking again.
        if (joinPlayerCount == -1) {
            ShowMessage(GameUtil::GetLocalizedText("UIConst_Network_12"));
            return;
        }
    } else if (joinPlayerCount == -1) {
        ShowMessage(GameUtil::GetLocalizedText("UIConst_Network_11"));
        return;
    }
    if (rankInfoPanel) rankInfoPanel->SetActive(true);
    if (!txt_rankInfo) return;
    // 100 participants or more take the first text, 99 or fewer the second; both are given the
    // count.
    const std::string text =
        GameUtil::GetLocalizedText(joinPlayerCount >= 100 ? "UIConst_RaceJoinCount" : "UIConst_RaceJoinCountFew");
    txt_rankInfo->SetText(engine::Format(text, joinPlayerCount));
}

void UIDamageRaceDungeonPopup::OnClickCloseRank() {
    if (rankInfoPanel) rankInfoPanel->SetActive(false);
}

void UIDamageRaceDungeonPopup::OnClickEnter() {
    Player* player = Player::localPlayer.get();
    if (player && player->DamageRaceDungeonPlay()) Close();
}

void UIDamageRaceDungeonPopup::Close() {
    isShow = false;
    if (panel) panel->SetActive(false);
}

// These names must match the strings given to widgets::BoundButton in Create and BuildEntryFrame.
// Renaming a method on one side alone would leave its button without a target.
void UIDamageRaceDungeonPopup::RegisterMethods() {
    using P = UIDamageRaceDungeonPopup;
    engine::MethodRegistry::Register<P>("Close", &P::Close);
    engine::MethodRegistry::Register<P>("OnClickEnter", &P::OnClickEnter);
    engine::MethodRegistry::Register<P>("OnClickOpenRank", &P::OnClickOpenRank);
    engine::MethodRegistry::Register<P>("OnClickCloseRank", &P::OnClickCloseRank);
}

UIDamageRaceDungeonPopup* UIDamageRaceDungeonPopup::Create(engine::Transform* parent) {
    using namespace dungeon_ui;
    RegisterMethods();
    engine::GameObject* root = widgets::Area(parent, "UIDamageRaceDungeonPopup", {0.5f, 0.5f}, {720, 1280}, {0, 0});
    auto* popup = root->AddComponent<UIDamageRaceDungeonPopup>();
    // The component goes on the root, which stays active while the popup is closed, because Open
    // and Close switch only the panel.
    RebuildRowsOnLanguageChange(popup);
    const ScriptableDungeonDamageRace* table = ScriptableDungeonDamageRace::Instance();
    engine::GameObject* panel = nullptr;
    EntryFrame f = BuildEntryFrame(root, popup, table ? table->GetName() : std::string(), panel);
    popup->panel = panel;
    popup->content = f.content;
    // The slot has to be on the template before the first Initialize: the rows are cloned from it,
    // and BuildRewardRows skips children without one.
    auto* slot = f.row->AddComponent<UIDamageRaceDungeonPopupRewardSlot>();
    slot->txt_rank = f.rowRank;
    slot->txt_reward = f.rowReward;
    popup->originalSlot = slot;
    popup->txt_enterCount = f.enterCount;
    widgets::BoundButton(f.frame, "btn_rank", GameUtil::GetLocalizedText("UIConst_DungeonPopup_JoinCount"), popup,
                         "OnClickOpenRank", {0.5f, 0}, {240, 72}, {-140, 40});
    widgets::BoundButton(f.frame, "btn_enter", GameUtil::GetLocalizedText("UIConst_DungeonPopup_Enter"), popup,
                         "OnClickEnter", {0.5f, 0}, {240, 72}, {140, 40});

    // The participants panel over the reward list.
    engine::ui::Image* info = Controls::CreateImage(f.frame, "rankInfoPanel", Color(0.08f, 0.09f, 0.12f, 0.97f));
    Controls::Place(info->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {560, 360}, {0, 20});
    popup->rankInfoPanel = info->gameObject();
    popup->txt_rankInfo = Label(info->transform(), "txt_rankInfo", 24, {0.5f, 1}, {520, 220}, {0, -20});
    // Wraps the text within the 520 wide label instead of letting it run out over the panel's
    // sides.
    popup->txt_rankInfo->horizontalOverflow = engine::ui::HorizontalWrapMode::Wrap;
    widgets::BoundButton(info->transform(), "btn_close", GameUtil::GetLocalizedText("UIConst_Button_Close"), popup,
                         "OnClickCloseRank", {0.5f, 0}, {200, 64}, {0, 20});
    info->gameObject()->SetActive(false);
    panel->SetActive(false);
    return popup;
}

void UIDamageRaceDungeonPopup::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("panel", panel);
    v.Field("originalSlot", originalSlot);
    v.Field("content", content);
    v.Field("rankInfoPanel", rankInfoPanel);
    v.Field("txt_rankInfo", txt_rankInfo);
    v.Field("txt_enterCount", txt_enterCount);
}

// The rank is written as a place in every case; there is no percent text as in the race slot, so
// rank 0 would show as place 0.
void UIPvpDungeonPopupRewardSlot::Initialize(const DungeonPvpRewardInfo& info) {
    if (txt_rank) txt_rank->SetText(engine::Format(GameUtil::GetLocalizedText("UIConst_RankPlace"), info.rank));
    if (txt_reward) txt_reward->SetText(engine::Format("X {0}", info.reward));
}

void UIPvpDungeonPopupRewardSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("txt_rank", txt_rank);
    v.Field("txt_reward", txt_reward);
}

// Without a local player nothing opens, unlike the race popup: the button state is read from the
// player.
void UIPvpDungeonPopup::Open() {
    const Player* player = Player::localPlayer.get();
    if (!player) return;
    isShow = true;
    if (panel) panel->SetActive(true);
    Initialize();
    const ScriptableDungeonBase* table = ScriptableDungeonBase::Find(Player::pvpDungeonIndex);
    // The total decides here, not what is left of it: with 3 of 3 played the enter button still
    // shows. A total below 1 or a missing table gives the disabled one.
    SetEnterState(table && player->GetDungeonTotalEnterCount(table) >= 1 ? 0 : 2);
    if (txt_enterCount) txt_enterCount->SetText(EnterCountText(table));
}

void UIPvpDungeonPopup::Close() {
    isShow = false;
    if (panel) panel->SetActive(false);
}

void UIPvpDungeonPopup::Initialize() {
    if (isInitialized) return;
    isInitialized = true;
    if (const ScriptableDungeonPvp* table = ScriptableDungeonPvp::Instance())
        BuildRewardRows(originalSlot.get(), content.get(), table->rankRewardInfos);
}

// A refused play call leaves this popup and the bottom panel as they are. After a successful one
// both close, the bottom panel only if the UI manager and the panel exist.
void UIPvpDungeonPopup::OnClickEnter() {
    Player* player = Player::localPlayer.get();
    if (!player || !player->PVPDungeonPlay()) return;
    Close();
    if (GameUIManager* ui = GameUIManager::Instance(); ui && PanelScreens::Of(*ui).bottom)
        PanelScreens::Of(*ui).bottom->Close();
}

// Leaves this popup open underneath, so it is there again once the ranking closes. Without a
// ranking popup the click does nothing.
void UIPvpDungeonPopup::OpenPVPRanking() {
    UIRankingPopup* ranking = UIRankingPopup::instance().get();
    if (!ranking) return;
    ranking->OpenPVPRanking();
    // The ranking is built before the dungeon screens: raise it over this popup.
    ranking->transform()->SetAsLastSibling();
}

// 0 shows the enter button and 2 the disabled one; another value hides both.
void UIPvpDungeonPopup::SetEnterState(int32_t state) {
    if (obj_enterButton) obj_enterButton->SetActive(state == 0);
    if (obj_disableButton) obj_disableButton->SetActive(state == 2);
}

void UIPvpDungeonPopup::RegisterMethods() {
    using P = UIPvpDungeonPopup;
    engine::MethodRegistry::Register<P>("Close", &P::Close);
    engine::MethodRegistry::Register<P>("OnClickEnter", &P::OnClickEnter);
    engine::MethodRegistry::Register<P>("OnClickRubyEnter", &P::OnClickRubyEnter);
    engine::MethodRegistry::Register<P>("OpenPVPRanking", &P::OpenPVPRanking);
}

UIPvpDungeonPopup* UIPvpDungeonPopup::Create(engine::Transform* parent) {
    using namespace dungeon_ui;
    RegisterMethods();
    engine::GameObject* root = widgets::Area(parent, "UIPvpDungeonPopup", {0.5f, 0.5f}, {720, 1280}, {0, 0});
    auto* popup = root->AddComponent<UIPvpDungeonPopup>();
    RebuildRowsOnLanguageChange(popup);
    const ScriptableDungeonPvp* table = ScriptableDungeonPvp::Instance();
    engine::GameObject* panel = nullptr;
    EntryFrame f = BuildEntryFrame(root, popup, table ? table->GetName() : std::string(), panel);
    popup->panel = panel;
    popup->content = f.content;
    auto* slot = f.row->AddComponent<UIPvpDungeonPopupRewardSlot>();
    slot->txt_rank = f.rowRank;
    slot->txt_reward = f.rowReward;
    popup->originalSlot = slot;
    popup->txt_enterCount = f.enterCount;
    widgets::BoundButton(f.frame, "btn_ranking", GameUtil::GetLocalizedText("UIConst_TopMenu_Ranking"), popup,
                         "OpenPVPRanking", {0.5f, 0}, {240, 72}, {-140, 40});
    engine::ui::Button* enter =
        widgets::BoundButton(f.frame, "btn_enter", GameUtil::GetLocalizedText("UIConst_DungeonPopup_Enter"), popup,
                             "OnClickEnter", {0.5f, 0}, {240, 72}, {140, 40});
    popup->obj_enterButton = enter->gameObject();
    // Has the same anchor, size and offset as the enter button, so SetEnterState swaps the two in
    // place. It is a picture with a label and no bound method, so a tap on it starts nothing.
    engine::GameObject* disabled = widgets::Area(f.frame, "obj_disableButton", {0.5f, 0}, {240, 72}, {140, 40});
    engine::ui::Image* grey = Controls::CreateImage(disabled->transform(), "back", Color(0.3f, 0.3f, 0.3f, 1));
    Controls::Place(grey->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    Label(disabled->transform(), "txt", 26, {0.5f, 0.5f}, {230, 64}, {0, 0})
        ->SetText(GameUtil::GetLocalizedText("UIConst_Dungeon_NoEntry"));
    // Matches state 0, with the enter button showing, until Open sets the state from the player's
    // entries.
    disabled->SetActive(false);
    popup->obj_disableButton = disabled;
    panel->SetActive(false);
    return popup;
}

void UIPvpDungeonPopup::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("panel", panel);
    v.Field("originalSlot", originalSlot);
    v.Field("content", content);
    v.Field("obj_enterButton", obj_enterButton);
    v.Field("obj_disableButton", obj_disableButton);
    v.Field("txt_enterCount", txt_enterCount);
}

}  // namespace game
