/*
 * Passes each call on to a list of tweens that Collect gathers when Awake runs it; a tween added
 * afterwards stays out until Collect runs again. The two Collect versions differ in where they
 * search, and the playback calls work on whichever list results.
 */
#include "game/core/tween/tween_controller.hpp"

#include "engine/core/game_object.hpp"

namespace game {

namespace {
// The size is read again on each pass, so a list that shrinks or grows during the walk is still
// indexed within bounds. Entries whose tween is gone are skipped.
template <typename F>
void ForEach(std::vector<engine::Ref<UITweener>>& tweens, F f) {
    // By index: an operation may start callbacks that touch the list's owner.
    for (size_t i = 0; i < tweens.size(); ++i)
        if (UITweener* t = tweens[i].get()) f(*t);
}
}  // namespace

void TweenController::Collect() {
    _tweens.clear();
    for (UITweener* t : GetComponents<UITweener>()) _tweens.emplace_back(t);
}

void TweensController::Collect() {
    _tweens.clear();
    for (UITweener* t : GetComponentsInChildren<UITweener>(false)) _tweens.emplace_back(t);
}

void TweenController::Play() {
    ForEach(_tweens, [](UITweener& t) { t.Play(); });
}
void TweenController::PlayForward() {
    ForEach(_tweens, [](UITweener& t) { t.PlayForward(); });
}
void TweenController::PlayReverse() {
    ForEach(_tweens, [](UITweener& t) { t.PlayReverse(); });
}
void TweenController::Stop() {
    ForEach(_tweens, [](UITweener& t) { t.Stop(); });
}
void TweenController::ResetToBeginning() {
    ForEach(_tweens, [](UITweener& t) { t.ResetToBeginning(); });
}
// Looks at the first collected entry alone: if that tween is gone nothing is reset, even when
// later ones are alive.
void TweenController::ResetToBeginningFirstOnly() {
    if (_tweens.empty()) return;
    if (UITweener* t = _tweens.front().get()) t->ResetToBeginning();
}
void TweenController::SetEnableAll(bool enabled) {
    ForEach(_tweens, [enabled](UITweener& t) { t.SetEnabled(enabled); });
}
void TweenController::SetDurationAll(float duration) {
    ForEach(_tweens, [duration](UITweener& t) { t.duration = duration; });
}

}  // namespace game
