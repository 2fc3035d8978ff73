#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/math.hpp"
#include "game/data/content_info.hpp"
#include "game/data/item_info.hpp"
#include "game/data/portal_info.hpp"
#include "game/data/recipe_content_info.hpp"

namespace game {

// The authored content item assets (rows of content/tables/ContentItems/), one per content index. Each kind makes
// its shared record when the content table loads.
class ScriptableContentItem : public ScriptableObjectNonAlloc {
public:
    static constexpr int32_t kUnsetIntKey = std::numeric_limits<int32_t>::min();

    int32_t _intKey = kUnsetIntKey;
    SpriteRef image;
    SpriteRef subImage;
    std::vector<SpriteRef> pickupAnimationSprites;
    std::vector<SpriteRef> dropAnimationSprites;
    engine::Color dropGetSpriteColor{1, 1, 1, 1};

    // A plain content item: no grade, recipe, prices or flags.
    virtual std::unique_ptr<ContentInfo> CreateContentInfo() const;

protected:
    void FillContentInfo(ContentInfo& info) const;
};

// A resource: a material, a card rune, a numbered content item.
class ScriptableContentItem_ETC : public ScriptableContentItem {
public:
    int32_t grade = 0;
    RecipeContentInfo recipeInfo;
    int32_t goldMinPrice = 0;
    int32_t goldMaxPrice = 0;
    bool isSell = false;
    bool isCraft = false;
    bool isNotSave = false;

    std::unique_ptr<ContentInfo> CreateContentInfo() const override;

protected:
    void FillBaseContentItem(BaseContentItem& item) const;
};

class ScriptableContentItem_CardBox : public ScriptableContentItem_ETC {
public:
    int32_t minGrade = 0;
    int32_t maxGrade = 0;

    std::unique_ptr<ContentInfo> CreateContentInfo() const override;
};

class ScriptableContentItem_Potion : public ScriptableContentItem_ETC {
public:
    float recovery = 0;

    std::unique_ptr<ContentInfo> CreateContentInfo() const override;
};

class ScriptableContentItem_SummonStone : public ScriptableContentItem_ETC {
public:
    float levelPenaltyRate = 0;
    float levelBenefitRate = 0;

    std::unique_ptr<ContentInfo> CreateContentInfo() const override;
};

class ScriptableContentItem_Warp : public ScriptableContentItem_ETC {
public:
    bool isDungeonWarp = false;
    int32_t dungeonIndex = 0;
    PortalInfo portalInfo;

    std::unique_ptr<ContentInfo> CreateContentInfo() const override;
};

// The authored content data assets (rows of content/tables/ContentDatas/), one per content data index.
class ScriptableContentData : public ScriptableObjectNonAlloc {
public:
    int32_t _intKey = ScriptableContentItem::kUnsetIntKey;
    SpriteRef image;

    virtual std::unique_ptr<ItemInfo> CreateItemInfo() const;
};

// A skill item (food); `skillData` names its buff skill by key.
class ScriptableContentData_SkillItem : public ScriptableContentData {
public:
    int32_t skillData = 0;
    RecipeContentInfo recipeInfo;
    float recovery = 0;

    std::unique_ptr<ItemInfo> CreateItemInfo() const override;
};

}  // namespace game
