#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"
#include "game/data/scriptable_contents.hpp"

namespace game {

class Player;
class ScriptableItemAndAmount;
class SpriteAnimationList;

// What the breakable props share: the strike's damage by the player's tool level, the optional camera shake, and
// the handing out of item-and-amount rewards with their drops.

// 2 when the player's level reaches the tool's minimum level, else 1.
int32_t PropHitDamage(const Player& player, ScriptableContents::CollectToolType tool);
// Shakes the camera with strength 1 when skill effects are shown.
void ShakePropHit();
// Credits each entry and shows a drop from `at` for content, weapon and armour entries.
void GivePropRewards(Player& player, const std::vector<ScriptableItemAndAmount>& rewards, engine::Vector2 at);
// A content drop of `amount` from `at`.
void SpawnContentDrop(Player& player, const ContentInfo& info, double amount, engine::Vector2 at);
// The first or last frame of a row of a prop's animations, skipped without animations.
void ShowPropFrame(SpriteAnimationList* animations, int32_t row, bool last);

}  // namespace game
