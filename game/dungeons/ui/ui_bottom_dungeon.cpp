/*
 * Builds the dungeon page of the bottom panel and keeps its entries in step with the local player.
 * Create makes two tabs and one entry per dungeon found in the tables, but leaves the entries'
 * names and counts blank. Those are filled by RefreshList, which runs on opening and on a play
 * count message while the page is shown. For each entry it calls Initialize, which goes on to
 * RefreshStatus and SetButtonState. A tap on an entry goes through OnClickSlot to the matching
 * popup, or straight into the trainer fight.
 */
#include "game/dungeons/ui/ui_bottom_dungeon.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/player/player.hpp"
#include "game/core/screens/term_message.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/dungeons/number_text.hpp"
#include "game/dungeons/tables/scriptable_dungeon_kinds.hpp"
#include "game/dungeons/ui/dungeon_screens.hpp"
#include "game/dungeons/ui/dungeon_ui_build.hpp"
#include "game/dungeons/ui/ui_race_pvp_popups.hpp"
#include "game/dungeons/ui/ui_summon_dungeon_popup.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using engine::Color;
using engine::ui::Controls;

// Runs on every refresh, not just once, so it must stay repeatable. Without a local player or
// dungeonInfo the entry keeps whatever it showed before. The town label is switched on when there
// is no StageManager or when it is not in stage mode.
void UIBottomDungeonSlot::Initialize() {
    Player* player = Player::localPlayer.get();
    if (!player || !dungeonInfo) return;
    if (txt_dungeonName) txt_dungeonName->SetText(dungeonInfo->GetName());
    if (txt_dungeonDesc) txt_dungeonDesc->SetText(dungeonInfo->GetDesc());
    RefreshStatus(*player, player->DungeonPlayCount(dungeonInfo->_intKey), dungeonInfo->minLevel);
    // Every dungeon is entered from the town only: said on the entry before it is pressed.
    if (obj_townOnly) obj_townOnly->SetActive(!StageManager::IsInstance() || !StageManager::Instance().IsStageMode());
}

// Picks the count text, the bar and the button look from the entries left. The cases are tested in
// order and each one returns: no entry limit, no entries granted at all, entries left, then all
// entries used.
void UIBottomDungeonSlot::RefreshStatus(const Player& player, int32_t played, int32_t neededLevel) {
    const auto setCount = [&](float bar, const std::string& text) {
        // Set without notifying, since the bar only displays a value and must not act as if the
        // player had moved it.
        if (slider_playCount) slider_playCount->SetValueWithoutNotify(bar);
        if (txt_playCount) txt_playCount->SetText(text);
    };
    const auto levelLook = [&] {
        SetButtonState(3);
        if (txt_disableLevelButton) txt_disableLevelButton->SetText(engine::Format("Lv. {0}", neededLevel));
    };
    // An enterCount below 1 means entries are not counted: the bar is full, the text is blank and
    // only the level decides the look.
    if (dungeonInfo->enterCount < 1) {
        setCount(1, "");
        player.level < neededLevel ? levelLook() : SetButtonState(0);
        return;
    }
    // The total comes from the player rather than from enterCount, so it can differ from the
    // table's number. The check below also keeps zero out of the division.
    const int32_t total = player.GetDungeonTotalEnterCount(dungeonInfo);
    if (total < 1) {
        SetButtonState(2);
        setCount(0, "0 / 0");
        return;
    }
    const int32_t left = total - played;
    if (left > 0) {
        // Divided as double, because an integer division would give 0 for every partly used count.
        // With a total of 3 and 1 played, left is 2, the bar stands at about 0.67 and the text
        // reads "2 / 3".
        setCount(static_cast<float>(static_cast<double>(left) / total), engine::Format("{0} / {1}", left, total));
        player.level < neededLevel ? levelLook() : SetButtonState(0);
        return;
    }
    // From here played has reached or passed the total, so the text is fixed at 0 rather than
    // showing a negative count.
    setCount(0, engine::Format("0 / {0}", total));
    if (dungeonInfo->enableRubyEnter) {
        SetButtonState(1);
        // The price depends on how many entries were made beyond the total: with a total of 3, the
        // argument is 0 after 3 plays and 2 after 5.
        if (txt_rubyPrice)
            txt_rubyPrice->SetText(
                NumberText::Format(static_cast<double>(ScriptableDungeonBase::GetRubyEnterPrice(played - total))));
        return;
    }
    SetButtonState(0);
}

// States: 0 enter, 1 enter for ruby, 2 no entries, 3 level needed. Every look is set on each call,
// so at most one remains on; any other number hides all four.
void UIBottomDungeonSlot::SetButtonState(int32_t state) {
    if (obj_enterButton) obj_enterButton->SetActive(state == 0);
    if (obj_rubyEnterButton) obj_rubyEnterButton->SetActive(state == 1);
    if (obj_disableCountButton) obj_disableCountButton->SetActive(state == 2);
    if (obj_disableLevelButton) obj_disableLevelButton->SetActive(state == 3);
}

// Chooses the action by dungeonType, not by the look the button shows. A dungeon under an event
// lock ignores the tap without a message, and a popup that has not been built is skipped.
void UIBottomDungeonSlot::OnClickSlot() {
    Player* player = Player::localPlayer.get();
    if (!player || !dungeonInfo || player->IsDungeonEventLock(dungeonInfo->_intKey)) return;
    GameUIManager* ui = GameUIManager::Instance();
    if (!ui) return;
    switch (dungeonInfo->dungeonType) {
        case DungeonType::Damage_Race:
            if (auto* damageRaceDungeonPopup = DungeonScreens::Get().damageRaceDungeonPopup.get())
                damageRaceDungeonPopup->Open();
            break;
        case DungeonType::Summon:
            if (DungeonScreens::Get().summonDungeonPopup) {
                // The Score of the summon dungeon's slot is the same number the dungeon shop
                // spends as its balance; a player without that slot opens the popup with 0.
                const DungeonSlot* slot = player->GetDungeonSlot(Player::summonDungeonIndex);
                DungeonScreens::Get().summonDungeonPopup->Open(slot ? slot->Score : 0);
            }
            break;
        case DungeonType::PVP:
            if (auto* pvpDungeonPopup = DungeonScreens::Get().pvpDungeonPopup.get()) pvpDungeonPopup->Open();
            break;
        case DungeonType::Trainer:
            // The trainer of the tamer's grade is fought at once; the entry step says why it cannot be.
            player->TrainerDungeonPlay(player->TamerGrade);
            break;
        case DungeonType::None:
            break;
    }
}

// dungeonInfo is not visited, so it has to be set in code, as BuildEntry does.
void UIBottomDungeonSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("txt_dungeonName", txt_dungeonName);
    v.Field("txt_dungeonDesc", txt_dungeonDesc);
    v.Field("txt_playCount", txt_playCount);
    v.Field("slider_playCount", slider_playCount);
    v.Field("obj_enterButton", obj_enterButton);
    v.Field("obj_rubyEnterButton", obj_rubyEnterButton);
    v.Field("obj_disableCountButton", obj_disableCountButton);
    v.Field("obj_disableLevelButton", obj_disableLevelButton);
    v.Field("txt_disableLevelButton", txt_disableLevelButton);
    v.Field("txt_rubyPrice", txt_rubyPrice);
    v.Field("obj_townOnly", obj_townOnly);
}

void UIBottomDungeon::Open() {
    UIBottomBase::Open();
    RefreshList();
}

void UIBottomDungeon::Close() { UIBottomBase::Close(); }

void UIBottomDungeon::InitializeObserver() {
    ObserverManager::Instance().AddObserver<DungeonPlayCountMessage>({this, &UIBottomDungeon::ChangeDungeonPlayCount});
}

void UIBottomDungeon::ChangeDungeonPlayCount(const DungeonPlayCountMessage&) {
    // A hidden page skips the work, because Open refreshes the list anyway.
    if (isShow) RefreshList();
}

void UIBottomDungeon::RefreshList() {
    // The refs are tested one by one, so an entry that no longer exists is passed over.
    for (size_t i = 0; i < dungeonSlots.size(); ++i)
        if (UIBottomDungeonSlot* slot = dungeonSlots[i].get()) slot->Initialize();
}

void UIBottomDungeon::OnClickTab(int tab) {
    // An index without a tab shows a message and leaves the current selection alone. The size is
    // cast to int so that the comparison with tab stays signed.
    if (tab < 0 || tab >= static_cast<int>(tabInfos.size())) {
        ShowTermMessage("UIConst_Dungeon_7");
        return;
    }
    // Every tab is set, not just the new one, so the previously selected tab is switched off in
    // the same pass.
    for (size_t i = 0; i < tabInfos.size(); ++i) tabInfos[i].SetSelected(static_cast<int>(i) == tab);
}

void UIBottomDungeon::RegisterMethods() {
    engine::MethodRegistry::Register<UIBottomDungeon>("OnClickTab", &UIBottomDungeon::OnClickTab);
    engine::MethodRegistry::Register<UIBottomDungeonSlot>("OnClickSlot", &UIBottomDungeonSlot::OnClickSlot);
}

namespace {

// Builds one entry hanging y units from the top of its tab panel. dungeonInfo must be set before
// the first refresh, since Initialize does nothing without it. Name, description, count, ruby
// price and level text stay empty until then.
UIBottomDungeonSlot* BuildEntry(engine::Transform* parent, const ScriptableDungeonBase* dungeon, float y) {
    using namespace dungeon_ui;
    engine::GameObject* entry =
        widgets::Area(parent, "dungeon_" + std::to_string(dungeon->_intKey), {0.5f, 1}, {660, 150}, {0, y});
    entry->AddComponent<engine::ui::Image>()->color = Color(0.24f, 0.27f, 0.33f, 1);
    auto* slot = entry->AddComponent<UIBottomDungeonSlot>();
    slot->dungeonInfo = dungeon;
    engine::Transform* e = entry->transform();
    widgets::ShowSprite(widgets::Icon(e, "img_icon", {0, 0.5f}, {96, 96}, {14, 0}), dungeon->dungeonIcon);
    slot->txt_dungeonName = Label(e, "txt_dungeonName", 28, {0, 1}, {330, 40}, {124, -8}, true);
    slot->txt_dungeonDesc = Label(e, "txt_dungeonDesc", 16, {0, 1}, {330, 68}, {124, -46}, true);
    slot->slider_playCount = widgets::Bar(e, "slider_playCount", {0, 0}, {240, 18}, {124, 16});
    slot->txt_playCount = Label(e, "txt_playCount", 20, {0, 0}, {90, 30}, {370, 10});
    // One tap target for the entry; the looks of the button state lie over it.
    engine::ui::Button* tap =
        widgets::BoundButton(e, "btn_slot", "", slot, "OnClickSlot", {1, 0.5f}, {180, 90}, {-14, 0});
    engine::Transform* b = tap->transform();
    // Makes one look of the button: an image stretched over the whole tap target with a centred
    // label. It returns both, because the ruby and level looks need their label later for changing
    // text, while the others keep a fixed one.
    const auto look = [&](const char* name, const std::string& text, Color color) {
        engine::ui::Image* image = Controls::CreateImage(b, name, color);
        Controls::Place(image->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
        // The image lets the pointer through, so the tap reaches the button beneath whichever look
        // is on.
        image->raycastTarget = false;
        engine::ui::Text* label = Label(image->transform(), "txt", 24, {0.5f, 0.5f}, {170, 80}, {0, 0});
        label->SetText(text);
        return std::pair{image->gameObject(), label};
    };
    slot->obj_enterButton =
        look("obj_enterButton", GameUtil::GetLocalizedText("UIConst_DungeonPopup_Enter"), Color(0.30f, 0.46f, 0.72f, 1))
            .first;
    auto ruby = look("obj_rubyEnterButton", "", Color(0.62f, 0.2f, 0.35f, 1));
    slot->obj_rubyEnterButton = ruby.first;
    // Without content info for the ruby only the picture is left out; the look and its price still
    // work.
    if (const ContentInfo* rubyInfo = ScriptableContents::GetContentInfo(ScriptableContents::RubyIndex))
        widgets::ShowSprite(widgets::Icon(ruby.first->transform(), "img_ruby", {0, 0.5f}, {40, 40}, {12, 0}),
                            rubyInfo->image);
    slot->txt_rubyPrice = ruby.second;
    slot->obj_disableCountButton = look("obj_disableCountButton", GameUtil::GetLocalizedText("UIConst_Dungeon_NoEntry"),
                                        Color(0.3f, 0.3f, 0.3f, 1))
                                       .first;
    auto levelLook = look("obj_disableLevelButton", "", Color(0.3f, 0.3f, 0.3f, 1));
    slot->obj_disableLevelButton = levelLook.first;
    slot->txt_disableLevelButton = levelLook.second;
    engine::ui::Text* townOnly = Label(e, "obj_townOnly", 16, {1, 1}, {200, 28}, {-4, -2});
    townOnly->SetText(GameUtil::GetLocalizedText("UIConst_Dungeon_TownOnly"));
    townOnly->color = Color(1, 0.75f, 0.4f, 1);
    // A long translation shrinks from size 16 down to 11 to fit the 200 by 28 box.
    townOnly->resizeTextForBestFit = true;
    townOnly->resizeTextMinSize = 11;
    townOnly->resizeTextMaxSize = 16;
    // Starts hidden, and Initialize decides on each refresh whether it shows.
    townOnly->gameObject()->SetActive(false);
    slot->obj_townOnly = townOnly->gameObject();
    return slot;
}

}  // namespace

UIBottomDungeon* UIBottomDungeon::Create(engine::Transform* parent) {
    using namespace dungeon_ui;
    // The buttons name their click method as text, so the names are registered before any button
    // is built.
    RegisterMethods();
    engine::GameObject* root = Controls::CreateUIObject("UIBottomDungeon", parent);
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* page = root->AddComponent<UIBottomDungeon>();
    engine::Transform* p = root->transform();
    // Tab 0: the dungeons played alone; tab 1: those played against others.
    const std::vector<std::vector<int32_t>> tabs = {{Player::summonDungeonIndex, Player::trainerDungeonIndex},
                                                    {Player::damageRaceDungeonIndex, Player::pvpDungeonIndex}};
    const char* tabTerms[] = {"UIConst_Dungeon_Tab_0", "UIConst_Dungeon_Tab_1"};
    for (size_t t = 0; t < tabs.size(); ++t) {
        // Centres the two buttons: tab 0 sits at -110 and tab 1 at 110, which leaves a gap of 20
        // between buttons 200 wide.
        const float x = -110 + 220 * static_cast<float>(t);
        engine::ui::Button* button =
            widgets::BoundButton(p, "btn_tab_" + std::to_string(t), GameUtil::GetLocalizedText(tabTerms[t]), page,
                                 "OnClickTab", {0.5f, 1}, {200, 56}, {x, -10});
        // OnClickTab needs to know which tab was pressed, so the button's listeners are replaced
        // by a single one that carries the index t.
        button->onClick.RemovePersistentListeners();
        button->onClick.AddPersistentListener(page, "OnClickTab", engine::MethodArgument::Int(static_cast<int>(t)));
        TabInfo_panel info;
        // obj_on and obj_off are see-through tints over the button, and SetSelected switches
        // between the two states. Both ignore the pointer, or they would take the click meant for
        // the button below.
        info.obj_on = Cover(button->transform(), "obj_on");
        info.obj_on->GetComponent<engine::ui::Image>()->color = Color(1, 0.73f, 0, 0.35f);
        info.obj_on->GetComponent<engine::ui::Image>()->raycastTarget = false;
        info.obj_off = Cover(button->transform(), "obj_off");
        info.obj_off->GetComponent<engine::ui::Image>()->color = Color(0, 0, 0, 0.35f);
        info.obj_off->GetComponent<engine::ui::Image>()->raycastTarget = false;
        engine::GameObject* tabPanel =
            widgets::Area(p, "tabPanel_" + std::to_string(t), {0.5f, 1}, {700, 400}, {0, -76});
        info.tabPanel = tabPanel;
        float y = 0;
        for (int32_t key : tabs[t]) {
            const ScriptableDungeonBase* dungeon = ScriptableDungeonBase::Find(key);
            // A key missing from the tables gets no entry, and since y has not moved yet, it
            // leaves no gap in the list either.
            if (!dungeon) continue;
            page->dungeonSlots.emplace_back(BuildEntry(tabPanel->transform(), dungeon, y));
            // Entries are 150 high, so a step of 160 leaves 10 between them: the first lies at 0,
            // the second at -160.
            y -= 160;
        }
        // Tab 0 starts selected. The info is stored after this call, at the same index that the
        // button passes to OnClickTab.
        info.SetSelected(t == 0);
        page->tabInfos.push_back(info);
    }
    root->SetActive(false);
    return page;
}

// tabInfos and dungeonSlots are not visited; Create fills them.
void UIBottomDungeon::VisitFields(engine::FieldVisitor& v) { UIBottomBase::VisitFields(v); }

}  // namespace game
