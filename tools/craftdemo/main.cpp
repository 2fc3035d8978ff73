// Shows one of the crafting, mixing and collection popups over the character panel, in a portrait window (or
// headless), for screenshots.
//   tamer-craftdemo [--view craft|mix|mixresult|cardbox|cardboxdetail|monsterget|skillitem|itemsetting|potions]
//                   [--headless] [--frames N] [--screenshot FILE.png]
#include <memory>
#include <string>

#include "engine/core/scene.hpp"
#include "game/core/player/player.hpp"
#include "game/crafting/ui/crafting_screens.hpp"
#include "game/crafting/ui/crafting_ui.hpp"
#include "game/crafting/ui/ui_card_box_detail_popup.hpp"
#include "game/crafting/ui/ui_craft_popup.hpp"
#include "game/crafting/ui/ui_item_setting_popup.hpp"
#include "game/crafting/ui/ui_mix_monster_popup.hpp"
#include "game/crafting/ui/ui_skill_item_detail_popup.hpp"
#include "game/data/content_info.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/panel/ui/bottom/ui_bottom.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/summon/ui_bottom_summon.hpp"
#include "tools/demo_common/panel_screen.hpp"

namespace {

// A tamer with materials, potions, stones, card boxes and a few summons, so every popup has something to show.
game::Player* MakeTamer(engine::Scene& scene) {
    auto* p = scene.CreateGameObject("Tamer")->AddComponent<game::Player>();
    // This static pointer outlives nothing by itself: the component belongs to the scene, so main
    // sets the pointer back to null before the harness unloads the scenes.
    game::Player::localPlayer = p;
    p->level = 12;
    p->gold = 2400;
    p->ruby = 90;
    p->_freeGem = 20;
    for (int32_t key : {1, 4, 6, 7}) {
        const game::MonsterInfo* info = game::ScriptableMonster::Instance().FindMonsterInfo(key);
        // A key without a monster record is skipped, so the list can end up shorter than the four
        // keys.
        if (!info) continue;
        game::SummonSlot s(*info);
        s.level = 8;
        // Key 6 gets five copies and the other keys two, because main's mix views pass 6 to
        // SelectSummonSlot twice.
        s.amount = key == 6 ? 5 : 2;
        p->summons.push_back(s);
    }
    p->attachSummons = {{0, 1, 0}, {1, 4, 0}};
    // Keys 9 and 12 are used again in main, by the card box views and the potions view.
    p->ContentResources = {{5, 14}, {6, 9}, {7, 4}, {8, 2}, {9, 10}, {12, 6}, {13, 2}, {31, 7}, {34, 3}};
    // Comes last, once level, summons and attachments are filled in, so that the refresh sees
    // them.
    p->CacheStatAllRefresh();
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    std::string view = "craft";
    int exitCode = 0;
    // The view name is stored without a check; an unknown one matches no branch below and leaves
    // the plain character panel on screen.
    std::unique_ptr<demo::DemoHarness> demo = demo::OpenViewDemo(
        argc, argv, "tamer-craftdemo", "Tamer crafting popups",
        "craft|mix|mixresult|cardbox|cardboxdetail|monsterget|skillitem|itemsetting|potions", view, exitCode);
    if (!demo) return exitCode;
    engine::Scene& scene = demo->scene();

    const demo::PanelScreen screen = demo::OpenPanelScreen(scene);
    game::GameUIManager* manager = screen.manager;
    // Attached before AddSystemMessages, which has to come after the popups for its messages to
    // lie over them.
    game::AttachCraftingUi(*manager, screen.canvas->transform());
    demo::AddSystemMessages(screen);
    game::Player* tamer = MakeTamer(scene);
    game::UIBottom* bottom = game::PanelScreens::Of(*manager).bottom.get();
    const game::ScriptableMonster& monsters = game::ScriptableMonster::Instance();

    int frame = 0;
    demo->Run([&] {
        ++frame;
        // The counter is raised first, so this runs once, after two complete frames. With --frames
        // 1 or 2 the loop ends earlier and no popup opens; a screenshot at the default 30 leaves
        // the popup 28 frames, 3 to 30.
        if (frame == 3) {
            if (view == "craft" || view == "potions") {
                game::CraftingScreens::Get().craftPopup->Open();
                if (view == "potions") game::CraftingScreens::Get().craftPopup->OnClickListTab(1);
                game::CraftingScreens::Get().craftPopup->OnClickListSlot(game::ItemType::content,
                                                                         view == "potions" ? 12 : 16);
                game::CraftingScreens::Get().craftPopup->OnClickAmount_Right();
                game::CraftingScreens::Get().craftPopup->ResetPressStep();
            } else if (view == "mix" || view == "mixresult") {
                bottom->OnClickTab(game::BottomTabType::skill);
                // Slot 2 is expected to hold the summon page. If it holds another type the cast
                // gives null and OnClickMix is skipped, while the two selections below still run.
                if (auto* page = dynamic_cast<game::UIBottomSummon*>(bottom->contents[2].get())) page->OnClickMix();
                game::CraftingScreens::Get().mixMonsterPopup->SelectSummonSlot(6);
                game::CraftingScreens::Get().mixMonsterPopup->SelectSummonSlot(6);
                if (view == "mixresult") game::CraftingScreens::Get().mixMonsterPopup->OnClickMix();
            } else if (view == "cardbox" || view == "cardboxdetail") {
                bottom->OnClickTab(game::BottomTabType::equip);
                const auto* box =
                    dynamic_cast<const game::CardBoxContentItem*>(game::ScriptableContents::GetContentInfo(9));
                game::CraftingScreens::Get().cardBoxDetailPopup->Open(box);
                if (view == "cardboxdetail")
                    game::CraftingScreens::Get().cardBoxDetailPopup->OnClickUse(*monsters.FindMonsterInfo(6));
            } else if (view == "monsterget") {
                // Calls the player's own add method instead of opening a popup. Key 9 is not among
                // those MakeTamer hands out, so the summon is new to this tamer.
                tamer->AddSummonItem(*monsters.FindMonsterInfo(9), 1, false, 0, false);
            } else if (view == "skillitem") {
                // If key 1 is not a SkillItemContentData, nothing opens.
                if (const auto* food = dynamic_cast<const game::SkillItemContentData*>(
                        game::ScriptableContents::Instance().GetContentData(1)))
                    game::CraftingScreens::Get().skillItemDetailPopup->Open(*food);
            } else if (view == "itemsetting") {
                game::CraftingScreens::Get().itemSettingPopup->Open();
            }
        }
    });
    // Cleared while the scene still exists: demo is destroyed when main returns, and its
    // destructor unloads the scenes together with the tamer.
    game::Player::localPlayer = nullptr;
    return demo->SaveScreenshot();
}
