#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/frame_system.hpp"

namespace engine {

class Object;
class Scene;
class Tween;

// Steps the tweens of one scene once per frame, after the components' Update, in the order they were made.
// It is made on first use and goes with its scene: tweens of an unloaded scene stop without callbacks.
class TweenManager final : public FrameSystem {
public:
    TweenManager() = default;
    ~TweenManager() override;

    // The scene's manager, made on first use; a scene that is never stepped (templates) uses the active scene's.
    static TweenManager& Get(Scene& scene);
    // The manager of the target's scene, or of the active scene when there is no target.
    static TweenManager& ForTarget(const Object* target);

    void Add(std::shared_ptr<Tween> tween);
    void Update(double dt) override;

    // Kills the tweens bound to the target (not those inside sequences); answers how many.
    int KillTweensOf(const Object* target, bool complete);
    int KillAll(bool complete);
    // Whether a live tween bound to the target is playing.
    bool IsTweening(const Object* target) const;
    // Live tweens, sequences counted once with their content.
    size_t activeCount() const;

private:
    void Compact();

    std::vector<std::shared_ptr<Tween>> tweens_;
    std::vector<std::shared_ptr<Tween>> added_;
    bool stepping_ = false;
};

}  // namespace engine
