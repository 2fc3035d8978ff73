/*
 * Holds the current announcer in one static pointer that is set from outside and does not own it.
 */
#include "game/crafting/monster_get_announcer.hpp"

namespace game {

namespace {
MonsterGetAnnouncer*& Slot() {
    static MonsterGetAnnouncer* announcer = nullptr;
    return announcer;
}
}  // namespace

MonsterGetAnnouncer::~MonsterGetAnnouncer() {
    // Another announcer may have been registered since, and it must stay.
    if (Slot() == this) Slot() = nullptr;
}

MonsterGetAnnouncer* MonsterGetAnnouncer::Instance() { return Slot(); }
void MonsterGetAnnouncer::SetInstance(MonsterGetAnnouncer* announcer) { Slot() = announcer; }

}  // namespace game
