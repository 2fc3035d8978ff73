/*
 * Drives coroutines step by step. Begin runs one to its first wait, where WaitAwaiter records the
 * condition in the promise, and Tick resumes it once that condition is met. A nested routine is
 * stored in its parent's promise, so ticking the outermost one reaches the innermost first.
 */
#include "engine/core/routine.hpp"

#include <exception>

#include "engine/core/time.hpp"
#include "engine/log/log.hpp"

namespace engine {
namespace {
// Absorbs rounding in summed frame times: a wait until 0.5 is over at 0.4999995 instead of costing
// another frame.
constexpr double kTimeEpsilon = 1e-6;

bool WaitIsOver(Routine::promise_type& p) {
    if (p.wait == Routine::WaitKind::None) return true;
    if (Time::frameCount() <= p.suspendedFrame) return false;
    switch (p.wait) {
        case Routine::WaitKind::Seconds:
            return Time::time() + kTimeEpsilon >= p.until;
        case Routine::WaitKind::Realtime:
            return Time::unscaledTime() + kTimeEpsilon >= p.until;
        case Routine::WaitKind::NextFrame:
            return true;
        case Routine::WaitKind::Until:
            // An empty predicate counts as fulfilled, so it cannot block the routine forever.
            return !p.predicate || p.predicate();
        case Routine::WaitKind::While:
            return !p.predicate || !p.predicate();
        default:
            return true;
    }
}
}  // namespace

Routine::promise_type::~promise_type() {
    // Destroying a parent also frees its unfinished child, and through that child's promise any
    // deeper ones.
    if (child) child.destroy();
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrows the current exception so that its type can be told apart. Once this returns,
        // the routine is at its final suspend point and counts as finished, so an awaiting parent
        // carries on.
        throw;
    } catch (const std::exception& e) {
        Log::Error("A routine stopped on an exception: {}", e.what());
    } catch (...) {
        Log::Error("A routine stopped on an unknown exception.");
    }
}

bool Routine::NestedAwaiter::await_suspend(Handle parent) {
    child.resume();
    if (child.done()) {
        child.destroy();
        child = {};
        // Returning false resumes the parent at once, so a child that never waits costs no frame.
        return false;
    }
    parent.promise().child = std::exchange(child, {});
    return true;
}

bool Routine::Begin(Handle h) {
    h.resume();
    return h.done();
}

bool Routine::Tick(Handle h) {
    if (h.done()) return true;
    promise_type& p = h.promise();
    if (p.child) {
        if (!Tick(p.child)) return false;
        // Freed before the parent resumes, because the parent may await another routine and fill
        // child again.
        p.child.destroy();
        p.child = {};
    } else if (!WaitIsOver(p)) {
        return false;
    }
    // Cleared before resuming, since resume() may record the next wait in these same fields.
    p.wait = WaitKind::None;
    p.predicate = nullptr;
    h.resume();
    return h.done();
}

namespace routine_detail {
void WaitAwaiter::await_suspend(Routine::Handle h) {
    Routine::promise_type& p = h.promise();
    p.wait = kind;
    p.suspendedFrame = Time::frameCount();
    if (kind == Routine::WaitKind::Seconds) p.until = Time::time() + amount;
    if (kind == Routine::WaitKind::Realtime) p.until = Time::unscaledTime() + amount;
    p.predicate = std::move(predicate);
}
}  // namespace routine_detail

}  // namespace engine
