#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/data/content_problems.hpp"
#include "game/data/sprite_ref.hpp"
#include "game/data/stage_type.hpp"

namespace game {

// What every dungeon table shares: key, kind, daily free entries, paid entries, level gate, icons and map. The
// tables live in the folder "Dungeons/" (content/tables/Dungeons), one asset per row, and are found by key.
class ScriptableDungeonBase {
public:
    static constexpr const char* FolderName = "Dungeons";

    virtual ~ScriptableDungeonBase() = default;

    // The asset's own name; the name and description terms are formed from it.
    std::string assetName;
    int32_t _intKey = std::numeric_limits<int32_t>::min();
    DungeonType dungeonType = DungeonType::None;
    int32_t enterCount = 0;
    bool enableRubyEnter = false;
    int32_t minLevel = 0;
    SpriteRef dungeonIcon;
    SpriteRef rewardIcon;
    int32_t mapIndex = 0;

    int32_t intKey() const { return _intKey; }
    // Text of "Dungeon_Name_" / "Dungeon_Desc_" + the asset name.
    std::string GetName() const;
    std::string GetDesc() const;
    // The price of the next paid entry when extraCount entries were made today beyond the free ones.
    static int64_t GetRubyEnterPrice(int32_t extraCount) { return extraCount; }

    // Every dungeon table by key; built on first use and kept for the run. Empty while the folder cannot be read
    // into a dictionary (each access then tries again).
    static const std::map<int32_t, const ScriptableDungeonBase*>& dict();
    static const ScriptableDungeonBase* Find(int32_t key);
    static void LoadAll();

    // Reads the folder, reporting every problem with file, row and field; the tables read are handed back.
    static std::vector<std::unique_ptr<ScriptableDungeonBase>> ReadFolder(ContentProblems& problems);
    // The tables a test made in place of the content folder (cleared by ResetForTests).
    static void SetTablesForTests(std::vector<std::unique_ptr<ScriptableDungeonBase>> tables);
    static void ResetForTests();
};

// Kinds with the base fields only, found through the dictionary alone.
class ScriptableDungeonAdvance : public ScriptableDungeonBase {};
class ScriptableDungeonCoopTower : public ScriptableDungeonBase {};
class ScriptableDungeonGuild : public ScriptableDungeonBase {};
class ScriptableDungeonTower : public ScriptableDungeonBase {};
class ScriptableDungeonWave : public ScriptableDungeonBase {};
class ScriptableDungeonWaveGold : public ScriptableDungeonBase {};

}  // namespace game
