// Load test of several service instances behind the balancer that scripts/cluster starts: many clients sign in
// (federated, as the game does), post a ranking score, join a public chat channel and keep writing and reading rows
// for at least the run's time. Chat lines go in two rounds, each begun and ended by agreement: once every client is
// in a channel, each sends its lines, and the round is over once each has heard every line sent in its channel.
// Between the rounds one instance is killed with SIGKILL, and its clients reconnect through the balancer to the
// others and join a channel again before the second round gathers. Prints requests, failures, rows lost (every row
// answered as written is looked for in the database), chat lines lost per round (every member of a channel must
// hear every line sent in it, whichever instance each is on) and accounts whose rank differs between the instances
// still running. Exits non-zero when any of those is not 0, or a stage was given up because no client moved for
// the patience that only a hang outlasts.
// TAMER_CLUSTER_DIR: the state folder of scripts/cluster. TAMER_LOAD_CLIENTS (default 500) and TAMER_LOAD_SECONDS
// (default 60: how long the rows' load lasts at least, not a bound) change the size; TAMER_CLUSTER_KILL=0 kills
// nothing.

#include <fmt/format.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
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
#include "tests/support/patience.hpp"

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
    // The channel the client was in when the round gathered ("" when it was in none); lostConnection when its
    // connection was cut before it heard all of the round's lines.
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

// The run's stages. Each round gathers every client in a channel, has each send its lines, then has each hear every
// line sent in its channel; the main thread moves the run on once every client still in it has done its part, so a
// client the scheduler holds back delays a stage and never falls outside it. The kill comes between the rounds.
enum Stage : int { kGather0, kSend0, kHear0, kKill, kGather1, kSend1, kHear1, kClosing, kStages };

constexpr Stage Gather(int round) { return round == 0 ? kGather0 : kGather1; }
constexpr Stage Send(int round) { return round == 0 ? kSend0 : kSend1; }
constexpr Stage Hear(int round) { return round == 0 ? kHear0 : kHear1; }

// Lines each client sends in a round: with distinct texts and fewer than the flood guard allows within its window,
// no line is refused for its pace, however the scheduler bunches them.
constexpr int kLinesPerRound = 4;

struct Meeting {
    std::atomic<int> stage{kGather0};
    // Clients that finished each stage, and those that left the run (their sign-in failed): a stage waits for no one
    // who left.
    std::atomic<int> done[kStages] = {};
    std::atomic<int> left{0};
    std::mutex mutex;
    // Lines sent in each channel per round; whole once the round's sending stage is over.
    std::map<std::string, int64_t> sent[kRounds];
    // The earliest moments of the stages, so that the rounds and the kill fall within the rows' load: only ever a
    // wait, never a deadline. The rows keep coming until `end`.
    Steady::time_point notBefore[kStages], end;

    int64_t SentIn(int round, const std::string& channel) {
        std::lock_guard lock(mutex);
        auto it = sent[round].find(channel);
        return it == sent[round].end() ? 0 : it->second;
    }
};

// A call that a lost instance may cut short is sent again (through the balancer, to another instance) until it is
// answered; only an answer that is a refusal, or none for as long as only a hang takes, counts as a failure.
platform::BackendResult Retrying(ClientFigures& out, const std::function<platform::BackendResult()>& call) {
    const auto giveUp = Steady::now() + test_support::kPatience;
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

void RunClient(int index, const std::string& url, const std::string& key, Meeting& meeting, ClientFigures& out) {
    std::mt19937 random(static_cast<uint32_t>(index) * 7919u + 1u);
    platform::BackendClient client;
    client.Initialize({url, {}, test_support::kPatience});
    // Sign-ins spread a little, as players arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % 3000));
    auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    protocol::IdentityClaims claims{fmt::format("cluster-{}", index), "", now.count(), now.count() + 3600};
    const std::string token = protocol::SignIdentityToken(claims, key);
    if (!Retrying(out, [&] { return client.SignInFederation(token); }).success) {
        ++meeting.left;
        return;
    }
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
    endpoint.requestTimeout = test_support::kPatience;
    platform::RealtimeConnection connection(endpoint);
    platform::RealtimeChatClient chat(connection);
    std::string channel;
    bool joined = false, refused = false;
    // Times this client's connection or channel was lost: an answer that came with no loss since its question was
    // sent came over the connection the client is in its channel on.
    int64_t cuts = 0;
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
    chat.onLeaveChannel = [&](const rt::LeftEvent& e) {
        if (!e.remote) ++cuts;
    };
    auto join = [&] {
        joined = false;
        if (!bench::JoinChannelWithRoom(chat, kGroup, joined, refused, random, test_support::kPatience)) {
            ++out.failures;
            if (out.firstError.empty()) out.firstError = "could not join a chat channel";
        }
    };
    join();

    // Where this client stands: the last stage it finished, the lines it has tried to send in the round, and,
    // before the second round, whether a question answered after the kill proved its connection alive.
    int finished = -1;
    int sendingRound = -1, tried = 0;
    bool probing = false, proven = false;
    auto finish = [&](Stage s) {
        finished = s;
        ++meeting.done[s];
    };
    std::string firstRow;
    int step = 0;
    auto nextRow = Steady::now();
    auto nextLine = Steady::now();
    for (;;) {
        chat.Poll();
        const auto t = Steady::now();
        const int stage = meeting.stage.load();
        if (stage == kClosing && t >= meeting.end) break;
        // A connection cut by the lost instance is opened again through the balancer, and a channel joined. A cut
        // before the client heard all of its round's lines leaves the round without it.
        if (joined && !chat.IsConnected(rt::ChannelKind::Public)) {
            ++out.reconnects;
            for (int r = 0; r < kRounds; ++r) {
                if (stage >= Send(r) && stage <= Hear(r) && finished < Hear(r) && !out.rounds[r].channel.empty())
                    out.rounds[r].lostConnection = true;
            }
            join();
        }
        for (int r = 0; r < kRounds; ++r) {
            if (stage == Gather(r) && finished < Gather(r)) {
                // Ready for the round: in a channel (on a live instance, after the kill), or out of it for good.
                if (!joined) {
                    finish(Gather(r));
                } else if (r == 0 || proven) {
                    out.rounds[r].channel = channel;
                    finish(Gather(r));
                } else if (!probing) {
                    probing = true;
                    const int64_t cutsBefore = cuts;
                    chat.GetGroupChannelList(kGroup, [&, cutsBefore](const platform::RealtimeResult& answer) {
                        probing = false;
                        proven =
                            answer.success && cuts == cutsBefore && joined && chat.IsConnected(rt::ChannelKind::Public);
                    });
                }
            } else if (stage == Send(r) && finished < Send(r)) {
                Round& round = out.rounds[r];
                if (sendingRound != r) {
                    // The first line a moment into the round, so that the clients' lines do not all come at once.
                    sendingRound = r;
                    tried = 0;
                    nextLine = t + std::chrono::milliseconds(random() % 2000);
                }
                const bool member =
                    !round.channel.empty() && !round.lostConnection && joined && round.channel == channel;
                if (!member || tried >= kLinesPerRound) {
                    finish(Send(r));
                } else if (t >= nextLine) {
                    if (chat.SendToChannel(rt::ChannelKind::Public,
                                           fmt::format("line {} {} {}", r, index, round.sent))) {
                        ++round.sent;
                        std::lock_guard lock(meeting.mutex);
                        ++meeting.sent[r][channel];
                    } else {
                        ++out.linesRefused;
                    }
                    ++tried;
                    nextLine = t + std::chrono::milliseconds(2500 + random() % 1000);
                }
            } else if (stage == Hear(r) && finished < Hear(r)) {
                // Done once it has heard every line sent in its channel, its own included.
                const Round& round = out.rounds[r];
                const auto got = round.received.find(round.channel);
                const int64_t heard = got == round.received.end() ? 0 : got->second;
                if (round.channel.empty() || round.lostConnection || heard >= meeting.SentIn(r, round.channel)) {
                    finish(Hear(r));
                }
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
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Waits until every client still in the run has finished `stage`. Only a hang leaves every client where it is for
// kPatience: the stage is then given up (what its clients did not do counts against the run) and said so.
bool AwaitStage(Meeting& meeting, Stage stage, int clients) {
    int seen = -1;
    auto lastMove = Steady::now();
    for (;;) {
        const int now = meeting.done[stage].load() + meeting.left.load();
        if (now >= clients) return true;
        if (now != seen) {
            seen = now;
            lastMove = Steady::now();
        } else if (Steady::now() - lastMove > test_support::kPatience) {
            fmt::print("  stage {} stuck: {} of {} clients finished it\n", static_cast<int>(stage), now, clients);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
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
            client.Initialize({fmt::format("http://127.0.0.1:{}", instance.port), {}, test_support::kPatience});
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

    Meeting meeting;
    const auto start = Steady::now();
    const auto at = [&](double fraction) {
        return start + std::chrono::milliseconds(static_cast<int64_t>(fraction * seconds * 1000));
    };
    meeting.notBefore[kSend0] = std::max(at(0.25), start + std::chrono::seconds(10));
    meeting.notBefore[kKill] = at(0.5);
    meeting.notBefore[kSend1] = at(0.7);
    meeting.end = at(1.0);

    std::vector<ClientFigures> figures(static_cast<std::size_t>(clients));
    std::vector<std::thread> threads;
    threads.reserve(figures.size());
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back(RunClient, i, url, key, std::ref(meeting), std::ref(figures[static_cast<std::size_t>(i)]));
    }
    std::vector<Instance> live = instances;
    int64_t stuck = 0;
    for (int s = kGather0; s < kClosing; ++s) {
        const auto stage = static_cast<Stage>(s);
        if (stage == kKill && kill && instances.size() > 1) {
            // Between the rounds, once every client heard all of the first: the instance is gone (its exit kept by
            // scripts/cluster) before the second round gathers, so no connection that round counts on is to it.
            const Instance victim = instances[1];
            ::kill(victim.pid, SIGKILL);
            live.erase(live.begin() + 1);
            const auto exited = dir / fmt::format("exit-{}", victim.number);
            const auto giveUp = Steady::now() + test_support::kPatience;
            while (!std::filesystem::exists(exited) && Steady::now() < giveUp) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            if (!std::filesystem::exists(exited)) ++stuck;
            fmt::print("killed instance {} (pid {}) at {:.0f} s\n", victim.number, victim.pid,
                       std::chrono::duration<double>(Steady::now() - start).count());
        } else if (stage != kKill && !AwaitStage(meeting, stage, clients)) {
            ++stuck;
        }
        std::this_thread::sleep_until(meeting.notBefore[s + 1]);
        meeting.stage = s + 1;
    }
    for (auto& t : threads) t.join();
    const double elapsed = std::chrono::duration<double>(Steady::now() - start).count();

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
    if (stuck > 0) fmt::print("  stuck stages         {}\n", stuck);
    return failures == 0 && lost == 0 && linesLost == 0 && refused == 0 && ranks == 0 && stuck == 0 ? 0 : 1;
}
