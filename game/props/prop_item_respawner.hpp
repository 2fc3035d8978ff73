#pragma once

namespace game {

class PropItem;

// What a depleted prop item asks of the spawner that placed it once its respawn time comes; the stage's prop
// spawner answers it.
class PropItemRespawner {
public:
    // Seconds until a refused placing is asked again.
    static constexpr float RetryDelay = 0.5f;

    // Places the item again; false when it cannot now.
    virtual bool SpawnPropItem(PropItem* item) = 0;

protected:
    ~PropItemRespawner() = default;
};

}  // namespace game
