/*
 * Keeps two lists of shared tweens: one that is stepped, and a waiting list that takes additions
 * while a step runs, so callbacks can start tweens without disturbing the loop. Update steps the
 * first list, then Compact drops finished and nested tweens and moves the waiting ones in. The
 * kill calls leave a tween in its list for Compact to remove, and skip Compact during a step
 * because Update runs it at the end.
 */
#include "engine/tween/tween_manager.hpp"

#include <algorithm>

#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/tween/tween.hpp"

namespace engine {

TweenManager::~TweenManager() {
    // Handles must read empty once the scene is gone, without a callback into a scene being torn down.
    for (auto& t : tweens_) t->KillNow(false);
    for (auto& t : added_) t->KillNow(false);
}

TweenManager& TweenManager::Get(Scene& scene) {
    Scene* target = scene.isLive() ? &scene : &SceneManager::GetActiveScene();
    if (auto* m = target->GetService<TweenManager>()) return *m;
    auto* m = target->AdoptSystem(std::make_unique<TweenManager>());
    // Registering the manager as a service lets the next Get find it instead of adopting a second
    // one.
    target->SetService<TweenManager>(m);
    return *m;
}

TweenManager& TweenManager::ForTarget(const Object* target) {
    Scene* scene = nullptr;
    if (auto* go = dynamic_cast<const GameObject*>(target)) {
        scene = go->scene();
    } else if (auto* c = dynamic_cast<const Component*>(target)) {
        scene = c->scene();
    }
    return Get(scene ? *scene : SceneManager::GetActiveScene());
}

void TweenManager::Add(std::shared_ptr<Tween> tween) {
    if (!tween) return;
    (stepping_ ? added_ : tweens_).push_back(std::move(tween));
}

void TweenManager::Update(double dt) {
    const double unscaled = Time::unscaledDeltaTime();
    stepping_ = true;
    // Tweens made during the step (by callbacks) wait for the next frame.
    const size_t count = tweens_.size();
    // Indexes below count stay valid: while stepping_ is set, Add appends to added_ and the kill
    // calls do not compact.
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<Tween> t = tweens_[i];
        t->Step(dt, unscaled);
    }
    stepping_ = false;
    Compact();
}

void TweenManager::Compact() {
    // A tween whose target went while it was not stepped still ends through its kill callback.
    for (auto& t : tweens_)
        if (!t->killed_ && !t->TargetAlive()) t->KillNow(true);
    std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return !t->IsActive() || t->IsNested(); });
    for (auto& t : added_)
        if (t->IsActive() && !t->IsNested()) tweens_.push_back(std::move(t));
    // What remains is either moved-from pointers or tweens that ended or were nested while
    // waiting.
    added_.clear();
}

int TweenManager::KillTweensOf(const Object* target, bool complete) {
    if (!target) return 0;
    int killed = 0;
    auto killMatching = [&](std::vector<std::shared_ptr<Tween>>& list) {
        // Callbacks may add tweens while we kill: walk a copy.
        auto snapshot = list;
        for (auto& t : snapshot) {
            // Tested when the tween is reached, so one already ended by an earlier callback is not
            // counted.
            if (t->IsActive() && !t->IsNested() && t->hasTarget() && t->target() == target) {
                t->Kill(complete);
                ++killed;
            }
        }
    };
    killMatching(tweens_);
    // Copied after the first pass, so during a step it also covers matching tweens that callbacks
    // of that pass just added.
    killMatching(added_);
    if (!stepping_) Compact();
    return killed;
}

int TweenManager::KillAll(bool complete) {
    int killed = 0;
    // One copy covers both lists before the first kill, so tweens started by the kill callbacks
    // survive.
    auto snapshot = tweens_;
    snapshot.insert(snapshot.end(), added_.begin(), added_.end());
    for (auto& t : snapshot) {
        if (t->IsActive() && !t->IsNested()) {
            t->Kill(complete);
            ++killed;
        }
    }
    if (!stepping_) Compact();
    return killed;
}

bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    for (const auto* list : {&tweens_, &added_})
        for (const auto& t : *list)
            if (t->IsPlaying() && !t->IsNested() && t->hasTarget() && t->target() == target) return true;
    return false;
}

size_t TweenManager::activeCount() const {
    size_t n = 0;
    for (const auto* list : {&tweens_, &added_})
        for (const auto& t : *list)
            if (t->IsActive() && !t->IsNested()) ++n;
    return n;
}

}  // namespace engine
