#pragma once

// What the load programs' clients share: joining a chat channel as the game's chat manager does, and checking
// that every row the service answered as written is in the store.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/realtime/realtime_chat_client.hpp"
#include "server/store/store.hpp"

namespace bench {

// The state folder of scripts/cluster that TAMER_CLUSTER_DIR names; absent, and said on standard error, when unset.
inline std::optional<std::filesystem::path> ClusterDir() {
    const char* dir = std::getenv("TAMER_CLUSTER_DIR");
    if (dir && *dir) return std::filesystem::path(dir);
    std::fputs("TAMER_CLUSTER_DIR must name the state folder of scripts/cluster\n", stderr);
    return std::nullopt;
}

// A file's text without the line ends and spaces after it (the files scripts/cluster writes: url, db-url, ...).
inline std::string ReadTrimmed(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

// Asks for the group's channels and joins one with room; a channel that filled up meanwhile refuses the join,
// and the list is asked for again. `joined` and `refused` are set by the caller's onJoinChannel handler.
// True once joined within `patience`.
inline bool JoinChannelWithRoom(platform::RealtimeChatClient& chat, const std::string& group, bool& joined,
                                bool& refused, std::mt19937& random,
                                std::chrono::seconds patience = std::chrono::seconds(30)) {
    using Steady = std::chrono::steady_clock;
    namespace rt = protocol::realtime;
    const auto giveUp = Steady::now() + patience;
    while (!joined && Steady::now() < giveUp) {
        std::optional<platform::RealtimeResult> list;
        chat.GetGroupChannelList(group, [&](const platform::RealtimeResult& r) { list = r; });
        while (!list && Steady::now() < giveUp) {
            chat.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!list || !list->success || !list->json.contains("rows")) {
            // The connection may be on its way to another instance: asked again shortly.
            std::this_thread::sleep_for(std::chrono::milliseconds(200 + random() % 200));
            continue;
        }
        const nlohmann::json* pick = nullptr;
        for (const auto& row : list->json["rows"]) {
            if (row.value("joinedUserCount", 0) < row.value("maxUserCount", 0)) {
                pick = &row;
                break;
            }
        }
        if (!pick) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100 + random() % 200));
            continue;
        }
        rt::ErrorRecord error;
        refused = false;
        chat.JoinChannel(rt::ChannelKind::Public, pick->value("serverAddress", std::string()), 0, group,
                         pick->value("inDate", std::string()), error);
        if (!error.IsSuccess()) continue;
        while (!joined && !refused && Steady::now() < giveUp) {
            chat.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    return joined;
}

// Rows of the table the service answered as written that the store does not hold (an empty inDate counts as
// missing).
inline int64_t RowsMissing(server::Store& store, const std::string& table, const std::vector<std::string>& inDates) {
    return store.Read([&](server::db::Connection& db) {
        int64_t missing = 0;
        for (const auto& inDate : inDates) {
            auto q = db.Cached("SELECT 1 FROM table_rows WHERE tbl = ? AND inDate = ?");
            q->Bind(1, table);
            q->Bind(2, inDate);
            if (inDate.empty() || !q->Step()) ++missing;
        }
        return missing;
    });
}

}  // namespace bench
