#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace server {

// A few threads of their own for password hashing: a flood of sign-ins then waits here rather than taking the
// threads that answer every other call, and memory stays bounded by the number of threads.
class PasswordPool {
public:
    PasswordPool(int threads, std::size_t maxQueued);
    ~PasswordPool();
    PasswordPool(const PasswordPool&) = delete;
    PasswordPool& operator=(const PasswordPool&) = delete;

    // Queues the job; false (the job is dropped) when maxQueued jobs are already waiting or the pool stopped.
    bool Submit(std::function<void()> job);
    // Lets running jobs finish, drops the waiting ones and joins the threads.
    void Stop();

private:
    void Run();

    std::size_t maxQueued_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopped_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace server
