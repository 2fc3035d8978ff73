/*
 * Answers questions about missions from the tables that ScriptableMission holds: whether a
 * mission's conditions are met, which main mission follows, and which texts and icon to show. An
 * item finds its mission again through missionIntKey, and texts come from GameUtil by keys that
 * are stored or built from intKey. Pointers returned here lead into the tables, so callers borrow
 * them and must cope with nullptr.
 */
#include "game/data/mission_info.hpp"

#include "engine/text/format.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/missions/tables/scriptable_mission.hpp"
#include "game/town/scriptable_npc.hpp"

namespace game {

bool BaseMissionInfo::CheckPrerequisites(const Player& player, int32_t prevQuest, int32_t minLevel, bool checkLevel) {
    const auto& dict = ScriptableMission::Instance().dict;
    // A key missing from the table, or one of a mission that is no SubMissionInfo, sets no
    // condition and goes on to the level check.
    if (auto it = dict.find(prevQuest); it != dict.end()) {
        const auto* sub = dynamic_cast<const SubMissionInfo*>(it->second);
        if (sub && !player.IsCompletedMission(sub->chapterIndex, sub->bitIndex)) return false;
    }
    return !(checkLevel && player.level < minLevel);
}

const MainMissionInfo* MainMissionInfo::GetLastMainMission() {
    const auto& infos = ScriptableMission::Instance().mainInfos;
    return infos.empty() ? nullptr : &infos.back();
}

const MainMissionInfo* MainMissionInfo::GetNextMainMission(int32_t intKey) {
    const auto& infos = ScriptableMission::Instance().mainInfos;
    // Goes by list order, not by key order; the last mission and an unknown key both give nullptr.
    for (size_t i = 0; i < infos.size(); ++i)
        if (infos[i].intKey == intKey) return i + 1 < infos.size() ? &infos[i + 1] : nullptr;
    return nullptr;
}

std::string SubMissionInfo::GetName() const { return GameUtil::GetLocalizedText(startNameKey); }
std::string SubMissionInfo::GetDescription() const { return GameUtil::GetLocalizedText(startDescKey); }

const SpriteRef* SubMissionInfo::GetChapterIcon() const {
    const auto& icons = ScriptableMission::Instance().SubMissionChapterIcons;
    // A chapter outside the icon list gives nullptr instead of reading past it.
    if (chapterIndex < 0 || static_cast<size_t>(chapterIndex) >= icons.size()) return nullptr;
    return &icons[static_cast<size_t>(chapterIndex)];
}

std::string BaseMissionItemInfo::GetName() const {
    return GameUtil::GetLocalizedText(engine::Format("MissionItemName_{0}", intKey));
}

// Default for items without a place to walk to; position is still zeroed, so the caller reads a
// set value.
bool BaseMissionItemInfo::TryGetAutoMovePosition(engine::Vector3, engine::Vector3& position) const {
    position = {};
    return false;
}

std::string BaseMissionItemInfo::GetReportText() const {
    // An unknown endNpc falls through to the general text.
    if (talkCompleted) {
        if (const NpcInfo* npc = ScriptableNpc::Instance().FindNpcInfo(endNpc))
            return engine::Format(GameUtil::GetLocalizedText("UIConst_Mission_08"), npc->GetName());
    }
    return GameUtil::GetLocalizedText("UIConst_Mission_09");
}

std::string BaseMissionItemInfo::GetDetailDescription() const {
    return GameUtil::GetLocalizedText(engine::Format("MissionItemDetailDesc_{0}", intKey));
}

const BaseMissionInfo* BaseMissionItemInfo::GetMissionInfo() const {
    const auto& dict = ScriptableMission::Instance().dict;
    auto it = dict.find(missionIntKey);
    return it == dict.end() ? nullptr : it->second;
}

}  // namespace game
