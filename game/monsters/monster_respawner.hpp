#pragma once

namespace game {

class Monster;

// What a dead monster asks of the spawner that placed it once its respawn time comes; the stage's mob spawner
// answers it.
class MonsterRespawner {
public:
    // Places the monster again as a fresh variant; false when it cannot now.
    virtual bool SpawnMonster(Monster* monster) = 0;

protected:
    ~MonsterRespawner() = default;
};

}  // namespace game
