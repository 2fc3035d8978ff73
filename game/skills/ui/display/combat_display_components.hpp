#pragma once

namespace game {

// Registers the health bar, the damage text controller, the damage text and the tweens their templates use, by
// type name; safe to call more than once.
void RegisterCombatDisplayComponents();

}  // namespace game
