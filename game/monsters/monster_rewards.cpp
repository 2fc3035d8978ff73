/*
 * Hands out the loot of a killed monster. OnDeathReward decides whether a kill counts, and
 * GiveDeathRewards runs four independent drop steps, so one kill can pay out from several of them.
 * A successful drop first credits the killer, then spawns the item at the monster's position, and
 * then notifies the observers. The spawned objects carry their own payload, which SpawnItemDrop
 * takes over.
 */
#include <memory>

#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "game/core/map/stage_link.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/core/player/player.hpp"
#include "game/data/item_drop_data.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/monsters/monster.hpp"
#include "game/monsters/scriptable_custom_monster.hpp"
#include "game/monsters/scriptable_monster.hpp"

namespace game {
namespace {

bool Roll(float chance) { return engine::Random::value() <= chance; }

void PublishGotItem(ItemType type, int32_t key, double amount) {
    ObserverManager::Instance().Notify(DropItemMessage(type, key, amount));
}

}  // namespace

// The killer is compared by address with the local player, so kills by other entities pay nothing.
// GiveDeathRewards is public and applies none of these conditions itself.
void Monster::OnDeathReward(Player* killer) {
    if (isBoss || !killer || killer != Player::localPlayer.get() || dungeonType != DungeonType::None) return;
    GiveDeathRewards(*killer);
}

void Monster::GiveDeathRewards(Player& killer) {
    // The drop steps use both definitions without testing them again, so this check has to stay
    // ahead of them.
    if (!monsterInfo || !customMonsterInfo) return;
    DropTypeContents(killer);
    DropCustomItems(killer);
    DropSummonAndCard(killer);
    DropMonsterPortal(killer);
}

void Monster::DropTypeContents(Player& killer) {
    const engine::Vector2 at(transform()->position());
    for (int32_t index : ScriptableMonster::GetDropContentIndexes(monsterInfo->monsterType)) {
        if (index < 0 || static_cast<size_t>(index) >= ScriptableContents::dropContentsItemInfos.size()) continue;
        const ContentDropInfo& row = ScriptableContents::dropContentsItemInfos[static_cast<size_t>(index)];
        // Each row has its own roll, so several rows can drop from the same kill.
        if (!Roll(row.dropProb)) continue;
        // The upper bound of the integer Range is exclusive, hence the + 1: a row of 1 to 3 calls
        // Range(1, 4) and gives 1, 2 or 3.
        const int32_t amount =
            row.minCount == row.maxCount ? row.minCount : engine::Random::Range(row.minCount, row.maxCount + 1);
        if (amount <= 0) continue;
        const ContentInfo* content = ScriptableContents::GetContentInfo(row.contentIntKey);
        if (!content) continue;
        // The whole amount is credited once, while the loop below spawns single pieces: an amount
        // of 3 means one credit of 3 and three drops of 1.
        killer.AddContentResource(*content, amount, false, false, false);
        for (int32_t i = 0; i < amount; ++i) {
            auto payload = std::make_unique<ContentDropData>();
            payload->itemInfo = content;
            payload->amount = 1;
            killer.SpawnItemDrop(std::move(payload), at);
        }
        PublishGotItem(ItemType::content, content->intKey, amount);
    }
}

void Monster::DropCustomItems(Player& killer) {
    // A custom monster without drop rows has a null list, not an empty one.
    if (!customMonsterInfo->dropInfos) return;
    const engine::Vector2 at(transform()->position());
    for (const MonsterDropInfo& drop : *customMonsterInfo->dropInfos) {
        // A chance of 1 or more skips the roll, which makes the drop certain.
        if (drop.dropProb < 1 && !Roll(drop.dropProb)) continue;
        const ContentInfo* content = ScriptableContents::GetContentInfo(drop.itemIntKey);
        if (!content) continue;
        killer.AddContentResource(*content, drop.itemAmount, false, false, false);
        auto payload = std::make_unique<ContentDropData>();
        payload->itemInfo = content;
        // One object carries the full amount here, unlike the type contents, which are scattered
        // piece by piece.
        payload->amount = drop.itemAmount;
        killer.SpawnItemDrop(std::move(payload), at);
        PublishGotItem(ItemType::content, content->intKey, drop.itemAmount);
    }
}

void Monster::DropSummonAndCard(Player& killer) {
    if (!monsterInfo->enableSummon || !StageLink::Current().DropSummonStoneField()) return;
    const engine::Vector2 at(transform()->position());
    if (Roll(ScriptableMonster::dropSummonStone)) {
        killer.AddSummonItem(*monsterInfo, 1, true, 0, true);
        auto payload = std::make_unique<MonsterDropData>();
        payload->monsterInfo = monsterInfo;
        payload->amount = 1;
        killer.SpawnItemDrop(std::move(payload), at);
        // The join is announced as a card and the card as a monster, as the got-item list has always shown them.
        PublishGotItem(ItemType::monsterCard, monsterInfo->intKey, 1);
    }
    // The slot is looked up after the join above, so if that join has just created it, the same
    // kill can also give the card.
    if (killer.FindSummonSlot(monsterInfo->intKey) && Roll(ScriptableMonster::dropMonsterCard)) {
        killer.AddMonsterCard(monsterInfo->intKey, 1, true);
        auto payload = std::make_unique<MonsterCardDropData>();
        payload->monsterInfo = monsterInfo;
        payload->amount = 1;
        killer.SpawnItemDrop(std::move(payload), at);
        PublishGotItem(ItemType::monster, monsterInfo->intKey, 1);
        killer.PlayerLocalSave(SaveTiming::Second_1);
    }
}

void Monster::DropMonsterPortal(Player& killer) {
    // Only grade 0 custom monsters give a portal, and only in stage mode.
    if (!StageLink::Current().IsStageMode() || customMonsterInfo->grade > 0) return;
    // A player who still holds a portal of this custom monster gets no roll, so kills do not pile
    // up a second one.
    if (killer.GetMonsterPortalAmount(customMonsterInfo->intKey) > 0) return;
    if (!Roll(ScriptableMonster::dropMonsterPortal)) return;
    killer.AddMonsterPortal(customMonsterInfo->intKey, 1, true);
    auto payload = std::make_unique<MonsterPortalDropData>();
    payload->customMonsterInfo = customMonsterInfo;
    payload->amount = 1;
    killer.SpawnItemDrop(std::move(payload), engine::Vector2(transform()->position()));
    PublishGotItem(ItemType::monsterPortal, customMonsterInfo->intKey, 1);
}

}  // namespace game
