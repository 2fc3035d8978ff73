/*
 * Checks the dungeon tables against the rest of the content through lookups given by the caller.
 * ReadFolder reports faults inside the files themselves; the passes here then follow references
 * from trainers, summon floors and shop rows to monsters, items and texts. Missing records go to
 * problems, while text terms are handed to needTerm. All four lookups must be set, since calling
 * an empty std::function throws.
 */
#include "game/dungeons/tables/dungeon_content_check.hpp"

#include "engine/text/format.hpp"
#include "game/dungeons/tables/scriptable_dungeon_kinds.hpp"

namespace game {

void CheckDungeonContent(const DungeonContentLookups& lookups, ContentProblems& problems) {
    const std::string folder = "tables/" + std::string(ScriptableDungeonBase::FolderName);
    // These tables belong to this call and do not replace the ones behind dict(). Files that
    // ReadFolder rejected are absent here, so their terms are not requested.
    auto tables = ScriptableDungeonBase::ReadFolder(problems);
    for (const auto& t : tables) {
        const std::string by = "dungeon table " + t->assetName;
        lookups.needTerm("Dungeon_Name_" + t->assetName, by);
        lookups.needTerm("Dungeon_Desc_" + t->assetName, by);
        const std::string file = folder + "/" + t->assetName + ".json";
        if (const auto* trainer = dynamic_cast<const ScriptableDungeonTrainer*>(t.get())) {
            for (size_t i = 0; i < trainer->infos.size(); ++i) {
                const std::string row = "infos[" + std::to_string(i) + "]";
                // Zero marks an empty cell of the formation, so just positive keys are looked up.
                for (int32_t key : trainer->infos[i].groupInfo)
                    if (key > 0 && !lookups.customMonsterExists(key))
                        problems.Add(file, row, "groupInfo",
                                     "names custom monster " + std::to_string(key) + ", which does not exist");
                // Trainer names go by position: infos[0] needs "NPC_Name_trainer_0", so reordering
                // trainers also moves their names.
                lookups.needTerm(engine::Format("NPC_Name_trainer_{0}", static_cast<int32_t>(i)), by);
            }
            for (size_t i = 0; i < trainer->itemIcons.size(); ++i)
                lookups.needTerm(engine::Format("ItemName_TrainerDungeon_{0}", static_cast<int32_t>(i)), by);
        }
    }
    const std::string summonFile = folder + "/dungeon_summon.json";
    // Floors count from 0, so the last one checked is maxFloor - 1.
    for (int32_t floor = 0; floor < ScriptableDungeonSummon::maxFloor; ++floor) {
        const int32_t key = ScriptableDungeonSummon::GetFloorMonsterKey(floor);
        if (!lookups.monsterExists(key))
            problems.Add(summonFile, "floor " + std::to_string(floor), "",
                         "needs monster " + std::to_string(key) + ", which does not exist");
    }
    const auto& shop = ScriptableDungeonSummon::dungeonShopInfos();
    // An item is identified by its type and key together; the key alone is an index within one
    // type's table.
    for (size_t i = 0; i < shop.size(); ++i)
        if (!lookups.itemExists(shop[i].item.itemType, shop[i].item.itemIntKey))
            problems.Add(summonFile, "dungeon shop row " + std::to_string(i), "item",
                         "names an item that no table holds (key " + std::to_string(shop[i].item.itemIntKey) + ")");
    for (const char* term : {"ItemName_SummonDungeonItem", "ItemDesc_SummonDungeonItem", "ItemDesc_TrainerDungeon",
                             "UIConst_DungeonPopup_14", "UIConst_DungeonResult_01", "UIConst_DungeonResult_02",
                             "UIConst_Dungeon_13", "UIConst_Dungeon_18", "UIConst_Dungeon_19"})
        lookups.needTerm(term, "the dungeon screens");
}

}  // namespace game
