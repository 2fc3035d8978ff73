/*
 * Checks the content table against the shipped content: lookup by index, the lists kept for each
 * kind, the shop stock built from those lists, and the fixed drop chances. Records live in one
 * dictionary, and the kind lists point to some of them, so several tests compare the two views.
 * Content data has keys of its own, apart from the content indexes. One test fills a private table
 * by hand to reach stock rules that the shipped rows may not exercise.
 */
#include <gtest/gtest.h>

#include "engine/log/log.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/startup/content_check.hpp"
#include "tests/game/data/data_fixture.hpp"

namespace {
using game::ScriptableContents;

class ContentTable : public data_test::ShippedContent {};

TEST_F(ContentTable, ShippedContentPassesEveryCheck) {
    game::ContentProblems problems = game::CheckAllContent();
    EXPECT_TRUE(problems.empty()) << problems.ToString();
}

TEST_F(ContentTable, LooksUpByIndexAndAnswersNoneForAMissingIndexLoggingOnce) {
    const game::ContentInfo* gold = ScriptableContents::GetContentInfo(ScriptableContents::GoldIndex);
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->itemName, "Gold");
    EXPECT_EQ(gold->GetItemType(), game::ItemType::content);
    // The expected text is Korean, so this holds only while Korean is the current language.
    EXPECT_EQ(gold->GetName(), "골드");

    engine::LogCapture log;
    // A miss is logged once for each index: 777 is asked for twice and counted once, while 0 gets
    // an entry of its own.
    EXPECT_EQ(ScriptableContents::GetContentInfo(0), nullptr);
    EXPECT_EQ(ScriptableContents::GetContentInfo(777), nullptr);
    EXPECT_EQ(ScriptableContents::GetContentInfo(777), nullptr);
    EXPECT_EQ(log.Count("index 777"), 1);
    EXPECT_EQ(log.Count("index 0"), 1);
}

TEST_F(ContentTable, EveryFixedIndexExistsWithItsKind) {
    for (int index : {1, 2, 3, 4, 14, 15, 16, 17, 18, 24, 28, 32})
        EXPECT_NE(ScriptableContents::GetContentInfo(index), nullptr) << index;
    // A missing index fails here as well, because dynamic_cast of a null pointer gives null.
    for (int index : {9, 10, 11})
        EXPECT_NE(dynamic_cast<const game::CardBoxContentItem*>(ScriptableContents::GetContentInfo(index)), nullptr);
    for (int index : {12, 13, 33})
        EXPECT_NE(dynamic_cast<const game::PotionContentItem*>(ScriptableContents::GetContentInfo(index)), nullptr);
    auto& table = ScriptableContents::Instance();
    EXPECT_FALSE(table.cachedStoneItems.empty());
    bool warp = false;
    // Warps sit in none of the kind lists, so the whole dictionary is searched for one.
    for (const auto& [key, info] : table.dict) warp = warp || dynamic_cast<const game::WarpContentItem*>(info.get());
    EXPECT_TRUE(warp);
}

TEST_F(ContentTable, KindListsHoldEachRecordOnce) {
    auto& table = ScriptableContents::Instance();
    size_t listed = table.cachedResourceItems.size() + table.cachedPotionItems.size() + table.cachedStoneItems.size() +
                    table.cachedCardBoxItem.size();
    size_t base = 0, warps = 0, plain = 0;
    for (const auto& [key, info] : table.dict) {
        // Warps are tested first so that they are counted apart, whatever they derive from. The
        // base items that remain must match the sum of the four lists, so a record that is
        // forgotten or listed twice shows up as a difference.
        if (dynamic_cast<const game::WarpContentItem*>(info.get()))
            ++warps;
        else if (dynamic_cast<const game::BaseContentItem*>(info.get()))
            ++base;
        else
            ++plain;
    }
    EXPECT_EQ(listed, base);
    EXPECT_GT(warps, 0u);
    EXPECT_EQ(plain, 4u) << "the four currencies are plain content items";
    // Card boxes have a list of their own, so one among the resources would be listed twice.
    for (const auto* r : table.cachedResourceItems) {
        EXPECT_EQ(dynamic_cast<const game::CardBoxContentItem*>(r), nullptr);
    }
    // A plain content item is found by index but sits in no list.
    const game::ContentInfo* gem = ScriptableContents::GetContentInfo(ScriptableContents::GemIndex);
    for (const auto* r : table.cachedResourceItems) EXPECT_NE(static_cast<const game::ContentInfo*>(r), gem);
    EXPECT_FALSE(gem->isNotSave);
}

TEST_F(ContentTable, ShopStockByGradeResourcesThenPotionsThenStones) {
    auto& table = ScriptableContents::Instance();
    const auto& stock = table.GetNpcShopItemInfos();
    EXPECT_EQ(&stock, &table.GetNpcShopItemInfos()) << "built once and kept";
    for (size_t grade = 0; grade < stock.size(); ++grade) {
        // Holds the latest kind seen in this grade. Kinds may repeat but not go back: 0, 0, 1, 2
        // passes, while 0, 1, 0 fails at the last item.
        int phase = 0;
        for (const game::BaseContentItem* item : stock[grade]) {
            EXPECT_TRUE(item->isSell);
            EXPECT_EQ(item->grade, static_cast<int>(grade));
            int kind = dynamic_cast<const game::ContentResourceItem*>(item) ? 0
                       : dynamic_cast<const game::PotionContentItem*>(item) ? 1
                       : dynamic_cast<const game::StoneContentItem*>(item)  ? 2
                                                                            : 3;
            EXPECT_LT(kind, 3) << item->itemName << " is not shop stock";
            EXPECT_GE(kind, phase) << item->itemName << " comes after a later kind";
            phase = kind;
        }
    }
    // Without this an empty stock would pass, since the loops above would have nothing to check.
    ASSERT_FALSE(stock[1].empty());
}

TEST_F(ContentTable, ShopStockLeavesOutHighGradesAndUnsellableKinds) {
    // A table of its own leaves the shared instance alone. Its lists are given plain pointers, so
    // the shared pointers below must live until the last check.
    ScriptableContents table;
    auto resource = [](int key, int grade, bool sell) {
        auto r = std::make_shared<game::ContentResourceItem>();
        r->intKey = key;
        r->grade = grade;
        r->isSell = sell;
        return r;
    };
    auto r2 = resource(1, 2, true), r4 = resource(2, 4, true), unsold = resource(3, 1, false);
    auto potion = std::make_shared<game::PotionContentItem>();
    potion->intKey = 4;
    potion->grade = 1;
    potion->isSell = true;
    auto stone = std::make_shared<game::StoneContentItem>();
    stone->intKey = 5;
    stone->grade = 1;
    stone->isSell = true;
    auto resource1 = resource(6, 1, true);
    // The lists are filled before the stock is first asked for, because the stock is built once
    // and kept. The grade 4 item and the unsellable one must drop out, and the stone, though set
    // before the potion, must still come after it.
    table.cachedResourceItems = {r2.get(), r4.get(), unsold.get(), resource1.get()};
    table.cachedStoneItems = {stone.get()};
    table.cachedPotionItems = {potion.get()};
    const auto& stock = table.GetNpcShopItemInfos();
    ASSERT_EQ(stock[2].size(), 1u);
    EXPECT_EQ(stock[2][0], r2.get());
    ASSERT_EQ(stock[1].size(), 3u);
    EXPECT_EQ(stock[1][0], resource1.get());
    EXPECT_EQ(stock[1][1], potion.get());
    EXPECT_EQ(stock[1][2], stone.get());
    EXPECT_TRUE(stock[0].empty());
    EXPECT_TRUE(stock[3].empty());
}

TEST_F(ContentTable, RecordsCarryTheirAssetFields) {
    const auto* potion =
        dynamic_cast<const game::PotionContentItem*>(ScriptableContents::GetContentInfo(ScriptableContents::potion_2));
    ASSERT_NE(potion, nullptr);
    EXPECT_EQ(potion->intKey, 13);
    EXPECT_EQ(potion->itemName, "Potion_02");
    EXPECT_FLOAT_EQ(potion->recovery, 0.5f);
    EXPECT_EQ(potion->grade, 1);
    EXPECT_TRUE(potion->isSell);
    EXPECT_EQ(potion->goldMaxPrice, 120);

    const auto* box = dynamic_cast<const game::CardBoxContentItem*>(ScriptableContents::GetContentInfo(10));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->minGrade, 3);
    EXPECT_EQ(box->maxGrade, 5);

    const auto* craft = dynamic_cast<const game::BaseContentItem*>(ScriptableContents::GetContentInfo(16));
    ASSERT_NE(craft, nullptr);
    EXPECT_TRUE(craft->isCraft);
    ASSERT_EQ(craft->recipeInfos.infos.size(), 2u);
    EXPECT_EQ(craft->recipeInfos.infos[0].GetItemType(), game::ItemType::content);
    EXPECT_EQ(craft->recipeInfos.infos[0].itemIntKey, 5);

    const auto* warp = dynamic_cast<const game::WarpContentItem*>(ScriptableContents::GetContentInfo(38));
    ASSERT_NE(warp, nullptr);
    EXPECT_TRUE(warp->portalInfo.usePosition);
    // Exact comparison works here because 12.5 and -3 have exact binary forms.
    EXPECT_EQ(warp->portalInfo.targetPos, engine::Vector2(12.5f, -3.0f));
}

TEST_F(ContentTable, ContentDataIsASeparateKeySpace) {
    auto& table = ScriptableContents::Instance();
    const game::ItemInfo* food = table.GetContentData(1);
    const auto* skillItem = dynamic_cast<const game::SkillItemContentData*>(food);
    ASSERT_NE(skillItem, nullptr);
    EXPECT_EQ(skillItem->skillLevel, 1);
    EXPECT_EQ(skillItem->skillDataIntKey, 5001);
    // Key 1 exists in both key spaces and names two different records. The cast brings both
    // pointers to one type for the comparison.
    EXPECT_NE(static_cast<const game::ItemInfo*>(ScriptableContents::GetContentInfo(1)), food);
    const game::ItemInfo* emblem = table.GetContentData(3);
    ASSERT_NE(emblem, nullptr);
    EXPECT_EQ(dynamic_cast<const game::SkillItemContentData*>(emblem), nullptr);
    EXPECT_TRUE(emblem->subImage.empty());
    EXPECT_EQ(table.cachedSkillItemDatas.size(), 2u);
    EXPECT_EQ(table.GetContentData(99), nullptr);
}

TEST_F(ContentTable, CollectToolsByPositionAndTheirTerms) {
    auto& table = ScriptableContents::Instance();
    ASSERT_EQ(table.collectToolInfos.size(), 3u);
    // The list is indexed by the enum value, so the order of the entries in the table file
    // matters.
    const auto& axe = table.collectToolInfos[static_cast<size_t>(ScriptableContents::CollectToolType::axe)];
    EXPECT_EQ(axe.collectToolType, ScriptableContents::CollectToolType::axe);
    EXPECT_EQ(axe.GetName(), "도끼");
    // The language changes after the table was loaded and the names follow it, so they are not
    // fixed at loading.
    engine::Localization::ResetForTests();
    engine::Localization::SetLanguage("en", false);
    EXPECT_EQ(table.collectToolInfos[1].GetName(), "Pickaxe");
    ScriptableContents::CollectToolInfo unnamed;
    unnamed.collectToolType = static_cast<ScriptableContents::CollectToolType>(9);
    // A key without a text comes back as it is, which shows that the key ends in the number of the
    // type.
    EXPECT_EQ(unnamed.GetName(), "M_ItemName_CollectTool_9");
}

TEST_F(ContentTable, FixedDropChances) {
    const auto& drops = ScriptableContents::dropContentsItemInfos;
    // Stops the test on a wrong size, since the loop below indexes two arrays of eight with the
    // same counter.
    ASSERT_EQ(drops.size(), 8u);
    EXPECT_EQ(drops[0].contentIntKey, 1);
    EXPECT_FLOAT_EQ(drops[0].dropProb, 0.1f);
    EXPECT_EQ(drops[0].minCount, 1);
    EXPECT_EQ(drops[0].maxCount, 2);
    const int keys[] = {1, 4, 14, 15, 16, 17, 18, 32};
    const float probs[] = {0.1f, 0.05f, 0.1f, 0.1f, 0.1f, 0.1f, 0.15f, 0.2f};
    for (size_t i = 0; i < drops.size(); ++i) {
        EXPECT_EQ(drops[i].contentIntKey, keys[i]);
        EXPECT_FLOAT_EQ(drops[i].dropProb, probs[i]);
        // The drop list belongs to the class and not to the loaded instance, so its keys have to
        // be checked against the table.
        EXPECT_NE(ScriptableContents::GetContentInfo(keys[i]), nullptr);
    }
}

TEST_F(ContentTable, InstanceLoadsOnce) {
    ScriptableContents& first = ScriptableContents::Instance();
    EXPECT_EQ(&first, &ScriptableContents::Instance());
}

}  // namespace
