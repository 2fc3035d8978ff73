/*
 * Mixes pairs of owned monsters through the summon page and the mixing popup, and checks the
 * result, the rubies and the copies spent. The popup moves through three states: main waits for
 * the first source, sub for the second, and result shows what the pair gives and lets the amount
 * be chosen. Tests set the player's summons and rubies before opening, because the page's list and
 * the popup's limits follow from them. Refused choices must leave both the state and the holdings
 * as they were.
 */
#include <string>

#include "engine/ui/text.hpp"
#include "game/crafting/ui/crafting_screens.hpp"
#include "game/crafting/ui/ui_mix_monster_popup.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/panel/ui/summon/ui_bottom_summon.hpp"
#include "tests/game/crafting/crafting_fixture.hpp"
#include "tests/game/startup/portrait_fit.hpp"
#include "tests/support/flat_nav_mesh.hpp"

namespace {

using game::BottomTabType;

constexpr int32_t Slime = 1;      // grade 0 tier 0
constexpr int32_t FireSlime = 2;  // grade 0 tier 1
constexpr int32_t LeafBat = 4;    // grade 1 tier 0
constexpr int32_t ShadowBat = 6;  // grade 2 tier 0
constexpr int32_t GlowSlime = 7;  // grade 2 tier 1

class MixPopupTest : public crafting_test::CraftingTest {
protected:
    MixPopupTest() {
        tamer_test::AddFlatNavMesh(world.scene(), {-50, -50, 100, 100});
        player = StartPlaying();
        mix = game::CraftingScreens::Get().mixMonsterPopup.get();
    }
    // `amount` counts the copies beyond the one in use, so a monster owned with 0 has nothing to
    // give to a mix. A new record is added on each call, so a key should be given once.
    void Own(int32_t key, int32_t spareCopies) {
        game::SummonSlot slot(*game::ScriptableMonster::Instance().FindMonsterInfo(key));
        slot.amount = spareCopies;
        player->summons.push_back(slot);
    }
    // -1 means that there is no record at all, as opposed to 0, an owned monster without spare
    // copies.
    int32_t Copies(int32_t key) {
        const game::SummonSlot* slot = player->FindSummonSlot(key);
        return slot ? slot->amount : -1;
    }
    game::UIBottomSummon* Page() { return dynamic_cast<game::UIBottomSummon*>(bottom->contents[2].get()); }
    void OpenMixing() {
        // The table test opens mixing several times while the page is still up, so the tab is
        // tapped only if it is not shown.
        if (!PageShown(BottomTabType::skill)) TapTab(BottomTabType::skill);
        // The tests change the summons directly on the player, so the page is told to rebuild its
        // list before an entry is looked up.
        game::ObserverManager::Instance().Notify(game::SummonListMessage());
        Click(panel_test::FindNamed(Page()->transform(), "btn_mix"));
        ASSERT_TRUE(mix->IsShow());
    }
    // The first accepted tap fills the main source and the second fills the sub source.
    void TapSummon(int32_t key) {
        for (int i = 0; i < Page()->summonListContent->childCount(); ++i) {
            auto* e = Page()->summonListContent->GetChild(i)->gameObject()->GetComponent<game::UIBottomSkillListSlot>();
            if (e && e->GetIntKey() == key) {
                Click(panel_test::FindNamed(e->transform(), "btn_slot"));
                return;
            }
        }
        FAIL() << "no summon entry for " << key;
    }
    engine::GameObject* Named(const char* name) { return panel_test::FindNamed(mix->panel->transform(), name); }

    game::Player* player = nullptr;
    game::UIMixMonsterPopup* mix = nullptr;
};

TEST_F(MixPopupTest, MixingGivesWhatTheTableSaysAndSpendsWhatItSays) {
    struct Case {
        int32_t first;
        int32_t second;
        int32_t mixes;
        int32_t result;  // 0: the pair has no result
        int64_t rubiesPerMix;
    };
    // The values in the notes fit the lower one plus a quarter of the difference: 9.9 and 19.8
    // give 9.9 + 9.9 / 4 = 12.375.
    const Case cases[] = {
        {ShadowBat, ShadowBat, 2, GlowSlime, 10},  // 19.8 and 19.8: grade 2 tier 1
        {Slime, FireSlime, 1, Slime, 0},           // 0 and 1 give 0.25: grade 0 tier 0
        {LeafBat, LeafBat, 1, LeafBat, 5},         // 9.9: grade 1 tier 0
        {LeafBat, ShadowBat, 1, 0, 7},             // 12.375: grade 1 tier 3, which no summonable monster has
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + "+" + std::to_string(c.second));
        // Also removes a result gained in an earlier case, so that each result that differs from
        // its sources comes in as a new record.
        player->summons.clear();
        Own(c.first, 4);
        if (c.second != c.first) Own(c.second, 4);
        player->ruby = 100;
        OpenMixing();
        TapSummon(c.first);
        TapSummon(c.second);
        ASSERT_EQ(mix->state, game::UIMixMonsterPopup::MixState::result);
        if (c.result) {
            EXPECT_TRUE(portrait_test::FitsItsSprite(mix->previewPivotSetter.get(), mix->img_preview[0].get()));
        }
        // The amount starts at 1, so one tick less than the wanted number is held; for a single
        // mix the button is not pressed.
        Hold(mix->btn_mixAmountPlus->gameObject(), c.mixes - 1);
        EXPECT_EQ(Text(mix->txt_mixAmount), std::to_string(c.mixes));
        EXPECT_EQ(Text(mix->txt_mixPrice), c.result ? std::to_string(c.rubiesPerMix * c.mixes) : "-");
        Click(Named("obj_mixButton"));
        if (!c.result) {
            EXPECT_TRUE(Said("UIConst_MixPopup_14"));
            EXPECT_EQ(player->ruby, 100);
            EXPECT_EQ(Copies(c.first), 4);
            // A refused mix leaves the popup open, so it is closed by hand before the next case.
            Click(Named("btn_close"));
            continue;
        }
        // Lets the mixing effect run to its end before the result is checked.
        world.StepSeconds(2);
        EXPECT_EQ(player->ruby, 100 - c.rubiesPerMix * c.mixes);
        // A pair of the same monster takes both copies from one record. Two bats mixed twice spend
        // 4 of 4; the leaf bats spend 2 and gain 1 back, leaving 4 - 2 + 1 = 3.
        const int32_t spent = c.first == c.second ? 2 * c.mixes : c.mixes;
        const int32_t gained = c.result == c.first ? c.mixes : 0;
        EXPECT_EQ(Copies(c.first), 4 - spent + gained);
        if (c.result != c.first) {
            EXPECT_EQ(Copies(c.result), c.mixes - 1);  // a new record holds one in use
        }
        // The effect ends on the result's name and skills; the amount went back to one.
        EXPECT_TRUE(Shown(mix->obj_result));
        EXPECT_EQ(Text(mix->Text_resultName), game::ScriptableMonster::Instance().FindMonsterInfo(c.result)->GetName());
        EXPECT_EQ(mix->mixAmount, 1);
        Click(Named("btn_closeResult"));
        EXPECT_FALSE(mix->IsShow());
        EXPECT_FALSE(Page()->isMixState);
    }
}

TEST_F(MixPopupTest, SourcesThatCannotBeMixedAreRefusedWithTheirMessages) {
    Own(ShadowBat, 1);
    Own(LeafBat, 0);
    // Enough rubies for a mix, so the refusals below come from the missing copies and not from the
    // price.
    player->ruby = 100;
    OpenMixing();
    TapSummon(LeafBat);
    EXPECT_TRUE(Said("UIConst_MixPopup_13"));
    EXPECT_EQ(mix->state, game::UIMixMonsterPopup::MixState::main);
    // One spare copy chosen twice allows no mix.
    TapSummon(ShadowBat);
    TapSummon(ShadowBat);
    EXPECT_TRUE(Said("UIConst_MixPopup_1"));
    // The first choice is kept, and the popup goes on waiting for a second source.
    EXPECT_EQ(mix->state, game::UIMixMonsterPopup::MixState::sub);
}

TEST_F(MixPopupTest, TooFewRubiesSpendNothingAndKeepTheChoice) {
    Own(ShadowBat, 4);
    player->ruby = 15;
    OpenMixing();
    TapSummon(ShadowBat);
    TapSummon(ShadowBat);
    Hold(mix->btn_mixAmountPlus->gameObject(), 5);
    // The amount is limited by copies, not by rubies: 4 copies allow 2 mixes, although 15 rubies
    // pay for only one at 10 each. The price is checked when the mix button is tapped.
    EXPECT_EQ(mix->mixAmount, 2);
    Click(Named("obj_mixButton"));
    EXPECT_TRUE(Said("UIConst_CraftPopup_12"));
    EXPECT_EQ(player->ruby, 15);
    EXPECT_EQ(Copies(ShadowBat), 4);
    EXPECT_EQ(player->FindSummonSlot(GlowSlime), nullptr);
    EXPECT_EQ(mix->state, game::UIMixMonsterPopup::MixState::result);
}

}  // namespace
