#include "game/ui/tween/tween_animation_group.hpp"

#include "engine/core/fields.hpp"

namespace game {

namespace {
template <typename F>
void ForEach(const std::vector<engine::Ref<engine::TweenAnimation>>& list, F&& f) {
    // By index and re-reading the size, so a callback that changes the list cannot leave a dangling iterator.
    for (size_t i = 0; i < list.size(); ++i)
        if (engine::TweenAnimation* a = list[i].get()) f(*a);
}
}  // namespace

void TweenAnimationGroup::DOPause() {
    ForEach(tweenAnimations, [](engine::TweenAnimation& a) { a.Pause(); });
}

void TweenAnimationGroup::DORestart() {
    ForEach(tweenAnimations, [](engine::TweenAnimation& a) { a.Restart(); });
}

void TweenAnimationGroup::DORewind() {
    ForEach(tweenAnimations, [](engine::TweenAnimation& a) { a.Rewind(); });
}

void TweenAnimationGroup::DoGoto(float to, bool andPlay) {
    ForEach(tweenAnimations, [&](engine::TweenAnimation& a) { a.Goto(to, andPlay); });
}

void TweenAnimationGroup::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("tweenAnimations", tweenAnimations);
}

}  // namespace game
