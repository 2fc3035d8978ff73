#pragma once

#include <string>
#include <vector>

#include "game/data/content_item_assets.hpp"
#include "game/data/costume_info.hpp"
#include "game/data/equip_info.hpp"
#include "game/data/json_field.hpp"
#include "game/data/record_descriptor.hpp"
#include "game/data/scriptable_character_sprites.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/data/scriptable_dialogue.hpp"

namespace game {

inline constexpr std::string_view kCollectToolTypeNames[3] = {"shovel", "pickaxe", "axe"};

template <>
struct JsonField<ScriptableContents::CollectToolType>
    : JsonEnumField<ScriptableContents::CollectToolType, kCollectToolTypeNames, 3> {
    static std::string TypeName() { return "CollectToolType"; }
};

// The descriptors of every record kind the content tables hold.
const RecordDescriptor<RecipeContentItemInfo>& RecipeContentItemInfoDescriptor();
const RecordDescriptor<RecipeContentInfo>& RecipeContentInfoDescriptor();
const RecordDescriptor<PortalInfo>& PortalInfoDescriptor();
// An item with a count of at least 1, as the shop, the stage and the reward tables list them.
const RecordDescriptor<ScriptableItemAndAmount>& ItemAndAmountDescriptor();
const RecordDescriptor<SkillTableInfo>& SkillTableInfoDescriptor();

const RecordDescriptor<ScriptableContentItem>& ScriptableContentItemDescriptor();
const RecordDescriptor<ScriptableContentItem_ETC>& ScriptableContentItemEtcDescriptor();
const RecordDescriptor<ScriptableContentItem_CardBox>& ScriptableContentItemCardBoxDescriptor();
const RecordDescriptor<ScriptableContentItem_Potion>& ScriptableContentItemPotionDescriptor();
const RecordDescriptor<ScriptableContentItem_SummonStone>& ScriptableContentItemSummonStoneDescriptor();
const RecordDescriptor<ScriptableContentItem_Warp>& ScriptableContentItemWarpDescriptor();
const RecordDescriptor<ScriptableContentData>& ScriptableContentDataDescriptor();
const RecordDescriptor<ScriptableContentData_SkillItem>& ScriptableContentDataSkillItemDescriptor();
const RecordDescriptor<ScriptableContents::CollectToolInfo>& CollectToolInfoDescriptor();

const RecordDescriptor<WeaponInfo>& WeaponInfoDescriptor();
const RecordDescriptor<ArmorInfo>& ArmorInfoDescriptor();
const RecordDescriptor<CostumeInfo>& CostumeInfoDescriptor();
const RecordDescriptor<DialogueInfo>& DialogueInfoDescriptor();
const RecordDescriptor<ScriptableCharacterSprites::SpriteInfo>& SpriteInfoDescriptor();

// A record kind as the data reference lists it.
struct RecordDoc {
    std::string name;
    std::string baseName;
    std::string meaning;
    std::vector<FieldDoc> fields;
    size_t inheritedCount = 0;
};

// One content file or folder and what it holds.
struct TableFileDoc {
    std::string path;
    std::string meaning;
    std::string layout;
    std::vector<std::string> recordKinds;
    std::vector<std::string> tableRules;
};

// The record kinds and files of the data tables themselves; each subsystem above lists its own beside them.
std::vector<RecordDoc> DataRecordDocs();
std::vector<TableFileDoc> DataTableFileDocs();

template <typename Row>
RecordDoc DocOf(const RecordDescriptor<Row>& d) {
    RecordDoc doc{d.name(), d.baseName(), d.meaning(), {}, d.inheritedCount()};
    for (const auto& e : d.entries()) doc.fields.push_back(e.doc);
    return doc;
}

}  // namespace game
