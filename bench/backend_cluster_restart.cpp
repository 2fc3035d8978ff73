// A rolling restart of the cluster that scripts/cluster starts: clients keep calling the balancer while
// scripts/test-cluster stops each instance in turn with SIGTERM and starts it again. Each client keeps one connection
// to the balancer and sends every call once (no resend on a lost answer), so a call that an instance cut short, or
// that the balancer could not place, counts as failed. Prints the calls made and failed and the rows lost (every row
// answered as written is looked for in the database); exits non-zero when either is not 0.
// TAMER_CLUSTER_DIR: the state folder of scripts/cluster. TAMER_LOAD_CLIENTS (default 12) clients call at once.
// The clients write FOLDER/load-running once they all have signed in, and stop once FOLDER/restarted exists and at
// least TAMER_LOAD_CALLS (default 3000) calls were made.

#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "bench/load_clients.hpp"
#include "bench/process_figures.hpp"
#include "platform/backend/backend_client.hpp"
#include "platform/backend/http_connection.hpp"
#include "protocol/identity_token.hpp"
#include "protocol/operations.hpp"
#include "server/store/store.hpp"
#include "tests/support/patience.hpp"

namespace {

using Steady = std::chrono::steady_clock;
namespace op = protocol::op;

constexpr const char* kTable = "account_save_info";

struct ClientFigures {
    int64_t calls = 0;
    int64_t failures = 0;
    std::vector<std::string> rowsKept;
    std::string firstError;
};

struct Run {
    std::filesystem::path dir;
    std::string url;
    std::string key;
    int64_t leastCalls = 0;
    std::atomic<int> signedIn{0};
    std::atomic<int64_t> calls{0};
    std::atomic<bool> done{false};
};

void RunClient(int index, Run& run, ClientFigures& out) {
    // Signed in before the restarts begin, through the client the game uses.
    platform::BackendClient client;
    client.Initialize({run.url, {}, test_support::kPatience});
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    protocol::IdentityClaims claims{fmt::format("restart-{}", index), "", now.count(), now.count() + 3600};
    const auto signIn = client.SignInFederation(protocol::SignIdentityToken(claims, run.key));
    ++run.signedIn;
    if (!signIn.success) {
        ++out.failures;
        out.firstError = "sign-in: " + signIn.ToString();
        return;
    }
    const std::string token = client.AccessToken();
    platform::HttpConnection connection(*platform::ServiceAddress::Parse(run.url), test_support::kPatience);
    for (int step = 0; !run.done; ++step) {
        std::string operation;
        nlohmann::json body;
        switch (step % 3) {
            case 0:
                operation = op::kTableInsert;
                body = {{"table", kTable}, {"columns", {{"Level", step}, {"saveData", std::string(100, 'r')}}}};
                break;
            case 1:
                operation = op::kTableMine;
                body = {{"table", kTable}, {"limit", 5}};
                break;
            default:
                operation = op::kServerTime;
                body = nlohmann::json::object();
                break;
        }
        std::string error;
        const auto reply =
            connection.Post(protocol::PathOf(operation), body.dump(), token, error, {}, platform::Resend::Never);
        ++out.calls;
        const int64_t made = ++run.calls;
        if (!reply || reply->status < 200 || reply->status >= 300) {
            ++out.failures;
            if (out.firstError.empty()) {
                out.firstError = reply ? fmt::format("{} {}: {}", operation, reply->status, reply->body)
                                       : fmt::format("{}: no answer: {}", operation, error);
            }
            // The connection is opened anew for the next call.
            connection.Close();
        } else if (step % 3 == 0) {
            const auto answer = nlohmann::json::parse(reply->body, nullptr, false);
            out.rowsKept.push_back(answer.is_object() ? answer.value("inDate", std::string()) : std::string());
        }
        if (made >= run.leastCalls && std::filesystem::exists(run.dir / "restarted")) run.done = true;
    }
}

}  // namespace

int main() {
    const auto clusterDir = bench::ClusterDir();
    if (!clusterDir) return 2;
    Run run;
    run.dir = *clusterDir;
    run.url = bench::ReadTrimmed(run.dir / "url");
    run.key = nlohmann::json::parse(bench::ReadTrimmed(run.dir / "settings.json")).at("identityKey");
    run.leastCalls = bench::EnvInt("TAMER_LOAD_CALLS", 3000);
    const int clients = std::max(1, bench::EnvInt("TAMER_LOAD_CLIENTS", 12));
    std::filesystem::remove(run.dir / "restarted");

    const auto start = Steady::now();
    std::vector<ClientFigures> figures(static_cast<std::size_t>(clients));
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back(RunClient, i, std::ref(run), std::ref(figures[static_cast<std::size_t>(i)]));
    }
    while (run.signedIn.load() < clients) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ofstream(run.dir / "load-running") << "running\n";
    for (auto& t : threads) t.join();
    const double elapsed = std::chrono::duration<double>(Steady::now() - start).count();

    int64_t calls = 0, failures = 0, written = 0, lost = 0;
    std::string firstError;
    server::Store store(bench::ReadTrimmed(run.dir / "db-url"));
    for (const auto& f : figures) {
        calls += f.calls;
        failures += f.failures;
        written += static_cast<int64_t>(f.rowsKept.size());
        lost += bench::RowsMissing(store, kTable, f.rowsKept);
        if (firstError.empty()) firstError = f.firstError;
    }
    fmt::print("backend cluster restart: {} clients for {:.0f} s through {}\n", clients, elapsed, run.url);
    fmt::print("  calls                {} ({:.0f}/s), each sent once\n", calls, calls / elapsed);
    fmt::print("  failed calls         {}{}\n", failures, firstError.empty() ? "" : "  first: " + firstError);
    fmt::print("  rows written         {}, lost {}\n", written, lost);
    return failures == 0 && lost == 0 ? 0 : 1;
}
