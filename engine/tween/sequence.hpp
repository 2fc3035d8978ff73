#pragma once

#include <memory>
#include <vector>

#include "engine/tween/tween.hpp"

namespace engine {

// A timeline of tweens and callbacks. Tweens placed in it are driven by it alone: each runs over its own span
// (its delay, then all its loops) as the sequence's position passes, in order of their start times (reverse
// order when going back), so a tween that starts where another ends takes its start value from that end.
// Callbacks run when the position passes their time in either direction. A sequence's own ease (Linear unless
// set) shapes the whole timeline. Loops go round by Restart or Yoyo; Incremental loops restart too.
// A sequence takes no more entries once it has started playing.
class Sequence final : public Tween {
public:
    Sequence();
    ~Sequence() override;

    // Each refuses (logged, false) a tween that is empty, killed, already playing or in a sequence, or that is
    // this sequence or holds it, and anything once this sequence has started.
    bool Append(const std::shared_ptr<Tween>& tween);
    // At the start time of the last entry added.
    bool Join(const std::shared_ptr<Tween>& tween);
    bool Insert(double atPosition, const std::shared_ptr<Tween>& tween);
    bool AppendInterval(double seconds);
    bool AppendCallback(TweenCallback callback);
    bool InsertCallback(double atPosition, TweenCallback callback);

    // Tweens held, in start order.
    std::vector<Tween*> tweens() const;

protected:
    bool Startup() override;
    void Render(double oldPosition, double newPosition, bool fire, bool towardEnd) override;
    void OnKilled() override;

private:
    struct Entry {
        double at = 0.0;
        std::shared_ptr<Tween> tween;
        TweenCallback callback;
    };

    bool CanAdd(const std::shared_ptr<Tween>& tween, const char* operation) const;
    bool Holds(const Tween* tween) const;
    void Place(double at, const std::shared_ptr<Tween>& tween);
    void PlaceCallback(double at, TweenCallback callback);
    double Local(int loop, double inLoop) const;
    // Drives entries from one timeline time to another; false when the sequence was killed or moved meanwhile.
    bool Drive(double from, double to, bool fresh, bool fire, uint32_t serial);
    void ResetEntries(bool toEnd);
    double LastEnd() const;

    std::vector<Entry> entries_;
    double lastAt_ = 0.0;
    double built_ = 0.0;
    bool fresh_ = true;
};

}  // namespace engine
