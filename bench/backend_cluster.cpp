// Load test of several service instances behind the balancer that scripts/cluster starts: many clients sign in
// (federated, as the game does), post a ranking score, join a public chat channel and, for a fixed time, keep
// writing and reading rows. Chat lines go in two rounds; between them one instance is killed with SIGKILL, and
// its clients reconnect through the balancer to the others and join a channel again. Prints requests, failures,
// rows lost (every row answered as written is looked for in the database), chat lines lost per round (every member
// of a channel must hear every line sent in it, whichever instance each is on) and accounts whose rank differs
// between the instances still running. Exits non-zero when any of those is not 0.
// TAMER_CLUSTER_DIR: the state folder of scripts/cluster. TAMER_LOAD_CLIENTS (default 500) and TAMER_LOAD_SECONDS
// (default 60) change the size; TAMER_CLUSTER_KILL=0 kills nothing.

#include <fmt/format.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "bench/load_clients.hpp"
#include "bench/process_figures.hpp"
#include "platform/backend/backend_client.hpp"
#include "platform/backend/http_connection.hpp"
#include "platform/realtime/realtime_chat_client.hpp"
#include "platform/realtime/realtime_connection.hpp"
#include "protocol/identity_token.hpp"
#include "server/store/store.hpp"

namespace {

using Steady = std::chrono::steady_clock;
using bench::EnvInt;
namespace rt = protocol::realtime;

constexpr const char* kGroup = "한국채널";
constexpr const char* kRanking = "account_overall_ranking";
constexpr const char* kRankingTable = "ranking_overall";
constexpr int kRounds = 2;

struct Instance {
    int number = 0;
    uint16_t port = 0;
    pid_t pid = 0;
};

struct Round {
    // The channel the client was in for the whole round ("" when it was not, or lost its connection).
    std::string channel;
    int64_t sent = 0;
    std::map<std::string, int64_t> received;
    bool lostConnection = false;
};

struct ClientFigures {
    int64_t requests = 0;
    int64_t failures = 0;
    int64_t retried = 0;
    std::vector<std::string> rowsKept;
    std::string firstError;
    int64_t reconnects = 0;
    Round rounds[kRounds];
    int64_t linesRefused = 0;
};

// The shared clock of the run: what every client does when.
struct Plan {
    Steady::time_point start, roundStart[kRounds], roundEnd[kRounds], kill, end;
};

std::atomic<int> readyForRound[kRounds];

// A call that a lost instance may cut short is sent again (through the balancer, to another instance) until it is
// answered; only an answer that is a refusal, or no answer for long, counts as a failure.
platform::BackendResult Retrying(ClientFigures& out, const std::function<platform::BackendResult()>& call) {
    const auto giveUp = Steady::now() + std::chrono::seconds(20);
    for (;;) {
        platform::BackendResult r = call();
        const int status = r.StatusNumber();
        const bool cut = status == 0 || status == 502 || status == 503 || status == 504;
        if (!cut || Steady::now() >= giveUp) {
            ++out.requests;
            if (!r.success) {
                ++out.failures;
                if (out.firstError.empty()) out.firstError = r.ToString();
            }
            return r;
        }
        ++out.retried;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

void RunClient(int index, const std::string& url, const std::string& key, int clients, const Plan& plan,
               ClientFigures& out) {
    std::mt19937 random(static_cast<uint32_t>(index) * 7919u + 1u);
    platform::BackendClient client;
    client.Initialize({url, {}, std::chrono::seconds(30)});
    std::this_thread::sleep_until(plan.start + std::chrono::milliseconds(random() % 3000));
    auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    protocol::IdentityClaims claims{fmt::format("cluster-{}", index), "", now.count(), now.count() + 3600};
    const std::string token = protocol::SignIdentityToken(claims, key);
    if (!Retrying(out, [&] { return client.SignInFederation(token); }).success) return;
    const std::string nickname = fmt::format("cl{}", index);
    Retrying(out, [&] { return client.UpdateNickname(nickname); });
    // A score of its own (ties included) in the ranking.
    const int64_t score = (index * 37) % 400;
    auto row = Retrying(out, [&] {
        return client.InsertRow(kRankingTable, {{"NickName", nickname}, {"Overall", score}});
    });
    if (row.success) {
        const std::string rowId = row.json.value("inDate", std::string());
        Retrying(out, [&] {
            return client.UpdateRankScore(kRanking, kRankingTable, rowId, {{"NickName", nickname}, {"Overall", score}});
        });
    }

    platform::RealtimeEndpoint endpoint;
    endpoint.port = platform::ServiceAddress::Parse(url)->port;
    endpoint.token = [&client] { return client.AccessToken(); };
    endpoint.requestTimeout = std::chrono::seconds(30);
    platform::RealtimeConnection connection(endpoint);
    platform::RealtimeChatClient chat(connection);
    std::string channel;
    bool joined = false, refused = false;
    int round = -1;
    chat.onChat = [&](const rt::ChatEvent& e) {
        if (!e.error.IsSuccess()) {
            if (e.from == nickname || e.from.empty()) ++out.linesRefused;
            return;
        }
        int r = 0;
        if (std::sscanf(e.message.c_str(), "line %d", &r) == 1 && r >= 0 && r < kRounds)
            ++out.rounds[r].received[e.channel];
    };
    chat.onJoinChannel = [&](const rt::JoinedEvent& e) {
        if (e.remote) return;
        if (e.error.IsSuccess()) {
            joined = true;
            channel = e.channel;
        } else {
            refused = true;
        }
    };
    auto join = [&] {
        joined = false;
        if (!bench::JoinChannelWithRoom(chat, kGroup, joined, refused, random)) {
            ++out.failures;
            if (out.firstError.empty()) out.firstError = "could not join a chat channel";
        }
    };
    join();

    std::string firstRow;
    int step = 0;
    auto nextRow = Steady::now();
    auto nextLine = Steady::now();
    while (Steady::now() < plan.end) {
        chat.Poll();
        const auto t = Steady::now();
        // A connection cut by the lost instance is opened again through the balancer, and a channel joined.
        if (joined && !chat.IsConnected(rt::ChannelKind::Public)) {
            ++out.reconnects;
            // A cut after a round's lines have all arrived leaves that round whole.
            if (round >= 0 && t < plan.roundEnd[round] + std::chrono::seconds(2))
                out.rounds[round].lostConnection = true;
            join();
        }
        for (int r = 0; r < kRounds; ++r) {
            if (round < r && t >= plan.roundStart[r] - std::chrono::seconds(2)) {
                // Ready for the round: in a channel; the round's lines start when every client is (or at its start).
                round = r;
                out.rounds[r].channel = joined ? channel : "";
                ++readyForRound[r];
                nextLine = std::max(t, plan.roundStart[r]) + std::chrono::milliseconds(random() % 2000);
            }
        }
        if (t >= nextRow) {
            auto inserted = Retrying(out, [&] {
                return client.InsertRow("account_save_info", {{"Level", step}, {"saveData", std::string(200, 's')}});
            });
            if (inserted.success) {
                out.rowsKept.push_back(inserted.json.value("inDate", std::string()));
                if (firstRow.empty()) firstRow = out.rowsKept.back();
            }
            if (step % 5 == 4) Retrying(out, [&] { return client.GetMyRows("account_save_info", 10); });
            if (step % 7 == 6 && !firstRow.empty()) {
                Retrying(out, [&] { return client.UpdateRow("account_save_info", firstRow, {{"Level", step}}); });
            }
            ++step;
            nextRow = t + std::chrono::milliseconds(700 + random() % 600);
        }
        if (round >= 0 && t >= plan.roundStart[round] && t < plan.roundEnd[round] && t >= nextLine &&
            readyForRound[round].load() >= clients && joined && out.rounds[round].channel == channel) {
            if (chat.SendToChannel(rt::ChannelKind::Public,
                                   fmt::format("line {} {} {}", round, index, out.rounds[round].sent))) {
                ++out.rounds[round].sent;
            } else {
                ++out.linesRefused;
            }
            nextLine = t + std::chrono::milliseconds(2500 + random() % 1000);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    for (int i = 0; i < 40; ++i) {
        chat.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Accounts (of a sample) whose rank-of-me is not the same from every instance still running.
int64_t RanksDiffering(const std::vector<Instance>& live, const std::string& key, int clients, int sample) {
    int64_t differing = 0;
    for (int k = 0; k < sample; ++k) {
        const int index = (k * 7919) % clients;
        auto now =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
        protocol::IdentityClaims claims{fmt::format("cluster-{}", index), "", now.count(), now.count() + 3600};
        std::optional<std::string> first;
        for (const Instance& instance : live) {
            platform::BackendClient client;
            client.Initialize({fmt::format("http://127.0.0.1:{}", instance.port), {}, std::chrono::seconds(30)});
            std::string rank = "no answer";
            if (client.SignInFederation(protocol::SignIdentityToken(claims, key)).success) {
                auto mine = client.GetMyRank(kRanking);
                if (mine.success && mine.json.contains("rows") && !mine.json["rows"].empty()) {
                    rank = mine.json["rows"][0].value("rank", nlohmann::json::object()).dump() + " of " +
                           mine.json.value("totalCount", nlohmann::json()).dump();
                }
            }
            if (!first) {
                first = rank;
            } else if (*first != rank) {
                ++differing;
                fmt::print("  rank of cluster-{} differs: {} against {} on instance {}\n", index, *first, rank,
                           instance.number);
            }
        }
        if (first && *first == "no answer") ++differing;
    }
    return differing;
}

}  // namespace

int main() {
    const auto clusterDir = bench::ClusterDir();
    if (!clusterDir) return 2;
    const std::filesystem::path dir = *clusterDir;
    const int clients = EnvInt("TAMER_LOAD_CLIENTS", 500);
    const int seconds = std::max(20, EnvInt("TAMER_LOAD_SECONDS", 60));
    const bool kill = EnvInt("TAMER_CLUSTER_KILL", 1) != 0;
    const std::string url = bench::ReadTrimmed(dir / "url");
    const std::string key = nlohmann::json::parse(bench::ReadTrimmed(dir / "settings.json")).at("identityKey");
    std::vector<Instance> instances;
    {
        std::ifstream in(dir / "servers");
        Instance i;
        while (in >> i.number >> i.port >> i.pid) instances.push_back(i);
    }
    if (instances.empty()) {
        fmt::print(stderr, "No instances listed in {}\n", (dir / "servers").string());
        return 2;
    }

    Plan plan;
    plan.start = Steady::now();
    const auto at = [&](double fraction) {
        return plan.start + std::chrono::milliseconds(static_cast<int64_t>(fraction * seconds * 1000));
    };
    plan.roundStart[0] = std::max(at(0.25), plan.start + std::chrono::seconds(10));
    plan.roundEnd[0] = at(0.45);
    plan.kill = at(0.5);
    plan.roundStart[1] = at(0.7);
    plan.roundEnd[1] = at(0.92);
    plan.end = at(1.0);

    std::vector<ClientFigures> figures(static_cast<std::size_t>(clients));
    std::vector<std::thread> threads;
    threads.reserve(figures.size());
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back(RunClient, i, url, key, clients, std::cref(plan),
                             std::ref(figures[static_cast<std::size_t>(i)]));
    }
    std::vector<Instance> live = instances;
    if (kill && instances.size() > 1) {
        std::this_thread::sleep_until(plan.kill);
        const Instance victim = instances[1];
        ::kill(victim.pid, SIGKILL);
        live.erase(live.begin() + 1);
        fmt::print("killed instance {} (pid {}) at {:.0f} s\n", victim.number, victim.pid,
                   std::chrono::duration<double>(Steady::now() - plan.start).count());
    }
    for (auto& t : threads) t.join();
    const double elapsed = std::chrono::duration<double>(Steady::now() - plan.start).count();

    int64_t requests = 0, failures = 0, retried = 0, written = 0, lost = 0, reconnects = 0, refused = 0;
    std::string firstError;
    {
        server::Store store(bench::ReadTrimmed(dir / "db-url"));
        for (const auto& f : figures) {
            requests += f.requests;
            failures += f.failures;
            retried += f.retried;
            written += static_cast<int64_t>(f.rowsKept.size());
            reconnects += f.reconnects;
            refused += f.linesRefused;
            lost += bench::RowsMissing(store, "account_save_info", f.rowsKept);
            if (firstError.empty()) firstError = f.firstError;
        }
    }
    fmt::print("backend cluster: {} clients for {:.0f} s over {} instances behind {}\n", clients, elapsed,
               instances.size(), url);
    fmt::print("  requests             {} ({:.0f}/s), {} sent again after a cut\n", requests, requests / elapsed,
               retried);
    fmt::print("  failed requests      {}{}\n", failures, firstError.empty() ? "" : "  first: " + firstError);
    fmt::print("  rows written         {} ({:.0f}/s), lost {}\n", written, written / elapsed, lost);
    fmt::print("  reconnected          {} realtime connections\n", reconnects);
    int64_t linesLost = 0;
    for (int r = 0; r < kRounds; ++r) {
        // Every member that stayed in its channel for the round must have heard every line sent in it.
        std::map<std::string, int64_t> sentPerChannel;
        int64_t members = 0, sent = 0, delivered = 0, roundLost = 0;
        for (const auto& f : figures) {
            if (f.rounds[r].channel.empty()) continue;
            sentPerChannel[f.rounds[r].channel] += f.rounds[r].sent;
            sent += f.rounds[r].sent;
        }
        for (const auto& f : figures) {
            const Round& round = f.rounds[r];
            if (round.channel.empty() || round.lostConnection) continue;
            ++members;
            const int64_t got = round.received.count(round.channel) ? round.received.at(round.channel) : 0;
            delivered += got;
            roundLost += std::max<int64_t>(0, sentPerChannel[round.channel] - got);
        }
        const int64_t absent = clients - members;
        linesLost += roundLost;
        fmt::print("  chat round {}         {} members in {} channels ({} not), {} lines, {} deliveries, {} lost\n",
                   r + 1, members, sentPerChannel.size(), absent, sent, delivered, roundLost);
        if (absent > 0) failures += absent;
    }
    fmt::print("  chat lines refused   {}\n", refused);
    const int64_t ranks = RanksDiffering(live, key, clients, std::min(clients, 40));
    fmt::print("  rank-of-me differing {} (of {} accounts asked on each of {} instances)\n", ranks,
               std::min(clients, 40), live.size());
    return failures == 0 && lost == 0 && linesLost == 0 && refused == 0 && ranks == 0 ? 0 : 1;
}
