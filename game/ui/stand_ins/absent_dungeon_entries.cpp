/*
 * Opens no window: the two dungeon popups start play on the local player directly, if there is
 * one, and the two matching popups end the matching at once, so their callback runs before Open
 * returns.
 */
#include "game/backend/ranking_records.hpp"
#include "game/core/player/player.hpp"
#include "game/ui/stand_ins/absent_screens.hpp"

namespace game {

void UIDamageRaceDungeonPopup::Open() {
    Record("UIDamageRaceDungeonPopup.Open");
    if (Player* player = Player::localPlayer.get()) player->DamageRaceDungeonPlay();
}

void UIPvpDungeonPopup::Open() {
    Record("UIPvpDungeonPopup.Open");
    if (Player* player = Player::localPlayer.get()) player->PVPDungeonPlay();
}

void UIDungeonMatchingPopup::Open(const std::vector<RaceOpponentInfo>* users, const MatchingEnd& onMatchingEnd) {
    Record("UIDungeonMatchingPopup.Open");
    shownUserCount = users ? users->size() : 0;
    // A null list counts as 0 users above but is still passed on as null.
    if (onMatchingEnd) onMatchingEnd(users);
}

void UIPvpMatchingPopup::Open(const PvpOpponentInfo& opponent, int32_t rank, const MatchingEnd& onMatchingEnd) {
    Record("UIPvpMatchingPopup.Open");
    shownNickname = opponent.nickName;
    shownRank = rank;
    if (onMatchingEnd) onMatchingEnd(opponent);
}

}  // namespace game
