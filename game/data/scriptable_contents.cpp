/*
 * Defines the fixed content drop table and builds the localised name and description of collecting
 * tools from the tool type.
 */
#include "game/data/scriptable_contents.hpp"

#include "game/data/game_util.hpp"

namespace game {

// The size is part of the header's declaration, so adding a drop means changing it there too.
const std::array<ContentDropInfo, 8> ScriptableContents::dropContentsItemInfos = {
    ContentDropInfo(GoldIndex, 0.1f, 1, 2),
    ContentDropInfo(EnchantStoneIndex, 0.05f, 1, 1),
    ContentDropInfo(ContentItem_01Index, 0.1f, 1, 1),
    ContentDropInfo(ContentItem_02Index, 0.1f, 1, 1),
    ContentDropInfo(ContentItem_03Index, 0.1f, 1, 1),
    ContentDropInfo(ContentItem_04Index, 0.1f, 1, 1),
    ContentDropInfo(ContentItem_05Index, 0.15f, 1, 1),
    ContentDropInfo(ContentItem_18Index, 0.2f, 1, 1),
};

namespace {
// The enumeration's name, or its number for a value outside it.
std::string ToolName(ScriptableContents::CollectToolType type) {
    std::string_view name = CollectToolTypeName(type);
    return name.empty() ? std::to_string(static_cast<int32_t>(type)) : std::string(name);
}
}  // namespace

std::string ScriptableContents::CollectToolInfo::GetName() const {
    // A type of 5, which has no enumerator, would be looked up as "ItemName_CollectTool_5" if its
    // name comes back empty.
    return GameUtil::GetLocalizedText("ItemName_CollectTool_" + ToolName(collectToolType));
}

std::string ScriptableContents::CollectToolInfo::GetDescription() const {
    return GameUtil::GetLocalizedText("ItemDesc_CollectTool_" + ToolName(collectToolType));
}

}  // namespace game
