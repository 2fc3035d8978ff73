/*
 * Checks two things about the message types: that constructor arguments end up in the right
 * fields, and that each type has a list of its own in the observer hub. The second test registers
 * one counter per type, then sends one message of each type and looks at all the counters after
 * every send. Registrations and sends run in the same order, and that order alone ties a type to
 * its counter, so a change to one list needs the same change in the other.
 */
#include "game/core/observer/observer_messages.hpp"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>

#include "game/core/observer/observer_manager.hpp"

namespace {

using namespace game;

TEST(ObserverMessageFields, ArgumentsLandInTheNamedFields) {
    // The arguments of a message differ from each other, so two swapped fields would show. 100.5
    // and -2.5 have exact binary forms, which makes plain equality right for them.
    GoldMessage gold(100.5, -2.5);
    EXPECT_EQ(gold.total, 100.5);
    EXPECT_EQ(gold.amount, -2.5);

    // Built with two arguments to check the defaults of the others: no animation and a
    // default-made screen position.
    RubyMessage ruby(30, 4);
    EXPECT_EQ(ruby.total, 30);
    EXPECT_EQ(ruby.amount, 4);
    EXPECT_FALSE(ruby.animate);
    EXPECT_EQ(ruby.screenPosition, engine::Vector2());

    // 9000000000 doesn't fit in 32 bits, so a narrower field anywhere on the way would change it.
    GemMessage gem(9000000000LL, -1, true, {3, 4});
    EXPECT_EQ(gem.total, 9000000000LL);
    EXPECT_EQ(gem.amount, -1);
    EXPECT_TRUE(gem.animate);
    EXPECT_EQ(gem.screenPosition, engine::Vector2(3, 4));

    ContentResourceMessage resource(5, 70, 7);
    EXPECT_EQ(resource.resourceIndex, 5);
    EXPECT_EQ(resource.total, 70);
    EXPECT_EQ(resource.amount, 7);

    PlayerExpMessage exp(12, 40);
    EXPECT_EQ(exp.exp, 12);
    EXPECT_EQ(exp.needExp, 40);

    SummonHealthMessage summon(17, 20, 80);
    EXPECT_EQ(summon.summonKey, 17);
    EXPECT_EQ(summon.health, 20);
    EXPECT_EQ(summon.healthMax, 80);

    // The first argument may be null here, since only the two numbers are read back.
    SummonDamageMessage damage(nullptr, 5, 105);
    EXPECT_EQ(damage.damage, 5);
    EXPECT_EQ(damage.totalDamage, 105);

    DungeonHealthMessage dungeon(1, 2);
    EXPECT_EQ(dungeon.monsterHealth, 1);
    EXPECT_EQ(dungeon.monsterHealthMax, 2);

    SummonDungeonHealthMessage summonDungeon(3, 4);
    EXPECT_EQ(summonDungeon.health, 3);
    EXPECT_EQ(summonDungeon.healthMax, 4);

    DamageRaceHealthMessage race(6, 60);
    EXPECT_EQ(race.damage, 6);
    EXPECT_EQ(race.stageHealth, 60);

    DropItemMessage drop(ItemType::monsterPortal, 12, 1);
    EXPECT_EQ(drop.itemKind, ItemType::monsterPortal);
    EXPECT_EQ(drop.itemKey, 12);
    EXPECT_EQ(drop.amount, 1);

    HealthRecoveryStatLevelMessage level(8);
    // Read through the base, because the value is stored there and handlers may take the base
    // type.
    const IntValueMessage& base = level;
    EXPECT_EQ(base.value, 8);
}

// On takes the common base message, so this one method can be registered under all the types.
struct Counter {
    int count = 0;
    void On(const ObserverMessage&) { ++count; }
};

// Sends one T and expects exactly one call, in the slot at index. The reference to an array of 43
// makes the compiler refuse an array of another size.
template <typename T, typename... Args>
void ExpectOnlyOwnListenerRuns(Counter (&counters)[43], int index, Args&&... args) {
    ObserverManager::Instance().Notify(T(std::forward<Args>(args)...));
    // Checks the other slots too: if two types shared a key, sending one would also raise the
    // other's counter. For RubyMessage, index 1 must be 1 and the remaining 42 must be 0. The type
    // name in the output tells which send failed.
    for (int i = 0; i < 43; ++i) EXPECT_EQ(counters[i].count, i == index ? 1 : 0) << typeid(T).name();
    // Clears only its own slot, so the next send starts from zero. A stray call counted in another
    // slot stays there and fails the later checks as well.
    counters[index].count = 0;
}

TEST(ObserverMessageFields, EveryTypeHasItsOwnKey) {
    // Starts from an empty hub, so registrations made earlier in the process play no part.
    ObserverManager::ResetForTests();
    Counter c[43];
    auto& hub = ObserverManager::Instance();
    int i = 0;
    // The tag carries a type into the lambda without building a message, as many of the messages
    // need arguments. Each call takes the next slot through i++.
    auto reg = [&](auto tag) {
        using T = typename decltype(tag)::type;
        hub.AddObserver<T>(ObserverCallback(&c[i++], &Counter::On));
    };
    // The position in this list is the slot: GoldMessage gets 0 and DungeonDayMessage, the last,
    // gets 42. A new type needs a line here, one at the same place among the sends below, and a
    // larger array size.
    reg(std::type_identity<GoldMessage>{});
    reg(std::type_identity<RubyMessage>{});
    reg(std::type_identity<GemMessage>{});
    reg(std::type_identity<EnchantStoneMessage>{});
    reg(std::type_identity<ContentResourceMessage>{});
    reg(std::type_identity<PlayerLevelMessage>{});
    reg(std::type_identity<PlayerExpMessage>{});
    reg(std::type_identity<StatPointMessage>{});
    reg(std::type_identity<AttackStatLevelMessage>{});
    reg(std::type_identity<HealthMaxStatLevelMessage>{});
    reg(std::type_identity<HealthRecoveryStatLevelMessage>{});
    reg(std::type_identity<EquipmentListMessage>{});
    reg(std::type_identity<NewEquipmentMessage>{});
    reg(std::type_identity<AttachEquipmentMessage>{});
    reg(std::type_identity<AttachArmorMessage>{});
    reg(std::type_identity<CostumeBuyMessage>{});
    reg(std::type_identity<AttachCostumeMessage>{});
    reg(std::type_identity<MonsterCardMessage>{});
    reg(std::type_identity<WeaponGachaMessage>{});
    reg(std::type_identity<ArmorGachaMessage>{});
    reg(std::type_identity<NewSummonItemMessage>{});
    reg(std::type_identity<SummonListMessage>{});
    reg(std::type_identity<AttachSummonMessage>{});
    reg(std::type_identity<PlayerHealthMessage>{});
    reg(std::type_identity<SummonHealthMessage>{});
    reg(std::type_identity<SummonDamageMessage>{});
    reg(std::type_identity<PvpHealthMessage>{});
    reg(std::type_identity<DungeonHealthMessage>{});
    reg(std::type_identity<SummonDungeonHealthMessage>{});
    reg(std::type_identity<DamageRaceHealthMessage>{});
    reg(std::type_identity<KillMonsterCountMessage>{});
    reg(std::type_identity<DropItemMessage>{});
    reg(std::type_identity<MissionAcceptMessage>{});
    reg(std::type_identity<MissionExecuteMessage>{});
    reg(std::type_identity<MissionCompleteMessage>{});
    reg(std::type_identity<MissionClearMessage>{});
    reg(std::type_identity<MissionCancelMessage>{});
    reg(std::type_identity<PackageShowListMessage>{});
    reg(std::type_identity<ItemMallPackageMessage>{});
    reg(std::type_identity<SeasonPassSlotMessage>{});
    reg(std::type_identity<SeasonPassStageMessage>{});
    reg(std::type_identity<DungeonPlayCountMessage>{});
    reg(std::type_identity<DungeonDayMessage>{});
    // Stops the test before the sends if the number of registrations and the array size disagree,
    // since slots without a callback would then only give misleading failures.
    ASSERT_EQ(i, 43);

    // Counts up as i did above. Two sends in swapped order would look at each other's slot and
    // fail, even with the hub working.
    int k = 0;
    ExpectOnlyOwnListenerRuns<GoldMessage>(c, k++, 1.0, 1.0);
    ExpectOnlyOwnListenerRuns<RubyMessage>(c, k++, 1, 1);
    ExpectOnlyOwnListenerRuns<GemMessage>(c, k++, 1, 1);
    ExpectOnlyOwnListenerRuns<EnchantStoneMessage>(c, k++, 1, 1);
    ExpectOnlyOwnListenerRuns<ContentResourceMessage>(c, k++, 1, 1, 1);
    ExpectOnlyOwnListenerRuns<PlayerLevelMessage>(c, k++, 1);
    ExpectOnlyOwnListenerRuns<PlayerExpMessage>(c, k++, 1.0, 1.0);
    ExpectOnlyOwnListenerRuns<StatPointMessage>(c, k++, 1);
    ExpectOnlyOwnListenerRuns<AttackStatLevelMessage>(c, k++, 1);
    ExpectOnlyOwnListenerRuns<HealthMaxStatLevelMessage>(c, k++, 1);
    ExpectOnlyOwnListenerRuns<HealthRecoveryStatLevelMessage>(c, k++, 1);
    // With no further arguments the pack is empty and the message is made by its default
    // constructor.
    ExpectOnlyOwnListenerRuns<EquipmentListMessage>(c, k++);
    ExpectOnlyOwnListenerRuns<NewEquipmentMessage>(c, k++);
    ExpectOnlyOwnListenerRuns<AttachEquipmentMessage>(c, k++);
    ExpectOnlyOwnListenerRuns<AttachArmorMessage>(c, k++);
    ExpectOnlyOwnListenerRuns<CostumeBuyMessage>(c, k++);
    // Null is enough, because the counter doesn't look into the message; only its type matters
    // here.
    ExpectOnlyOwnListenerRuns<AttachCostumeMessage>(c, k++, nullptr);
    ExpectOnlyOwnListenerRuns<MonsterCardMessage>(c, k++);
    ExpectOnlyOwnListenerRuns<WeaponGachaMessage>(c, k++, 1);
    ExpectOnlyOwnListenerRuns<ArmorGachaMessage>(c, k++, 1);
    ExpectOnlyOwnListenerRuns<NewSummonItemMessage>(c, k++);
    ExpectOnlyOwnListenerRuns<SummonListMessage>(c, k++);
    ExpectOnlyOwnListenerRuns<AttachSummonMessage>(c, k++);
    ExpectOnlyOwnListenerRuns<PlayerHealthMessage>(c, k++, 1.0, 1.0);
    ExpectOnlyOwnListenerRuns<SummonHealthMessage>(c, k++, 1, 1.0, 1.0);
    ExpectOnlyOwnListenerRuns<SummonDamageMessage>(c, k++, nullptr, 1.0, 1.0);
    ExpectOnlyOwnListenerRuns<PvpHealthMessage>(c, k++, true);
    ExpectOnlyOwnListenerRuns<DungeonHealthMessage>(c, k++, 1.0, 1.0);
    ExpectOnlyOwnListenerRuns<SummonDungeonHealthMessage>(c, k++, 1.0, 1.0);
    ExpectOnlyOwnListenerRuns<DamageRaceHealthMessage>(c, k++, 1.0, 1.0);
    ExpectOnlyOwnListenerRuns<KillMonsterCountMessage>(c, k++);
    ExpectOnlyOwnListenerRuns<DropItemMessage>(c, k++, ItemType::content, 1, 1.0);
    ExpectOnlyOwnListenerRuns<MissionAcceptMessage>(c, k++, 1);
    ExpectOnlyOwnListenerRuns<MissionExecuteMessage>(c, k++, 1);
    ExpectOnlyOwnListenerRuns<MissionCompleteMessage>(c, k++, 1);
    ExpectOnlyOwnListenerRuns<MissionClearMessage>(c, k++, 1);
    ExpectOnlyOwnListenerRuns<MissionCancelMessage>(c, k++, 1);
    ExpectOnlyOwnListenerRuns<PackageShowListMessage>(c, k++);
    ExpectOnlyOwnListenerRuns<ItemMallPackageMessage>(c, k++);
    ExpectOnlyOwnListenerRuns<SeasonPassSlotMessage>(c, k++, 1);
    ExpectOnlyOwnListenerRuns<SeasonPassStageMessage>(c, k++);
    ExpectOnlyOwnListenerRuns<DungeonPlayCountMessage>(c, k++);
    ExpectOnlyOwnListenerRuns<DungeonDayMessage>(c, k++);
    // The callbacks point at the counters on this test's stack, so they are dropped before the
    // array goes out of scope.
    ObserverManager::ResetForTests();
}

}  // namespace
