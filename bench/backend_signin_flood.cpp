// Wrong-password flood against the backend service on loopback: 32 loops sign in with wrong passwords as fast as
// they can (real Argon2id cost) while one client times a public call (server.time) every few milliseconds.
// Prints its latency, how the sign-ins were answered and the memory; fails when p99 is above 20 ms.
// TAMER_FLOOD_LOOPS (default 32) and TAMER_FLOOD_SECONDS (default 10) change the size.

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "bench/process_figures.hpp"
#include "platform/backend/http_connection.hpp"
#include "protocol/operations.hpp"
#include "server/service.hpp"

namespace {

using Steady = std::chrono::steady_clock;

using bench::EnvInt;
using bench::ResidentKb;

}  // namespace

int main() {
    const int loops = EnvInt("TAMER_FLOOD_LOOPS", 32);
    const int seconds = EnvInt("TAMER_FLOOD_SECONDS", 10);
    constexpr double kP99BudgetMs = 20.0;
    auto dir = std::filesystem::temp_directory_path() / ("tamer-flood-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);

    server::ServiceSettings settings;
    settings.database = dir / "service.db";
    server::Service service(settings);
    service.AddDefaultModules();
    service.Start();
    auto address = *platform::ServiceAddress::Parse(service.Url());
    const std::vector<std::string> ids = {"target0", "target1", "target2", "target3"};
    {
        platform::HttpConnection setup(address, std::chrono::seconds(20));
        for (const auto& id : ids) {
            std::string error;
            auto reply = setup.Post(protocol::PathOf(protocol::op::kSignUp),
                                    fmt::format(R"({{"id":"{}","password":"password1"}})", id), "", error);
            if (!reply || reply->status != 201) {
                fmt::print("sign-up of {} failed\n", id);
                return 1;
            }
        }
    }
    long memoryBefore = ResidentKb();

    std::atomic<bool> stop{false};
    std::atomic<int64_t> limited{0}, wrong{0}, busy{0}, other{0};
    std::atomic<long> memoryPeak{memoryBefore};
    std::vector<std::thread> threads;
    for (int i = 0; i < loops; ++i) {
        threads.emplace_back([&, i] {
            platform::HttpConnection connection(address, std::chrono::seconds(20));
            const std::string body =
                fmt::format(R"({{"id":"{}","password":"wrong-pass"}})", ids[static_cast<std::size_t>(i) % ids.size()]);
            while (!stop) {
                std::string error;
                auto reply = connection.Post(protocol::PathOf(protocol::op::kSignIn), body, "", error);
                int status = reply ? reply->status : 0;
                (status == 429 ? limited : status == 401 ? wrong : status == 503 ? busy : other)++;
            }
        });
    }

    platform::HttpConnection probe(address, std::chrono::seconds(20));
    std::vector<double> latencies;
    int64_t probeFailures = 0;
    auto end = Steady::now() + std::chrono::seconds(seconds);
    while (Steady::now() < end) {
        std::string error;
        auto start = Steady::now();
        auto reply = probe.Post(protocol::PathOf(protocol::op::kServerTime), "{}", "", error);
        latencies.push_back(std::chrono::duration<double, std::milli>(Steady::now() - start).count());
        if (!reply || reply->status != 200) ++probeFailures;
        memoryPeak = std::max(memoryPeak.load(), ResidentKb());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    stop = true;
    for (auto& t : threads) t.join();

    std::sort(latencies.begin(), latencies.end());
    auto pct = [&](double p) {
        return latencies.empty() ? 0.0 : latencies[static_cast<std::size_t>(p * (latencies.size() - 1))];
    };
    fmt::print("sign-in flood: {} wrong-password loops for {} s\n", loops, seconds);
    fmt::print(
        "  server.time          {} calls, {} failed; ms p50 {:.2f}  p99 {:.2f}  max {:.2f}  (budget p99 {:.0f})\n",
        latencies.size(), probeFailures, pct(0.5), pct(0.99), pct(1.0), kP99BudgetMs);
    fmt::print("  sign-ins             {} answered 429, {} 401, {} 503, {} other\n", limited.load(), wrong.load(),
               busy.load(), other.load());
    fmt::print("  resident memory KB   before {}  peak {}\n", memoryBefore, memoryPeak.load());
    service.Stop();
    std::filesystem::remove_all(dir);
    return probeFailures == 0 && other == 0 && pct(0.99) <= kP99BudgetMs ? 0 : 1;
}
