// Bounded load test of the backend service on loopback: many clients sign in (federated, as the game does), join
// a public chat channel and, for a fixed time, keep writing and reading rows and chatting. Prints requests,
// failures, latency (of the whole run, of each 10 s of it and of each kind of request), rows and chat lines lost
// (every row answered as written is looked for in the store), and the service's memory every 5 s. The service
// runs in a process of its own, so that its memory is not mixed with the clients' and its threads are not
// outnumbered by theirs.
// TAMER_LOAD_CLIENTS (default 500) and TAMER_LOAD_SECONDS (default 60) change the size.

#include <fmt/format.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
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
enum Kind { kSignIn, kNickname, kInsert, kRead, kUpdate, kLastRead, kKinds };
constexpr const char* kKindNames[kKinds] = {"sign-in",  "nickname",   "row insert",
                                            "row read", "row update", "last 100 rows (all clients at the end)"};

// Latencies are kept by the 10 s of the run in which their request started.
constexpr int kWindowSeconds = 10;

struct ClientFigures {
    std::vector<double> latenciesMs;
    std::vector<int> windows;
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
        out.windows.push_back(static_cast<int>(std::chrono::duration<double>(t - start).count()) / kWindowSeconds);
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
    timed(kLastRead, [&] { return client.GetMyRows("account_save_info", 100); });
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

// What the service's process sends back when it is told to stop.
struct ServiceFigures {
    uint64_t writes = 0;
    uint64_t commits = 0;
};

bool WriteAll(int fd, const void* data, std::size_t size) {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, at, size);
        if (n <= 0) return false;
        at += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ReadAll(int fd, void* data, std::size_t size) {
    char* at = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, at, size);
        if (n <= 0) return false;
        at += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The service's process: starts the service, sends its port, serves until the stop pipe closes, then sends its
// commit figures.
int ServeUntilStopped(const server::ServiceSettings& settings, int portOut, int stopIn, int figuresOut) {
    server::Service service(settings);
    service.AddDefaultModules();
    const uint16_t port = service.Start();
    if (!WriteAll(portOut, &port, sizeof port)) return 1;
    char ignored = 0;
    while (::read(stopIn, &ignored, 1) > 0) {
    }
    const ServiceFigures figures{service.store().WritesCommitted(), service.store().Commits()};
    service.Stop();
    return WriteAll(figuresOut, &figures, sizeof figures) ? 0 : 1;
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
    settings.listenAddress = "127.0.0.1";
    settings.port = 0;

    // The service's process is made before this one starts any thread.
    int portPipe[2], stopPipe[2], figuresPipe[2];
    if (::pipe(portPipe) != 0 || ::pipe(stopPipe) != 0 || ::pipe(figuresPipe) != 0) return 1;
    const pid_t servicePid = ::fork();
    if (servicePid < 0) return 1;
    if (servicePid == 0) {
        // A session of its own, as a service started on its own has: the scheduler then shares the cores between
        // the service and the clients' hundreds of threads as between two programs, not thread by thread.
        ::setsid();
        ::close(portPipe[0]);
        ::close(stopPipe[1]);
        ::close(figuresPipe[0]);
        const int code = ServeUntilStopped(settings, portPipe[1], stopPipe[0], figuresPipe[1]);
        std::fflush(nullptr);
        ::_exit(code);
    }
    ::close(portPipe[1]);
    ::close(stopPipe[0]);
    ::close(figuresPipe[1]);
    uint16_t port = 0;
    if (!ReadAll(portPipe[0], &port, sizeof port)) {
        fmt::print(stderr, "the service did not start\n");
        return 1;
    }
    const std::string url = fmt::format("http://127.0.0.1:{}", port);

    std::vector<ClientFigures> figures(static_cast<std::size_t>(clients));
    auto start = Steady::now();
    auto end = start + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    threads.reserve(figures.size());
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back(RunClient, i, url, settings.identityKey, clients, start, end, std::ref(figures[i]));
    }
    // The service's memory every 5 s while the clients write, and once more after their final reads.
    std::vector<long> memory;
    long clientsMemory = 0;
    for (auto at = start + std::chrono::seconds(5); at < end; at += std::chrono::seconds(5)) {
        std::this_thread::sleep_until(at);
        memory.push_back(ResidentKb(servicePid));
        clientsMemory = std::max(clientsMemory, ResidentKb());
    }
    for (auto& t : threads) t.join();
    const long afterFinalReads = ResidentKb(servicePid);
    double elapsed = std::chrono::duration<double>(Steady::now() - start).count();
    ::close(stopPipe[1]);
    ServiceFigures service;
    const bool stopped = ReadAll(figuresPipe[0], &service, sizeof service);
    int status = 0;
    ::waitpid(servicePid, &status, 0);
    if (!stopped || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fmt::print(stderr, "the service did not stop cleanly\n");
        return 1;
    }

    std::vector<double> all;
    std::map<int, std::vector<double>> byWindow;
    int64_t requests = 0, failures = 0, written = 0, lost = 0, signedIn = 0;
    std::string firstError;
    {
        server::Store store(settings.database);
        for (const auto& f : figures) {
            all.insert(all.end(), f.latenciesMs.begin(), f.latenciesMs.end());
            for (std::size_t i = 0; i < f.latenciesMs.size(); ++i) byWindow[f.windows[i]].push_back(f.latenciesMs[i]);
            requests += f.requests;
            failures += f.failures;
            written += f.rowsWritten;
            if (f.requests > 0 && f.failures < f.requests) ++signedIn;
            lost += bench::RowsMissing(store, "account_save_info", f.rowsKept);
            if (firstError.empty()) firstError = f.firstError;
        }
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
        byKind.push_back(fmt::format("{} {} p50 {:.2f} p90 {:.2f} p99 {:.2f}", kKindNames[k], some.size(),
                                     percentile(some, 0.5), percentile(some, 0.9), percentile(some, 0.99)));
    }
    fmt::print("backend load: {} clients for {:.0f} s\n", clients, elapsed);
    fmt::print("  signed in            {}\n", signedIn);
    fmt::print("  requests             {} ({:.0f}/s)\n", requests, requests / elapsed);
    fmt::print("  failed requests      {}{}\n", failures, firstError.empty() ? "" : "  first: " + firstError);
    fmt::print("  rows written         {} ({:.0f}/s), lost {}\n", written, written / elapsed, lost);
    fmt::print("  chat                 {} joined in {} channels; {} lines sent, {} deliveries, {} lost, {} refused\n",
               joined, sentPerChannel.size(), linesSent, linesDelivered, linesLost, linesRefused);
    fmt::print("  latency ms           p50 {:.2f}  p99 {:.2f}  max {:.2f}\n", pct(0.5), pct(0.99), pct(1.0));
    std::vector<std::string> windows;
    for (auto& [window, some] : byWindow) {
        std::sort(some.begin(), some.end());
        windows.push_back(fmt::format("{:.2f}", percentile(some, 0.99)));
    }
    fmt::print("  p99 ms by 10 s       {}\n", fmt::join(windows, " "));
    fmt::print("  by kind              {}\n", fmt::join(byKind, "; "));
    fmt::print("  group commit         {} writes in {} commits\n", service.writes, service.commits);
    if (!memory.empty()) {
        // The first 10 s are the sign-ins; a short run has only the sample at 5 s.
        const long early = memory[std::min<std::size_t>(1, memory.size() - 1)];
        fmt::print(
            "  service memory KB    at 10 s {}  last while writing {}  growth {:.3f}  after the final reads {}  "
            "(every 5 s: {})\n",
            early, memory.back(), static_cast<double>(memory.back()) / static_cast<double>(early), afterFinalReads,
            fmt::join(memory, " "));
    }
    fmt::print("  clients memory KB    most {}\n", clientsMemory);
    std::filesystem::remove_all(dir);
    return failures == 0 && lost == 0 && linesLost == 0 && linesRefused == 0 && joined == clients ? 0 : 1;
}
