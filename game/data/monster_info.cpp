/*
 * Builds a monster's shown texts by joining a fixed prefix with its name or element and passing
 * the key to GameUtil::GetLocalizedText.
 */
#include "game/data/monster_info.hpp"

#include <iterator>

#include "engine/text/format.hpp"
#include "game/data/game_util.hpp"

namespace game {
namespace {

// Looked up by the numeric value of ElementType, so the entries must stay in that enum's order.
constexpr const char* kElementNames[] = {"normal", "fire", "water", "grass", "earth", "dark", "light", "max"};

}  // namespace

std::string MonsterInfo::GetLocalizedName() const { return GetLocalizedName(monsterName); }
std::string MonsterInfo::GetLocalizedName(const std::string& name) {
    return GameUtil::GetLocalizedText("Monster_Name_" + name);
}

std::string MonsterInfo::GetCardName() const {
    return engine::Format(GameUtil::GetLocalizedText("Item_Name_MonsterCard"), GetLocalizedName());
}

std::string MonsterInfo::GetElementTypeName(ElementType element) {
    // A negative value wraps to a huge index, fails the bound check and is printed as its number:
    // -1 gives "-1".
    const auto i = static_cast<size_t>(element);
    return i < std::size(kElementNames) ? kElementNames[i] : std::to_string(static_cast<int>(i));
}

std::string MonsterInfo::GetElementName(ElementType element) {
    return GameUtil::GetLocalizedText("UIConst_Element_" + GetElementTypeName(element));
}

std::string MonsterInfo::GetElementText() const {
    return GetElementName(atkElementType) + " / " + GetElementName(defElementType);
}

}  // namespace game
