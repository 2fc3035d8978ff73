#pragma once

#include "game/core/screens/screen_slot.hpp"

namespace game {

class CostumeInfo;
struct MissionRelicInfo;
struct MonsterInfo;

// The fanfare for something newly gained: a monster (after a delay its caller chooses), a costume or a relic level.
// The player core announces through it; the screen that plays it installs itself when it is built.
class MonsterGetAnnouncer : public ScreenSlot<MonsterGetAnnouncer> {
public:
    virtual ~MonsterGetAnnouncer() = default;
    virtual void DelayOpen(const MonsterInfo* monster, float delay) = 0;
    virtual void Open(const CostumeInfo& costume) = 0;
    virtual void Open(const MissionRelicInfo& relic) = 0;
    // True from an announcement being armed until its show ends.
    virtual bool IsWaitOrShow() const = 0;
};

}  // namespace game
