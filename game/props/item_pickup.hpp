#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
struct Sprite;
}

namespace game {

// What kind of thing the player picked up, for the pick-up list's wording and merging. Portals have a kind of
// their own: a custom monster's key can equal a monster's, and a portal must not add up with that monster's cards.
enum class PickupKind : int32_t {
    Contents = 0,
    Weapon = 1,
    Equip = 2,
    Monster = 3,
    MonsterCard = 4,
    Quest = 5,
    MonsterPortal = 6
};

// The name of what was picked up, written in the language shown when its row comes.
using PickupName = std::function<std::string()>;

struct PendingPickup {
    PickupKind kind = PickupKind::Contents;
    int32_t key = 0;
    PickupName name;
    std::vector<const engine::Sprite*> sprites;
    double amount = 0;
};

}  // namespace game
