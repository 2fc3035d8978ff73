/*
 * Checks the skill popup: its frame height, the foldable rows for a skill's buff and linked
 * skills, and the arrows that step through a list of skills. Most tests pass it rows built from
 * small skills with fixed texts, so heights and line counts can be worked out by hand. The last
 * one goes through the real pages instead, from the summon list to the summon popup and on to a
 * skill row. The popup is given pointers to skills, so the fixture keeps them as members for the
 * whole test.
 */
#include <memory>
#include <string>

#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/core/skills/buff.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/popups/ui_skill_popup.hpp"
#include "game/panel/ui/popups/ui_summon_info_slot.hpp"
#include "game/panel/ui/popups/ui_summon_popup.hpp"
#include "game/panel/ui/summon/ui_bottom_summon.hpp"
#include "game/skills/definitions/damage_skill.hpp"
#include "tests/game/panel/panel_fixture.hpp"

namespace {

// Skills whose info text is fixed, so the rows' heights follow from a known number of lines.
class TextBuff : public game::BuffSkill {
public:
    std::string text;
    std::string BuildTooltip(int32_t, double, bool) const override { return text; }
};
// Same idea for a damage skill, which can also carry a self buff and linked skills. The tooltip
// ignores its arguments, so level and damage can't change the number of lines.
class TextDamage : public game::DamageSkill {
public:
    std::string text;
    std::string BuildTooltip(int32_t, double, bool) const override { return text; }
};

class SkillPopupTest : public panel_test::PanelTest {
protected:
    SkillPopupTest() {
        popup = game::PanelScreens::Of(*manager).skillPopup.get();
        buff.name = "TestBuff";
        // Split at the line feeds this gives four pieces, one of them a lone carriage return. That
        // piece is dropped, which leaves three lines.
        buff.text = "one\ntwo\n\r\nthree";
        first.name = "TestLinkA";
        first.text = "only";
        // Gets a name but no text, so its row has no lines to unfold.
        second.name = "TestLinkB";
        plain.name = "TestPlain";
        plain.text = "a\nb";
        striking.name = "TestStrike";
        striking.text = "x";
        striking.castAfterSelfBuff = &buff;
        striking.linkSkills = {&first, &second};
    }
    // Stores the address of the skill, so pass one that outlives the popup's use of it; the
    // fixture's members do.
    static game::SkillTableInfo Row(const game::ScriptableSkill& skill) {
        game::SkillTableInfo row;
        row.skill = &skill;
        return row;
    }
    // Counts active rows only, since the content may also hold rows that are switched off.
    int EffectRows() const {
        int n = 0;
        for (int i = 0; i < popup->effectContent->childCount(); ++i)
            n += popup->effectContent->GetChild(i)->gameObject()->activeSelf();
        return n;
    }
    game::UISkillPopup_EffectSlot* EffectRow(int i) {
        return popup->effectContent->GetChild(i)->gameObject()->GetComponent<game::UISkillPopup_EffectSlot>();
    }
    float PopupHeight() const { return popup->trans_popup->sizeDelta().y; }
    void Press(const char* name) { Click(panel_test::FindNamed(popup->transform(), name)); }

    game::UISkillPopup* popup = nullptr;
    TextBuff buff;
    TextDamage first, second, plain, striking;
};

// With no buff or linked skill the effect area is hidden and the shorter frame is used. The text
// "a\nb" gives the two children expected in the main slot.
TEST_F(SkillPopupTest, ASkillWithNothingAlongShowsTheShortFrameAndNoRows) {
    popup->Opne({Row(plain)}, 100, 0);
    ASSERT_TRUE(popup->IsShow());
    EXPECT_EQ(PopupHeight(), game::UISkillPopup::HeightAlone);
    EXPECT_FALSE(popup->obj_effectContent->activeSelf());
    EXPECT_EQ(popup->txt_name->text(), plain.LocalizedName());
    EXPECT_EQ(popup->skillSlot->content->childCount(), 2);
}

// The striking skill has one buff and two linked skills, hence three rows. A folded row is 40 high
// and keeps its detail hidden, whether or not it has lines to show.
TEST_F(SkillPopupTest, TheBuffComesFirstThenTheLinkedSkillsInOrderAllFolded) {
    popup->Opne({Row(striking)}, 100, 0);
    EXPECT_EQ(PopupHeight(), game::UISkillPopup::HeightWithEffects);
    ASSERT_TRUE(popup->obj_effectContent->activeSelf());
    ASSERT_EQ(EffectRows(), 3);
    EXPECT_EQ(EffectRow(0)->txt_name->text(), buff.LocalizedName());
    EXPECT_EQ(EffectRow(1)->txt_name->text(), first.LocalizedName());
    EXPECT_EQ(EffectRow(2)->txt_name->text(), second.LocalizedName());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(EffectRow(i)->trans_slot->sizeDelta().y, 40) << i;
        EXPECT_FALSE(EffectRow(i)->obj_detail->activeSelf()) << i;
    }
}

// The gap of 2 lies between lines, so three lines have two gaps and one line has none: 30 + 46 =
// 76. Folding must return to exactly 40, so that repeated taps don't make the row grow.
TEST_F(SkillPopupTest, TappingARowUnfoldsItToItsLinesAndTappingAgainFoldsIt) {
    popup->Opne({Row(striking)}, 100, 0);
    struct Case {
        int row;
        float unfolded;  // three lines (a lone carriage return is dropped): 3 x 30 + 46 + 2 x 2; one line: 76
    };
    for (const Case& c : {Case{0, 140}, Case{1, 76}}) {
        game::UISkillPopup_EffectSlot* row = EffectRow(c.row);
        Click(panel_test::FindNamed(row->transform(), "btn_slot"));
        EXPECT_EQ(row->trans_slot->sizeDelta().y, c.unfolded) << c.row;
        EXPECT_TRUE(row->obj_detail->activeSelf());
        Click(panel_test::FindNamed(row->transform(), "btn_slot"));
        EXPECT_EQ(row->trans_slot->sizeDelta().y, 40) << c.row;
        EXPECT_FALSE(row->obj_detail->activeSelf());
    }
}

// Row 2 is the linked skill without text. Tapping it must leave both the flag and the height
// alone, or it would open an empty box.
TEST_F(SkillPopupTest, ARowWithoutLinesCannotBeUnfolded) {
    popup->Opne({Row(striking)}, 100, 0);
    game::UISkillPopup_EffectSlot* row = EffectRow(2);
    Click(panel_test::FindNamed(row->transform(), "btn_slot"));
    EXPECT_FALSE(row->isDetailOpen);
    EXPECT_EQ(row->trans_slot->sizeDelta().y, 40);
}

// The index doesn't wrap round: left at 0 stays at 0, and the third press of right stays at 2, the
// last of three entries.
TEST_F(SkillPopupTest, ArrowsStepOneAtATimeAndStopAtTheEnds) {
    popup->Opne({Row(plain), Row(striking), Row(first)}, 100, 0);
    Press("btn_left");
    EXPECT_EQ(popup->index, 0);
    Press("btn_right");
    EXPECT_EQ(popup->index, 1);
    EXPECT_EQ(popup->txt_name->text(), striking.LocalizedName());
    Press("btn_right");
    Press("btn_right");
    EXPECT_EQ(popup->index, 2);
    EXPECT_EQ(popup->txt_name->text(), first.LocalizedName());
}

TEST_F(SkillPopupTest, MovingOnFoldsARowThePlayerOpened) {
    // The same skill is listed twice, so row 0 has identical content on both pages. Any change in
    // it after the step must come from the folding.
    popup->Opne({Row(striking), Row(striking)}, 100, 0);
    Click(panel_test::FindNamed(EffectRow(0)->transform(), "btn_slot"));
    ASSERT_TRUE(EffectRow(0)->isDetailOpen);
    Press("btn_right");
    EXPECT_FALSE(EffectRow(0)->isDetailOpen);
    EXPECT_EQ(EffectRow(0)->trans_slot->sizeDelta().y, 40);
}

TEST_F(SkillPopupTest, APositionOutsideTheListKeepsWhatWasShown) {
    popup->Opne({Row(plain)}, 100, 0);
    // Index 5 lies outside a list of one, so the call must leave the earlier skill on display and
    // neither close the popup nor show part of the new list.
    popup->Opne({Row(striking)}, 100, 5);
    EXPECT_TRUE(popup->IsShow());
    EXPECT_EQ(popup->txt_name->text(), plain.LocalizedName());
    Press("btn_close");
    EXPECT_FALSE(popup->IsShow());
}

// Row 0 of the summon popup must open the skill popup at index 0. The sizes are compared because
// the whole skill list is handed over, not just the tapped skill, which is what lets the arrows
// reach the others.
TEST_F(SkillPopupTest, TappingASkillRowOfTheSummonPopupOpensItOnThatRow) {
    game::UISystemMessage::Create(uiRoot);
    game::Player* player = StartPlaying();
    const game::MonsterInfo* monster = game::ScriptableMonster::Instance().FindMonsterInfo(1);
    ASSERT_NE(monster, nullptr);
    game::SummonSlot owned(*monster);
    owned.level = 5;
    player->summons.push_back(owned);
    TapTab(game::BottomTabType::skill);
    auto* page = dynamic_cast<game::UIBottomSummon*>(bottom->contents[2].get());
    ASSERT_NE(page, nullptr);
    Click(panel_test::FindNamed(page->summonListContent->GetChild(0), "btn_slot"));
    game::UISummonPopup* summon = game::PanelScreens::Of(*manager).summonPopup.get();
    ASSERT_TRUE(summon->IsShow());
    ASSERT_FALSE(summon->skillRows.empty());
    Click(panel_test::FindNamed(summon->summonInfoContent->GetChild(0), "btn_detail"));
    ASSERT_TRUE(popup->IsShow());
    EXPECT_EQ(popup->index, 0);
    EXPECT_EQ(popup->skillTableInfos.size(), summon->skillRows.size());
    EXPECT_GT(popup->damage, 0);
}

}  // namespace
