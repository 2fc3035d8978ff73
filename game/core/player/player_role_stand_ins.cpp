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

void Player::GoToHome() { WarpPosition(engine::Vector2(g_DefaultPosition)); }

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
