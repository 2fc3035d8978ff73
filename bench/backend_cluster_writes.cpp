// Row writes per second through the balancer of three service instances beside the same through one instance:
// scripts/cluster starts each (PostgreSQL, Redis, the instances and HAProxy, in a temporary folder of its own);
// the same number of signed-in clients insert rows as fast as each is answered, in rounds that take turns between
// the two clusters. The ratio is three instances / one. Every part runs on cores of its own (scripts/cluster with
// TAMER_PIN=1), one instance on the core the first of three has, and the writers on the cores left; the pinning
// is printed, and so is the CPU each part spent per write and the cores it kept busy of those it has, so that a
// part which holds the others back shows (its cores all busy). What PostgreSQL's connections in a write were waiting
// for is sampled through the rounds and printed too (a lock, the instance, or nothing: running).

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sched.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/samples.hpp"
#include "bench/throwaway_server.hpp"
#include "platform/backend/backend_client.hpp"
#include "protocol/identity_token.hpp"
#include "server/store/postgres.hpp"

namespace {

using Steady = std::chrono::steady_clock;
constexpr int kWriters = 48;
constexpr auto kRound = std::chrono::milliseconds(2000);
constexpr auto kWaitSample = std::chrono::milliseconds(20);

// What each of PostgreSQL's connections in a transaction waits for now, one count per kind: a lock
// ("LWLock:BufferContent"), the instance ("Client:ClientRead", or "idle in transaction" between statements), or
// nothing ("running").
void SampleWaits(server::db::Connection& db, std::map<std::string, int64_t>& waits) {
    auto q = db.Cached(
        "SELECT CASE WHEN state <> 'active' THEN state ELSE COALESCE(wait_event_type || ':' || wait_event, "
        "'running') END, COUNT(*) FROM pg_stat_activity WHERE backend_type = 'client backend' AND "
        "state IN ('active', 'idle in transaction') AND pid <> pg_backend_pid() GROUP BY 1");
    while (q->Step()) waits[q->Text(0)] += q->Int64(1);
}

// The first and last core of a taskset range ("11-14" or "7").
std::pair<int, int> CoreRange(const std::string& cores) {
    const auto dash = cores.find('-');
    const int first = std::stoi(cores.substr(0, dash));
    return {first, dash == std::string::npos ? first : std::stoi(cores.substr(dash + 1))};
}

// Prints the cluster's pinning and moves this thread (and the writers it starts) onto the cores it leaves for the
// clients ("clients 11-14" or "clients 7"). Answers the cores each part has ("instances" for all of them, "writers"
// for the clients'), empty when no cores are left for the writers.
std::map<std::string, int> PinWriters(const std::filesystem::path& pinning, int instances) {
    std::ifstream in(pinning);
    std::string part;
    std::string cores;
    std::string shown;
    std::string clients;
    std::map<std::string, int> given;
    while (in >> part >> cores) {
        shown += fmt::format(" {} {}", part, cores);
        const auto [first, last] = CoreRange(cores);
        if (part == "clients") clients = cores;
        const bool instance = part.rfind("instance", 0) == 0;
        // Only the instances that run count (one pinned instance leaves the cores of the other two idle).
        if (instance && std::stoi(part.substr(8)) >= instances) continue;
        given[instance ? "instances" : part == "clients" ? "writers" : part] += last - first + 1;
    }
    fmt::print(stderr, "pinning of the {}-instance cluster on {} cores:{}\n", instances,
               std::thread::hardware_concurrency(), shown);
    if (clients.empty()) return {};
    const auto [first, last] = CoreRange(clients);
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int c = first; c <= last; ++c) CPU_SET(c, &set);
    if (::sched_setaffinity(0, sizeof(set), &set) != 0) return {};
    return given;
}

// CPU seconds a process has used (its threads that live and its children that ended and were waited for).
double ProcessSeconds(int pid) {
    std::ifstream in(fmt::format("/proc/{}/stat", pid));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    // utime, stime, cutime and cstime are fields 14 to 17; the text after the name starts at field 3.
    for (int i = 3; i <= 17 && fields >> field; ++i) {
        if (i >= 14) ticks += std::stod(field);
    }
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The processes whose parent is `parent` (PostgreSQL's connections under its postmaster).
std::vector<int> ChildrenOf(int parent) {
    std::vector<int> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(entry.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto close = text.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(text.substr(close + 2));
        std::string state;
        int ppid = 0;
        if (fields >> state >> ppid && ppid == parent) children.push_back(std::stoi(name));
    }
    return children;
}

int PidIn(const std::filesystem::path& file) {
    std::ifstream in(file);
    int pid = 0;
    in >> pid;
    return pid;
}

// The CPU seconds used so far by each part of a cluster: its instances, PostgreSQL, Redis, the balancer, and the
// writers (this process).
std::map<std::string, double> PartSeconds(const std::filesystem::path& state) {
    std::map<std::string, double> spent;
    std::ifstream servers(state / "servers");
    int instance = 0;
    int port = 0;
    int pid = 0;
    while (servers >> instance >> port >> pid) spent["instances"] += ProcessSeconds(pid);
    auto dataOf = [&](const char* part) {
        std::ifstream in(state / part / "data");
        std::string data;
        std::getline(in, data);
        return std::filesystem::path(data);
    };
    if (const int postmaster = PidIn(dataOf("postgres") / "cluster" / "postmaster.pid")) {
        spent["postgres"] = ProcessSeconds(postmaster);
        for (int child : ChildrenOf(postmaster)) spent["postgres"] += ProcessSeconds(child);
    }
    if (const int redis = PidIn(dataOf("redis") / "redis.pid")) spent["redis"] = ProcessSeconds(redis);
    // The balancer may be a process on each of its cores, a line each.
    std::ifstream balancers(state / "haproxy.pid");
    for (int balancer = 0; balancers >> balancer;) spent["balancer"] += ProcessSeconds(balancer);
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    spent["writers"] = static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    return spent;
}

// A cluster of `instances` instances and a signed-in client per writer on its balancer.
struct Cluster {
    std::unique_ptr<bench::ThrowawayServer> servers;
    std::vector<std::unique_ptr<platform::BackendClient>> clients;
    std::string error;
    int instances;
    // CPU seconds each part spent in the rounds, the rounds' seconds and their writes.
    std::map<std::string, double> spent;
    // The cores each part was pinned to.
    std::map<std::string, int> cores;
    // PostgreSQL's connections in a write by what they waited for, summed over the samples taken in the rounds.
    std::unique_ptr<server::pg::Connection> watcher;
    std::map<std::string, int64_t> waits;
    int64_t samples = 0;
    double seconds = 0;
    int64_t writes = 0;

    explicit Cluster(int count) : instances(count) {
        ::setenv("TAMER_INSTANCES", std::to_string(instances).c_str(), 1);
        ::setenv("TAMER_SERVER", TAMER_BUILD_DIR "/bin/tamer-server", 1);
        ::setenv("TAMER_PIN", "1", 1);
        // The cluster is sized to every core this process may use, not to the writers' cores of one started before.
        static const cpu_set_t all = [] {
            cpu_set_t set;
            CPU_ZERO(&set);
            ::sched_getaffinity(0, sizeof(set), &set);
            return set;
        }();
        ::sched_setaffinity(0, sizeof(all), &all);
        servers = std::make_unique<bench::ThrowawayServer>("cluster", "");
        if (!servers->error.empty()) {
            error = servers->error;
            return;
        }
        cores = PinWriters(servers->state() / "pinning", instances);
        if (cores.empty()) {
            error = "the cluster's pinning names no cores for the writers";
            return;
        }
        {
            std::ifstream db(servers->state() / "db-url");
            std::string url;
            std::getline(db, url);
            watcher = std::make_unique<server::pg::Connection>(url, server::pg::Connection::Mode::Reader);
        }
        std::ifstream in(servers->state() / "settings.json");
        const std::string key = nlohmann::json::parse(in, nullptr, false).value("identityKey", std::string());
        const auto now =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
        for (int w = 0; w < kWriters && error.empty(); ++w) {
            auto client = std::make_unique<platform::BackendClient>();
            client->Initialize({servers->url, {}, std::chrono::seconds(30)});
            const protocol::IdentityClaims claims{fmt::format("writer-{}", w), "", now.count(), now.count() + 3600};
            auto signedIn = client->SignInFederation(protocol::SignIdentityToken(claims, key));
            if (!signedIn.success) error = "sign-in failed: " + signedIn.ToString();
            clients.push_back(std::move(client));
        }
    }

    // Seconds per write over one round of every writer inserting rows; negative when one failed.
    double Round() {
        std::atomic<int64_t> done{0};
        std::atomic<bool> failed{false};
        std::map<std::string, double> before = PartSeconds(servers->state());
        const auto start = Steady::now();
        const auto end = start + kRound;
        std::vector<std::thread> threads;
        for (auto& client : clients) {
            threads.emplace_back([&, c = client.get()] {
                while (Steady::now() < end && !failed) {
                    auto r = c->InsertRow("account_save_info", {{"Level", 1}, {"saveData", "ssssssssssssssssssss"}});
                    if (r.success) {
                        ++done;
                    } else if (!failed.exchange(true)) {
                        error = "a write failed: " + r.ToString();
                    }
                }
            });
        }
        std::thread sampler([&] {
            for (; Steady::now() < end && !failed; ++samples) {
                SampleWaits(*watcher, waits);
                std::this_thread::sleep_for(kWaitSample);
            }
        });
        for (auto& t : threads) t.join();
        sampler.join();
        if (failed || done == 0) return -1;
        const double took = std::chrono::duration<double>(Steady::now() - start).count();
        for (const auto& [part, after] : PartSeconds(servers->state())) spent[part] += after - before[part];
        seconds += took;
        writes += done.load();
        return took / static_cast<double>(done.load());
    }

    // Each part's CPU per write and the cores it kept busy over the rounds.
    void PrintSpent() const {
        std::string shown;
        for (const auto& [part, cpu] : spent) {
            const auto given = cores.find(part);
            shown += fmt::format(" {} {:.0f} us ({:.2f}{} cores)", part, cpu / static_cast<double>(writes) * 1e6,
                                 cpu / seconds, given == cores.end() ? "" : fmt::format(" of {}", given->second));
        }
        fmt::print(stderr, "CPU per write, {} instance(s), {:.0f} writes/s:{}\n", instances,
                   static_cast<double>(writes) / seconds, shown);
        // The most frequent first, each as its share of the connections found in a write.
        std::vector<std::pair<int64_t, std::string>> ranked;
        int64_t inWrite = 0;
        for (const auto& [what, count] : waits) {
            ranked.emplace_back(count, what);
            inWrite += count;
        }
        std::sort(ranked.rbegin(), ranked.rend());
        shown.clear();
        for (std::size_t i = 0; i < ranked.size() && i < 6; ++i) {
            shown += fmt::format(" {} {:.0f}%", ranked[i].second,
                                 100.0 * static_cast<double>(ranked[i].first) / static_cast<double>(inWrite));
        }
        fmt::print(stderr, "PostgreSQL, {} instance(s), {:.1f} connections in a write on average:{}\n", instances,
                   samples ? static_cast<double>(inWrite) / static_cast<double>(samples) : 0.0, shown);
    }
};

void BM_ClusterWrites(benchmark::State& state) {
    static Cluster one(1);
    static Cluster three(3);
    for (const Cluster* c : {&one, &three}) {
        if (!c->error.empty()) {
            state.SkipWithError(c->error.c_str());
            return;
        }
    }
    // Seconds per write, so that Turns' ratio (first / second) is one's time / three's = three's / one's rate.
    bench::Turns turns;
    for (auto _ : state) {
        if (!turns.Round([&] { return one.Round(); }, [&] { return three.Round(); })) {
            state.SkipWithError((one.error + three.error).c_str());
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(kRound).count() * 2);
    }
    one.PrintSpent();
    three.PrintSpent();
    state.counters["three_writes_per_s"] = 1.0 / turns.SecondMedian();
    state.counters["one_writes_per_s"] = 1.0 / turns.FirstMedian();
    state.counters["ratio"] = turns.Ratio();
}
BENCHMARK(BM_ClusterWrites)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
