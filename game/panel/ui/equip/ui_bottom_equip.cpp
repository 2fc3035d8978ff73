/*
 * Runs the equipment page, where one index ties together the tab buttons, the entries of contents
 * and, for the first two, the EquipType. Open and OnClickTab both end in SelectTab, which opens
 * one list, closes the rest and swaps the mix button with its greyed copy. The relic tab is the
 * exception: it opens its entry without becoming the current tab. Mixing goes from the button
 * through a confirmation popup to MixAll, which announces the result on the hub so that lists can
 * refresh.
 */
#include "game/panel/ui/equip/ui_bottom_equip.hpp"

#include <limits>

#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_equip.hpp"
#include "game/panel/ui/equip/ui_bottom_equip_base.hpp"
#include "game/panel/ui/equip/ui_bottom_equip_default.hpp"
#include "game/panel/ui/equip/ui_bottom_equip_etc.hpp"
#include "game/panel/ui/equip/ui_bottom_equip_pet.hpp"
#include "game/panel/ui/equip/ui_bottom_equip_relic.hpp"
#include "game/panel/ui/util/panel_layout.hpp"
#include "game/ui/alarm_popup.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

// Each list gets a test for whether the page is shown. The lambda holds a Ref and checks it before
// use, so an empty Ref counts as not shown.
void UIBottomEquip::Initialize() {
    engine::Ref<UIBottomEquip> self(this);
    for (auto& list : contents)
        if (list) list->Initialize([self] { return self && self->IsShow(); });
}

void UIBottomEquip::InitializeObserver() {
    for (auto& list : contents)
        if (list) list->InitializeObserver();
}

// The base call must come first, because SelectTab does nothing while isShow is false. The force
// flag is needed because the tab asked for is already the current one and would otherwise be
// skipped.
void UIBottomEquip::Open() {
    UIBottomBase::Open();
    SelectTab(currentTab, true);
}

void UIBottomEquip::OnClickTab(int tab) {
    if (tab != currentTab) SelectTab(tab, false);
}

// Sets each pair to opposite states and calls SetActive only where the state differs. For tab 1,
// the on look of button 1 shows and its off look hides, and the other buttons get the reverse.
void UIBottomEquip::RefreshTabButtons(int32_t tab) {
    for (size_t i = 0; i < tabOns.size(); ++i) {
        const bool on = static_cast<int32_t>(i) == tab;
        if (tabOns[i] && tabOns[i]->activeSelf() != on) tabOns[i]->SetActive(on);
        if (i < tabOffs.size() && tabOffs[i] && tabOffs[i]->activeSelf() == on) tabOffs[i]->SetActive(!on);
    }
}

void UIBottomEquip::SelectTab(int32_t tab, bool force) {
    if (!isShow) return;
    if (!force && tab == currentTab) return;
    // Returns before the buttons, currentTab or the other lists change. With armour (1) showing,
    // tapping relic (2) opens contents[2] while the armour list stays open and current; since
    // currentTab never becomes 2, the relic tab can be tapped again at once.
    if (tab == RelicTab) {
        if (tab < static_cast<int32_t>(contents.size()) && contents[tab]) contents[tab]->Open();
        return;
    }
    RefreshTabButtons(tab);
    currentTab = tab;
    // Only weapons (0) and armour (1) can be mixed; OnClickAllMix picks its question by the same
    // two indices, so the two places must change together.
    const bool mixable = tab == 0 || tab == 1;
    if (obj_allMix) obj_allMix->SetActive(mixable);
    if (obj_disableAllMix) obj_disableAllMix->SetActive(!mixable);
    for (size_t i = 0; i < contents.size(); ++i) {
        UIBottomEquip_base* list = contents[i].get();
        if (!list) continue;
        if (static_cast<int32_t>(i) == currentTab)
            list->Open();
        else
            list->Close();
    }
}

// Nothing is mixed here: the work sits in the handler given to the popup, which checks its Ref in
// case the page is gone by then.
void UIBottomEquip::OnClickAllMix() {
    const char* term = currentTab == 0 ? "UIConst_BottomEquip_1" : currentTab == 1 ? "UIConst_BottomEquip_2" : nullptr;
    if (!term) return;
    GameUIManager* ui = GameUIManager::Instance();
    if (!ui || !HudScreens::Of(*ui).alarmPopup) return;
    engine::Ref<UIBottomEquip> self(this);
    HudScreens::Of(*ui).alarmPopup->Open(GameUtil::GetLocalizedText("UIConst_Common_3"),
                                         GameUtil::GetLocalizedText(term), true, [self] {
                                             if (self) self->MixAll();
                                         });
}

// The tab index is cast straight to EquipType, so the first two tabs must keep the order of the
// enum's weapon and armour values.
void UIBottomEquip::MixAll() {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    const EquipType type = static_cast<EquipType>(currentTab);
    const std::vector<const EquipInfo*> records = ScriptableEquip::GetEquipInfos(type);
    if (records.empty()) return;
    // Goes from the bottom of the table up, so pieces made in one step can feed the next. In
    // groups of five, 25 of record 0 become 5 of record 1 and then 1 of record 2. The last record
    // has nothing above it and is never a source, and the maximum count leaves each step uncapped.
    for (size_t i = 0; i + 1 < records.size(); ++i)
        player->MixEquipment(records[i], records[i + 1], type, std::numeric_limits<int32_t>::max(), false);
    // Sent once after the whole run rather than per step, so listeners see the final counts.
    ObserverManager::Instance().Notify(EquipmentListMessage());
}

void UIBottomEquip::RegisterMethods() {
    engine::MethodRegistry::Register<UIBottomEquip>("OnClickTab", &UIBottomEquip::OnClickTab);
    engine::MethodRegistry::Register<UIBottomEquip>("OnClickAllMix", &UIBottomEquip::OnClickAllMix);
}

UIBottomEquip* UIBottomEquip::Create(engine::Transform* parent) {
    using engine::ui::Controls;
    RegisterMethods();
    engine::GameObject* root = PanelLayout::Fill(parent, "UIBottomEquip");
    auto* page = root->AddComponent<UIBottomEquip>();
    PanelLayout::TabRow(root->transform(), page, "OnClickTab",
                        {"UIConst_BottomEquip_TabWeapon", "UIConst_BottomEquip_TabArmor",
                         "UIConst_BottomEquip_TabRelic", "UIConst_BottomEquip_TabPet", "UIConst_BottomEquip_TabEtc"},
                        56, page->tabOns, page->tabOffs, 8);
    engine::GameObject* body = widgets::Area(root->transform(), "lists", {0, 0}, {1, 1}, {0.5f, 0}, {0, -150}, {0, 80});
    // The order of these five entries is their tab index: it has to match the labels above,
    // RelicTab and the weapon and armour tests in SelectTab.
    page->contents.emplace_back(UIBottomEquip_default::Create(body->transform(), EquipType::weapon));
    page->contents.emplace_back(UIBottomEquip_default::Create(body->transform(), EquipType::armor));
    page->contents.emplace_back(UIBottomEquip_missionRelic::Create(body->transform()));
    page->contents.emplace_back(UIBottomEquip_pet::Create(body->transform()));
    page->contents.emplace_back(UIBottomEquip_etc::Create(body->transform()));
    engine::ui::Button* mix =
        PanelLayout::Button(root->transform(), "obj_allMix", GameUtil::GetLocalizedText("UIConst_BottomEquip_AllMix"),
                            page, "OnClickAllMix", 22);
    Controls::Place(mix->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {260, 60}, {0, 12});
    page->obj_allMix = mix->gameObject();
    // Takes exactly the mix button's place; SelectTab shows one of the two at a time.
    engine::ui::Image* disabled = Controls::CreateImage(root->transform(), "obj_disableAllMix", PanelLayout::Dim);
    Controls::Place(disabled->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {260, 60}, {0, 12});
    // The same button greyed out, so a list that mixes nothing shows it is not for this list rather than a bare bar.
    engine::ui::Text* disabledLabel = PanelLayout::Label(disabled->transform(), "txt_allMix",
                                                         GameUtil::GetLocalizedText("UIConst_BottomEquip_AllMix"), 22,
                                                         engine::ui::TextAnchor::MiddleCenter, PanelLayout::SubText);
    Controls::Place(disabledLabel->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    // Matches the starting tab, weapons, which can be mixed.
    disabled->gameObject()->SetActive(false);
    page->obj_disableAllMix = disabled->gameObject();
    // The page stays hidden until it is opened, and Open then selects the starting tab.
    root->SetActive(false);
    return page;
}

}  // namespace game
