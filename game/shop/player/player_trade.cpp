/*
 * Carries out trades with an NPC shop and builds the list of what the player can sell there. Both
 * directions refuse a bad trade by returning false before any money or item moves, then settle the
 * currency, move the goods and show a message. GetSellItemList makes its lines from the content
 * the player holds, priced in gold, in the same NpcShopItem form that SellNPCShopItem takes.
 */
#include <cmath>

#include "engine/core/math.hpp"
#include "engine/text/format.hpp"
#include "game/core/player/player.hpp"
#include "game/core/player/player_feedback.hpp"
#include "game/data/content_item_assets.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/shop/scriptable_shop.hpp"
#include "game/town/npc_shop_item.hpp"

namespace game {

namespace {

std::string CurrencyName(int32_t currency) {
    // A currency without a content record gives an empty name, so the message can still be built.
    const ContentInfo* info = ScriptableContents::GetContentInfo(currency);
    return info ? info->GetName() : std::string();
}

void ShowTrade(const char* term, const NpcShopItem& line, int32_t count, double total) {
    ShowSystemMessage(engine::Format(GameUtil::GetLocalizedText(term), line.itemInfo->GetName(), count,
                                     CurrencyName(line.currencyIndex), total));
}

}  // namespace

bool Player::BuyNPCShopItem(const NpcShopItem& line, int32_t count) {
    const ItemInfo* item = line.itemInfo.get();
    const auto* content = dynamic_cast<const ContentInfo*>(item);
    const auto* etc = dynamic_cast<const ShopEtcInfo*>(item);
    // Only these two record types can be delivered below, so any other is turned away before the
    // currency is charged.
    if (!content && !etc) return false;
    if (count > line.stock) return false;
    const double cost = line.price * count;
    // Each case tests the balance and takes the payment in one go. An unlisted currency returns
    // here, before any goods are given.
    switch (line.currencyIndex) {
        case ScriptableContents::GemIndex:
            if (cost > static_cast<double>(gem())) return false;
            // The cost is a double while AddGem is given a 64-bit integer; a plain cast of a value
            // outside that range would be undefined, so it is saturated. Gold stays a double.
            AddGem(-engine::SaturateToInt64(cost), false, false);
            break;
        case ScriptableContents::RubyIndex:
            if (cost > static_cast<double>(ruby)) return false;
            AddRuby(-engine::SaturateToInt64(cost), false);
            break;
        case ScriptableContents::GoldIndex:
            if (gold < cost) return false;
            AddGold(-cost, false);
            break;
        default:
            return false;
    }
    if (content) {
        AddContentResource(content->intKey, count, true, false, false);
    } else {
        ItemInfoPtr goods = etc->itemInfo.itemInfo();
        // One unit may hold several items: 3 units of 50 grant 150. The product is made as a
        // double so that it is limited to the 32-bit range rather than overflowing.
        AddItem(goods.get(), engine::SaturateToInt32(static_cast<double>(count) * etc->itemInfo.amount), false, true);
    }
    ShowTrade("UIConst_NPCShop_12", line, count, cost);
    return true;
}

bool Player::SellNPCShopItem(const NpcShopItem& line, int32_t count) {
    const ItemInfo* item = line.itemInfo.get();
    if (!item) return false;
    if (GetItemAmount(item->GetItemType(), item->intKey) < count) return false;
    const double credit = line.price * count;
    // The credit comes before the removal, so an unlisted currency returns with the player's items
    // untouched.
    switch (line.currencyIndex) {
        case ScriptableContents::GemIndex:
            AddGem(engine::SaturateToInt64(credit), false, false);
            break;
        case ScriptableContents::RubyIndex:
            AddRuby(engine::SaturateToInt64(credit), false);
            break;
        case ScriptableContents::GoldIndex:
            AddGold(credit, false);
            break;
        default:
            return false;
    }
    AddItem(item, -count, false, false);
    ShowTrade("UIConst_NPCShop_13", line, count, credit);
    return true;
}

std::vector<NpcShopItem> Player::GetSellItemList() const {
    std::vector<NpcShopItem> list;
    for (const ContentResourceSlot& slot : ContentResources) {
        ItemInfoPtr info = GameUtil::GetItemInfo(ItemType::content, slot.Index);
        const auto* item = dynamic_cast<const BaseContentItem*>(info.get());
        // Casting a null record gives null, so a slot whose index has no content record is skipped
        // along with unsellable or empty ones.
        if (!item || !item->isSell || slot.Amount <= 0 || item->goldMinPrice <= 0) continue;
        NpcShopItem line;
        line.itemInfo = info;
        line.stock = engine::SaturateToInt32(static_cast<double>(slot.Amount));
        // The price is rounded down but never below 1 gold. At a rate of 0.1, a goldMinPrice of 15
        // gives 1.5 and sells for 1, while 5 gives 0.5, truncates to 0 and is raised to 1.
        line.price = std::max(1.0, std::trunc(item->goldMinPrice * npcSellPriceRate));
        line.currencyIndex = ScriptableContents::GoldIndex;
        list.push_back(line);
    }
    return list;
}

}  // namespace game
