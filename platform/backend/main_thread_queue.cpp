/*
 * Holds callbacks in one process-wide list guarded by a mutex, and runs them in the order they
 * were queued; a std::exception from one is logged and the rest still run.
 */
#include "platform/backend/main_thread_queue.hpp"

#include <exception>

#include "engine/log/log.hpp"

namespace platform {

MainThreadQueue& MainThreadQueue::Instance() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::ResetForTests() {
    auto& q = Instance();
    std::lock_guard lock(q.mutex_);
    q.actions_.clear();
}

void MainThreadQueue::Enqueue(std::function<void()> action) {
    // Calling an empty std::function throws std::bad_function_call, so empty ones are turned away
    // here rather than failing later in RunAll.
    if (!action) return;
    std::lock_guard lock(mutex_);
    actions_.push_back(std::move(action));
}

void MainThreadQueue::RunAll() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(actions_);
    }
    for (auto& action : batch) {
        try {
            action();
        } catch (const std::exception& e) {
            engine::Log::Error("A main-thread action failed: {}", e.what());
        }
    }
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return actions_.size();
}

}  // namespace platform
