/*
 * Runs one pooled damage text from spawn to release. Initialize resets the state a reused object
 * still carries, Update counts down the start delay and then the display time, and PlayDamageText
 * starts the effect form. The first effect tweener's finish callback brings in the final number.
 * Awake must have gathered the tweeners before the text plays.
 */
#include "game/skills/ui/display/ui_damage_text.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/text_renderer.hpp"
#include "game/core/objects/game_object_pool.hpp"
#include "game/dungeons/number_text.hpp"
#include "game/skills/ui/display/ui_damage_text_controller.hpp"
#include "game/ui/tween/property_tweens.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

namespace {
// Gives an empty list for a null object, so the loops that play the tweeners need no check of
// their own.
std::vector<engine::Ref<UITweener>> TweenersOf(const engine::GameObject* object) {
    std::vector<engine::Ref<UITweener>> out;
    if (!object) return out;
    for (UITweener* tweener : object->GetComponents<UITweener>()) out.emplace_back(tweener);
    return out;
}

}  // namespace

// Ignores the colour, side and miss arguments, which concern the look. Clearing isPlaying sends a
// reused text back to its waiting phase.
void UIBaseDamageText::Initialize(double damage_, engine::Color, bool, float startDelay_, bool,
                                  UIDamageTextController* controller_, bool notLocalPlayer_) {
    damage = damage_;
    startDelay = startDelay_;
    controller = controller_;
    notLocalPlayer = notLocalPlayer_;
    isPlaying = false;
}

void UIBaseDamageText::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("distance", distance);
    v.Field("showTime", showTime);
}

const std::string UIDamageText::missText = "miss";

void UIDamageText::Awake() {
    damageTextTweeners = TweenersOf(obj_damageText.get());
    effectTextTweeners = TweenersOf(obj_effectText.get());
}

void UIDamageText::Initialize(double damage_, engine::Color color, bool sideFlag, float startDelay_, bool isMiss,
                              UIDamageTextController* controller_, bool notLocalPlayer_) {
    UIBaseDamageText::Initialize(damage_, color, sideFlag, startDelay_, isMiss, controller_, notLocalPlayer_);
    // One of nine points of a 0.25-unit grid around the spawn point.
    const int i = engine::Random::Range(0, 3);
    const int j = engine::Random::Range(0, 3);
    // Range with whole numbers leaves out the upper bound, so i and j are 0, 1 or 2; i = 0 and j =
    // 2 give the offset (-0.25, 0.25).
    if (trans_randomPos) trans_randomPos->SetLocalPosition({(i - 1) * 0.25f, (j - 1) * 0.25f, 0});
    const std::string text = isMiss ? missText : NumberText::Format(damage);
    if (damageText) {
        damageText->text = text;
        damageText->color = color;
    }
    // Both forms carry the same wording, but just the final number takes the colour passed in.
    if (effectText) effectText->text = text;
    shownTime = 0;
    // A reused text may have been moved by its last position tween, so it goes back to the origin.
    if (tweenPos) tweenPos->transform()->SetLocalPosition({0, 0, 0});
    widgets::Show(obj_damageText, false);
    widgets::Show(obj_effectText, false);
}

void UIDamageText::PlayDamageText() {
    widgets::Show(obj_effectText, true);
    if (tweenPos) tweenPos->PlayForward();
    for (const auto& tweener : effectTextTweeners)
        if (tweener) tweener->PlayForward();
    // Texts of other actors skip this notice.
    if (controller && !notLocalPlayer) controller->RefreshDespawnDelta(damage, this);
    // The callback is set again at each play and captures this text, which owns the step from
    // effect form to number.
    if (!effectTextTweeners.empty() && effectTextTweeners.front())
        effectTextTweeners.front()->onFinished = [this] { ShowDamageText(); };
    isPlaying = true;
}

void UIDamageText::ShowDamageText() {
    widgets::Show(obj_damageText, true);
    widgets::Show(obj_effectText, false);
    for (const auto& tweener : damageTextTweeners)
        if (tweener) tweener->PlayForward();
}

void UIDamageText::Despawn() {
    // No pool while the scene closes: the text stays and the release is tried again next frame.
    if (GameObjectPool::IsInstance()) GameObjectPool::Instance()->Despawn(poolKey, gameObject());
}

void UIDamageText::Update() {
    const float dt = engine::Time::deltaTime();
    // The delay is spent first, so a text with a delay of 0 starts in its first Update.
    if (!isPlaying) {
        startDelay -= dt;
        if (startDelay <= 0) PlayDamageText();
        return;
    }
    // Counting begins in the frame after the text started, and showTime covers the effect form and
    // the number together.
    shownTime += dt;
    if (shownTime >= showTime) Despawn();
}

void UIDamageText::VisitFields(engine::FieldVisitor& v) {
    UIBaseDamageText::VisitFields(v);
    v.Field("moveDelayTime", moveDelayTime);
    v.Field("damageText", damageText);
    v.Field("obj_damageText", obj_damageText);
    v.Field("effectText", effectText);
    v.Field("obj_effectText", obj_effectText);
    v.Field("tweenPos", tweenPos);
    v.Field("trans_randomPos", trans_randomPos);
}

}  // namespace game
