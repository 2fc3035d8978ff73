#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace platform {

// Actions handed to the main thread from any thread; the game runs them once per frame. RunAll takes the list
// out under the lock and runs it outside, so an action may enqueue another (it runs on the next RunAll).
class MainThreadQueue {
public:
    static MainThreadQueue& Instance();
    static void ResetForTests();

    void Enqueue(std::function<void()> action);
    void RunAll();
    std::size_t Pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> actions_;
};

}  // namespace platform
