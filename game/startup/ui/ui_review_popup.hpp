#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Text;
}

namespace game {

// Asks a player of level 30 or more, once a minute in the default field, to rate the game in the store: two
// questions, the store page on the second yes, and never again after a no or a visit to the store.
class UIReviewPopup : public engine::Component {
public:
    static constexpr int32_t ReviewLevel = 30;
    static constexpr float CheckInterval = 60.0f;
    static constexpr const char* ReviewInsertKey = "ReviewInsert";

    engine::Ref<engine::ui::Text> ContentText;
    int reviewStep = 0;
    engine::Ref<engine::GameObject> Panel;
    bool isReviewChecked = false;
    float reviewCheckTimer = 0.0f;

    void OnYesButton();
    void OnNoButton();
    void SetReviewText();
    void OpenStorePage();
    void MarkReviewAsked();
    void CheckReview();
    bool IsOpen() const;

    void Update() override;

    static UIReviewPopup* Create(engine::Transform* parent);
    static void RegisterMethods();
};

}  // namespace game
