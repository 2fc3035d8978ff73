/*
 * Checks how an item type and a key become an item record, and how that record yields its name,
 * description and icon. A lookup goes to the table for the type, which either hands out its own
 * shared record or serves as the source for a newly built one, as with monster cards. The tests
 * put extra monsters, portals and shop entries straight into the singleton tables before looking
 * them up. Names then pass through the localization state, so the language and loaded texts must
 * be in place first. The last tests cover plain records that need no content.
 */
#include "game/data/item_info.hpp"

#include <gtest/gtest.h>

#include "game/data/stat_values.hpp"
#include "tests/game/data/data_fixture.hpp"

namespace {
using game::GameUtil;
using game::ItemType;

class ItemInfos : public data_test::ShippedContent {
protected:
    // Stores a minimal monster under the key, replacing any record already there. nameKey serves
    // twice: as the end of the name term and as the sprite name, so "Slime" leads to
    // "Item_Name_Slime" and "sprites/monsters#Slime".
    void AddMonster(int key, const char* nameKey) {
        game::MonsterInfo m;
        m.intKey = key;
        m.monsterName = nameKey;
        m.portait = {"sprites/monsters#" + std::string(nameKey)};
        game::ScriptableMonster::Instance().dict[key] = m;
    }
};

TEST_F(ItemInfos, NameTermAndTextWithTheMissingTermFallback) {
    game::ItemInfo item;
    item.itemName = "Potion_01";
    EXPECT_EQ(item.GetNameTerm(), "Item_Name_Potion_01");
    EXPECT_EQ(item.GetName(), "작은 물약");
    EXPECT_EQ(item.GetDescription(), "최대 체력의 30%를 회복합니다.");
    // The term is rebuilt from itemName on each call, so the same object can be reused. A term
    // without a text comes back as "M_" plus the term, not as an empty string.
    item.itemName = "NoSuchThing";
    EXPECT_EQ(item.GetName(), "M_Item_Name_NoSuchThing");
    EXPECT_EQ(item.GetDescription(), "M_Item_Desc_NoSuchThing");
}

// A portal's index is a key of the custom monster table, not of the monster table: 42 is found
// although only monster 3 was added. The record found reports monsterCard as its type, so the type
// asked for and the type answered can differ.
TEST_F(ItemInfos, EachTypeResolvesThroughItsTable) {
    AddMonster(3, "Slime");
    game::CustomMonsterInfo custom;
    custom.intKey = 42;
    custom.monsterIntKey = 3;
    game::ScriptableCustomMonster::Instance().dict[42] = custom;
    auto shop = std::make_shared<game::ShopBaseInfo>();
    shop->intKey = 7;
    game::ScriptableShop::Instance().dict[7] = shop;

    const struct {
        ItemType type;
        int index;
        bool found;
        // Type the found record reports; not checked on rows where found is false.
        ItemType answers;
    } cases[] = {
        {ItemType::content, 1, true, ItemType::content},
        {ItemType::weapon, 3, true, ItemType::weapon},
        {ItemType::armor, 3, true, ItemType::armor},
        {ItemType::costume, 3, true, ItemType::costume},
        {ItemType::monster, 3, true, ItemType::monster},
        {ItemType::shop, 7, true, ItemType::shop},
        {ItemType::monsterCard, 3, true, ItemType::monsterCard},
        {ItemType::monsterPortal, 42, true, ItemType::monsterCard},
        {ItemType::content, 9999, false, ItemType::content},
        {ItemType::weapon, 500, false, ItemType::weapon},
        {ItemType::monster, 99, false, ItemType::monster},
        {ItemType::shop, 8, false, ItemType::shop},
        {ItemType::monsterPortal, 43, false, ItemType::monsterCard},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << game::ItemTypeName(c.type) << " " << c.index);
        game::ItemInfoPtr info = GameUtil::GetItemInfo(c.type, c.index);
        // Asserting here stops the test on a mismatch; rows that expect no record then leave the
        // loop pass before info is dereferenced.
        ASSERT_EQ(info != nullptr, c.found);
        if (!info) continue;
        EXPECT_EQ(info->intKey, c.index);
        EXPECT_EQ(info->GetItemType(), c.answers);
    }
    // These type numbers resolve to no record whatever the index, including indexes that other
    // types do find. The answer is a null pointer, so callers have to test it.
    for (int type = 7; type <= 11; ++type)
        for (int index : {0, 1, 3, 7})
            EXPECT_EQ(game::ScriptableItemAndAmount(static_cast<ItemType>(type), index, 1).itemInfo(), nullptr);
    EXPECT_EQ(GameUtil::GetItemInfo(static_cast<ItemType>(40), 1), nullptr);
}

TEST_F(ItemInfos, BuiltRecordsAreNewPerReadAndTableRecordsShared) {
    AddMonster(3, "Slime");
    game::ScriptableItemAndAmount card(ItemType::monsterCard, 3, 1);
    // Both pointers stay alive together on purpose. If the first record were released before the
    // second was built, the allocator could reuse its address and the inequality below would prove
    // nothing.
    game::ItemInfoPtr a = card.itemInfo(), b = card.itemInfo();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->intKey, b->intKey);
    EXPECT_EQ(a->itemName, b->itemName);
    game::ScriptableItemAndAmount weapon(ItemType::weapon, 2, 1);
    // A weapon record belongs to its table, so repeated reads give the same address, and a change
    // made through it would be seen by other readers.
    EXPECT_EQ(weapon.itemInfo().get(), weapon.itemInfo().get());
    EXPECT_EQ(weapon.itemInfo().get(), game::ScriptableWeapon::Instance().GetWeaponInfo(2));
}

// The card's name is a localized pattern filled with the monster's own localized name. Its
// description and picture are common to the cards, while the plain monster record keeps its own
// name term and its portait image.
TEST_F(ItemInfos, CardNameFormatsTheMonsterName) {
    AddMonster(3, "Slime");
    game::ItemInfoPtr card = GameUtil::GetItemInfo(ItemType::monsterCard, 3);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->GetName(), "슬라임 카드");
    EXPECT_EQ(card->GetDescription(), GameUtil::GetLocalizedText("Item_Desc_MonsterCard"));
    EXPECT_EQ(card->image, game::ScriptableMonster::Instance().monsterCardIcon);
    game::ItemInfoPtr monster = GameUtil::GetItemInfo(ItemType::monster, 3);
    EXPECT_EQ(monster->GetNameTerm(), "Item_Name_Slime");
    EXPECT_EQ(monster->image.reference, "sprites/monsters#Slime");
}

TEST_F(ItemInfos, PortalNameUsesTheStoredDisplayNameWithoutASecondLookup) {
    data_test::ContentCopy copy;
    copy.Edit("localization/en.json", [](nlohmann::json& d) { d["terms"]["CustomMonster_Name_42"] = "Slime King"; });
    copy.Edit("localization/ko.json", [](nlohmann::json& d) { d["terms"]["CustomMonster_Name_42"] = "슬라임 왕"; });
    // Order matters: clear the loaded texts, load the edited copy, then choose the language. The
    // portal must be looked up after that, because its itemName is filled with text in the current
    // language.
    engine::Localization::ResetForTests();
    ASSERT_TRUE(engine::Localization::Load(copy.root() / "localization"));
    ASSERT_TRUE(engine::Localization::SetLanguage("en", false));
    game::CustomMonsterInfo custom;
    custom.intKey = 42;
    custom.monsterIntKey = 3;
    game::ScriptableCustomMonster::Instance().dict[42] = custom;
    game::ItemInfoPtr portal = GameUtil::GetItemInfo(ItemType::monsterPortal, 42);
    ASSERT_TRUE(portal);
    // Here itemName holds finished text, whereas other records keep a key in it. Looking it up
    // again would search for "Item_Name_Slime King" and show the "M_" fallback inside the portal's
    // name.
    EXPECT_EQ(portal->itemName, "Slime King");
    EXPECT_EQ(portal->GetName(), "Portal of Slime King");
    EXPECT_EQ(portal->GetItemType(), ItemType::monsterCard);
    // GetItemType cannot tell a portal from a card, so the dynamic type is what separates them.
    EXPECT_NE(dynamic_cast<const game::MonsterPortalItemInfo*>(portal.get()), nullptr);
}

// Gold has a small icon of its own; wood has none and answers with its normal icon, so callers
// need no check for a blank reference.
TEST_F(ItemInfos, SmallIconFallsBackToTheIcon) {
    const game::ContentInfo* gold = game::ScriptableContents::GetContentInfo(1);
    EXPECT_EQ(gold->GetSmallIcon().reference, "sprites/items#gold_small");
    const game::ContentInfo* wood = game::ScriptableContents::GetContentInfo(5);
    EXPECT_EQ(wood->GetSmallIcon().reference, "sprites/items#material_wood");
}

// A cache holding only spaces counts as blank and is filled from assetName. Once filled it is not
// refreshed, so a later change of assetName does not show through name().
TEST(ItemRecords, CachedNameIsFetchedAgainWhenBlank) {
    game::ScriptableItem table;
    table.assetName = "ScriptableContents";
    table.cachedName = "   ";
    EXPECT_EQ(table.name(), "ScriptableContents");
    EXPECT_EQ(table.cachedName, "ScriptableContents");
    table.assetName = "Renamed";
    EXPECT_EQ(table.name(), "ScriptableContents") << "kept once fetched";
}

TEST(ItemRecords, DefaultItemAndAmountIsContentZero) {
    game::ScriptableItemAndAmount empty;
    EXPECT_EQ(empty.itemType, ItemType::content);
    EXPECT_EQ(empty.itemIntKey, 0);
    EXPECT_EQ(empty.amount, 0);
}

// Exact equality holds because the sums are either exactly representable, such as 10 + 2.5 = 12.5,
// or a value added to zero. Adding a default StatValues changes nothing, and Clear returns to that
// same state.
TEST(ItemRecords, StatValuesAddFieldByFieldAndClear) {
    game::StatValues a;
    a.attack = 10;
    a.attackPercent = 0.5;
    a.criticalProb = 0.25f;
    a.addSummonStone = 3;
    a.addElementRate = 0.125f;
    game::StatValues b;
    b.attack = 2.5;
    b.healthMax = 100;
    b.moveSpeedPercent = 0.1f;
    b.addSummonStone = 4;
    b.addExpPercent = 0.05;
    game::StatValues sum = game::StatValues::Add(a, b);
    EXPECT_EQ(sum.attack, 12.5);
    EXPECT_EQ(sum.attackPercent, 0.5);
    EXPECT_EQ(sum.healthMax, 100);
    EXPECT_EQ(sum.criticalProb, 0.25f);
    EXPECT_EQ(sum.moveSpeedPercent, 0.1f);
    EXPECT_EQ(sum.addSummonStone, 7);
    EXPECT_EQ(sum.addExpPercent, 0.05);
    EXPECT_EQ(sum.addElementRate, 0.125f);
    EXPECT_EQ(a.attack, 10) << "operands unchanged";
    EXPECT_EQ(game::StatValues::Add(a, game::StatValues{}), a);
    a.Clear();
    EXPECT_EQ(a, game::StatValues{});
}

}  // namespace
