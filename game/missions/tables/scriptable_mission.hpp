#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/data/mission_info.hpp"
#include "game/data/sprite_ref.hpp"

namespace game {

class ContentProblems;
class Player;
class ScriptableMissionItem;
class ScriptableDialogue;
struct ProgressMissionSlot;

// A character and the sub missions it offers, in offering order (by mission key in the data).
struct MissionStartNpcInfo {
    int32_t npcIntKey = 0;
    std::vector<int32_t> subMissionInfos;
};

// One key item of the main line.
struct MainMissionItemInfo {
    SpriteRef itemIcon;
    std::string itemName;
    std::string itemDesc;
};

// Every mission: the main line in its order, the sub missions, who offers which, and the key items of the line.
class ScriptableMission {
public:
    static constexpr std::string_view DataName = "ScriptableMission";
    static constexpr int32_t SubMissionMaxChapterCount = 10;
    static constexpr int32_t SubMissionMaxChapterBitCount = 10;

    std::vector<MainMissionItemInfo> mainMissionItemInfos;
    std::vector<SpriteRef> mainMissionIcons;
    std::vector<SpriteRef> SubMissionChapterIcons;
    std::vector<MainMissionInfo> mainInfos;
    std::vector<SubMissionInfo> subInfos;
    std::vector<MissionStartNpcInfo> missionStartNpcInfos;
    std::unordered_map<int32_t, std::vector<const BaseMissionInfo*>> missionStartNpcDict;
    std::unordered_map<int32_t, const BaseMissionInfo*> dict;

    static ScriptableMission& Instance();
    int32_t GetMainMissionIndex(int32_t missionIntKey) const;
    int32_t GetMainMissionIndex(const ProgressMissionSlot* slot) const;
    static std::string GetChapterText(int32_t chapterIndex);
    // Where a main-line item the item table no longer has led: for an item retired from a known place, the item
    // that followed it there; else the item that follows, in the line's order, the nearest lower key still on the
    // line (a mission's items are keyed in the order they come), or the line's first item when none is lower; 0 when
    // the line holds no item the item table has.
    int32_t MainLineItemAfterMissing(int32_t missingItemKey, const ScriptableMissionItem& items) const;
    bool CanAccept(const Player& player, const BaseMissionInfo& mission, bool checkLevel) const;
    const BaseMissionInfo* Find(int32_t key) const;
    // Builds dict and missionStartNpcDict; repeated keys are problems and keep the first entry.
    void BuildLookups(ContentProblems* problems = nullptr);

    static std::unique_ptr<ScriptableMission> Load(ContentProblems& problems);
    static std::unique_ptr<ScriptableMission> FromJson(const nlohmann::json& doc, const std::string& file,
                                                       ContentProblems& problems);
    static void SetInstanceForTests(std::unique_ptr<ScriptableMission> table);
    static void ResetForTests();
};

// Checks the two mission tables against each other and the tables they name: every mission's items exist and
// belong to it, items name missions, dialogues (when the dialogue table is given) and move point groups that exist.
void CheckMissionTables(const ScriptableMission& missions, const ScriptableMissionItem& items,
                        const ScriptableDialogue* dialogue, ContentProblems& problems);

}  // namespace game
