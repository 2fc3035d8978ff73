#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/tween/tween_animation.hpp"

namespace game {

// Drives a group of tween animations set up in the scene together: each call goes to every animation of the
// list, in list order. The animations belong to the scene; an entry whose animation is gone is passed over.
class TweenAnimationGroup : public engine::Component {
public:
    std::vector<engine::Ref<engine::TweenAnimation>> tweenAnimations;

    void DOPause();
    void DORestart();
    void DORewind();
    // To `to` seconds of every animation, playing on from there when andPlay is set.
    void DoGoto(float to, bool andPlay);

    void VisitFields(engine::FieldVisitor& v) override;
};

// The same group as the reward popup and its slots drive it: restarted together, or sent to a time together.
class TweenGroupController : public TweenAnimationGroup {
public:
    void Restart() { DORestart(); }
    void GoTo(float time, bool play) { DoGoto(time, play); }
};

}  // namespace game
