/*
 * Turns authored assets into newly allocated runtime records, which the caller owns through a
 * pointer to the base type. Each creation method makes the record type of its own kind, lets the
 * shared fill helpers copy the common fields and then adds what only that kind has. The helpers
 * are layered: the one for graded items calls the one for plain content items first. Content data
 * assets stand apart and copy their fields directly.
 */
#include "game/data/content_item_assets.hpp"

namespace game {

void ScriptableContentItem::FillContentInfo(ContentInfo& info) const {
    info.intKey = _intKey;
    info.itemName = name();
    info.image = image;
    info.subImage = subImage;
    info.pickupAnimationSprites = pickupAnimationSprites;
    info.dropAnimationSprites = dropAnimationSprites;
    info.dropGetSpriteColor = dropGetSpriteColor;
}

std::unique_ptr<ContentInfo> ScriptableContentItem::CreateContentInfo() const {
    auto info = std::make_unique<ContentInfo>();
    FillContentInfo(*info);
    // The plain asset has no such flag to copy, so the record gets a fixed value; the ETC kinds
    // take theirs from the asset.
    info->isNotSave = false;
    return info;
}

void ScriptableContentItem_ETC::FillBaseContentItem(BaseContentItem& item) const {
    FillContentInfo(item);
    item.grade = grade;
    item.recipeInfos = recipeInfo;
    item.goldMinPrice = goldMinPrice;
    item.goldMaxPrice = goldMaxPrice;
    item.isSell = isSell;
    item.isCraft = isCraft;
    item.isNotSave = isNotSave;
}

// A derived kind with fields of its own has to override this: the inherited version makes a
// ContentResourceItem, which would leave those fields behind.
std::unique_ptr<ContentInfo> ScriptableContentItem_ETC::CreateContentInfo() const {
    auto item = std::make_unique<ContentResourceItem>();
    FillBaseContentItem(*item);
    return item;
}

std::unique_ptr<ContentInfo> ScriptableContentItem_CardBox::CreateContentInfo() const {
    auto item = std::make_unique<CardBoxContentItem>();
    FillBaseContentItem(*item);
    item->minGrade = minGrade;
    item->maxGrade = maxGrade;
    return item;
}

std::unique_ptr<ContentInfo> ScriptableContentItem_Potion::CreateContentInfo() const {
    auto item = std::make_unique<PotionContentItem>();
    FillBaseContentItem(*item);
    item->recovery = recovery;
    return item;
}

std::unique_ptr<ContentInfo> ScriptableContentItem_SummonStone::CreateContentInfo() const {
    auto item = std::make_unique<StoneContentItem>();
    FillBaseContentItem(*item);
    item->levelPenaltyRate = levelPenaltyRate;
    item->levelBenefitRate = levelBenefitRate;
    return item;
}

std::unique_ptr<ContentInfo> ScriptableContentItem_Warp::CreateContentInfo() const {
    auto item = std::make_unique<WarpContentItem>();
    FillBaseContentItem(*item);
    item->isDungeonWarp = isDungeonWarp;
    item->dungeonIndex = dungeonIndex;
    item->portalInfo = portalInfo;
    return item;
}

std::unique_ptr<ItemInfo> ScriptableContentData::CreateItemInfo() const {
    auto info = std::make_unique<ItemInfo>();
    info->intKey = _intKey;
    info->itemName = name();
    info->image = image;
    return info;
}

// Repeats the base method's three assignments because it allocates another record type; a field
// added to the base asset has to be copied in both places.
std::unique_ptr<ItemInfo> ScriptableContentData_SkillItem::CreateItemInfo() const {
    auto info = std::make_unique<SkillItemContentData>();
    info->intKey = _intKey;
    info->itemName = name();
    info->image = image;
    info->skillDataIntKey = skillData;
    info->recipeInfo = recipeInfo;
    info->recovery = recovery;
    return info;
}

}  // namespace game
