#pragma once

namespace game {

class Player;
struct MissionRewardInfo;

// A finished mission's reward: the items go to the holdings (each listed by the common reward popup) and the
// experience to the level.
void GiveMissionReward(Player& player, const MissionRewardInfo& reward);

}  // namespace game
