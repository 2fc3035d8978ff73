/*
 * Checks and one worker thread share numbered probes under one mutex: a check raises the wanted
 * number when no probe is under way, and the worker runs a trivial read with the mutex released,
 * then publishes the outcome under that number.
 */
#include "server/store_probe.hpp"

#include <fmt/format.h>

#include <exception>

#include "server/store/store.hpp"

namespace server {

// The thread starts last, because thread_ is declared after the members that Run uses.
StoreProbe::StoreProbe(Store& store) : store_(store), thread_([this] { Run(); }) {}

StoreProbe::~StoreProbe() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    asked_.notify_all();
    thread_.join();
}

std::optional<std::string> StoreProbe::Problem() {
    std::unique_lock lock(mutex_);
    const auto now = std::chrono::steady_clock::now();
    const auto unanswered = [&] {
        return fmt::format("the database has not answered for {:.1f} s",
                           std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count());
    };
    if (running_ && now - started_ >= kWait) return unanswered();
    if (!running_) {
        running_ = true;
        started_ = now;
        ++wanted_;
        asked_.notify_all();
    }
    // With a probe already under way this is its number, so concurrent checks share one read; a
    // late joiner still waits up to kWait of its own.
    const uint64_t probe = wanted_;
    if (!answered_.wait_for(lock, kWait, [&] { return finished_ >= probe; })) return unanswered();
    return problem_;
}

void StoreProbe::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        asked_.wait(lock, [this] { return stopping_ || wanted_ > finished_; });
        if (stopping_) return;
        const uint64_t probe = wanted_;
        lock.unlock();
        std::optional<std::string> problem;
        try {
            store_.Read([](db::Connection& db) { db.Cached("SELECT 1")->Step(); });
        } catch (const std::exception& e) {
            problem = e.what();
        }
        lock.lock();
        problem_ = std::move(problem);
        finished_ = probe;
        running_ = false;
        answered_.notify_all();
    }
}

}  // namespace server
