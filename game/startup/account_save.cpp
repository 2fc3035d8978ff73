/*
 * Uploads the device's characters to the backend as one JSON document and takes such a document
 * back when an account moves to this device. Two rows work together: one holds the document, the
 * other holds the state, meaning a flag for a pending move and the key of the document row. Saving
 * writes the document before the state that points at it. Loading goes the other way: it reads the
 * state, follows the key, stores the characters and only then clears the flag.
 */
#include <algorithm>

#include "engine/app/application.hpp"
#include "engine/app/player_prefs.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/game_object.hpp"
#include "engine/log/log.hpp"
#include "engine/text/format.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/backend/server_table_util.hpp"
#include "game/core/player/player.hpp"
#include "game/core/screens/system_messages.hpp"
#include "game/data/game_util.hpp"
#include "game/data/server_date.hpp"
#include "game/save/local_database.hpp"
#include "game/save/save_character_db.hpp"
#include "platform/backend/backend_client.hpp"
#include "protocol/typed_value.hpp"

namespace game {

using engine::Log;
using nlohmann::json;
using Time = ServerTableUtil::Time;

// Starts at the epoch, so the first save after a start passes the local one-minute check.
Time ServerTableUtil::lastAccountSaveTime{};
// Update time of the state row as the last load read it, set even when that load finds nothing to
// take.
Time ServerTableUtil::saveStateTime{};

namespace {

constexpr const char* kSaveInfo = "account_save_info";
constexpr const char* kSaveState = "account_save_state_info";

// An empty key means the account has no state row yet, and the save then inserts one instead of
// updating.
struct SaveState {
    std::string key;
    Time updatedAt{};
    int32_t flag = 0;
    // Key of the document row in the other table; empty when no document is linked.
    std::string dataKey;
};

// The account's state row; nullopt when the read failed.
std::optional<SaveState> ReadSaveState(platform::BackendClient& c) {
    platform::BackendResult r = c.GetMyRows(kSaveState, 1);
    if (!r.IsSuccess()) return std::nullopt;
    SaveState s;
    // A successful read without rows gives a default state rather than nullopt, so the result can
    // tell "no row yet" from "read failed".
    if (r.json.is_object() && r.json.contains("rows") && r.json["rows"].is_array() && !r.json["rows"].empty()) {
        const json& row = r.json["rows"][0];
        s.key = protocol::ReadS(row, "inDate").value_or("");
        // A missing or unreadable time becomes the epoch, which passes the waiting checks of both
        // save and load.
        s.updatedAt = ParseServerDate(protocol::ReadS(row, "updatedAt").value_or("")).value_or(Time{});
        s.flag = protocol::ReadInt32(row, "saveFlag").value_or(0);
        s.dataKey = protocol::ReadS(row, "DataIndate").value_or("");
    }
    return s;
}

void Message(const std::string& text, engine::Color color) {
    if (SystemMessageSink::Installed())
        ShowSystemMessage(text, color);
    else
        Log::Info("{}", text);
}

void CloseApplication() {
    Log::Debug("게임 종료됨");
    BackEndServerManager::QuitApplication();
}

}  // namespace

// The service answers an insert with the new row's inDate, which serves as its key. An answer
// without it counts as a failure, because no state row could then point at the document. The key
// is cleared first, so a failed call leaves it empty.
bool ServerTableUtil::InsertAccountSave(const std::string& nickName, int32_t level, const std::string& document,
                                        std::string& outKey) {
    outKey.clear();
    platform::BackendClient* c = BackEndServerManager::Client();
    platform::BackendResult r;
    if (c) r = c->InsertRow(kSaveInfo, json{{"NickName", nickName}, {"Level", level}, {"saveData", document}});
    if (!r.IsSuccess() || !r.json.is_object() || !r.json.contains("inDate") || !r.json["inDate"].is_string()) {
        Log::Info("Save Data Failed");
        return false;
    }
    outKey = r.json["inDate"].get<std::string>();
    return true;
}

// Needs the key that InsertAccountSave returned, so the document has to be inserted first.
bool ServerTableUtil::InsertAccountSaveState(const std::string& nickName, int32_t saveFlag,
                                             const std::string& dataKey) {
    platform::BackendClient* c = BackEndServerManager::Client();
    platform::BackendResult r;
    if (c) r = c->InsertRow(kSaveState, json{{"NickName", nickName}, {"saveFlag", saveFlag}, {"DataIndate", dataKey}});
    if (!r.IsSuccess()) {
        Log::Info("Save StateInfo Failed");
        return false;
    }
    return true;
}

// False for a missing client as well as a refused update, so the caller's fallback covers both.
bool ServerTableUtil::UpdateAccountSave(const std::string& key, const json& values) {
    platform::BackendClient* c = BackEndServerManager::Client();
    return c && c->UpdateRow(kSaveInfo, key, values).IsSuccess();
}

bool ServerTableUtil::UpdateAccountSaveState(const std::string& key, const json& values) {
    platform::BackendClient* c = BackEndServerManager::Client();
    return c && c->UpdateRow(kSaveState, key, values).IsSuccess();
}

// A non-zero flag uploads for a device move and closes the application once everything is written.
// Zero is a plain backup, which leaves the game running unless its inserts fail.
void ServerTableUtil::SaveAccountToServer(int32_t saveFlag) {
    Time now = engine::Clock::UtcNow();
    // Local limit of one save a minute: after a save at 12:00:00, a try at 12:00:59 is refused and
    // one at 12:01:00 goes on.
    if (now < lastAccountSaveTime + std::chrono::minutes(1)) {
        Message(GameUtil::GetLocalizedText("UIConst_Network_17"), SystemMessageSink::kRed);
        return;
    }
    // Set before the work starts, so an attempt that fails further down also uses up the minute.
    lastAccountSaveTime = now;
    BackEndServerManager* m = BackEndServerManager::instance();
    platform::BackendClient* c = BackEndServerManager::Client();
    if (!m || !c) return;
    SaveState state = ReadSaveState(*c).value_or(SaveState{});
    Time server = BackEndServerManager::ServerBackEndTime();
    // The same limit on the backend's clock, measured from the stored row, so it also holds after
    // a restart. With a row updated at 12:00:30, a server time of 12:01:00 is still refused.
    if (state.updatedAt + std::chrono::minutes(1) > server) {
        auto left =
            std::chrono::duration_cast<std::chrono::minutes>(state.updatedAt + std::chrono::minutes(1) - server);
        Message(engine::Format(GameUtil::GetLocalizedText("UIConst_Network_01"), static_cast<int>(left.count())),
                engine::Color::white());
        return;
    }
    if (state.flag != 0) CloseApplication();

    CloudDB doc;
    doc.SaveTime = FormatSaveTime(now);
    // Highest level among the characters, stored beside the document: levels 12, 40 and 7 give 40.
    // It stays 0 when there are none.
    int32_t highest = 0;
    for (const std::string& name : LocalDatabase::GetCharacterNames()) {
        // Loading creates a game object that serves only as a source for the record. The record
        // and level must be taken before the object is destroyed, and without the destroy each
        // save would leave one object per character behind.
        Player* p = LocalDatabase::LoadCharacter(name);
        if (!p) continue;
        SaveCharacterDB record = SaveCharacterDB::FromPlayer(*p);
        highest = std::max(highest, p->level);
        doc.Characters.push_back(std::move(record));
        engine::Object::Destroy(p->gameObject());
    }
    std::string document = doc.ToJsonText();
    std::string nick = m->GetNickName();

    if (saveFlag != 0) {
        // First move of this account: both rows are new, and the state row is inserted last
        // because it needs the document's key.
        if (state.key.empty()) {
            std::string dataKey;
            if (!InsertAccountSave(nick, highest, document, dataKey)) return;
            if (dataKey.empty()) return;
            if (!InsertAccountSaveState(nick, saveFlag, dataKey)) return;
        } else {
            json values = {{"NickName", nick}, {"Level", highest}, {"saveData", document}};
            std::string newKey;
            // The insert runs only when the update fails, so newKey is filled only if a new
            // document row was made.
            if (!UpdateAccountSave(state.dataKey, values) && !InsertAccountSave(nick, highest, document, newKey))
                return;
            json stateValues = {{"saveFlag", saveFlag}};
            // Points the state at the replacement row; otherwise the load would follow the old
            // key.
            if (!newKey.empty()) stateValues["DataIndate"] = newKey;
            // Written after the document, so a newly set flag does not announce a move whose
            // document is not there yet.
            if (!UpdateAccountSaveState(state.key, stateValues)) {
                Log::Info("이미 있는 서버 정보 삭제 실패");
                return;
            }
        }
        Log::Debug("저장 완료");
        engine::PlayerPrefs::SetInt("MoveServerSaveValue", 1);
        engine::PlayerPrefs::Save();
        platform::BackendResult certy = c->GetMyRows("account_certy", 1);
        if (certy.IsSuccess() && certy.json.is_object() && certy.json.contains("rows") &&
            certy.json["rows"].is_array() && !certy.json["rows"].empty()) {
            std::string key = protocol::ReadS(certy.json["rows"][0], "inDate").value_or("");
            Log::Debug("30분 제한 정보 삭제 시작 : {}", key);
            // A failed delete is only logged, since the move itself is already stored by now.
            if (!c->DeleteRow("account_certy", key).IsSuccess()) Log::Info("guid 30분제한 정보 삭제 에러");
        }
        CloseApplication();
        return;
    }

    // With a state row present, a backup resets its flag and sends the document to the database
    // log.
    if (!state.key.empty() && UpdateAccountSaveState(state.key, json{{"saveFlag", 0}})) {
        ServerTableUtil::InsertDBLog("UserBackUP", document);
        return;
    }
    // Reached when there is no state row or its update failed; a fresh pair of rows is inserted
    // with flag 0.
    std::string dataKey;
    if (!InsertAccountSave(nick, highest, document, dataKey)) {
        Log::Info("AccountSaveInsert Failed");
        CloseApplication();
        return;
    }
    if (!InsertAccountSaveState(nick, 0, dataKey)) {
        Log::Info("AccountSaveStateInsert Failed");
        CloseApplication();
    }
}

// Wait means the upload is still too recent. Failed means the characters are in place but the flag
// could not be cleared. Nothing covers the remaining cases, from no pending move to an unreadable
// document.
DeviceMoveLoadResult ServerTableUtil::LoadDeviceMoveSave() {
    BackEndServerManager* m = BackEndServerManager::instance();
    platform::BackendClient* c = BackEndServerManager::Client();
    if (!m || !c) return DeviceMoveLoadResult::Nothing;
    std::optional<SaveState> state = ReadSaveState(*c);
    if (!state) return DeviceMoveLoadResult::Nothing;
    saveStateTime = state->updatedAt;
    if (state->dataKey.empty()) {
        Log::Debug("정보 없음");
        return DeviceMoveLoadResult::Nothing;
    }
    if (state->flag == 0) return DeviceMoveLoadResult::Nothing;
    Time server = BackEndServerManager::ServerBackEndTime();
    // Leaves an upload ten seconds to settle: updated at 12:00:00, it gives Wait at 12:00:09 and
    // is read from 12:00:10 on.
    Time settled = state->updatedAt + std::chrono::seconds(10);
    Log::Debug("UptTime : {}  /  ServerTime : {}", FormatSaveTime(settled), FormatSaveTime(server));
    if (server < settled) return DeviceMoveLoadResult::Wait;

    platform::BackendResult r = c->GetRow(kSaveInfo, state->dataKey, c->AccountKey());
    if (!r.IsSuccess() || !r.json.is_object() || !r.json.contains("row") || !r.json["row"].is_object() ||
        r.json["row"].empty())
        return DeviceMoveLoadResult::Nothing;
    const json& row = r.json["row"];
    std::string saveData = protocol::ReadS(row, "saveData").value_or("");
    if (saveData.empty()) return DeviceMoveLoadResult::Nothing;
    // The document as uploaded (an upload rewrites the same row, so its time tells one upload from the next).
    const std::string document = state->dataKey + "@" + protocol::ReadS(row, "updatedAt").value_or("");

    // The move stays pending until the characters are in place: a bad document or a failed write changes
    // nothing, and the next start offers the move again. A document taken here is never applied again, even
    // while the service still holds the move as pending.
    json clear = {{"saveFlag", 0}, {"NickName", m->GetNickName()}};
    // If a first start stores the characters but cannot clear the flag, it returns Failed. The
    // next start finds the document taken, skips the replacement, repeats only the clearing and
    // returns Loaded.
    if (!LocalDatabase::DeviceMoveTaken(document)) {
        std::string error;
        std::optional<CloudDB> doc = CloudDB::FromJsonText(saveData, &error);
        if (!doc) {
            Log::Error("The moved account is not a readable document ({}); nothing was taken.", error);
            return DeviceMoveLoadResult::Nothing;
        }
        // A readable document without characters ends the move but leaves the device's own
        // characters alone, as replacing them would empty the device.
        if (doc->Characters.empty()) {
            if (!UpdateAccountSaveState(state->key, clear)) Log::Info("기기 이전 정보 초기화 실패");
            return DeviceMoveLoadResult::Nothing;
        }
        // The mark is handed in as a callback instead of being set after the return. On false the
        // flag stays set, so a later start can try again.
        if (!LocalDatabase::ReplaceCharacters(doc->Characters, [&] { LocalDatabase::MarkDeviceMoveTaken(document); })) {
            return DeviceMoveLoadResult::Nothing;
        }
    }
    if (!UpdateAccountSaveState(state->key, clear)) {
        Log::Info("기기 이전 정보 초기화 실패");
        return DeviceMoveLoadResult::Failed;
    }
    return DeviceMoveLoadResult::Loaded;
}

// These times are static and outlive a single test; without the reset, one test's save would block
// the next one's for a minute.
void ServerTableUtil::ResetForTests() {
    lastAccountSaveTime = {};
    saveStateTime = {};
    lastTokenRefreshTime.reset();
}

}  // namespace game
