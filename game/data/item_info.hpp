#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/data/item_type.hpp"
#include "game/data/sprite_ref.hpp"

namespace game {

// The record every item presents to the rest of the game, whichever table holds it. Table-held records are shared
// and read-only; monster, card and portal records are built per request.
class ItemInfo {
public:
    int32_t intKey = 0;
    std::string itemName;  // name key of the localisation terms
    SpriteRef image;
    SpriteRef subImage;  // may be empty

    virtual ~ItemInfo() = default;

    virtual ItemType GetItemType() const { return ItemType::content; }
    // Text of "Item_Name_" + itemName.
    virtual std::string GetName() const;
    // Text of "Item_Desc_" + itemName.
    virtual std::string GetDescription() const;
    // The term "Item_Name_" + itemName, not looked up.
    virtual std::string GetNameTerm() const;

    // The small icon: subImage when set, else image.
    const SpriteRef& GetSmallIcon() const { return subImage ? subImage : image; }
};

// A monster received as a summon.
class MonsterItemInfo : public ItemInfo {
public:
    ItemType GetItemType() const override { return ItemType::monster; }
};

// The card of a monster: "Item_Name_MonsterCard" formatted with the monster's display name.
class MonsterCardItemInfo : public ItemInfo {
public:
    ItemType GetItemType() const override { return ItemType::monsterCard; }
    std::string GetName() const override;
    std::string GetDescription() const override;
};

// The portal of a custom monster. itemName already holds display text, so it is formatted as stored. Its item type
// answers monsterCard, the same as a card; code that adds items tells a portal apart by its class.
class MonsterPortalItemInfo : public ItemInfo {
public:
    ItemType GetItemType() const override { return ItemType::monsterCard; }
    std::string GetName() const override;
    std::string GetDescription() const override;
};

// Item records handed out by GameUtil::GetItemInfo: table-held ones are shared, built ones owned by the holder.
using ItemInfoPtr = std::shared_ptr<const ItemInfo>;

// Base of the data assets: the asset's name, fetched once and kept.
class ScriptableObjectNonAlloc {
public:
    virtual ~ScriptableObjectNonAlloc() = default;

    // The cached name; fetched again from assetName when the cache is empty or only white space.
    const std::string& name() const;

    // The name the asset was loaded under.
    std::string assetName;
    mutable std::string cachedName;
};

// Base of the item tables (content, shop).
class ScriptableItem : public ScriptableObjectNonAlloc {
public:
    // Text of "Item_Name_" + name().
    std::string GetName() const;
    // Text of "Item_Desc_" + name().
    std::string GetDescription() const;
};

// An item reference with a count, embedded in authored reward lists.
class ScriptableItemAndAmount {
public:
    ItemType itemType = ItemType::content;
    int32_t itemIntKey = 0;
    int32_t amount = 0;

    ScriptableItemAndAmount() = default;
    ScriptableItemAndAmount(ItemType itemType_, int32_t itemIntKey_, int32_t amount_)
        : itemType(itemType_), itemIntKey(itemIntKey_), amount(amount_) {}

    // GameUtil::GetItemInfo of the pair, asked at every read; null when the pair names nothing.
    ItemInfoPtr itemInfo() const;

    bool operator==(const ScriptableItemAndAmount&) const = default;
};

// An ordered list of animation frames.
class ScriptableSprites {
public:
    std::vector<SpriteRef> sprites;
};

// One chance that a defeated monster drops a content item.
class ContentDropInfo {
public:
    int32_t contentIntKey = 0;
    float dropProb = 0;  // drops when a uniform value in [0, 1] is at most this
    int32_t minCount = 0;
    int32_t maxCount = 0;  // inclusive

    ContentDropInfo() = default;
    ContentDropInfo(int32_t contentIntKey_, float dropProb_, int32_t minCount_, int32_t maxCount_)
        : contentIntKey(contentIntKey_), dropProb(dropProb_), minCount(minCount_), maxCount(maxCount_) {}
};

}  // namespace game
