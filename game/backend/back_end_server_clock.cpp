/*
 * Keeps a running server time, compares the device clock with it, and loads the server's events
 * into a cache of switches. The running time is a stored server moment plus the game time passed
 * since, and it is used once bLoadServerTime is set; before that the device clock stands in.
 * CheckTime and TellIfDeviceClockFarOff share one tolerance and one way of telling the player.
 * GetEventList fills SeverEventList, ServerEventCacheSet turns that list into EventCache, and the
 * dungeon queries read just the cache. All this state is static, so it does not belong to one
 * manager object.
 */
#include <nlohmann/json.hpp>

#include "engine/app/application.hpp"
#include "engine/core/clock.hpp"
#include "engine/log/log.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/data/server_date.hpp"
#include "platform/backend/backend_client.hpp"

namespace game {

using engine::Log;
using nlohmann::json;
using std::chrono::system_clock;

// BackEndTime and backEndTimeRealtime form a pair: a server moment and the game-time reading that
// belongs to it. Changing one without the other shifts the running server time.
BackEndServerManager::LocalTime BackEndServerManager::BackEndTime{};
double BackEndServerManager::backEndTimeRealtime = 0;
bool BackEndServerManager::bLoadServerTime = false;
// clockQuitRequested makes the save and the notice happen once, however often the check runs;
// clockQuitSaving is true just while that save is under way.
bool BackEndServerManager::clockQuitRequested = false;
bool BackEndServerManager::clockQuitSaving = false;
std::vector<ServerEventInfo> BackEndServerManager::SeverEventList;
BackEndServerManager::LocalTime BackEndServerManager::lastEventListTime{};
ServerEventCache BackEndServerManager::EventCache;

namespace {

// Added to UTC before comparing with event dates, so those dates are treated as Korean local time.
constexpr auto kKoreanOffset = std::chrono::hours(9);
// How far the device clock may stray from the server clock before the game refuses to go on.
constexpr auto kClockTolerance = std::chrono::seconds(600);

// Works in both directions and includes the limit: a gap of exactly 600 seconds is accepted, 601
// is not.
bool FarOff(system_clock::duration gap) { return gap < -kClockTolerance || gap > kClockTolerance; }

// Reads text from a typed column such as {"title": {"S": "text"}}. It throws for any other shape;
// GetEventList catches that and drops the one row.
std::string TypedS(const json& row, const char* column) {
    auto it = row.find(column);
    if (it == row.end() || !it->is_object()) throw std::runtime_error("missing column");
    auto s = it->find("S");
    if (s == it->end() || !s->is_string()) throw std::runtime_error("not a text");
    return s->get<std::string>();
}

}  // namespace

// Example: with BackEndTime at 12:00:00, backEndTimeRealtime at 100.0 and game time now 160.5, the
// result is 12:01:00.5.
BackEndServerManager::LocalTime BackEndServerManager::ServerBackEndTime() {
    double elapsed = engine::Clock::GameTime() - backEndTimeRealtime;
    return BackEndTime + std::chrono::duration_cast<system_clock::duration>(std::chrono::duration<double>(elapsed));
}

BackEndServerManager::LocalTime BackEndServerManager::ServerUtcTime() { return ServerBackEndTime(); }

// Asks the backend anew and leaves the running server time untouched. Nullopt covers a missing
// client, a failed request and an answer without a readable date.
std::optional<BackEndServerManager::LocalTime> BackEndServerManager::ReadServerUtcTime() {
    platform::BackendClient* c = Client();
    if (!c) return std::nullopt;
    platform::BackendResult r = c->GetServerTime();
    if (!r.IsSuccess() || !r.json.is_object() || !r.json.contains("utcTime") || !r.json["utcTime"].is_string())
        return std::nullopt;
    return ParseServerDate(r.json["utcTime"].get<std::string>());
}

// Falls back to the device clock without telling the caller. Use ReadServerUtcTime where the
// difference matters.
BackEndServerManager::LocalTime BackEndServerManager::GetBackServerUtcTime() {
    return ReadServerUtcTime().value_or(engine::Clock::UtcNow());
}

BackEndServerManager::LocalTime BackEndServerManager::ServerUtcNow() {
    return bLoadServerTime ? ServerUtcTime() : engine::Clock::UtcNow();
}

int32_t BackEndServerManager::ServerMinutesSince2021() { return GameUtil::GetMinutesSince2021(ServerUtcNow()); }

int32_t BackEndServerManager::ServerRewardDay() { return GameUtil::GetRewardDay(ServerUtcNow()); }

int32_t BackEndServerManager::ServerUtcDay() { return GameUtil::GetUtcDay(ServerUtcNow()); }

// False means the device clock is too far off. It is judged anew on later calls, so the answer
// turns true again if the clock comes back within the tolerance. Without a loaded server time
// there is nothing to compare with, and the check passes.
bool BackEndServerManager::CheckTime() {
    if (!bLoadServerTime) return true;
    // The clock check's own save: the progress played so far is kept once, and its check must not end it again.
    if (clockQuitSaving) return true;
    auto gap = engine::Clock::UtcNow() - ServerUtcTime();
    if (!FarOff(gap)) return true;
    if (!clockQuitRequested) {
        clockQuitRequested = true;
        clockQuitSaving = true;
        // The save comes before the notice because the notice may quit the application.
        if (Player* p = Player::localPlayer.get()) p->PlayerLocalSave(SaveTiming::Force);
        clockQuitSaving = false;
        TellDeviceClockFarOff(std::chrono::duration_cast<std::chrono::seconds>(gap));
    }
    return false;
}

// Compares with a fresh server reading, so it also works before the running server time is loaded,
// as during sign-in. False means either that the clock is fine or that the server time could not
// be read.
bool BackEndServerManager::TellIfDeviceClockFarOff() {
    std::optional<LocalTime> server = ReadServerUtcTime();
    if (!server) return false;
    auto gap = engine::Clock::UtcNow() - *server;
    if (!FarOff(gap)) return false;
    TellDeviceClockFarOff(std::chrono::duration_cast<std::chrono::seconds>(gap));
    return true;
}

// A positive gap means the device is ahead of the server. With a screen installed the game keeps
// running and the screen takes over; without one the application quits.
void BackEndServerManager::TellDeviceClockFarOff(std::chrono::seconds gap) {
    Log::Warning("The device clock is {} seconds away from the server clock.", gap.count());
    if (DeviceClockScreen* screen = DeviceClockScreen::Installed()) {
        screen->ShowDeviceClockFarOff(gap.count() > 0);
        return;
    }
    engine::Application::Quit();
}

void BackEndServerManager::ResetStaticMember() {
    backEndTimeRealtime = 0;
    bLoadServerTime = false;
}

void BackEndServerManager::GetEventList() {
    auto deviceNow = engine::Clock::UtcNow();
    if (deviceNow < lastEventListTime + std::chrono::minutes(3)) return;
    // Stamped before the request, so a failed read also waits three minutes before the next try.
    // Calls within that time leave the list and the cache as they are.
    lastEventListTime = deviceNow;
    SeverEventList.clear();
    // Ends are judged by the service's clock, so a device clock set forward cannot drop the operators' switches.
    auto today = GetBackServerUtcTime() + kKoreanOffset;
    platform::BackendClient* c = Client();
    platform::BackendResult r;
    if (c) r = c->GetEventList();
    if (r.IsSuccess() && r.json.is_object() && r.json.contains("rows") && r.json["rows"].is_array()) {
        for (const json& row : r.json["rows"]) {
            if (!row.is_object()) continue;
            try {
                ServerEventInfo e;
                e.title = TypedS(row, "title");
                auto start = ParseServerDate(TypedS(row, "startDate"));
                auto end = ParseServerDate(TypedS(row, "endDate"));
                if (!start || !end) continue;
                e.startDate = *start;
                e.endDate = *end;
                auto detail = ParseServerEventDetail(TypedS(row, "content"));
                if (!detail) continue;
                // An event whose end equals the present moment is already over. One that has not
                // started is kept, because part of its detail applies regardless of its start.
                if (today >= e.endDate) {
                    Log::Info("날짜 지난 이벤트");
                    continue;
                }
                e.detail = *detail;
                SeverEventList.push_back(std::move(e));
            } catch (const std::exception&) {
                continue;
            }
        }
    }
    // Reuses the moment the ends were judged by, which spares a second time request. After a
    // failed read the list is empty, and this call empties the cache too.
    ServerEventCacheSet(today);
}

// Rebuilds the cache from the events already held, at the present server time, so starts and ends
// passed since the last load take effect. An empty list needs no time request.
void BackEndServerManager::ServerEventCacheSet() {
    ServerEventCacheClear();
    if (SeverEventList.empty()) return;
    ServerEventCacheSet(GetBackServerUtcTime() + kKoreanOffset);
}

void BackEndServerManager::ServerEventCacheSet(LocalTime now) {
    ServerEventCacheClear();
    for (const ServerEventInfo& e : SeverEventList) {
        if (!e.detail) continue;
        // The undated part applies to all listed events that have a detail, the dated part just
        // between start and end. On the 8th, an event starting on the 10th contributes its undated
        // part alone.
        EventCache.ApplyUndated(*e.detail);
        if (now < e.startDate || now > e.endDate) continue;
        EventCache.ApplyDated(*e.detail);
    }
}

int BackEndServerManager::GetDungeonAddCount(int dungeonIndex) const {
    if (!EventCache.dungeonAddCounts) return 0;
    for (const auto& a : *EventCache.dungeonAddCounts)
        if (a.dungeonIndex == dungeonIndex) return a.addCount;
    return 0;
}

// Looks at the locked list alone. GetDungeonUnlock reads a separate list, so false here does not
// mean that the dungeon is listed as unlocked.
bool BackEndServerManager::GetDungeonLock(int dungeonIndex) const {
    if (!EventCache.lockedDungeons) return false;
    for (int i : *EventCache.lockedDungeons)
        if (i == dungeonIndex) return true;
    return false;
}

bool BackEndServerManager::GetDungeonUnlock(int dungeonIndex) const {
    if (!EventCache.unlockedDungeons) return false;
    for (int i : *EventCache.unlockedDungeons)
        if (i == dungeonIndex) return true;
    return false;
}

}  // namespace game
