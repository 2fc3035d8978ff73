/*
 * Checks the app against the service's game information and keeps a certification row that ties
 * the account to one device's id. LoadData reads the row, turns away a banned account or one used
 * on another device shortly before, and keeps the row's key in certyIndate. SaveData runs
 * VersionCheck, then puts a fresh id into the row, and certyIndate decides whether it updates
 * directly or first looks for a row. LoadData compares against BackEndTime, which VersionCheck
 * sets, so the server time must have been read before it. Callbacks run before the method that
 * takes them returns.
 */
#include <nlohmann/json.hpp>

#include "engine/app/application.hpp"
#include "engine/app/player_prefs.hpp"
#include "engine/core/clock.hpp"
#include "engine/log/log.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/backend/character_select_settings.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/data/server_date.hpp"
#include "platform/backend/backend_client.hpp"
#include "protocol/typed_value.hpp"

namespace game {

using engine::Log;
using nlohmann::json;

std::string BackEndServerManager::certyIndate;
std::string BackEndServerManager::certyString;

namespace {

constexpr const char* kCertyTable = "account_certy";
constexpr const char* kBannedAfterRead = "계정이 정지 되어 접속을 종료합니다.";
constexpr const char* kBanned = "계정이 정지가 되어 접속을 종료합니다.";

// The last probe of GetIsServerConnect and what it answered.
struct ConnectProbe {
    std::chrono::system_clock::time_point at{};
    // Until this is true, at and result hold no answer and must not be used.
    bool made = false;
    bool result = false;
};
// Returns the one shared probe by reference, so GetIsServerConnect and the reset both change the
// same state.
ConnectProbe& Probe() {
    static ConnectProbe p;
    return p;
}

}  // namespace

void ResetConnectProbeForTests() { Probe() = ConnectProbe{}; }

namespace {

std::string ReadS(const json& row, const char* column) { return protocol::ReadS(row, column).value_or(""); }

// Only a text that is not a JSON object gives none. A missing field or one of another type keeps
// its default: "ban":"true" is a string, not a boolean, and does not set ban.
std::optional<BackEndServerManager::SaveDataInfo> ParseSaveDataInfo(const std::string& text) {
    auto j = json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    BackEndServerManager::SaveDataInfo info;
    if (auto it = j.find("guid"); it != j.end() && it->is_string()) info.guid = it->get<std::string>();
    if (auto it = j.find("ban"); it != j.end() && it->is_boolean()) info.ban = it->get<bool>();
    if (auto it = j.find("banMessage"); it != j.end() && it->is_string()) info.banMessage = it->get<std::string>();
    return info;
}

// The first row of a read of several rows, or null.
const json* FirstRow(const platform::BackendResult& r) {
    if (!r.json.is_object()) return nullptr;
    auto it = r.json.find("rows");
    if (it == r.json.end() || !it->is_array() || it->empty()) return nullptr;
    // The pointer leads into r.json, so the result must outlive every use of the row.
    return &(*it)[0];
}

// The id a certification write is carrying while its answer is awaited.
constexpr const char* kPendingGuidKey = "CerityGuidPending";

// The id is saved as soon as it is made, so later starts find the same one. A device without an id
// gets one that no stored row holds yet, and LoadData then treats the row as another device's.
std::string LocalCertyGuid() {
    std::string id = engine::PlayerPrefs::GetString("CerityGuid");
    if (id.empty()) {
        id = NewGuidText();
        engine::PlayerPrefs::SetString("CerityGuid", id);
        engine::PlayerPrefs::Save();
    }
    return id;
}

}  // namespace

// Without a server time the callback gets false. When the game information cannot be loaded, the
// application is told to quit and the callback is not called. Otherwise it gets true, even for an
// unreadable record, whose fields then keep their defaults. The info pointer is valid only during
// the call.
void BackEndServerManager::VersionCheck(const std::function<void(bool, const GameInfo*)>& callback) {
    bLoadServerTime = true;
    backEndTimeRealtime = engine::Clock::GameTime();
    std::optional<LocalTime> utc = ReadServerUtcTime();
    if (!utc) {
        if (callback) callback(false, nullptr);
        return;
    }
    BackEndTime = *utc;
    std::optional<std::string> text = GameInfoJsonLoad();
    if (!text) {
        QuitApplication();
        return;
    }
    GameInfo info;
    auto j = json::parse(*text, nullptr, false);
    if (j.is_object()) {
        if (auto it = j.find("Version"); it != j.end() && it->is_string()) info.Version = it->get<std::string>();
        if (auto it = j.find("NoticeKo"); it != j.end() && it->is_string()) info.NoticeKo = it->get<std::string>();
        if (auto it = j.find("NoticeEn"); it != j.end() && it->is_string()) info.NoticeEn = it->get<std::string>();
        if (auto it = j.find("PlayLock"); it != j.end() && it->is_number_integer()) {
            int64_t v = it->get<int64_t>();
            // A value outside int32 becomes 0 instead of being narrowed: 4294967297 would
            // otherwise wrap to 1, which SaveData takes as a lock.
            info.PlayLock = v >= INT32_MIN && v <= INT32_MAX ? static_cast<int32_t>(v) : 0;
        }
    } else {
        Log::Warning("The game information row is not a readable record.");
    }
    if (callback) callback(true, &info);
}

std::optional<std::string> BackEndServerManager::GameInfoJsonLoad() {
    platform::BackendClient* c = Client();
    if (!c) return std::nullopt;
    platform::BackendResult r = c->GetRow("serverInfoTable", serverInfoRowInDate);
    if (!r.IsSuccess()) {
        if (r.errorCode == "401") Log::Info("정지된 유저");
        Log::Info("{}", r.ToString());
        return std::nullopt;
    }
    if (!r.json.is_object() || !r.json.contains("row")) {
        Log::Info("{}", r.ToString());
        return std::nullopt;
    }
    // A missing column gives an empty text, not none, so VersionCheck goes on with a warning and a
    // default record instead of quitting.
    return ReadS(r.json["row"], "GameInfoJson");
}

void BackEndServerManager::LoadData(const std::function<void(bool, const std::string*)>& callback) {
    auto answer = [&](bool ok, const std::string* message) {
        if (callback) callback(ok, message);
    };
    platform::BackendClient* c = Client();
    if (!c) {
        answer(true, nullptr);
        return;
    }
    platform::BackendResult r = c->GetMyRows(kCertyTable, 1);
    if (!r.IsSuccess()) {
        // Of the failed reads only 401 refuses play; with other errors the player is let in.
        answer(r.errorCode != "401", nullptr);
        return;
    }
    const json* row = FirstRow(r);
    if (!row) {
        answer(true, nullptr);
        return;
    }
    // Kept before the checks below, so that SaveData can update this row even when its text is
    // empty or unreadable.
    certyIndate = ReadS(*row, "inDate");
    std::string text = ReadS(*row, "CertyString");
    auto updated = ParseServerDate(ReadS(*row, "updatedAt"));
    if (text.empty()) {
        answer(true, nullptr);
        return;
    }
    std::optional<SaveDataInfo> info = ParseSaveDataInfo(text);
    if (!info) {
        Log::Warning("The certification row cannot be read; play goes on.");
        answer(true, nullptr);
        return;
    }
    if (info->ban) {
        // The message belongs to the local info, so the callback must copy it to keep it.
        answer(false, &info->banMessage);
        return;
    }
    std::string local = LocalCertyGuid();
    const std::string pending = engine::PlayerPrefs::GetString(kPendingGuidKey);
    // If the row holds some other id, the pending one stays where it is and the ordinary
    // comparison with the kept id decides.
    if (!pending.empty() && info->guid == pending) {
        // The last run was stopped between the row write and keeping its id here: the row holds this device's id.
        engine::PlayerPrefs::SetString("CerityGuid", pending);
        engine::PlayerPrefs::DeleteKey(kPendingGuidKey);
        engine::PlayerPrefs::Save();
        local = pending;
    }
    if (info->guid != local) {
        // The other device's claim lasts 30 minutes from the row's last update. With an update at
        // 12:00 a start at 12:20 is refused, since 12:30 is later; at 12:30 exactly it passes. An
        // unreadable update time does not refuse anyone.
        if (updated && *updated + std::chrono::minutes(30) > BackEndTime) {
            Log::Info("30분 이내 다른기기접속 아웃");
            answer(false, nullptr);
            return;
        }
        Log::Debug("GPGS Set");
        CharacterSelectSettings::GPGSLoadSetting();
    }
    answer(true, nullptr);
}

void BackEndServerManager::SaveData(const std::function<void(bool, const std::string&)>& callback) {
    auto answer = [&](bool ok, const std::string& message) {
        if (callback) callback(ok, message);
    };
    if (!GameUtil::IsNetworkReachable()) {
        QuitApplication();
        return;
    }
    Log::Debug("SaveData 진입");
    // The lambda sets both flags through references to these locals. That works because
    // VersionCheck calls it before returning, so they can be read right after.
    bool isQuitApplication = false;
    bool refused = false;
    VersionCheck([&](bool ok, const GameInfo* info) {
        Log::Debug("VersionCheck 진입");
        if (!ok || !info) {
            isQuitApplication = true;
            return;
        }
        Log::Debug("VersionCheck 01");
        Player* player = Player::localPlayer.get();
        if (!player) return;
        // Only a lower major version is refused; an equal or higher one goes on.
        if (MajorVersionOf(engine::Application::version()) < MajorVersionOf(info->Version)) {
            refused = true;
            answer(false, "업데이트가 완료되어 접속을 종료합니다.");
        } else if (info->PlayLock == 1) {
            refused = true;
            // The player is saved before the answer, because the handler of CertifyVersionCheck
            // quits the application on a refusal.
            player->PlayerServerSave();
            answer(false, "점검으로 인하여 접속을 종료합니다.");
        }
    });
    if (isQuitApplication) {
        QuitApplication();
        return;
    }
    // A refusal is the one answer: the certification is not written after it.
    if (refused) return;
    Log::Debug("VersionCheck 02");
    platform::BackendClient* c = Client();
    BackEndServerManager* self = instance();
    if (!c || !self) {
        answer(false, kBanned);
        return;
    }
    std::string guid = NewGuidText();
    certyString = json{{"guid", guid}, {"ban", false}, {"banMessage", ""}}.dump();
    json fields = {{"NickName", self->MyNickName}, {"CertyString", certyString}};
    // Until the service answers, the new id waits beside the kept one: a run stopped between the row write and the
    // save below leaves the row holding an id this device still knows, so its next start is not locked out.
    engine::PlayerPrefs::SetString(kPendingGuidKey, guid);
    engine::PlayerPrefs::Save();
    Log::Debug("certy backend call start");
    bool written = false;
    // No key is known yet, so a row may or may not exist. It is looked up first, and a new one is
    // inserted only when the read succeeds and finds nothing.
    if (certyIndate.empty()) {
        platform::BackendResult read = c->GetMyRows(kCertyTable, 1);
        if (!read.IsSuccess()) {
            answer(false, kBannedAfterRead);
            return;
        }
        const json* row = FirstRow(read);
        if (!row) {
            platform::BackendResult inserted = c->InsertRow(kCertyTable, fields);
            if (!inserted.IsSuccess()) {
                answer(false, kBanned);
                return;
            }
            if (inserted.json.is_object() && inserted.json.contains("inDate") && inserted.json["inDate"].is_string())
                certyIndate = inserted.json["inDate"].get<std::string>();
            written = true;
        } else {
            // Finding a row only records its key and checks the ban. Since written stays false,
            // the device keeps its present id, and with the key known a later save takes the
            // update branch.
            certyIndate = ReadS(*row, "inDate");
            std::optional<SaveDataInfo> stored = ParseSaveDataInfo(ReadS(*row, "CertyString"));
            if (stored && stored->ban) {
                answer(false, kBanned);
                return;
            }
        }
    } else {
        Log::Debug("VersionCheck 03");
        platform::TransactionList tx;
        tx.Update(kCertyTable, certyIndate, fields);
        platform::BackendResult updated = c->WriteTransaction(tx);
        if (!updated.IsSuccess() && updated.errorCode == "401") {
            answer(false, kBanned);
            return;
        }
        // An update that fails for a reason other than 401 is no refusal: the old id stays and the
        // answer below is still true.
        written = updated.IsSuccess();
    }
    // The device keeps the new id only once the service holds it, so a failed write never locks this device out.
    if (written) engine::PlayerPrefs::SetString("CerityGuid", guid);
    engine::PlayerPrefs::DeleteKey(kPendingGuidKey);
    engine::PlayerPrefs::Save();
    Log::Debug("VersionCheck 04");
    answer(true, "");
}

void BackEndServerManager::CertifyVersionCheck() {
    if (!Client()) {
        Log::Info("The sign-in is not certified: there is no backend service.");
        return;
    }
    // The handler captures nothing, so one static instance serves every call. A refusal quits
    // without using its message.
    static const std::function<void(bool, const std::string&)> handler = [](bool ok, const std::string&) {
        Log::Debug("서티 체크 호출");
        if (!ok) QuitApplication();
    };
    SaveData(handler);
}

bool BackEndServerManager::GetIsServerConnect(const std::string& logTable, const std::string& key,
                                              const std::string& value) {
    ConnectProbe& p = Probe();
    auto now = engine::Clock::UtcNow();
    // Within the hold-off the last probe's answer stands, a failed one included.
    if (p.made && now < p.at + std::chrono::seconds(10)) return p.result;
    p.made = true;
    p.at = now;
    platform::BackendClient* c = Client();
    // A missing client counts as a failed probe and is remembered like one.
    p.result = c && c->InsertGameLogNow(logTable, json{{key, value}}).IsSuccess();
    return p.result;
}

}  // namespace game
