/*
 * Plays tweens and callbacks placed on one timeline as a single tween. The building calls keep the
 * entries sorted by time and extend built_, and are refused once the sequence has started; Startup
 * then settles duration_. Render splits the old and new positions into loop and offset, maps them
 * to timeline times with Local, and lets Drive move the entries between them. Since a callback may
 * end the sequence, Drive reports whether to go on.
 */
#include "engine/tween/sequence.hpp"

#include <algorithm>
#include <cmath>

#include "engine/log/log.hpp"

namespace engine {

// Local passes the timeline through the ease, so a linear one keeps the entries at their placed
// times.
Sequence::Sequence() { SetEase(Ease::Linear); }

Sequence::~Sequence() = default;

// Searches nested sequences too, so that CanAdd can refuse a cycle in which two sequences would
// drive each other.
bool Sequence::Holds(const Tween* tween) const {
    for (const Entry& e : entries_) {
        if (!e.tween) continue;
        if (e.tween.get() == tween) return true;
        if (auto* inner = dynamic_cast<const Sequence*>(e.tween.get()); inner && inner->Holds(tween)) return true;
    }
    return false;
}

// Stops at the first reason that applies; the null test must stay ahead of the checks that read
// the tween.
bool Sequence::CanAdd(const std::shared_ptr<Tween>& tween, const char* operation) const {
    const char* refusal = nullptr;
    if (startedUp() || !IsActive()) {
        refusal = "the sequence has already started";
    } else if (!tween) {
        refusal = "no tween was given";
    } else if (tween.get() == this) {
        refusal = "a sequence cannot hold itself";
    } else if (!tween->IsActive()) {
        refusal = "the tween was killed";
    } else if (tween->IsNested()) {
        refusal = "the tween is already in a sequence";
    } else if (tween->startedUp()) {
        refusal = "the tween has already started";
    } else if (auto* inner = dynamic_cast<const Sequence*>(tween.get()); inner && inner->Holds(this)) {
        refusal = "the tween holds this sequence";
    }
    if (refusal) Log::Warning("Sequence {} refused: {}.", operation, refusal);
    return refusal == nullptr;
}

void Sequence::Place(double at, const std::shared_ptr<Tween>& tween) {
    if (!std::isfinite(at) || at < 0.0) at = 0.0;
    // From here CanAdd refuses this tween everywhere, so it cannot get two places.
    tween->nested_ = true;
    tween->isPlaying_ = false;
    // An endless tween would leave the timeline without a finite end.
    if (tween->loops_ < 0) {
        Log::Warning("A tween with infinite loops was placed in a sequence: it plays one loop.");
        tween->loops_ = 1;
    }
    if (tween->speedBased_) {
        Log::Warning("A speed-based tween was placed in a sequence: its speed is taken as its duration.");
        tween->speedBased_ = false;
    }
    // Entries with equal times keep the order in which they were added, and play forward in that
    // order.
    auto pos =
        std::upper_bound(entries_.begin(), entries_.end(), at, [](double t, const Entry& e) { return t < e.at; });
    entries_.insert(pos, Entry{at, tween, nullptr});
    lastAt_ = at;
    // A tween at 2 with delay 0.5 and total duration 1 ends at 3.5; the timeline grows only if
    // that is past its present end.
    built_ = std::max(built_, at + tween->delay_ + tween->TotalDuration());
    duration_ = built_;
}

void Sequence::PlaceCallback(double at, TweenCallback callback) {
    if (!std::isfinite(at) || at < 0.0) at = 0.0;
    auto pos =
        std::upper_bound(entries_.begin(), entries_.end(), at, [](double t, const Entry& e) { return t < e.at; });
    entries_.insert(pos, Entry{at, nullptr, std::move(callback)});
    lastAt_ = at;
    built_ = std::max(built_, at);
    duration_ = built_;
}

bool Sequence::Append(const std::shared_ptr<Tween>& tween) {
    if (!CanAdd(tween, "Append")) return false;
    Place(built_, tween);
    return true;
}

bool Sequence::Join(const std::shared_ptr<Tween>& tween) {
    if (!CanAdd(tween, "Join")) return false;
    // lastAt_ is where the latest entry was placed, not where it ends: after appending tweens of 2
    // and 3 seconds to an empty sequence, a joined one also starts at 2.
    Place(lastAt_, tween);
    return true;
}

bool Sequence::Insert(double atPosition, const std::shared_ptr<Tween>& tween) {
    if (!CanAdd(tween, "Insert")) return false;
    Place(atPosition, tween);
    return true;
}

bool Sequence::AppendInterval(double seconds) {
    if (startedUp() || !IsActive()) {
        Log::Warning("Sequence AppendInterval refused: the sequence has already started.");
        return false;
    }
    // A Join after the interval starts where the interval begins. A zero, negative or non-finite
    // length adds no time but still moves lastAt_.
    lastAt_ = built_;
    if (std::isfinite(seconds) && seconds > 0.0) built_ += seconds;
    duration_ = built_;
    return true;
}

bool Sequence::AppendCallback(TweenCallback callback) {
    if (startedUp() || !IsActive()) {
        Log::Warning("Sequence AppendCallback refused: the sequence has already started.");
        return false;
    }
    PlaceCallback(built_, std::move(callback));
    return true;
}

bool Sequence::InsertCallback(double atPosition, TweenCallback callback) {
    if (startedUp() || !IsActive()) {
        Log::Warning("Sequence InsertCallback refused: the sequence has already started.");
        return false;
    }
    PlaceCallback(atPosition, std::move(callback));
    return true;
}

// In timeline order, without callbacks; the sequence keeps ownership of the tweens.
std::vector<Tween*> Sequence::tweens() const {
    std::vector<Tween*> out;
    for (const Entry& e : entries_)
        if (e.tween) out.push_back(e.tween.get());
    return out;
}

double Sequence::LastEnd() const {
    // Starting from built_ keeps a trailing interval in the length.
    double end = built_;
    for (const Entry& e : entries_)
        if (e.tween) end = std::max(end, e.at + e.tween->delay_ + e.tween->TotalDuration());
    return end;
}

bool Sequence::Startup() {
    // Entries may have been set up further after they were placed.
    duration_ = LastEnd();
    // Fresh means the start of the timeline has not been played yet, so the next forward step must
    // include entries lying exactly on it.
    fresh_ = true;
    return true;
}

double Sequence::Local(int loop, double inLoop) const {
    if (duration_ <= 0.0) return 0.0;
    double u = inLoop / duration_;
    // Odd yoyo loops run backwards: with duration 4 and a linear ease, offset 1 in loop 1 maps to
    // 3.
    if (loopType_ == LoopType::Yoyo && loop % 2 == 1) u = 1.0 - u;
    double eased = EasedFactor(static_cast<float>(u));
    // Back and elastic eases leave 0..1, but the timeline has nothing beyond its ends.
    return std::clamp(eased * duration_, 0.0, duration_);
}

// Forward steps cover (from, to], or [from, to] when fresh; backward steps cover [to, from).
// Adjoining steps thus fire a callback once: one at 1 fires in 0.5 to 1 and not again in 1 to 1.5.
// Returns false when a callback or tween has made the sequence inactive or changed its serial, and
// the caller must then stop.
bool Sequence::Drive(double from, double to, bool fresh, bool fire, uint32_t serial) {
    auto alive = [&] { return IsActive() && serial == this->serial(); };
    if (to > from || (to == from && fresh)) {
        for (size_t i = 0; i < entries_.size(); ++i) {
            Entry& e = entries_[i];
            if (!e.tween) {
                if ((fresh ? e.at >= from : e.at > from) && e.at <= to && fire && e.callback) {
                    // Calling a copy keeps the function alive even if its entry changes while it
                    // runs.
                    TweenCallback f = e.callback;
                    f();
                    if (!alive()) return false;
                }
                continue;
            }
            Tween& t = *e.tween;
            if (t.killed_) continue;
            double start = e.at + t.delay_;
            double total = t.TotalDuration();
            double end = start + total;
            if (start > to) continue;
            // An entry ending exactly at `from` was finished by the step before, unless it has
            // never started, as a zero-length tween may not have.
            if (end < from || (end == from && !fresh && t.startedUp())) continue;
            // The clamp lands a tween on its exact end when the step jumps past it.
            t.MoveTo(std::clamp(to - start, 0.0, total), fire, to >= start);
            if (!alive()) return false;
        }
    } else if (to < from) {
        // Last entry first, so where two tweens set the same value the earlier one has the final
        // word.
        for (size_t i = entries_.size(); i-- > 0;) {
            Entry& e = entries_[i];
            if (!e.tween) {
                if (e.at >= to && e.at < from && fire && e.callback) {
                    TweenCallback f = e.callback;
                    f();
                    if (!alive()) return false;
                }
                continue;
            }
            Tween& t = *e.tween;
            // A tween that never started has nothing to undo.
            if (t.killed_ || !t.startedUp()) continue;
            double start = e.at + t.delay_;
            double total = t.TotalDuration();
            double end = start + total;
            if (start > from || (start == from && total > 0.0)) continue;
            if (end < to) continue;
            t.MoveTo(std::clamp(to - start, 0.0, total), fire, to >= start && total <= 0.0);
            if (!alive()) return false;
        }
    }
    return true;
}

// Jumps the entries to one end with firing off. Rewinding goes last to first, leaving the values
// of the earliest tweens in place.
void Sequence::ResetEntries(bool toEnd) {
    if (toEnd) {
        for (Entry& e : entries_)
            if (e.tween && !e.tween->killed_) e.tween->MoveTo(e.tween->TotalDuration(), false, true);
    } else {
        for (size_t i = entries_.size(); i-- > 0;) {
            Entry& e = entries_[i];
            if (e.tween && !e.tween->killed_ && e.tween->startedUp()) e.tween->MoveTo(0.0, false, false);
        }
    }
}

void Sequence::Render(double oldPosition, double newPosition, bool fire, bool towardEnd) {
    // Taken before anything runs, so Drive can notice a change made by a callback.
    const uint32_t serial = this->serial();
    bool forward = newPosition > oldPosition || (newPosition == oldPosition && towardEnd);
    // With no length there are no positions to compare, so fresh_ alone records whether the
    // entries have played.
    if (duration_ <= 0.0) {
        if (towardEnd && fresh_) {
            fresh_ = false;
            Drive(0.0, 0.0, true, fire, serial);
        } else if (!towardEnd && !fresh_) {
            fresh_ = true;
            ResetEntries(false);
        }
        return;
    }
    int k0, k1;
    double p0, p1;
    Split(oldPosition, k0, p0);
    Split(newPosition, k1, p1);
    bool fresh = fresh_ && forward;
    if (forward) fresh_ = false;
    bool ok = true;
    if (k0 == k1) {
        ok = Drive(Local(k0, p0), Local(k1, p1), fresh, fire, serial);
    } else if (k1 > k0) {
        // Finishes the old loop before entering the new one. With duration 2, a step from 1.5 to
        // 2.5 drives 1.5 to 2, rewinds, then drives 0 to 0.5 as fresh so that callbacks at 0 fire
        // again.
        ok = Drive(Local(k0, p0), Local(k0, duration_), fresh, fire, serial);
        if (ok && loopType_ != LoopType::Yoyo) {
            ResetEntries(false);
            ok = Drive(0.0, Local(k1, p1), true, fire, serial);
        } else if (ok) {
            // A yoyo loop begins where the last one ended, so nothing is rewound, and not being
            // fresh keeps a callback at the turn from firing twice.
            ok = Drive(Local(k1, 0.0), Local(k1, p1), false, fire, serial);
        }
    } else {
        ok = Drive(Local(k0, p0), Local(k0, 0.0), false, fire, serial);
        if (ok && loopType_ != LoopType::Yoyo) {
            // Going back into an earlier loop, the entries must first stand at their ends for
            // Drive to have something to undo.
            ResetEntries(true);
            ok = Drive(duration_, Local(k1, p1), false, fire, serial);
        } else if (ok) {
            ok = Drive(Local(k1, duration_), Local(k1, p1), false, fire, serial);
        }
    }
    // Back at the start, so the next forward step includes time 0 again; skipped if a callback cut
    // the drive short.
    if (ok && !forward && newPosition <= 0.0) fresh_ = true;
}

void Sequence::OnKilled() {
    for (Entry& e : entries_)
        if (e.tween) e.tween->KillNow(false);
}

}  // namespace engine
