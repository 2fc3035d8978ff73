/*
 * Runs queued jobs on a fixed set of threads, handing them from Submit to Run through one deque
 * guarded by the mutex. Once Stop sets the flag, Submit refuses new jobs and each thread leaves
 * after the job it is in.
 */
#include "server/accounts/password_pool.hpp"

#include <algorithm>

#include "engine/log/log.hpp"

namespace server {

PasswordPool::PasswordPool(int threads, std::size_t maxQueued) : maxQueued_(std::max<std::size_t>(1, maxQueued)) {
    for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { Run(); });
}

PasswordPool::~PasswordPool() { Stop(); }

bool PasswordPool::Submit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (stopped_ || jobs_.size() >= maxQueued_) return false;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
}

void PasswordPool::Stop() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        if (stopped_ && threads_.empty()) return;
        stopped_ = true;
        // Swapped out so that the dropped jobs, and whatever they captured, are destroyed after
        // the lock is released.
        dropped.swap(jobs_);
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
    threads_.clear();
}

void PasswordPool::Run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopped_ || !jobs_.empty(); });
            if (stopped_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // An exception leaving the thread's function would end the whole process.
        try {
            job();
        } catch (const std::exception& e) {
            engine::Log::Error("A password check failed: {}", e.what());
        }
    }
}

}  // namespace server
