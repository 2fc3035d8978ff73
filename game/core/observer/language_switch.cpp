#include <string>

#include "engine/text/localization.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/data/game_util.hpp"

namespace game {

// Switching the language tells every open screen through the hub, so the step stands with the hub.
void GameUtil::SetLanguage(std::string_view languageName) {
    const std::string before = engine::Localization::CurrentLanguageCode();
    engine::Localization::SetLanguage(languageName, true);
    if (engine::Localization::CurrentLanguageCode() != before && !ObserverManager::IsInstanceNull())
        ObserverManager::Instance().Notify(LanguageChangedMessage(before));
}

}  // namespace game
