/*
 * Fills a result line either from an item and a numeric amount or from a picture and text that are
 * already prepared.
 */
#include "game/dungeons/dungeon_result_line.hpp"

#include <utility>

#include "engine/text/format.hpp"
#include "game/data/item_info.hpp"
#include "game/dungeons/number_text.hpp"

namespace game {

// A null item is allowed and leaves the picture empty; the name and amount are still set.
DungeonResultLine::DungeonResultLine(const ItemInfo* item, double amount, std::string name, bool numberText)
    : lineIcon(item ? item->image : SpriteRef{}),
      lineName(std::move(name)),
      lineAmount(numberText ? "x " + NumberText::Format(amount) : engine::Format("x {0}", amount)) {}

DungeonResultLine::DungeonResultLine(SpriteRef icon, std::string amountText, std::string name)
    : lineIcon(std::move(icon)), lineName(std::move(name)), lineAmount(std::move(amountText)) {}

}  // namespace game
