#include <algorithm>

#include "game/core/player/player.hpp"
#include "game/core/stand_ins/mission_stand_ins.hpp"

// Operations of the player's mission, movement, quest and season pass roles, with the least behaviour the
// character's start-up and late step rely on. Their roles replace these bodies.

namespace game {

const BaseMissionItemInfo* ProgressMissionSlot::MissionItemInfo() const {
    if (!cachedMissionItemInfo) cachedMissionItemInfo = ScriptableMissionItem::Instance().Find(IntKey);
    return cachedMissionItemInfo;
}

ProgressMissionSlot* Player::GetMainMissionSlot() {
    return progressMissions.empty() ? nullptr : &progressMissions[mainMissionSlotIndex];
}

bool Player::MissionAccept(int32_t missionItemKey, ProgressMissionSlot* target) {
    if (!target) {
        progressMissions.push_back({});
        target = &progressMissions.back();
    }
    target->IntKey = missionItemKey;
    target->Progress = 0;
    target->ResetCache();
    return true;
}

bool Player::MissionExcute(int32_t missionItemKey, int32_t amount, bool) {
    for (size_t i = 0; i < progressMissions.size(); ++i) {
        ProgressMissionSlot& slot = progressMissions[i];
        if (slot.IntKey != missionItemKey) continue;
        const BaseMissionItemInfo* item = slot.MissionItemInfo();
        if (!item || slot.Progress >= item->goal) return false;
        slot.Progress = std::min(item->goal, slot.Progress + amount);
        return true;
    }
    return false;
}

void TalkPropMissionItemInfo::OnTalkProp(Player* player, bool gate, int32_t index) const {
    if (player && isGate == gate && propIndex == index) player->MissionExcute(intKey, 1, false);
}

int32_t MainMissionInfo::GetMainMissionOrder(int32_t mainMissionKey) {
    const auto& infos = mainInfos();
    for (size_t i = 0; i < infos.size(); ++i)
        if (infos[i].intKey == mainMissionKey) return static_cast<int32_t>(i);
    return 0;
}

void Player::QuestExcute(QuestType, QuestGoalType, int32_t amount) {
    ++questReports;
    reportedKills += amount;
}

void Player::QuestExuteLevel(QuestType) {}

bool Player::SeasonPass_MonsterKill(int32_t) {
    ++seasonPassKillReports;
    return true;
}

}  // namespace game
