#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

// A stepwise routine: a C++20 coroutine started by a component (`StartCoroutine(Fade())`) and resumed once per
// frame after Update until it finishes. It is stopped when its component is disabled, its object deactivated, or
// either destroyed. Write routines as member functions (or lambdas without captures) so that their state lives in
// the coroutine frame, not in a temporary that is gone after the first suspension.
//
//   engine::Routine Blink() {
//       co_await engine::WaitSeconds(0.5f);
//       co_await engine::NextFrame();
//       co_await engine::WaitUntil([this] { return ready; });
//       co_await OtherRoutine();  // runs it to completion first
//   }
class Routine {
public:
    enum class WaitKind : uint8_t { None, Seconds, Realtime, NextFrame, Until, While };

    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0.0;
        int64_t suspendedFrame = 0;
        std::function<bool()> predicate;
        Handle child;  // a nested routine awaited by this one, owned here

        promise_type() = default;
        promise_type(const promise_type&) = delete;
        ~promise_type();
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine inside another runs it now until its first wait, then every frame until it ends.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    NestedAwaiter operator co_await() && { return NestedAwaiter{Release()}; }

    // Steps a started routine once if its wait is over. Returns true when it has finished.
    static bool Tick(Handle h);
    // Runs a fresh routine up to its first wait. Returns true when it has already finished.
    static bool Begin(Handle h);

private:
    explicit Routine(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Identifies a started routine for StopCoroutine. Empty (0) when the routine could not start or ended at once.
struct RoutineHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace routine_detail {
struct WaitAwaiter {
    Routine::WaitKind kind;
    double amount = 0.0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace routine_detail

// Waits for this many seconds of scaled game time (Time::time()); resumes in a later frame, never the same one.
inline routine_detail::WaitAwaiter WaitSeconds(double seconds) { return {Routine::WaitKind::Seconds, seconds, {}}; }
// Waits for this many seconds of unscaled time (ignores the time scale).
inline routine_detail::WaitAwaiter WaitRealtime(double seconds) { return {Routine::WaitKind::Realtime, seconds, {}}; }
// Resumes in the next frame.
inline routine_detail::WaitAwaiter NextFrame() { return {Routine::WaitKind::NextFrame, 0.0, {}}; }
// Resumes in the first later frame in which the predicate holds.
inline routine_detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return {Routine::WaitKind::Until, 0.0, std::move(predicate)};
}
// Resumes in the first later frame in which the predicate no longer holds.
inline routine_detail::WaitAwaiter WaitWhile(std::function<bool()> predicate) {
    return {Routine::WaitKind::While, 0.0, std::move(predicate)};
}

}  // namespace engine
