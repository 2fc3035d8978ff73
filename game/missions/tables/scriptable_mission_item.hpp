#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/data/mission_item_kinds.hpp"
#include "game/data/sprite_ref.hpp"

namespace game {

class ContentProblems;

// Every mission item, one list per kind, and what the mission displays need per kind. Item keys form one key
// space over all kinds.
class ScriptableMissionItem {
public:
    static constexpr std::string_view DataName = "ScriptableMissionItem";

    SpriteRef killMonsterMissionIcon;
    SpriteRef movePositionMissionIcon;
    SpriteRef talkMissionIcon;
    SpriteRef itemMissionIcon;
    SpriteRef guideMissionIcon;
    // Template path of the world marker of a move point.
    std::string moveMissionPointTemplate;
    std::vector<KillMonsterMissionItemInfo> killMonsterMissionItemInfos;
    std::vector<MovePositionMissionItemInfo> movePositionMissionItemInfos;
    std::vector<TalkMissionItemInfo> talkMissionItemInfos;
    std::vector<ItemMissionItemInfo> itemMissionItemInfos;
    std::vector<GuideMissionItemInfo> guideMissionItemInfos;
    std::vector<TalkPropMissionItemInfo> talkPropMissionItemInfos;
    std::vector<ItemMissionItemMultiInfo> itemMissionItemMultiInfos;
    std::vector<MovePositionMissionPointInfo> movePositionMissionPointInfos;
    std::unordered_map<int32_t, const BaseMissionItemInfo*> dict;

    static ScriptableMissionItem& Instance();
    // The item under the key; null when there is none.
    const BaseMissionItemInfo* Find(int32_t key) const;
    const SpriteRef* GetMissionIcon(const BaseMissionItemInfo* item) const;
    const MovePositionMissionPointInfo* GetMovePositionPointInfo(int32_t index) const;
    // Files every item under its key; a repeated key is a problem and keeps the first item.
    void BuildLookups(ContentProblems* problems = nullptr);

    static std::unique_ptr<ScriptableMissionItem> Load(ContentProblems& problems);
    static std::unique_ptr<ScriptableMissionItem> FromJson(const nlohmann::json& doc, const std::string& file,
                                                           ContentProblems& problems);
    // Tests hand in a table built in code (its lookups built).
    static void SetInstanceForTests(std::unique_ptr<ScriptableMissionItem> table);
    static void ResetForTests();
};

}  // namespace game
