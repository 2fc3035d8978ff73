// Shows the character panel on one of its screens over a plain backdrop, in a portrait window (or headless), for
// screenshots.
//   tamer-paneldemo [--view stat|equip|summon|costume|etc|pet|card|item|skill|element] [--headless] [--frames N]
//                   [--screenshot FILE.png]
#include <memory>
#include <string>

#include "engine/core/scene.hpp"
#include "game/core/player/player.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/data/scriptable_equip.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/panel/ui/bottom/ui_bottom.hpp"
#include "game/panel/ui/equip/ui_bottom_equip.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/popups/ui_card_detail_popup.hpp"
#include "game/panel/ui/popups/ui_content_item_detail_popup.hpp"
#include "game/panel/ui/popups/ui_costume_popup.hpp"
#include "game/panel/ui/popups/ui_equip_popup.hpp"
#include "game/panel/ui/popups/ui_summon_popup.hpp"
#include "tools/demo_common/panel_screen.hpp"

namespace {

// A tamer with a few weapons, armour pieces, costumes and summons, so every list has owned and missing entries.
game::Player* MakeTamer(engine::Scene& scene) {
    auto* p = scene.CreateGameObject("Tamer")->AddComponent<game::Player>();
    // localPlayer is static and outlasts this function; main sets it back to null once the run is
    // over.
    game::Player::localPlayer = p;
    p->level = 37;
    p->experience = 1200;
    p->gold = 1234567;
    p->ruby = 540;
    p->_freeGem = 320;
    p->enchantStone = 8800;
    p->StatLevel_Attack = 40;
    p->StatLevel_HealthMax = 25;
    p->StatLevel_HealthRecovery = 12;
    const auto weapons = game::ScriptableEquip::GetEquipInfos(game::EquipType::weapon);
    // Takes at most six weapons, fewer if the data has fewer. Levels fall 30, 26, 22, 18, 14, 10
    // and amounts 7 down to 2, so the rows differ from each other; raising the limit past seven
    // would bring the amount to zero and below. The casts keep the subtraction signed, since i is
    // a size_t.
    for (size_t i = 0; i < weapons.size() && i < 6; ++i) {
        game::EquipmentSlot s;
        s.Index = weapons[i]->intKey;
        s.Level = 30 - static_cast<int32_t>(i) * 4;
        s.Amount = 7 - static_cast<int32_t>(i);
        p->equipments.push_back(s);
    }
    // Equips the first weapon, which the loop above has also put among the owned ones. With no
    // weapons in the data the index keeps its default.
    if (!weapons.empty()) p->AttachEquipIndex = weapons[0]->intKey;
    const auto costumes = game::ScriptableEquip::GetEquipInfos(game::EquipType::costume);
    for (size_t i = 0; i < costumes.size() && i < 3; ++i) {
        game::CostumeSlot s;
        s.Index = costumes[i]->intKey;
        s.Level = 12;
        s.Amount = 1;
        p->costumes.push_back(s);
    }
    if (!costumes.empty()) p->AttachCostumeIndex = costumes[0]->intKey;
    // Keys without monster data are skipped, so the tamer can end up with fewer than six summons,
    // or none. Key 4, for instance, gets level 16, amount 4 and itemAmount 1, while keys 3 and 6
    // get itemAmount 0.
    for (int32_t key = 1; key <= 6; ++key) {
        if (!game::ScriptableMonster::Instance().FindMonsterInfo(key)) continue;
        game::SummonSlot s;
        s.intKey = key;
        s.level = 20 - key;
        s.amount = key;
        s.exp = 40;
        s.itemAmount = key % 3;
        p->summons.push_back(s);
    }
    p->attachSummons = {{0, 1, 0}, {1, 3, 0}};
    const auto armors = game::ScriptableEquip::GetEquipInfos(game::EquipType::armor);
    // The limit of three keeps the amounts at 3, 2 and 1, so each armour piece listed here is held
    // at least once.
    for (size_t i = 0; i < armors.size() && i < 3; ++i) {
        game::ArmorSlot s;
        s.Index = armors[i]->intKey;
        s.Level = 5;
        s.Amount = 3 - static_cast<int32_t>(i);
        p->armors.push_back(s);
    }
    if (!armors.empty()) p->AttachArmorIndex = armors[0]->intKey;
    p->ContentResources = {{5, 42}, {6, 12000}, {9, 3}, {12, 15}, {34, 4}, {37, 2}};
    p->notSaveContentResources = {{7, 5}};
    p->monsterPortalResources = {{1, 1}};
    // Runs last, when the stat levels, equipment, summons and resources above are all in place; a
    // field set after this call would come too late for this refresh.
    p->CacheStatAllRefresh();
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    std::string view = "stat";
    int exitCode = 0;
    std::unique_ptr<demo::DemoHarness> demo =
        demo::OpenViewDemo(argc, argv, "tamer-paneldemo", "Tamer character panel",
                           "stat|equip|summon|costume|etc|pet|card|item|skill|element", view, exitCode);
    // With no harness there is nothing to run, and the process ends with the code OpenViewDemo was
    // given to fill in.
    if (!demo) return exitCode;
    engine::Scene& scene = demo->scene();

    const demo::PanelScreen screen = demo::OpenPanelScreen(scene);
    game::GameUIManager* manager = screen.manager;
    demo::AddSystemMessages(screen);
    game::Player* tamer = MakeTamer(scene);
    // A borrowed pointer: the smart pointer in PanelScreens keeps ownership, so it must not be
    // deleted here.
    game::UIBottom* bottom = game::PanelScreens::Of(*manager).bottom.get();

    int frame = 0;
    // The counter goes up before the test, so the first two calls do nothing, the third opens the
    // view and later ones return at once. A run of fewer than three calls never opens the chosen
    // view.
    demo->Run([&] {
        // The panel prepares itself on its first frame with the tamer; the view opens on the next.
        if (++frame != 3) return;
        if (view == "stat") {
            bottom->OnClickTab(game::BottomTabType::stat);
        } else if (view == "equip") {
            bottom->OnClickTab(game::BottomTabType::equip);
            game::PanelScreens::Of(*manager).equipPopup->Open(game::EquipType::weapon, 0);
        } else if (view == "summon") {
            bottom->OnClickTab(game::BottomTabType::skill);
            std::vector<const game::MonsterInfo*> list = tamer->GetHasSummonMonsterList_OrderByInvenSort();
            // The list is empty if the tamer has no summons to show; the tab is then left open
            // without the popup.
            if (!list.empty()) game::PanelScreens::Of(*manager).summonPopup->Open(list.front()->intKey, list);
        } else if (view == "costume") {
            bottom->OnClickTab(game::BottomTabType::stat);
            game::PanelScreens::Of(*manager).costumePopup->Open(0);
        } else if (view == "equiplist") {
            // Stops at the tab itself, without the weapon popup that the equip view puts over it.
            bottom->OnClickTab(game::BottomTabType::equip);
        } else if (view == "summonlist") {
            bottom->OnClickTab(game::BottomTabType::skill);
        } else if (view == "etc" || view == "pet") {
            bottom->OnClickTab(game::BottomTabType::equip);
            // The cast gives null if the second page is of another type, and then just the tab is
            // shown. Otherwise etc picks inner tab 4 and pet inner tab 3.
            if (auto* page = dynamic_cast<game::UIBottomEquip*>(bottom->contents[1].get()))
                page->OnClickTab(view == "etc" ? 4 : 3);
        } else if (view == "card") {
            bottom->OnClickTab(game::BottomTabType::equip);
            // Monster 2 is among the keys MakeTamer tries, so when its data exists the tamer has
            // it as a summon, at level 18.
            game::PanelScreens::Of(*manager).cardDetailPopup->Open(
                game::ScriptableMonster::Instance().FindMonsterInfo(2), true);
        } else if (view == "item") {
            bottom->OnClickTab(game::BottomTabType::equip);
            // Key 12 is one of the entries MakeTamer puts in ContentResources; the popup is given
            // the amount rather than looking it up from this call.
            game::PanelScreens::Of(*manager).contentItemDetailPopup->Open(game::ScriptableContents::GetContentInfo(12),
                                                                          tamer->GetContentResourceAmount(12));
        } else if (view == "skill" || view == "element") {
            bottom->OnClickTab(game::BottomTabType::skill);
            std::vector<const game::MonsterInfo*> list = tamer->GetHasSummonMonsterList_OrderByInvenSort();
            // The popup is opened on the first summon before the detail or elemental step below,
            // because both are calls on that same popup.
            if (!list.empty()) game::PanelScreens::Of(*manager).summonPopup->Open(list.front()->intKey, list);
            if (view == "skill")
                game::PanelScreens::Of(*manager).summonPopup->OnClickDetail(0);
            else
                game::PanelScreens::Of(*manager).summonPopup->OpenElementalDefenseInfo();
        }
    });
    // Cleared after the last frame and before demo is destroyed on return, so the static pointer
    // does not keep the address of a player from a finished scene.
    game::Player::localPlayer = nullptr;
    // The screenshot result becomes the exit code. It is worked out while demo still exists, as
    // locals are destroyed after the return value is computed.
    return demo->SaveScreenshot();
}
