#pragma once

#include <functional>
#include <vector>

#include "engine/core/math.hpp"

namespace game {

class Entity;

// Keeps the names over actors, and their speech bubbles, from drawing over one another. Every name stays at its
// actor's name anchor until another name or bubble already placed there takes the room; then it rises just above
// that one, and its actor's bubble rises with it. The mark over an NPC's head stands just above its name. The local
// player's name is placed first, then NPCs', other players', summons' and the rest, nearer the bottom of the screen
// first within each kind. A name that no longer needs the room it rose to settles back down over a few frames.
class NameLabelLayout {
public:
    // Space left between two labels, world units.
    static constexpr float Gap = 0.04f;
    // How fast a risen label settles back, world units per second.
    static constexpr float SettleSpeed = 3.0f;
    // Height of the speech bubble above its actor's name anchor, world units (the bubble's place when it is made).
    static constexpr float BubbleAboveName = 0.7f;

    // The parts of the view that the screen's controls cover, as shares of the view from its bottom-left corner;
    // names keep out of them. None without a play screen.
    static std::function<std::vector<engine::Rect>()> coveredParts;

    // Places the labels of the given actors (null entries are skipped); dt is the frame time.
    static void Arrange(const std::vector<Entity*>& actors, double dt);
};

}  // namespace game
