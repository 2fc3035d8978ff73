// Bounded load test of the backend service on loopback: many clients sign in (federated, as the game does), join
// a public chat channel and, for a fixed time, keep writing and reading rows and chatting. Prints requests,
// failures, latency, rows and chat lines lost (every row answered as written is looked for in the store), and memory.
// TAMER_LOAD_CLIENTS (default 500) and TAMER_LOAD_SECONDS (default 60) change the size.

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "bench/load_clients.hpp"
#include "bench/process_figures.hpp"
#include "platform/backend/backend_client.hpp"
#include "platform/realtime/realtime_chat_client.hpp"
#include "platform/realtime/realtime_connection.hpp"
#include "protocol/identity_token.hpp"
#include "protocol/typed_value.hpp"
#include "server/service.hpp"

namespace {

using Steady = std::chrono::steady_clock;

using bench::EnvInt;
using bench::ResidentKb;

namespace rt = protocol::realtime;

// The kinds of requests a client makes, for the latency of each.
enum Kind { kSignIn, kNickname, kInsert, kRead, kUpdate, kKinds };
constexpr const char* kKindNames[kKinds] = {"sign-in", "nickname", "row insert", "row read", "row update"};

struct ClientFigures {
    std::vector<double> latenciesMs;
    std::vector<double> latenciesByKind[kKinds];
    int64_t requests = 0;
    int64_t failures = 0;
    int64_t rowsWritten = 0;
    // The inDate of every row the service said it wrote, each looked for in the store after the run.
    std::vector<std::string> rowsKept;
    std::string firstError;
    bool joined = false;
    std::string channel;
    int64_t linesSent = 0;
    int64_t linesRefused = 0;
    // Lines received per channel (own lines come back too).
    std::map<std::string, int64_t> linesReceived;
};

// Chat lines start once every client has joined (or after a while), so every member hears every line.
std::atomic<int> clientsJoined{0};
std::atomic<int> clientsDone{0};

void RunClient(int index, const std::string& url, const std::string& key, int clients, Steady::time_point start,
               Steady::time_point end, ClientFigures& out) {
    std::mt19937 random(static_cast<uint32_t>(index) * 7919u + 1u);
    platform::BackendClient client;
    client.Initialize({url, {}, std::chrono::seconds(30)});
    auto timed = [&](Kind kind, auto&& call) {
        auto t = Steady::now();
        platform::BackendResult r = call();
        const double ms = std::chrono::duration<double, std::milli>(Steady::now() - t).count();
        out.latenciesMs.push_back(ms);
        out.latenciesByKind[kind].push_back(ms);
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
    if (!timed(kSignIn, [&] { return client.SignInFederation(protocol::SignIdentityToken(claims, key)); }).success)
        return;
    timed(kNickname, [&] { return client.UpdateNickname(fmt::format("load{}", index)); });

    platform::RealtimeEndpoint endpoint;
    endpoint.port = platform::ServiceAddress::Parse(url)->port;
    endpoint.token = [&client] { return client.AccessToken(); };
    endpoint.requestTimeout = std::chrono::seconds(30);
    platform::RealtimeConnection connection(endpoint);
    platform::RealtimeChatClient chat(connection);
    const std::string nickname = fmt::format("load{}", index);
    chat.onChat = [&](const rt::ChatEvent& e) {
        if (!e.error.IsSuccess()) {
            if (e.from == nickname || e.from.empty()) ++out.linesRefused;
            return;
        }
        if (e.message.rfind("line ", 0) == 0) ++out.linesReceived[e.channel];
    };
    bool joinRefused = false;
    chat.onJoinChannel = [&](const rt::JoinedEvent& e) {
        if (e.remote) return;
        if (e.error.IsSuccess()) {
            out.joined = true;
            out.channel = e.channel;
        } else {
            joinRefused = true;
        }
    };
    // As the chat manager does.
    bench::JoinChannelWithRoom(chat, "한국채널", out.joined, joinRefused, random);
    if (!out.joined) {
        ++out.failures;
        if (out.firstError.empty()) out.firstError = "could not join a chat channel";
    }
    if (out.joined) ++clientsJoined;
    auto chatFrom = Steady::now() + std::chrono::seconds(15);

    std::string firstRow;
    int step = 0;
    auto nextRow = Steady::now();
    auto nextLine = Steady::now() + std::chrono::milliseconds(random() % 3000);
    while (Steady::now() < end) {
        chat.Poll();
        auto now = Steady::now();
        if (now >= nextRow) {
            auto inserted = timed(kInsert, [&] {
                return client.InsertRow("account_save_info", {{"Level", step}, {"saveData", std::string(200, 's')}});
            });
            if (inserted.success) {
                ++out.rowsWritten;
                out.rowsKept.push_back(inserted.json.value("inDate", std::string()));
                if (firstRow.empty()) firstRow = out.rowsKept.back();
            }
            if (step % 5 == 4) timed(kRead, [&] { return client.GetMyRows("account_save_info", 10); });
            if (step % 7 == 6 && !firstRow.empty()) {
                timed(kUpdate, [&] { return client.UpdateRow("account_save_info", firstRow, {{"Level", step}}); });
            }
            ++step;
            nextRow = now + std::chrono::milliseconds(700 + random() % 600);
        }
        bool everyoneIn = clientsJoined.load() >= clients || now >= chatFrom;
        if (out.joined && everyoneIn && now >= nextLine && now + std::chrono::seconds(5) < end) {
            if (chat.SendToChannel(rt::ChannelKind::Public, fmt::format("line {} {}", index, out.linesSent))) {
                ++out.linesSent;
            } else {
                ++out.linesRefused;
            }
            nextLine = now + std::chrono::milliseconds(2500 + random() % 1000);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    timed(kRead, [&] { return client.GetMyRows("account_save_info", 100); });
    // Lines still on their way are read before leaving; every client stays until all have stopped sending.
    ++clientsDone;
    auto drainUntil = Steady::now() + std::chrono::seconds(10);
    while (Steady::now() < drainUntil && clientsDone.load() < clients) {
        chat.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (int i = 0; i < 20; ++i) {
        chat.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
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
        threads.emplace_back(RunClient, i, service.Url(), settings.identityKey, clients, start, end,
                             std::ref(figures[i]));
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
        lost += bench::RowsMissing(service.store(), "account_save_info", f.rowsKept);
        if (firstError.empty()) firstError = f.firstError;
    }
    // Every member of a channel must have heard every line sent in it.
    std::map<std::string, int64_t> sentPerChannel;
    int64_t joined = 0, linesSent = 0, linesRefused = 0, linesLost = 0, linesDelivered = 0;
    for (const auto& f : figures) {
        if (!f.joined) continue;
        ++joined;
        sentPerChannel[f.channel] += f.linesSent;
        linesSent += f.linesSent;
        linesRefused += f.linesRefused;
    }
    for (const auto& f : figures) {
        if (!f.joined) continue;
        int64_t expected = sentPerChannel[f.channel];
        int64_t got = f.linesReceived.count(f.channel) ? f.linesReceived.at(f.channel) : 0;
        linesDelivered += got;
        linesLost += std::max<int64_t>(0, expected - got);
    }
    auto percentile = [](const std::vector<double>& sorted, double p) {
        return sorted.empty() ? 0.0 : sorted[static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1))];
    };
    std::sort(all.begin(), all.end());
    auto pct = [&](double p) { return percentile(all, p); };
    std::vector<std::string> byKind;
    for (int k = 0; k < kKinds; ++k) {
        std::vector<double> some;
        for (const auto& f : figures) some.insert(some.end(), f.latenciesByKind[k].begin(), f.latenciesByKind[k].end());
        std::sort(some.begin(), some.end());
        byKind.push_back(fmt::format("{} {} p50 {:.2f} p99 {:.2f}", kKindNames[k], some.size(), percentile(some, 0.5),
                                     percentile(some, 0.99)));
    }
    fmt::print("backend load: {} clients for {:.0f} s\n", clients, elapsed);
    fmt::print("  signed in            {}\n", signedIn);
    fmt::print("  requests             {} ({:.0f}/s)\n", requests, requests / elapsed);
    fmt::print("  failed requests      {}{}\n", failures, firstError.empty() ? "" : "  first: " + firstError);
    fmt::print("  rows written         {} ({:.0f}/s), lost {}\n", written, written / elapsed, lost);
    fmt::print("  chat                 {} joined in {} channels; {} lines sent, {} deliveries, {} lost, {} refused\n",
               joined, sentPerChannel.size(), linesSent, linesDelivered, linesLost, linesRefused);
    fmt::print("  latency ms           p50 {:.2f}  p99 {:.2f}  max {:.2f}\n", pct(0.5), pct(0.99), pct(1.0));
    fmt::print("  by kind              {}\n", fmt::join(byKind, "; "));
    fmt::print("  group commit         {} writes in {} commits\n", service.store().WritesCommitted(),
               service.store().Commits());
    if (memory.size() >= 3) {
        fmt::print("  resident memory KB   at 10 s {}  at end {}  (samples every 5 s: {})\n", memory[1], memory.back(),
                   fmt::join(memory, " "));
    }
    service.Stop();
    std::filesystem::remove_all(dir);
    return failures == 0 && lost == 0 && linesLost == 0 && linesRefused == 0 && joined == clients ? 0 : 1;
}
