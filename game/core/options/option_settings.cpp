/*
 * Changes single settings outside the options screen: a setter updates the shared static field, so
 * readers see the new value at once, and then writes the same value to PlayerPrefs.
 */
#include "game/core/options/option_settings.hpp"

#include "engine/app/player_prefs.hpp"

namespace game {

using engine::PlayerPrefs;

void OptionSettings::SetMoveIndex(int32_t index) {
    // An index above 2 wraps to 0, so stepping on from JoyPad (2 + 1 = 3) gives Touch_JoyPad.
    moveIndex = index > 2 ? 0 : index;
    PlayerPrefs::SetInt("MoveIndex", moveIndex);
}

void OptionSettings::SetUsePotion(int32_t key) {
    usePotionIntKey = key;
    PlayerPrefs::SetInt("UsePotionIntKey", key);
}

void OptionSettings::SetUseFood(int32_t key) {
    useFoodIntKey = key;
    PlayerPrefs::SetInt("UseFoodIntKey", key);
}

void OptionSettings::SetUseStone(int32_t key) {
    useStoneIntKey = key;
    PlayerPrefs::SetInt("UseStoneIntKey", key);
}

void OptionSettings::SetAutoPotionType(int32_t type) {
    autoPotionType = type;
    PlayerPrefs::SetInt("AutoPotionType", type);
}

void OptionSettings::SetAutoFoodType(int32_t type) {
    autoFoodType = type;
    PlayerPrefs::SetInt("AutoFoodType", type);
}

}  // namespace game
