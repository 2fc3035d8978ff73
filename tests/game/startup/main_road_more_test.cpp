/*
 * Plays one long scenario against the running game and checks the player's state after each step.
 * The helpers find a control by object name, tap it and let frames run; they report trouble as
 * null or false, so the ASSERT at the call stops the test at the step that failed. The steps lean
 * on each other: the gems bought pay for the weapon draw, and the drawn weapon's key, the level,
 * the gems and the attached monster are compared again once the game has been quit and started
 * anew.
 */
#include "game/panel/bottom/ui_bottom.hpp"
#include "game/panel/bottom/ui_bottom_menu_tab.hpp"
#include "game/panel/popups/ui_summon_popup.hpp"
#include "game/panel/summon/ui_bottom_summon.hpp"
#include "game/shop/scriptable_shop.hpp"
#include "game/shop/ui/ui_gacha_result_popup.hpp"
#include "game/shop/ui/ui_purchase_auth.hpp"
#include "game/shop/ui/ui_shop_gacha.hpp"
#include "game/shop/ui/ui_shop_popup.hpp"
#include "game/shop/ui/ui_shop_tabs.hpp"
#include "tests/game/startup/main_road_fixture.hpp"

namespace {

using namespace game;

// The road past the first fight: the shop behind the bottom panel's tab and the summon tab, each reached on the
// game's own play screen through taps and keys as a player's arrive.
class MainRoadOnTest : public road_test::MainRoadTest {
protected:
    static engine::GameObject* Named(engine::Component* root, std::string_view name) {
        return root ? Named(root->transform(), name) : nullptr;
    }
    static engine::GameObject* Named(engine::GameObject* root, std::string_view name) {
        return root ? Named(root->transform(), name) : nullptr;
    }
    // Searches depth first and tests the root itself before its children, so the first match in
    // hierarchy order wins when names repeat. Whether the object is active plays no part, so a
    // caller that cares must check that itself.
    static engine::GameObject* Named(engine::Transform* t, std::string_view name) {
        if (!t) return nullptr;
        if (t->gameObject()->name == name) return t->gameObject();
        for (engine::Transform* c : t->children())
            if (engine::GameObject* found = Named(c, name)) return found;
        return nullptr;
    }
    // A tap, then a few frames for what it started.
    bool TapAndStep(engine::GameObject* button, double seconds = 0.1) {
        if (!Tap(button)) return false;
        // The condition is never true, so this runs frames for the full time; its result says
        // nothing about the tap and is dropped.
        StepUntil([] { return false; }, seconds);
        return true;
    }
    static UIBottom* Bottom() {
        GameUIManager* ui = GameUIManager::Instance();
        return ui ? ui->bottom.get() : nullptr;
    }
    bool TapTab(BottomTabType tab) {
        UIBottom* bottom = Bottom();
        if (!bottom || !bottom->menuTab) return false;
        // The enum's value is the index, so the buttons must stand in the enum's order.
        return TapAndStep(bottom->menuTab->tabButtons[static_cast<size_t>(tab)]->gameObject());
    }
    static bool PageShown(BottomTabType tab) {
        UIBottom* bottom = Bottom();
        UIBottomBase* page = bottom ? bottom->contents[static_cast<size_t>(tab)].get() : nullptr;
        return page && page->isShow && page->gameObject()->activeInHierarchy();
    }
    // Walks up and right until the meadow's spawners bring monsters out, then turns automatic play on.
    bool WalkToTheMonstersOnAuto() {
        // The device stays set after this helper returns, and the Escape presses at the end of the
        // test go through the same keys.
        engine::Input::SetDevice(&keys);
        keys.PressKey(engine::KeyCode::RightArrow);
        keys.PressKey(engine::KeyCode::UpArrow);
        const bool met = StepUntil([] { return MonstersOut() > 0; }, 30);
        // The keys are let go whether or not monsters came, so the tamer does not walk on.
        keys.ReleaseKey(engine::KeyCode::RightArrow);
        keys.ReleaseKey(engine::KeyCode::UpArrow);
        StepUntil([] { return false; }, 0.1);
        // Without monsters the button is not tapped at all; otherwise the flag is read after the
        // tap, to prove that automatic play is really on.
        return met && Tap(ControllerButton("btn_auto")) && UIPlayerController::IsSkillAuto;
    }
};

TEST_F(MainRoadOnTest, GemsBoughtAWeaponDrawnAndAMonsterReattachedAreThereAfterTheRestart) {
    StartService();
    Player* tamer = EnterPlay("Road3");
    ASSERT_TRUE(tamer);
    ASSERT_TRUE(StepUntil([] { return GameUIManager::Instance() && ControllerButton("btn_auto"); }));
    GameUIManager* ui = GameUIManager::Instance();
    ASSERT_TRUE(WalkToTheMonstersOnAuto());
    const int64_t experience = tamer->experience;
    const int32_t level = tamer->level;
    // A higher level counts too, so a win is still seen if levelling up leaves the experience
    // figure lower than before.
    ASSERT_TRUE(StepUntil([&] { return tamer->experience > experience || tamer->level > level; }, 120))
        << "automatic play won no experience";

    // The shop tab of the bottom panel opens the shop; gems are bought on its gem tab through the store.
    ASSERT_TRUE(TapTab(BottomTabType::shop));
    ASSERT_TRUE(ui->shopPopup && ui->shopPopup->IsShow());
    ASSERT_TRUE(TapAndStep(Named(ui->shopPopup.get(), "tab_1")));
    auto* gems = dynamic_cast<UIShopPopup_gem*>(ui->shopPopup->contents[1].get());
    ASSERT_TRUE(gems && gems->IsShow());
    const ShopGemInfo* pack = nullptr;
    size_t packAt = 0;
    // Takes the first pack with at least 1200 gems and its place in the table, since the tab's
    // items are indexed alike. With amounts of 300, 1200 and 3000, packAt ends as 1; the test on
    // pack keeps the third from replacing it.
    for (size_t i = 0; i < ScriptableShop::Instance().shopGemInfos.size(); ++i) {
        const ShopGemInfo* g = ScriptableShop::Instance().shopGemInfos[i].get();
        if (!pack && g->gemAmount >= 1200) {
            pack = g;
            packAt = i;
        }
    }
    ASSERT_TRUE(pack && packAt < gems->items.size()) << "a pack that pays for a draw and a guild";
    const int64_t gemsBefore = tamer->gem();
    ASSERT_TRUE(TapAndStep(Named(gems->items[packAt].get(), "btn_buy")));
    // The confirmation is answered only if it shows; the purchase may also go through without it.
    if (ui->purchaseAuth->IsShow()) {
        ASSERT_TRUE(TapAndStep(Named(ui->purchaseAuth.get(), "btn_confirm")));
    }
    // The gems may arrive some frames after the tap, so they are awaited for up to 2 seconds, and
    // the sum must match exactly.
    ASSERT_TRUE(StepUntil([&] { return tamer->gem() == gemsBefore + pack->gemAmount; }, 2))
        << "gems " << tamer->gem() << ", expected " << gemsBefore + pack->gemAmount;
    EXPECT_EQ(tamer->TotalPayValue, pack->shopPrice);

    // One weapon draw on the gacha tab; its result popup shows what came, and the weapon is owned.
    ASSERT_TRUE(TapAndStep(Named(ui->shopPopup.get(), "tab_0")));
    auto* gacha = dynamic_cast<UIShopPopup_gacha*>(ui->shopPopup->contents[0].get());
    ASSERT_NE(gacha, nullptr);
    const auto* single = ScriptableShop::Instance().Find<ShopGachaInfo>(201);
    // Pins down what key 201 stands for, so a changed shop table fails here and not in the checks
    // on the draw below.
    ASSERT_TRUE(single && single->gachaType == EquipType::weapon && single->gachaAmount == 1);
    UIShopPopup_gachaItem* slot = nullptr;
    for (auto& item : gacha->items)
        if (item->gachaIndex == single->intKey) slot = item.get();
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(TapAndStep(Named(slot, "btn_open")));
    ASSERT_TRUE(gacha->gachaDetail->isShow);
    const size_t weaponsBefore = tamer->equipments.size();
    const int64_t gemsBeforeDraw = tamer->gem();
    ASSERT_TRUE(TapAndStep(Named(gacha->gachaDetail.get(), "btn_buy")));
    EXPECT_EQ(tamer->gem(), gemsBeforeDraw - single->shopPrice);
    UIGachaResultPopup* result = ui->gachaResultPopup.get();
    ASSERT_TRUE(result->isShow);
    // A single draw shows its one result at once; more wait for the skip.
    if (engine::GameObject* skip = Named(result, "obj_SkipButton"); skip && skip->activeInHierarchy()) {
        ASSERT_TRUE(TapAndStep(skip));
    }
    ASSERT_EQ(result->resultItems.size(), 1u);
    // Kept as a plain number because it is needed again after the restart, when this popup's items
    // can no longer be relied on.
    const int32_t drawn = result->resultItems[0]->itemIntKey;
    ASSERT_NE(tamer->GetEquipmentSlot(drawn), nullptr) << "the drawn weapon is owned";
    // Not strictly greater: a drawn weapon that was already owned need not add an entry.
    EXPECT_GE(tamer->equipments.size(), weaponsBefore);
    ASSERT_TRUE(TapAndStep(Named(result, "btn_close")));
    ASSERT_TRUE(TapAndStep(Named(ui->shopPopup.get(), "btn_close")));
    EXPECT_FALSE(ui->shopPopup->IsShow());

    // On the summon tab the second monster is taken off and attached again; it comes back out beside the tamer.
    ASSERT_TRUE(TapTab(BottomTabType::skill));
    auto* summonPage = dynamic_cast<UIBottomSummon*>(Bottom()->contents[2].get());
    ASSERT_NE(summonPage, nullptr);
    // Finds a monster's row by key, or null if the list has none. It is called afresh before each
    // tap, so no row pointer is held while attaching or detaching changes the list.
    auto entryOf = [&](int32_t key) -> UIBottomSkillListSlot* {
        for (int i = 0; i < summonPage->summonListContent->childCount(); ++i) {
            auto* e = summonPage->summonListContent->GetChild(i)->gameObject()->GetComponent<UIBottomSkillListSlot>();
            if (e && e->GetIntKey() == key) return e;
        }
        return nullptr;
    };
    const int32_t companion = 4;
    ASSERT_TRUE(tamer->HasAttachSummonSlot(companion));
    UISummonPopup* summonPopup = ui->summonPopup.get();
    ASSERT_TRUE(TapAndStep(Named(entryOf(companion), "btn_slot")));
    ASSERT_TRUE(summonPopup->IsShow());
    // The same button does both: this tap detaches the attached monster, and the next one attaches
    // it again.
    ASSERT_TRUE(TapAndStep(summonPopup->btn_attachButton->gameObject()));
    EXPECT_FALSE(tamer->HasAttachSummonSlot(companion));
    ASSERT_TRUE(TapAndStep(Named(entryOf(companion), "btn_slot")));
    ASSERT_TRUE(TapAndStep(summonPopup->btn_attachButton->gameObject()));
    EXPECT_TRUE(tamer->HasAttachSummonSlot(companion));
    // The slot is marked attached at once, but the monster itself may take a while to appear in
    // the field.
    ASSERT_TRUE(StepUntil([&] { return tamer->GetSpawnSummonEntity(companion) != nullptr; }, 10))
        << "the attached monster did not come out";
    TapAndStep(Named(Bottom()->panel.get(), "btn_close"));

    // Quit through the exit popup, and the next start restores what the road won.
    const int32_t savedLevel = tamer->level;
    const int64_t savedGems = tamer->gem();
    keys.PressKey(engine::KeyCode::Escape);
    // Frames run between each press and release so that the game sees two separate strokes of the
    // key.
    StepUntil([] { return false; }, 0.05);
    keys.ReleaseKey(engine::KeyCode::Escape);
    StepUntil([] { return false; }, 0.05);
    keys.PressKey(engine::KeyCode::Escape);
    StepUntil([] { return false; }, 0.05);
    keys.ReleaseKey(engine::KeyCode::Escape);
    UIGameExitPopup* exit = nullptr;
    ASSERT_TRUE(StepUntil(
        [&] {
            // Fetched anew on each try, as the popup may not exist yet; once the wait succeeds,
            // exit is not null.
            exit = UIGameExitPopup::Instance().get();
            return exit && Shown(exit->Panel);
        },
        1));
    // Saving comes before quitting, as the comparisons after the restart rest on what was saved.
    ASSERT_TRUE(Tap(exit->obj_saveButton.get()));
    ASSERT_TRUE(Tap(ButtonIn(exit->Panel.get(), "btn_quit")));
    EXPECT_TRUE(engine::Application::quitRequested());

    // Only the game starts again, not the service, and no nickname is passed this time: the saved
    // character has to come back by itself.
    StartGame();
    ASSERT_TRUE(PressStart());
    ASSERT_TRUE(StepUntil([] { return static_cast<bool>(Player::localPlayer); }));
    Player* again = Player::localPlayer.get();
    EXPECT_EQ(again->level, savedLevel);
    EXPECT_EQ(again->gem(), savedGems);
    EXPECT_NE(again->GetEquipmentSlot(drawn), nullptr) << "the drawn weapon is still owned";
    EXPECT_TRUE(again->HasAttachSummonSlot(companion));
}

}  // namespace
