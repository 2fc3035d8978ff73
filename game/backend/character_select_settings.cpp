/*
 * Sets the stored mark to 0 and saves the preferences in one call.
 */
#include "game/backend/character_select_settings.hpp"

#include "engine/app/player_prefs.hpp"

namespace game {

void CharacterSelectSettings::GPGSLoadSetting() {
    engine::PlayerPrefs::SetInt("GPGSLoad", 0);
    engine::PlayerPrefs::Save();
}

}  // namespace game
