#pragma once

namespace game {

// A device clock the game cannot count with: before 2021, the start of the game's minute counts. A clock set past
// 2262, which the system's time cannot hold, reads as a time before 1970 and is one too. Logs it and tells the
// player through the clock's screen (whose button ends the game), or ends the game when there is none; false when
// the clock is usable.
bool TellIfDeviceClockUnusable();

}  // namespace game
