/*
 * Checks the mission tables from three sides: the shipped content, faulty rows built as JSON, and
 * lookups over a small set of installed test tables. For the shipped main line, the item keys of
 * its missions are joined into one road, and the rules about what a player meets first become
 * comparisons of positions on it. Acceptance is tested on the small set, completion bits on a
 * plain player, and a last test takes progress and bits through the save store and back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "game/core/player/player.hpp"
#include "game/data/content_problems.hpp"
#include "game/data/scriptable_dialogue.hpp"
#include "game/missions/tables/scriptable_mission.hpp"
#include "game/missions/tables/scriptable_mission_item.hpp"
#include "game/save/local_database.hpp"
#include "game/town/scriptable_npc.hpp"
#include "tests/game/missions/mission_test_tables.hpp"
#include "tests/game/save/save_fixture.hpp"

namespace {

using namespace game;
using nlohmann::json;

TEST(MissionTables, ShippedTablesLoadWithoutProblemsAndAgree) {
    // One collector takes the problems of the three loads and of the cross-check between the
    // tables, so a single emptiness test covers them together.
    ContentProblems problems;
    auto missions = ScriptableMission::Load(problems);
    auto items = ScriptableMissionItem::Load(problems);
    ASSERT_TRUE(missions && items);
    auto dialogue = ScriptableDialogue::Load(problems);
    // The cross-check needs tables that are already loaded, so it comes after the loads and the
    // null test; the dialogue is passed as a plain pointer.
    CheckMissionTables(*missions, *items, dialogue.get(), problems);
    EXPECT_TRUE(problems.empty()) << problems.ToString();
    EXPECT_GE(missions->mainInfos.size(), 10u);
    // A new player's first mission is a constant in Player, apart from the table, so the two must
    // be changed together.
    EXPECT_EQ(missions->mainInfos.front().intKey, Player::startMainMissionKey);
    std::set<MissionItemType> kinds;
    for (const MainMissionInfo& m : missions->mainInfos)
        for (int32_t key : m.missionIntKeys) kinds.insert(items->Find(key)->missionType);
    for (MissionItemType t :
         {MissionItemType::Kill, MissionItemType::Talk, MissionItemType::MovePosition, MissionItemType::GetItem})
        EXPECT_TRUE(kinds.contains(t)) << "the main line mixes kill, talk, move and item steps";
}

TEST(MissionTables, TheShippedMainLineRaisesEachGuideWhereANewPlayerMeetsItsSubject) {
    ContentProblems problems;
    auto missions = ScriptableMission::Load(problems);
    auto items = ScriptableMissionItem::Load(problems);
    ASSERT_TRUE(missions && items);
    // The road lists items in the order a player meets them: missions in table order, then the
    // keys within each mission. It holds plain pointers to the items, so the loaded item table
    // must outlive it.
    std::vector<const BaseMissionItemInfo*> road;
    for (const MainMissionInfo& m : missions->mainInfos)
        for (int32_t key : m.missionIntKeys) road.push_back(items->Find(key));
    ASSERT_FALSE(road.empty());
    const auto guideOf = [](const BaseMissionItemInfo* item) {
        // Items of other kinds fail the cast and count as None, so the searches below can run over
        // the whole road without sorting out the guides first.
        const auto* guide = dynamic_cast<const GuideMissionItemInfo*>(item);
        return guide ? static_cast<GuideType>(guide->guideType) : GuideType::None;
    };
    // Where on the road a guide is raised, or where the first item is that `needs` its subject.
    const auto guideAt = [&](GuideType type) {
        for (size_t i = 0; i < road.size(); ++i)
            if (guideOf(road[i]) == type) return static_cast<int>(i);
        // An absent guide is -1, which is less than any position and would pass a "comes before"
        // check. The count of guides further down is what shows that each guide is there.
        return -1;
    };
    const auto firstWhere = [&](const std::function<bool(const BaseMissionItemInfo&)>& needs) {
        for (size_t i = 0; i < road.size(); ++i)
            if (needs(*road[i])) return static_cast<int>(i);
        // Nothing found answers one past the last position, so a subject that is never met counts
        // as later than each guide, and a result below road.size() proves that it is met.
        return static_cast<int>(road.size());
    };
    const auto talkTo = [](const std::function<bool(const NpcInfo&)>& npc) {
        // The condition is captured by value because the returned function is used after talkTo
        // has ended. Items that are no talk, and talks with a character missing from the table, do
        // not match.
        return [npc](const BaseMissionItemInfo& item) {
            const auto* talk = dynamic_cast<const TalkMissionItemInfo*>(&item);
            const NpcInfo* info = talk ? ScriptableNpc::Instance().FindNpcInfo(talk->npcIntKey) : nullptr;
            return info && npc(*info);
        };
    };

    // Each guide the game runs is raised once; a new tamer sets out with its monsters along, so the guide to take
    // the first one along has no place.
    for (int t = static_cast<int>(GuideType::SelectController); t <= static_cast<int>(GuideType::AttachSummonGuide_2);
         ++t) {
        const auto type = static_cast<GuideType>(t);
        // Counting finds a guide that was dropped as well as one placed twice; the position
        // searches stop at the first match and would not notice a second.
        const auto count = std::count_if(road.begin(), road.end(), [&](auto* item) { return guideOf(item) == type; });
        EXPECT_EQ(count, type == GuideType::AttachSummonGuide ? 0 : 1) << "guide type " << t;
    }
    // The controls come first and level 120 ends the line.
    EXPECT_EQ(guideOf(road.front()), GuideType::SelectController);
    EXPECT_EQ(guideOf(road.back()), GuideType::Level_120);
    // A character that carries a guide of its own is met only after that guide, and the shop's merchant after the
    // shop's guide and the portal's that leads to the town.
    for (const NpcInfo& npc : ScriptableNpc::Instance().npcInfos) {
        if (npc.npcGuideType == GuideType::None) continue;
        // The search goes by the character's key, so it finds the first talk with this very
        // character and not with another who carries the same guide.
        const int met = firstWhere(talkTo([&](const NpcInfo& n) { return n.intKey == npc.intKey; }));
        EXPECT_LT(guideAt(npc.npcGuideType), met) << npc.npcName;
    }
    const int merchant = firstWhere(talkTo([](const NpcInfo& n) { return n.jobType == NpcJobType::shop; }));
    // The merchant has to be met for the comparisons below to mean anything, since a missing one
    // would stand at the end of the road and pass them.
    EXPECT_LT(merchant, static_cast<int>(road.size())) << "the main line meets the merchant";
    for (GuideType type :
         {GuideType::Shop, GuideType::MovePortal, GuideType::CostumeLevelUp, GuideType::MissionAutoMove})
        EXPECT_LT(guideAt(type), merchant) << static_cast<int>(type);
    // The mission list's walk is taught in the town, where its Go walks: after the portal that leads there.
    EXPECT_LT(guideAt(GuideType::MovePortal), guideAt(GuideType::MissionAutoMove));
    // The stone's guide chooses a stone the tamer holds: an item before it pays some.
    const int stoneGuide = guideAt(GuideType::AttachSummonStone);
    // This looks for the first item that pays content item 34 in a positive amount. If none does,
    // the answer is the length of the road and the check against the stone's guide fails, as it
    // should.
    const int paid = firstWhere([](const BaseMissionItemInfo& item) {
        for (const MissionResultInfo& result : item.results)
            for (const ScriptableItemAndAmount& reward : result.reward.items)
                if (reward.itemType == ItemType::content && reward.itemIntKey == 34 && reward.amount > 0) return true;
        return false;
    });
    EXPECT_LT(paid, stoneGuide) << "an earlier item's reward holds summon stones";
    // A slime is caught with a stone, and the second companion's guide needs the catch.
    EXPECT_LT(stoneGuide, guideAt(GuideType::GetSlime));
    // Together with the checks above this fixes a chain: stones paid, stone chosen, slime caught,
    // second companion taken along. Moving one of these items on the main line can break a later
    // link.
    EXPECT_LT(guideAt(GuideType::GetSlime), guideAt(GuideType::AttachSummonGuide_2));
}

// Adds the keys of patch to the row or replaces them. The row is taken by value, so the base rows
// stay unchanged for the other cases.
json With(json row, const json& patch) {
    row.update(patch);
    return row;
}

// One faulty document and the loader it goes to: "items" means the item table, any other word the
// mission table. The field is a piece of text that the report must contain.
struct TableDefect {
    const char* what;
    const char* table;
    json doc;
    const char* field;
};

TEST(MissionTables, ASaveOnTheMissionListGuidesOldPlaceGoesOnWithTheHuntItLedTo) {
    ContentProblems problems;
    auto missions = ScriptableMission::Load(problems);
    auto items = ScriptableMissionItem::Load(problems);
    ASSERT_TRUE(missions && items);
    // The guide once stood first in the second main mission, before its hunt; saves may still stand on it.
    ASSERT_EQ(items->Find(16), nullptr);
    // Item 16 is no longer in the table, so a save that names it needs a place to go on from; the
    // lookup turns the missing key into an item that exists on the main line.
    const int32_t resumed = missions->MainLineItemAfterMissing(16, *items);
    ASSERT_GE(missions->mainInfos.size(), 2u);
    const std::vector<int32_t>& second = missions->mainInfos[1].missionIntKeys;
    // The test asks for a hunt somewhere in the second main mission, not for a fixed key, so that
    // its items can be renumbered.
    EXPECT_NE(std::find(second.begin(), second.end(), resumed), second.end()) << "resumed at item " << resumed;
    const BaseMissionItemInfo* hunt = items->Find(resumed);
    ASSERT_NE(hunt, nullptr);
    EXPECT_EQ(hunt->missionType, MissionItemType::Kill);
}

TEST(MissionTables, DataErrorsAreReportedWithTheirRowAndField) {
    // Base rows for the cases. Kill and talk share key 5, and main and sub share key 1, so using
    // them together unpatched is the defect in the first two cases. Later cases give the sub
    // mission key 2 to remove that clash, and chapter 0 where the chapter itself is not the fault.
    const json kill = {{"missionIntKey", 1}, {"intKey", 5}, {"results", json::array({json::object()})}};
    const json talk = {{"missionIntKey", 1}, {"intKey", 5}, {"npcIntKey", 1}};
    const json main = {{"intKey", 1}, {"missionIntKeys", {5}}};
    const json sub = {{"intKey", 1}, {"missionIntKeys", {6}}, {"chapterIndex", 1}, {"startNameKey", "x"}};
    const std::vector<TableDefect> cases = {
        {"a kill and a talk item share a key",
         "items",
         {{"killMonsterMissionItemInfos", {kill}}, {"talkMissionItemInfos", {talk}}},
         "intKey"},
        {"a main and a sub mission share a key", "missions", {{"mainInfos", {main}}, {"subInfos", {sub}}}, "intKey"},
        {"chapters must start at 0",
         "missions",
         {{"mainInfos", {main}}, {"subInfos", {With(sub, {{"intKey", 2}})}}},
         "subInfos"},
        {"a bit index past the chapter's ten",
         "missions",
         {{"mainInfos", {main}}, {"subInfos", {With(sub, {{"intKey", 2}, {"chapterIndex", 0}, {"bitIndex", 10}})}}},
         "bitIndex"},
        {"two offer lists for one character",
         "missions",
         {{"mainInfos", {main}},
          {"subInfos", {With(sub, {{"intKey", 2}, {"chapterIndex", 0}})}},
          {"missionStartNpcInfos",
           {{{"npcIntKey", 4}, {"subMissionInfos", {2}}}, {{"npcIntKey", 4}, {"subMissionInfos", {2}}}}}},
         "npcIntKey"},
    };
    for (const TableDefect& c : cases) {
        SCOPED_TRACE(c.what);
        ContentProblems problems;
        // The document goes to a single loader and the cross-check between tables is not called,
        // so the defect has to be noticed within its own table.
        if (std::string(c.table) == "items")
            ScriptableMissionItem::FromJson(c.doc, "tables/ScriptableMissionItem.json", problems);
        else
            ScriptableMission::FromJson(c.doc, "tables/ScriptableMission.json", problems);
        ASSERT_FALSE(problems.empty());
        // The field name is searched for in the whole report, so further problems from the same
        // document do not fail the case.
        EXPECT_NE(problems.ToString().find(c.field), std::string::npos) << problems.ToString();
    }
}

// Installs a small set of tables: main missions 1, 2 and 3 with items 10, 20 and 30, and sub
// mission 50 with item 40. The tables are shared by the program, so the destructor resets them for
// the tests that follow.
class MissionTableLookups : public ::testing::Test {
protected:
    MissionTableLookups() {
        mission_test::Install();
        for (int32_t key : {1, 2, 3}) mission_test::AddMain(key, {key * 10});
        // An item must name the mission that owns it. For the main line that is key / 10, so item
        // 20 belongs to mission 2; item 40 would give 4, which does not exist, and is assigned to
        // sub mission 50 instead.
        for (int32_t key : {10, 20, 30, 40})
            mission_test::Add(mission_test::Items().killMonsterMissionItemInfos,
                              mission_test::Make<KillMonsterMissionItemInfo>(key == 40 ? 50 : key / 10, key));
        SubMissionInfo sub;
        sub.intKey = 50;
        sub.missionIntKeys = {40};
        // Chapter 2, bit 3 is the place where this mission's completion is recorded; the
        // acceptance test sets exactly that bit.
        sub.chapterIndex = 2;
        sub.bitIndex = 3;
        sub.minLevel = 30;
        mission_test::AddSub(sub);
    }
    ~MissionTableLookups() override { mission_test::Reset(); }
};

TEST_F(MissionTableLookups, MainMissionIndexAnswersZeroForWhatIsNotOnTheMainLine) {
    const ScriptableMission& t = mission_test::Missions();
    EXPECT_EQ(t.GetMainMissionIndex(1), 0);
    EXPECT_EQ(t.GetMainMissionIndex(3), 2);
    EXPECT_EQ(t.GetMainMissionIndex(99), 0) << "a key not on the line reads as the first main mission";
    // A slot names an item, not a mission, so the lookup goes through the item's owner: item 30
    // belongs to mission 3, at index 2. Item 40 belongs to a sub mission and 777 to none, and both
    // answer 0, as does null. Callers cannot tell that 0 from the first main mission.
    ProgressMissionSlot third{30, 0}, sub{40, 0}, unknown{777, 0};
    EXPECT_EQ(t.GetMainMissionIndex(&third), 2);
    EXPECT_EQ(t.GetMainMissionIndex(&sub), 0);
    EXPECT_EQ(t.GetMainMissionIndex(&unknown), 0);
    EXPECT_EQ(t.GetMainMissionIndex(nullptr), 0);
    // Null marks the end of the line after mission 3, and also answers for mission 50, which is
    // not on the line.
    EXPECT_EQ(MainMissionInfo::GetNextMainMission(2)->intKey, 3);
    EXPECT_EQ(MainMissionInfo::GetNextMainMission(3), nullptr);
    EXPECT_EQ(MainMissionInfo::GetNextMainMission(50), nullptr);
}

TEST_F(MissionTableLookups, CanAcceptWeighsCompletionProgressAndLevel) {
    Player player;
    player.level = 10;
    const ScriptableMission& t = mission_test::Missions();
    const BaseMissionInfo& sub = *t.Find(50);
    // The last argument turns the level check on. The mission needs level 30 and the player has
    // 10, so the answer changes with the flag alone.
    EXPECT_TRUE(t.CanAccept(player, sub, false)) << "below its level, still listed without the level check";
    EXPECT_FALSE(t.CanAccept(player, sub, true));
    player.level = 30;
    EXPECT_TRUE(t.CanAccept(player, sub, true));
    // Progress is stored by item, so holding item 40 is what marks mission 50 as accepted. The
    // list is cleared afterwards so that the next refusal can come only from the completion bit.
    player.progressMissions.push_back({40, 0});
    EXPECT_FALSE(t.CanAccept(player, sub, true)) << "its item is in progress";
    player.progressMissions.clear();
    // The entry is a chapter and a mask: 1 << 3 = 8 is bit 3 of chapter 2, the place the fixture
    // gave to this mission.
    player.completedMissions.push_back({2, 1 << 3});
    EXPECT_FALSE(t.CanAccept(player, sub, true)) << "completed";
    EXPECT_TRUE(t.CanAccept(player, *t.Find(1), true));
}

TEST_F(MissionTableLookups, CompletionBitsAreReadPerChapter) {
    Player player;
    player.AddCompletedMission(3, 4);
    ASSERT_EQ(player.completedMissions.size(), 1u);
    // Index 4 is stored as 1 << 4 = 16. Adding the same mission again must leave the mask as it
    // is, which the count of 1 below shows.
    EXPECT_EQ(player.completedMissions[0].BitValue, 16);
    player.AddCompletedMission(3, 4);
    EXPECT_EQ(player.GetCompletedMissionCount(3), 1);
    EXPECT_TRUE(player.IsCompletedMission(3, 4));
    EXPECT_FALSE(player.IsCompletedMission(3, 5));
    player.completedMissions.push_back({7, -1});
    EXPECT_TRUE(player.IsCompletedMission(7, 9)) << "a negative mask counts the whole chapter as completed";
    // The count does not follow the negative mask: it answers 0 although each mission of the
    // chapter reads as completed. A count of 0 therefore does not prove that nothing was
    // completed.
    EXPECT_EQ(player.GetCompletedMissionCount(7), 0);
}

using MissionSave = save_test::SaveStoreTest;

TEST_F(MissionSave, MissionProgressAndCompletionBitsRoundTripThroughTheSaveStore) {
    Player* p = MakePlayer("Hero", {0, 0});
    // The order of the list carries meaning, with the main mission's entry first, so the store has
    // to keep it.
    p->progressMissions = {{12, 3}, {201, 2}};
    // Chapter 0 gets bits 0 and 2, a mask of 1 + 4 = 5, and chapter 4 gets bit 9, the highest a
    // chapter may use. The gap at bit 1 shows that the mask itself comes back and not just a
    // count.
    p->AddCompletedMission(0, 0);
    p->AddCompletedMission(0, 2);
    p->AddCompletedMission(4, 9);
    ASSERT_TRUE(LocalDatabase::ServerSave(*p));
    Player* back = LocalDatabase::LoadCharacter("Hero");
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->progressMissions.size(), 2u);
    EXPECT_EQ(back->progressMissions[0].IntKey, 12) << "the main entry stays first";
    EXPECT_EQ(back->progressMissions[1].Progress, 2);
    EXPECT_TRUE(back->IsCompletedMission(0, 2));
    EXPECT_FALSE(back->IsCompletedMission(0, 1));
    EXPECT_TRUE(back->IsCompletedMission(4, 9));
    EXPECT_EQ(back->GetCompletedMissionCount(0), 2);
}

}  // namespace
