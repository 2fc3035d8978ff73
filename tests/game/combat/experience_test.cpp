/*
 * Checks how experience given to the local player turns into levels, stat points, messages and
 * summon levels. GainExperience is the centre: it takes an amount, the level of the source (-1 for
 * none) and whether attached summons share. The first tests pin the level cap and the factors that
 * scale a gain, the next ones follow gains through level-ups to the observer messages and the
 * reward popup, and the last group repeats the subject for summons. Recorders must exist before
 * the gain, since they collect only what is sent while they are registered.
 */
#include <gtest/gtest.h>

#include "engine/text/format.hpp"
#include "engine/ui/text.hpp"
#include "game/camera/ui/ui_camera_off.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/data/game_util.hpp"
#include "tests/game/combat/combat_fixture.hpp"

namespace {

using namespace game;

class ExperienceTest : public combat_test::CombatTest {
protected:
    // The probe is a member, so the pointers handed to Install stay valid for the whole test.
    ExperienceTest() {
        game::RewardScreens::Install(&rewardScreens, &rewardScreens);
        player = MakeLocalPlayer();
    }
    actors_test::RewardScreensProbe rewardScreens;
    Player* player = nullptr;
};

TEST_F(ExperienceTest, LevelCapFollowsTheTamerGrade) {
    struct Case {
        int32_t grade, cap;
    };
    // Grades 0 to 9 give 150 + 10 x grade, so grade 4 gives 190. A grade outside that range, on
    // either side, gives 250.
    for (const Case& c : {Case{0, 150}, Case{9, 240}, Case{-1, 250}, Case{10, 250}, Case{4, 190}}) {
        player->TamerGrade = c.grade;
        EXPECT_EQ(player->maxLevel(), c.cap) << c.grade;
    }
}

TEST_F(ExperienceTest, PartyFactor) {
    struct Case {
        int32_t members;
        float factor;
    };
    // Each member takes off 0.1, so 3 members leave 0.7, down to a floor of 0.4 reached at 6. Zero
    // and negative counts leave the gain whole.
    for (const Case& c : {Case{0, 1}, Case{-2, 1}, Case{1, 0.9f}, Case{3, 0.7f}, Case{6, 0.4f}, Case{7, 0.4f}}) {
        player->insidePartyMemberCount = c.members;
        EXPECT_FLOAT_EQ(player->GetPartyExpRate(), c.factor) << c.members;
    }
}

TEST_F(ExperienceTest, LevelGapCutsMonsterExperience) {
    player->level = 40;
    const int64_t need = player->GetNeedExperience();
    struct Case {
        int32_t sourceLevel;
        int64_t gained;
    };
    // A player 20 or more levels above the source gets a tenth: at level 40 against level 20, 15
    // becomes 1.5 and is cut to 1. Level 21 is a gap of 19 and pays in full, as does -1, which
    // turns the comparison off.
    for (const Case& c : {Case{20, 1}, Case{21, 15}, Case{-1, 15}}) {
        player->experience = 0;
        player->GainExperience(15, c.sourceLevel, false);
        EXPECT_EQ(player->experience, c.gained) << c.sourceLevel;
    }
    // An unchanged need shows that the player did not level up, which would have made the compared
    // amounts meaningless.
    EXPECT_EQ(player->GetNeedExperience(), need);
}

TEST_F(ExperienceTest, OneLargeGainRaisesSeveralLevelsWithOneSetOfMessages) {
    combat_test::Recorder<PlayerLevelMessage> levels;
    combat_test::Recorder<PlayerExpMessage> exps;
    player->level = 8;
    int64_t total = 0;
    // Sums the cost of levels 8 to 11, exactly enough to arrive at level 12; the 3 added to the
    // gain must be what is left over.
    for (int l = 8; l < 12; ++l) total += GameUtil::GetNeedExperienceByLevel(l);
    player->GainExperience(total + 3, -1, false);
    EXPECT_EQ(player->level, 12);
    EXPECT_EQ(player->experience, 3);
    // Four levels are passed, yet a single message goes out and carries the final level; listeners
    // do not see the levels between.
    ASSERT_EQ(levels.received.size(), 1u);
    EXPECT_EQ(levels.received[0].level, 12);
    ASSERT_EQ(exps.received.size(), 1u);
    EXPECT_DOUBLE_EQ(exps.received[0].exp, 3);
    EXPECT_DOUBLE_EQ(exps.received[0].needExp, static_cast<double>(GameUtil::GetNeedExperienceByLevel(12)));
    // The level-up page: the new level, 3 stat points per level gained, and the level-10 reward's gems that wait
    // in the mailbox.
    EXPECT_TRUE(rewardPopup->isLevelUpShown);
    ASSERT_EQ(rewardPopup->contents->childCount(), 3);
    auto amount = [&](int i) {
        return rewardPopup->contents->GetChild(i)
            ->gameObject()
            ->GetComponent<UICommonRewardPopup_Slot>()
            ->txt_amount->text();
    };
    auto text = [](const char* term, int value) { return engine::Format(GameUtil::GetLocalizedText(term), value); };
    EXPECT_EQ(amount(0), text("CommonReward_Level", 12));
    // This 12 is not the level: it is 4 levels gained x 3 points, which happens to be the same
    // number.
    EXPECT_EQ(amount(1), text("CommonReward_StatPoint", 12));
    EXPECT_EQ(amount(2), text("CommonReward_Mailbox", 20));
    EXPECT_EQ(rewardScreens.dailyOffers, 1);  // level 10 passed on the way
    EXPECT_EQ(UICameraOff::AutoSaveLevel, SaveTiming::Second_5);
}

TEST_F(ExperienceTest, GainWithoutLevelUpSendsOnlyExperience) {
    combat_test::Recorder<PlayerLevelMessage> levels;
    combat_test::Recorder<PlayerExpMessage> exps;
    player->GainExperience(1, -1, false);
    EXPECT_TRUE(levels.received.empty());
    ASSERT_EQ(exps.received.size(), 1u);
    // A gain of zero sends nothing, so the count stays at the one message from the gain before.
    player->GainExperience(0, -1, false);
    EXPECT_EQ(exps.received.size(), 1u);
}

TEST_F(ExperienceTest, CapDiscardsExperienceAndHugeGainsDoNotOverflow) {
    player->level = 150;
    // At the cap the gain is dropped, not stored for a later rise of the cap.
    player->GainExperience(1000, -1, false);
    EXPECT_EQ(player->level, 150);
    EXPECT_EQ(player->experience, 0);
    player->level = 1;
    // From level 1 the largest possible gain climbs to the cap and the remainder is discarded
    // there.
    player->GainExperience(INT64_MAX, -1, false);
    EXPECT_EQ(player->level, 150);
    EXPECT_EQ(player->experience, 0);
    // Grade -1 lifts the cap to 250, so the player at level 200 can still gain. With experience
    // already just under maxExp, a plain addition of INT64_MAX would overflow the signed type.
    // Only upper bounds are checked, because the level reached depends on the need table.
    player->TamerGrade = -1;
    player->level = 200;
    player->experience = Player::maxExp - 1;
    player->GainExperience(INT64_MAX, -1, false);
    EXPECT_LE(player->experience, Player::maxExp);
    EXPECT_LE(player->level, 250);
}

TEST_F(ExperienceTest, MonsterExperienceUsesEventRateAndParty) {
    Monster* monster = MakeActor<Monster>({0, 0});
    monster->rewardExperience = 10;
    monster->level = 1;
    MakeBackendLink();
    BackEndServerManager::EventCache.playerExpRate = 2;
    player->insidePartyMemberCount = 3;
    // Four levels above the monster is well short of the gap of 20 that cuts experience, so only
    // the event rate and the party factor act here.
    player->level = 5;
    player->AddExperience(*monster);
    // The party factor is a float: 0.7f is just under 0.7, so floor(1 x 10 x 2 x 0.7f) is 13.
    EXPECT_EQ(player->experience, 13);
}

TEST_F(ExperienceTest, StatPointsSpendAndReset) {
    combat_test::Recorder<StatPointMessage> points;
    combat_test::Recorder<AttackStatLevelMessage> attacks;
    player->level = 1;
    // Level 1 already grants 3 points, and each successful StatLevelUp spends one whatever the
    // stat.
    EXPECT_EQ(player->GetHasStatPoint(), 3);
    EXPECT_TRUE(player->StatLevelUp(StatType::attack));
    EXPECT_TRUE(player->StatLevelUp(StatType::healthMax));
    EXPECT_TRUE(player->StatLevelUp(StatType::healthRecovery));
    // With no points left the call is refused and sends no message, which is why the counts below
    // stay at 3 and 1.
    EXPECT_FALSE(player->StatLevelUp(StatType::attack));
    EXPECT_EQ(player->StatLevel_Attack, 1);
    ASSERT_EQ(points.received.size(), 3u);
    EXPECT_EQ(points.received.back().statPoint, 0);
    ASSERT_EQ(attacks.received.size(), 1u);
    EXPECT_EQ(attacks.received[0].value, 1);

    player->gold = 9;
    // A reset costs 10 gold. With 9 it is refused: gold and spent points stay as they were, and
    // the player gets one system message.
    player->ResetStatPoint();
    EXPECT_EQ(player->GetHasStatPoint(), 0);
    EXPECT_DOUBLE_EQ(player->gold, 9);
    ASSERT_EQ(messages().size(), 1u);

    player->gold = 10;
    // With exactly 10 the reset goes through, returns all 3 points and reports both the points and
    // the attack level, now 0.
    player->ResetStatPoint();
    EXPECT_EQ(player->GetHasStatPoint(), 3);
    EXPECT_DOUBLE_EQ(player->gold, 0);
    EXPECT_EQ(points.received.back().statPoint, 3);
    EXPECT_EQ(attacks.received.back().value, 0);
}

}  // namespace

namespace {

using namespace game;

// Adds summons to the player's experience tests. Level 30 is the reference for the catch-up rates,
// and the three keys are registered because spawned summons look up their monster information by
// key.
class SummonExperienceTest : public ExperienceTest {
protected:
    SummonExperienceTest() {
        player->level = 30;
        for (int32_t key : {501, 502, 503}) {
            MonsterInfo info;
            info.intKey = key;
            ScriptableMonster::Instance().dict[key] = info;
        }
    }
    static SummonSlot Owned(int32_t key, int32_t level, int64_t exp = 0) {
        SummonSlot s;
        s.intKey = key;
        s.amount = 1;
        s.level = level;
        s.exp = exp;
        return s;
    }
    void Attach(int32_t slot, int32_t key) { player->attachSummons.push_back({slot, key, 0}); }
};

TEST_F(SummonExperienceTest, AttachedSummonsGainWithCatchUpAndLevelGap) {
    struct Case {
        int32_t summonLevel;
        int32_t sourceLevel;
        int32_t wantLevel;
        int64_t wantExp;
    };
    // 30 experience for a level 30 player: ten times for a summon 10 or more levels behind (300: one level at
    // 200 needed), twice for one just behind, once at or above the player, a tenth 20 levels above the source.
    for (const Case& c : {Case{10, 29, 11, 100}, Case{25, 29, 25, 60}, Case{30, 29, 30, 30}, Case{60, 30, 60, 3},
                          Case{150, 29, 150, 0}}) {
        // Each case replaces the owned summon, so nothing carries over. The one at level 150, the
        // cap for so small a collection, starts with 7 experience to show that a capped summon
        // loses what it held along with the gain.
        player->summons = {Owned(501, c.summonLevel, c.summonLevel == 150 ? 7 : 0)};
        player->attachSummons.clear();
        Attach(0, 501);
        player->GainExperience(30, c.sourceLevel, true);
        EXPECT_EQ(player->summons[0].level, c.wantLevel) << c.summonLevel;
        EXPECT_EQ(player->summons[0].exp, c.wantExp) << c.summonLevel;
    }
}

TEST_F(SummonExperienceTest, OnlyAttachedOwnedSummonsShareAndOnlyWhenAsked) {
    player->summons = {Owned(501, 10), Owned(502, 10), Owned(503, 10)};
    Attach(0, 501);
    Attach(1, 999);  // attached but not owned
    // Without the sharing flag even an attached summon gets nothing; the next call differs only in
    // that flag.
    player->GainExperience(30, -1, false);
    EXPECT_EQ(player->summons[0].exp, 0);
    player->GainExperience(30, -1, true);
    EXPECT_EQ(player->summons[0].level, 11);
    EXPECT_EQ(player->summons[1].exp, 0);
    EXPECT_EQ(player->summons[2].exp, 0);
    // The attached key 999 has no owned entry; it is passed over and no entry is created for it.
    EXPECT_EQ(player->summons.size(), 3u);
}

TEST_F(SummonExperienceTest, SpawnedSummonTakesItsNewLevel) {
    player->summons = {Owned(501, 10), Owned(502, 25)};
    Attach(0, 501);
    Attach(1, 502);
    auto* levelled = MakeActor<Summon>({1, 0}, "Summon");
    levelled->monsterInfo = ScriptableMonster::Instance().GetMonsterInfo(501);
    levelled->level = 10;
    auto* unchanged = MakeActor<Summon>({2, 0}, "Summon");
    unchanged->monsterInfo = ScriptableMonster::Instance().GetMonsterInfo(502);
    unchanged->level = 25;
    // Attached slots and spawned summons are listed in the same order with the same keys; keep the
    // two in step when changing this test.
    player->spawnSummons = {levelled, unchanged};
    player->GainExperience(30, 29, true);
    // The 300 experience lifts key 501 to level 11, and the spawned object follows at once. Key
    // 502 gets 60, too little for a level.
    EXPECT_EQ(levelled->level, 11);
    EXPECT_EQ(unchanged->level, 25);
}

TEST_F(SummonExperienceTest, SummonLevelCapGrowsWithTheCollection) {
    // The entries share one key, so the cap does not count distinct keys. With 49 it is 150, and
    // the fiftieth raises it to 180.
    player->summons.assign(49, Owned(501, 1));
    EXPECT_EQ(player->summonMaxLevel(), 150);
    player->summons.push_back(Owned(502, 1));
    EXPECT_EQ(player->summonMaxLevel(), 180);
    // The next step needs 10 summons above level 150. Nine at 151 and one at exactly 150 are not
    // enough; raising that one to 151 gives 250.
    for (int i = 0; i < 9; ++i) player->summons[static_cast<size_t>(i)].level = 151;
    player->summons[9].level = 150;
    EXPECT_EQ(player->summonMaxLevel(), 180);
    player->summons[9].level = 151;
    EXPECT_EQ(player->summonMaxLevel(), 250);
    // The cap is never lowered.
    player->summons.resize(3);
    // Three summons are far below both conditions, so the 250 comes from a remembered cap and not
    // from a fresh count.
    EXPECT_EQ(player->summonMaxLevel(), 250);
}

}  // namespace
