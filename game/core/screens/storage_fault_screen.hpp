#pragma once

#include "engine/app/damaged_file.hpp"
#include "game/core/screens/screen_slot.hpp"

namespace game {

// The notice that the disk or the folder of one of the game's files refused a write during play (`refused` names
// the file, the fault and the system's reason), over everything else, with one button that ends the game: what was
// saved before stays as it was. The in-game screen builds it; without it the refusal is only logged.
class StorageFaultScreen : public ScreenSlot<StorageFaultScreen> {
public:
    virtual ~StorageFaultScreen() = default;
    virtual void ShowStorageFault(const engine::DamagedFile& refused) = 0;
};

}  // namespace game
