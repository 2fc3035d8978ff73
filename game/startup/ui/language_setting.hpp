#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine

namespace game {

// The small panel of the options that asks before switching the display language.
class LanguageSetting : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;

    void OpenPanel();
    void ClosePanel();
    bool IsOpen() const;
    void OnClickLanguage(std::string languageName);
    void OnClickWillUpdate();

    // Gives every text on the scene's screens that shows a term of the language `fromLanguage` that term's text in
    // the current language. Answers how many texts changed.
    static int RelabelScreens(engine::Scene& scene, const std::string& fromLanguage);

    static LanguageSetting* Create(engine::Transform* parent);
    static void RegisterMethods();
};

}  // namespace game
