#pragma once

#include <condition_variable>
#include <mutex>

#include "server/store/store.hpp"

namespace test_support {

// Tells a test when writes have queued behind a write it holds (SQLite: each write queues behind the commit under
// way), so that it lets the held write go only once they wait for the same commit.
class QueuedWrites {
public:
    explicit QueuedWrites(server::Store& store) : store_(store) {
        store_.SetQueueObserver([this](int queued) {
            {
                std::lock_guard lock(mutex_);
                queued_ = queued;
            }
            changed_.notify_all();
        });
    }
    ~QueuedWrites() { store_.SetQueueObserver(nullptr); }
    QueuedWrites(const QueuedWrites&) = delete;
    QueuedWrites& operator=(const QueuedWrites&) = delete;

    // Waits until `writes` wait behind the held one; the next wait counts afresh.
    void WaitFor(int writes) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return queued_ >= writes; });
        queued_ = 0;
    }

private:
    server::Store& store_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int queued_ = 0;
};

}  // namespace test_support
