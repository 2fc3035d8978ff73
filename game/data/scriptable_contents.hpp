#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/data/content_info.hpp"
#include "game/data/item_info.hpp"

namespace game {

class ContentProblems;

// The table of content items (currencies, resources, potions, summon stones, warps, card boxes) and content data
// entries (skill items), loaded once from content/tables on first use. Records are shared and read-only.
class ScriptableContents : public ScriptableItem {
public:
    static constexpr std::string_view DataName = "ScriptableContents";
    static constexpr std::string_view cachedItemPath = "ContentItems/";
    static constexpr std::string_view cachedDataPath = "ContentDatas/";

    static constexpr int32_t GoldIndex = 1;
    static constexpr int32_t RubyIndex = 2;
    static constexpr int32_t GemIndex = 3;
    static constexpr int32_t EnchantStoneIndex = 4;
    static constexpr int32_t CardRune_01Index = 9;
    static constexpr int32_t CardRune_02Index = 10;
    static constexpr int32_t CardRune_03Index = 11;
    static constexpr int32_t potion_1 = 12;
    static constexpr int32_t potion_2 = 13;
    static constexpr int32_t potion_3 = 33;
    static constexpr int32_t ContentItem_01Index = 14;
    static constexpr int32_t ContentItem_02Index = 15;
    static constexpr int32_t ContentItem_03Index = 16;
    static constexpr int32_t ContentItem_04Index = 17;
    static constexpr int32_t ContentItem_05Index = 18;
    static constexpr int32_t ContentItem_11Index = 24;
    static constexpr int32_t ContentItem_15Index = 28;
    static constexpr int32_t ContentItem_18Index = 32;
    static constexpr int32_t contentItemMaxCount = 9999;
    static constexpr int kShopGradeCount = 4;

    enum class CollectToolType : int32_t { shovel = 0, pickaxe = 1, axe = 2 };

    struct CollectToolInfo {
        CollectToolType collectToolType = CollectToolType::shovel;
        SpriteRef icon;
        int32_t minLevel = 0;

        // Text of "ItemName_CollectTool_" + the tool type's name.
        std::string GetName() const;
        // Text of "ItemDesc_CollectTool_" + the tool type's name.
        std::string GetDescription() const;
    };

    // The fixed content drop chances that defeated monsters roll, by position.
    static const std::array<ContentDropInfo, 8> dropContentsItemInfos;

    std::vector<CollectToolInfo> collectToolInfos;

    std::unordered_map<int32_t, std::shared_ptr<const ContentInfo>> dict;
    std::vector<const ContentResourceItem*> cachedResourceItems;
    std::vector<const PotionContentItem*> cachedPotionItems;
    std::vector<const StoneContentItem*> cachedStoneItems;
    std::vector<const CardBoxContentItem*> cachedCardBoxItem;
    std::unordered_map<int32_t, std::shared_ptr<const ItemInfo>> dataDict;
    std::vector<const SkillItemContentData*> cachedSkillItemDatas;

    using ShopItemLists = std::array<std::vector<const BaseContentItem*>, kShopGradeCount>;

    // The table, loaded on the first call (a missing or bad table is logged; under strict checking it throws
    // ContentError instead).
    static ScriptableContents& Instance();
    // The record of a content index; null (logged once per index) when no item carries it.
    static const ContentInfo* GetContentInfo(int32_t index);
    // The shared record, for holders that outlive a lookup.
    static std::shared_ptr<const ContentInfo> GetContentInfoShared(int32_t index);
    // The sellable stock by grade 0..3, built on the first call and kept.
    const ShopItemLists& GetNpcShopItemInfos();
    // The content data record of an index, or null.
    const ItemInfo* GetContentData(int32_t index) const;

    // Reads the table from a content folder (tables/ScriptableContents.json, tables/ContentItems/,
    // tables/ContentDatas/ under `contentRoot`). Problems go to `problems`; bad rows are left out.
    static std::unique_ptr<ScriptableContents> Load(ContentProblems& problems);

    static void ResetForTests();

private:
    void LoadContents(ContentProblems& problems);
    std::unique_ptr<ShopItemLists> npcShopItemInfos;
};

std::string_view CollectToolTypeName(ScriptableContents::CollectToolType type);

}  // namespace game
