#pragma once

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/accounts/accounts_module.hpp"
#include "server/info/info_module.hpp"
#include "tests/support/backend_service_fixture.hpp"
#include "tests/support/patience.hpp"

namespace test_support {

// Sees the password checks of a service's accounts module and, when asked, holds them in progress on the password
// threads, so that a test knows what was verified and can keep the password threads busy until it lets them go.
// Declare it before the service, which it must outlive.
class PasswordChecks {
public:
    PasswordChecks() = default;
    PasswordChecks(const PasswordChecks&) = delete;
    PasswordChecks& operator=(const PasswordChecks&) = delete;
    ~PasswordChecks() { Release(); }

    // A service with the observed accounts module and the module that answers server.time.
    BackendServiceOptions Options(std::function<void(server::ServiceSettings&)> configure,
                                  const server::Clock* clock = nullptr) {
        BackendServiceOptions options;
        options.clock = clock;
        options.configure = std::move(configure);
        options.addModules = [this](server::Service& service) {
            auto accounts = std::make_unique<server::AccountsModule>();
            accounts->SetPasswordObserver(
                [this](server::AccountsModule::PasswordStep step, const std::string& hash) { Observe(step, hash); });
            service.AddModule(std::move(accounts));
            service.AddModule(std::make_unique<server::InfoModule>());
        };
        return options;
    }

    // Checks that begin from now on wait in progress until Release.
    void Hold() {
        std::lock_guard lock(mutex_);
        holding_ = true;
    }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            holding_ = false;
        }
        changed_.notify_all();
    }
    // Waits (as long as only a hang outlasts) until Release, for a caller that must not try again before it.
    void WaitForRelease() {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, kPatience, [&] { return !holding_; });
    }

    // Waits until the dummy hash is made (its job no longer waits for a password thread).
    bool WaitForDummy() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kPatience, [&] { return dummyMade_; });
    }
    // Waits until `checks` are held in progress at once.
    bool WaitForHeld(int checks) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kPatience, [&] { return held_ >= checks; });
    }

    // The hashes verified so far, in order; Forget starts the list afresh.
    std::vector<std::string> Verified() {
        std::lock_guard lock(mutex_);
        return verified_;
    }
    void Forget() {
        std::lock_guard lock(mutex_);
        verified_.clear();
    }

private:
    void Observe(server::AccountsModule::PasswordStep step, const std::string& hash) {
        std::unique_lock lock(mutex_);
        if (step == server::AccountsModule::PasswordStep::DummyMade) {
            dummyMade_ = true;
        } else {
            verified_.push_back(hash);
            if (holding_) {
                ++held_;
                changed_.notify_all();
                // Bounded so that a failed test still gets its service stopped.
                changed_.wait_for(lock, kPatience, [&] { return !holding_; });
                --held_;
            }
        }
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    bool holding_ = false;
    bool dummyMade_ = false;
    int held_ = 0;
    std::vector<std::string> verified_;
};

}  // namespace test_support
