#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class GameObject;
class TextRenderer;
class Transform;
}  // namespace engine

namespace game {

class TweenPosition;
class UIDamageTextController;
class UITweener;

// The timing of a floating damage text and its three operations.
class UIBaseDamageText : public engine::Component {
public:
    float distance = 0;
    // Seconds the text stays once it started to show.
    float showTime = 1;
    // The tweeners on the final form, gathered once when the text object is created.
    std::vector<engine::Ref<UITweener>> damageTextTweeners;
    float shownTime = 0;
    double damage = 0;
    // False while the text waits out its start delay.
    bool isPlaying = false;
    float startDelay = 0;
    engine::Ref<UIDamageTextController> controller;
    bool notLocalPlayer = false;

    virtual void PlayDamageText() {}
    virtual void Initialize(double damage, engine::Color color, bool sideFlag, float startDelay, bool isMiss,
                            UIDamageTextController* controller, bool notLocalPlayer);
    virtual void Despawn() {}

    void VisitFields(engine::FieldVisitor& v) override;
};

// The number shown where an actor was hit, healed or missed: hidden while it waits, then an effect form until the
// first effect tweener finishes, then the coloured number; it goes back to the pool showTime seconds after it
// started to show. Its look and motion come from the template.
class UIDamageText : public UIBaseDamageText {
public:
    static const std::string missText;
    // The pool keeps texts under the template's name.
    static constexpr const char* poolKey = "DamageTextPrefab";

    float moveDelayTime = 0.2f;
    engine::Ref<engine::TextRenderer> damageText;
    engine::Ref<engine::GameObject> obj_damageText;
    engine::Ref<engine::TextRenderer> effectText;
    engine::Ref<engine::GameObject> obj_effectText;
    engine::Ref<TweenPosition> tweenPos;
    engine::Ref<engine::Transform> trans_randomPos;
    std::vector<engine::Ref<UITweener>> effectTextTweeners;

    void Initialize(double damage, engine::Color color, bool sideFlag, float startDelay, bool isMiss,
                    UIDamageTextController* controller, bool notLocalPlayer) override;
    void PlayDamageText() override;
    // Switches from the effect form to the final form.
    void ShowDamageText();
    void Despawn() override;

    void Awake() override;
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace game
