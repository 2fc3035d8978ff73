// Bounded load test of the backend service on loopback: many clients sign in (federated, as the game does) and
// keep writing and reading rows for a fixed time. Prints requests, failures, latency, rows lost and memory.
// TAMER_LOAD_CLIENTS (default 500) and TAMER_LOAD_SECONDS (default 60) change the size.

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "platform/backend/backend_client.hpp"
#include "protocol/identity_token.hpp"
#include "protocol/typed_value.hpp"
#include "server/service.hpp"

namespace {

using Steady = std::chrono::steady_clock;

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct ClientFigures {
    std::vector<double> latenciesMs;
    int64_t requests = 0;
    int64_t failures = 0;
    int64_t rowsWritten = 0;
    int64_t rowsFound = 0;
    std::string firstError;
};

void RunClient(int index, const std::string& url, const std::string& key, Steady::time_point start,
               Steady::time_point end, ClientFigures& out) {
    std::mt19937 random(static_cast<uint32_t>(index) * 7919u + 1u);
    platform::BackendClient client;
    client.Initialize({url, {}, std::chrono::seconds(30)});
    auto timed = [&](auto&& call) {
        auto t = Steady::now();
        platform::BackendResult r = call();
        out.latenciesMs.push_back(std::chrono::duration<double, std::milli>(Steady::now() - t).count());
        ++out.requests;
        if (!r.success) {
            ++out.failures;
            if (out.firstError.empty()) out.firstError = r.ToString();
        }
        return r;
    };
    // Sign-ins are spread over the first seconds, as players arrive.
    std::this_thread::sleep_until(start + std::chrono::milliseconds(random() % 3000));
    auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    protocol::IdentityClaims claims{fmt::format("load-{}", index), "", now.count(), now.count() + 3600};
    if (!timed([&] { return client.SignInFederation(protocol::SignIdentityToken(claims, key)); }).success) return;
    timed([&] { return client.UpdateNickname(fmt::format("load{}", index)); });
    std::string firstRow;
    int step = 0;
    while (Steady::now() < end) {
        auto inserted = timed([&] {
            return client.InsertRow("account_save_info", {{"Level", step}, {"saveData", std::string(200, 's')}});
        });
        if (inserted.success) {
            ++out.rowsWritten;
            if (firstRow.empty() && inserted.json.contains("inDate")) firstRow = inserted.json["inDate"];
        }
        if (step % 5 == 4) timed([&] { return client.GetMyRows("account_save_info", 10); });
        if (step % 7 == 6 && !firstRow.empty()) {
            timed([&] { return client.UpdateRow("account_save_info", firstRow, {{"Level", step}}); });
        }
        ++step;
        std::this_thread::sleep_for(std::chrono::milliseconds(700 + random() % 600));
    }
    auto mine = timed([&] { return client.GetMyRows("account_save_info", 100); });
    if (mine.success && mine.json.contains("rows")) out.rowsFound = static_cast<int64_t>(mine.json["rows"].size());
}

}  // namespace

int main() {
    const int clients = EnvInt("TAMER_LOAD_CLIENTS", 500);
    const int seconds = EnvInt("TAMER_LOAD_SECONDS", 60);
    auto dir = std::filesystem::temp_directory_path() / ("tamer-load-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);

    server::ServiceSettings settings;
    settings.database = dir / "service.db";
    settings.identityKey = protocol::NewIdentityKeyHex();
    settings.ioThreads = 8;
    server::Service service(settings);
    service.AddDefaultModules();
    service.Start();

    std::vector<ClientFigures> figures(static_cast<std::size_t>(clients));
    auto start = Steady::now();
    auto end = start + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    threads.reserve(figures.size());
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back(RunClient, i, service.Url(), settings.identityKey, start, end, std::ref(figures[i]));
    }
    std::vector<long> memory;
    while (Steady::now() < end) {
        std::this_thread::sleep_for(std::chrono::seconds(5));
        memory.push_back(ResidentKb());
    }
    for (auto& t : threads) t.join();
    double elapsed = std::chrono::duration<double>(Steady::now() - start).count();

    std::vector<double> all;
    int64_t requests = 0, failures = 0, written = 0, lost = 0, signedIn = 0;
    std::string firstError;
    for (const auto& f : figures) {
        all.insert(all.end(), f.latenciesMs.begin(), f.latenciesMs.end());
        requests += f.requests;
        failures += f.failures;
        written += f.rowsWritten;
        if (f.requests > 0 && f.failures < f.requests) ++signedIn;
        // Each client keeps at most 100 rows in view; all it wrote must be there.
        lost += std::max<int64_t>(0, std::min<int64_t>(f.rowsWritten, 100) - f.rowsFound);
        if (firstError.empty()) firstError = f.firstError;
    }
    std::sort(all.begin(), all.end());
    auto pct = [&](double p) { return all.empty() ? 0.0 : all[static_cast<std::size_t>(p * (all.size() - 1))]; };
    fmt::print("backend load: {} clients for {:.0f} s\n", clients, elapsed);
    fmt::print("  signed in            {}\n", signedIn);
    fmt::print("  requests             {} ({:.0f}/s)\n", requests, requests / elapsed);
    fmt::print("  failed requests      {}{}\n", failures, firstError.empty() ? "" : "  first: " + firstError);
    fmt::print("  rows written         {} ({:.0f}/s), lost {}\n", written, written / elapsed, lost);
    fmt::print("  latency ms           p50 {:.2f}  p99 {:.2f}  max {:.2f}\n", pct(0.5), pct(0.99), pct(1.0));
    fmt::print("  group commit         {} writes in {} commits\n", service.store().WritesCommitted(),
               service.store().Commits());
    if (memory.size() >= 3) {
        fmt::print("  resident memory KB   at 10 s {}  at end {}  (samples every 5 s: {})\n", memory[1], memory.back(),
                   fmt::join(memory, " "));
    }
    service.Stop();
    std::filesystem::remove_all(dir);
    return failures == 0 && lost == 0 ? 0 : 1;
}
