/*
 * Keeps a character on the service as one row in `characters`, one in `character_status_data`, and
 * an index row in `character_indate_info` that holds the keys of the other two. Creation writes
 * the data rows, then the index row, then selects the character. Later updates find their target
 * through the manager's IndateDatas, the selected record, which is a separate copy of an entry in
 * CharacterIndateDatas. Loading goes the other way, from the index rows to records.
 */
#include "game/backend/server_table_util.hpp"

#include "engine/core/clock.hpp"
#include "engine/core/game_object.hpp"
#include "engine/log/log.hpp"
#include "game/backend/back_end_player_status.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/core/player/player.hpp"
#include "game/data/server_date.hpp"
#include "platform/backend/backend_client.hpp"
#include "protocol/typed_value.hpp"

namespace game {

using engine::Log;
using nlohmann::json;

namespace {

// The first two table names are also column names in the index row, each holding that table's row
// key, so changing one also changes where stored keys are looked for.
constexpr const char* kCharacters = "characters";
constexpr const char* kStatusData = "character_status_data";
constexpr const char* kIndateInfo = "character_indate_info";
constexpr size_t kDeletesPerTransaction = 5;

platform::BackendClient* Client() { return BackEndServerManager::Client(); }

// A column that cannot be read gives an empty string, which the code here treats as no key.
std::string S(const json& row, const char* column) { return protocol::ReadS(row, column).value_or(""); }

// ParseCharacterRow reads these columns back by the same names, so a column added or renamed here
// needs the same change there.
json CharacterValues(const Player& p, const std::string& name) {
    return json{{"NickName", name},
                {"TamerGrade", p.TamerGrade},
                {"Advance", p.Advance},
                {"Level", p.level},
                {"ManagerForce", 0},
                {"Gold", p.gold},
                {"BMGem", p._bmGem},
                {"FreeGem", p._freeGem},
                {"Ruby", p.ruby},
                {"GachaLevel", p.gachaLevel},
                {"GachaExp", p.gachaExp},
                {"TotalPayValue", p.TotalPayValue},
                {"UseTotalPayValue", p.UseTotalPayValue},
                {"EnchantStone", p.enchantStone},
                {"StatLevel_Attack", p.StatLevel_Attack},
                {"StatLevel_HealthMax", p.StatLevel_HealthMax},
                {"StatLevel_HealthRecovery", p.StatLevel_HealthRecovery}};
}

// The whole status travels as JSON text inside a single column.
json StatusValues(Player& p, const std::string& name) {
    return json{{"NickName", name}, {"StatusData", BackEndPlayerStatus::CreateStatus(p).ToJsonText()}};
}

// The pointer leads into `r.json`, so the result must stay alive while the rows are in use;
// callers keep it in a local variable. An empty array is still an answer, and null means there was
// no array at all.
const json* Rows(const platform::BackendResult& r) {
    if (!r.json.is_object()) return nullptr;
    auto it = r.json.find("rows");
    return it != r.json.end() && it->is_array() ? &*it : nullptr;
}

// The single row of a read by key, or null when the answer has none.
const json* Row(const platform::BackendResult& r) {
    if (!r.json.is_object()) return nullptr;
    auto it = r.json.find("row");
    return it != r.json.end() && it->is_object() && !it->empty() ? &*it : nullptr;
}

}  // namespace

// Cuts the object's name at the first space: "Mina 2" gives "Mina". Without a space, find returns
// npos and the whole name is kept.
std::string ServerTableUtil::CharacterNameOf(const Player& player) {
    const std::string& name = player.gameObject()->name;
    return name.substr(0, name.find(' '));
}

// Creates the character on the service if the list does not hold it, then queues an update of both
// data rows and sends the overall ranking score.
void ServerTableUtil::SaveCharacterToServer(Player& player) {
    BackEndServerManager* m = BackEndServerManager::instance();
    if (!m) return;
    if (!Player::localPlayer) {
        Log::Info("인게임 진행중에만 서버 저장가능");
        return;
    }
    bool known = false;
    if (m->CharacterIndateDatas) {
        for (const auto& r : *m->CharacterIndateDatas) known = known || r.nickName == player.gameObject()->name;
    }
    if (!known) CreateServerCharacter(player);
    // Empty until some character's server row has been read. If creation fails and none was read
    // before, the save ends here, with no update and no ranking score.
    if (!m->characterInfo) return;
    UpdateServerCharacter(&player, {ServerTableKind::Character, ServerTableKind::Character_Status_Data});
    UpdateRankingScore("account_overall_ranking", GetOverallRankScore(player), false);
}

// Returns true only when the data rows and the index row have all been written. A name already in
// the list gives false without any write.
bool ServerTableUtil::CreateServerCharacter(Player& player) {
    BackEndServerManager* m = BackEndServerManager::instance();
    platform::BackendClient* c = Client();
    if (!m || !c) return false;
    std::string name = CharacterNameOf(player);
    if (m->CharacterIndateDatas) {
        for (const auto& r : *m->CharacterIndateDatas)
            if (r.nickName == name) return false;
    }
    // Both inserts go out in one transaction, and its answer supplies the keys of both new rows.
    platform::TransactionList tx;
    tx.Insert(kCharacters, CharacterValues(player, name));
    tx.Insert(kStatusData, StatusValues(player, name));
    platform::BackendResult answer = c->WriteTransaction(tx);
    if (!CheckResult(answer)) return false;
    std::vector<TableIndate> pairs;
    if (!ReadPutItems(answer.json, pairs)) return false;
    // The index row comes last because it stores the keys that the first write returned.
    std::string key = InsertIndateInfoRow(name, pairs);
    if (key.empty()) {
        // Without the index row nothing would find these rows again, and every later save would add two more.
        DeleteRows(pairs);
        return false;
    }
    if (!m->CharacterIndateDatas) m->CharacterIndateDatas.emplace();
    CharacterIndateData record = MakeIndateData(pairs);
    record.indateInfoIndate = key;
    record.nickName = name;
    record.updatedAt = engine::Clock::UtcNow();
    // Selecting copies the record into IndateDatas, so its keys and name must be filled in before
    // this call.
    SelectServerCharacter(&record);
    m->CharacterIndateDatas->push_back(record);
    return true;
}

// Collects the writes for the requested kinds and queues them as one transaction. The service's
// answer reaches only the callback, which logs a failure, so true does not mean that the rows were
// written.
bool ServerTableUtil::UpdateServerCharacter(Player* player, const std::vector<ServerTableKind>& kinds) {
    if (!player) return false;
    platform::TransactionList tx;
    for (ServerTableKind kind : kinds) {
        if (kind == ServerTableKind::Character_Status_Data)
            AddStatusDataWrite(*player, tx);
        else if (kind == ServerTableKind::Character)
            AddCharacterWrite(*player, tx);
    }
    if (platform::BackendClient* c = Client()) {
        c->EnqueueTransaction(tx, [](const platform::BackendResult& r) {
            if (!r.IsSuccess()) Log::Info("{}", r.message);
        });
    }
    return true;
}

// The row comes from the selected record and the values from `player`, so both must be the same
// character. With nothing selected, no write is added.
void ServerTableUtil::AddCharacterWrite(Player& player, platform::TransactionList& tx) {
    BackEndServerManager* m = BackEndServerManager::instance();
    if (!m || !m->IndateDatas) return;
    tx.Update(kCharacters, m->IndateDatas->characterIndate, CharacterValues(player, CharacterNameOf(player)));
}

// Updates the status row when its key is known. Otherwise it searches the account's status rows by
// NickName: a match has its key taken over and recorded, and no match leads to an insert.
void ServerTableUtil::AddStatusDataWrite(Player& player, platform::TransactionList& tx) {
    BackEndServerManager* m = BackEndServerManager::instance();
    platform::BackendClient* c = Client();
    if (!m || !m->IndateDatas || !c) return;
    std::string name = CharacterNameOf(player);
    json values = StatusValues(player, name);
    // A reference, so a key found below stays in the manager for the next save.
    CharacterIndateData& record = *m->IndateDatas;
    if (record.statusDataIndate.empty()) {
        platform::BackendResult r = c->GetMyRows(kStatusData);
        const json* rows = Rows(r);
        // After a failed read it is unknown whether a row exists, so nothing is added; an insert
        // here could make a second one.
        if (!r.IsSuccess() || !rows) return;
        // Only this character's own status row may be taken over; another character's stays as it is.
        const json* mine = nullptr;
        for (const json& row : *rows) {
            if (S(row, "NickName") == name) {
                mine = &row;
                break;
            }
        }
        if (!mine) {
            // The new row's key is not known at this point. The record's key stays empty, and a
            // later save finds the row by name and takes its key over.
            tx.Insert(kStatusData, values);
            return;
        }
        record.statusDataIndate = S(*mine, "inDate");
        Log::Debug("ResetIndate = {}", record.statusDataIndate);
        // The index row is rewritten as well, so the key is still found after the records are
        // loaded again.
        UpdateIndateInfoRow(name, record.indateInfoIndate, record);
        if (m->CharacterIndateDatas) {
            // The list holds its own copy of the record, matched here by the index row's key.
            for (auto& r2 : *m->CharacterIndateDatas)
                if (r2.indateInfoIndate == record.indateInfoIndate) r2.statusDataIndate = record.statusDataIndate;
        }
    }
    tx.Update(kStatusData, record.statusDataIndate, values);
}

// Appends one table and key pair for each object in `putItem`. A missing or empty list gives
// false. An entry without one of the texts is still added, with that text left empty.
bool ServerTableUtil::ReadPutItems(const json& answer, std::vector<TableIndate>& pairs) {
    if (!answer.is_object() || !answer.contains("putItem") || !answer["putItem"].is_array()) return false;
    const json& items = answer["putItem"];
    if (items.empty()) return false;
    for (const json& e : items) {
        if (!e.is_object()) continue;
        TableIndate t;
        if (auto it = e.find("table"); it != e.end() && it->is_string()) t.tableName = it->get<std::string>();
        if (auto it = e.find("inDate"); it != e.end() && it->is_string()) t.rowIndate = it->get<std::string>();
        pairs.push_back(std::move(t));
    }
    return true;
}

// Pairs from other tables are ignored. A table with no pair leaves its key empty, which for the
// status row makes AddStatusDataWrite look the row up.
CharacterIndateData ServerTableUtil::MakeIndateData(const std::vector<TableIndate>& pairs) {
    CharacterIndateData record;
    record.updatedAt = engine::Clock::UtcNow();
    for (const TableIndate& p : pairs) {
        if (p.tableName == kCharacters)
            record.characterIndate = p.rowIndate;
        else if (p.tableName == kStatusData)
            record.statusDataIndate = p.rowIndate;
    }
    return record;
}

// Each pair becomes a column named after its table: the pair `characters` and K1 is stored as
// characters = K1. Returns the new row's key, or an empty string on any failure, which
// CreateServerCharacter answers by deleting the data rows.
std::string ServerTableUtil::InsertIndateInfoRow(const std::string& name, const std::vector<TableIndate>& pairs) {
    platform::BackendClient* c = Client();
    if (pairs.empty() || !c) return "";
    json values = {{"NickName", name}};
    for (const TableIndate& p : pairs) values[p.tableName] = p.rowIndate;
    platform::BackendResult r = c->InsertRow(kIndateInfo, values);
    if (!r.IsSuccess() || !r.json.is_object() || !r.json.contains("inDate") || !r.json["inDate"].is_string()) return "";
    return r.json["inDate"].get<std::string>();
}

void ServerTableUtil::UpdateIndateInfoRow(const std::string& name, const std::string& key,
                                          const CharacterIndateData& record) {
    platform::BackendClient* c = Client();
    if (!c) return;
    json values = {{"NickName", name}};
    // Asks for the keys without the index row's own, which only addresses the row and is not one
    // of its columns.
    for (const TableIndate& p : GetRowKeys(record, false)) values[p.tableName] = p.rowIndate;
    c->UpdateRow(kIndateInfo, key, values);
}

std::vector<TableIndate> ServerTableUtil::GetRowKeys(const CharacterIndateData& record, bool withIndex) {
    std::vector<TableIndate> out{{kCharacters, record.characterIndate}, {kStatusData, record.statusDataIndate}};
    if (withIndex) out.push_back({kIndateInfo, record.indateInfoIndate});
    return out;
}

// Sends the deletes in groups of at most five: twelve keys go as 5, 5 and 2. A failed group is
// logged and the next one is still sent.
void ServerTableUtil::DeleteRows(const std::vector<TableIndate>& pairs) {
    platform::BackendClient* c = Client();
    if (pairs.empty() || !c) return;
    platform::TransactionList tx;
    for (const TableIndate& p : pairs) {
        // An empty key names no row, for example when a character has no known status row.
        if (p.rowIndate.empty()) continue;
        tx.Delete(p.tableName, p.rowIndate);
        if (tx.size() == kDeletesPerTransaction) {
            CheckResult(c->WriteTransaction(tx));
            // Starts a fresh list so that deletes already sent are not sent again.
            tx = platform::TransactionList();
        }
    }
    if (tx.size() > 0) CheckResult(c->WriteTransaction(tx));
}

// An empty result can mean no characters, no client or a failed read; callers cannot tell these
// apart.
std::vector<CharacterIndateData> ServerTableUtil::LoadMyCharacterIndates() {
    std::vector<CharacterIndateData> out;
    platform::BackendClient* c = Client();
    if (!c) return out;
    platform::BackendResult r = c->GetMyRows(kIndateInfo);
    const json* rows = Rows(r);
    if (!r.IsSuccess() || !rows) return out;
    for (const json& row : *rows) {
        // The character rows are not read here, so the whole list costs one request; hasServerInfo
        // is not set by this path.
        if (row.is_object()) out.push_back(ParseIndateInfoRow(row, c->AccountKey(), false));
    }
    return out;
}

// Builds a record from one index row. With `readCharacters`, it also fetches the character row it
// points to, one more request per record.
CharacterIndateData ServerTableUtil::ParseIndateInfoRow(const json& row, const std::string& owner,
                                                        bool readCharacters) {
    CharacterIndateData record;
    record.updatedAt = engine::Clock::UtcNow();
    std::string nick = S(row, "NickName");
    auto time = ParseServerDate(S(row, "updatedAt")).value_or(record.updatedAt);
    if (auto key = protocol::ReadS(row, kCharacters)) {
        record.characterIndate = *key;
        if (readCharacters) {
            if (auto info = GetCharacterInfo(owner, *key)) {
                record.hasServerInfo = true;
                record.serverInfo = *info;
                time = info->updatedAt;
            }
        }
        // The time comes from the character row if that was read, else from the index row, else
        // from the device clock. Without a character key, the device clock's time stays.
        record.updatedAt = time;
    }
    if (auto key = protocol::ReadS(row, kStatusData)) record.statusDataIndate = *key;
    record.nickName = nick;
    record.indateInfoIndate = S(row, "inDate");
    return record;
}

// None stands for a missing client, a failed read and an absent row alike.
std::optional<ServerCharacterInfo> ServerTableUtil::GetCharacterInfo(const std::string& owner, const std::string& key) {
    platform::BackendClient* c = Client();
    if (!c) return std::nullopt;
    platform::BackendResult r = c->GetRow(kCharacters, key, owner);
    const json* row = Row(r);
    if (!r.IsSuccess() || !row) return std::nullopt;
    return ParseCharacterRow(*row);
}

ServerCharacterInfo ServerTableUtil::ParseCharacterRow(const json& row) {
    ServerCharacterInfo info;
    // An unreadable date becomes the clock's epoch, unlike in an index row, where it becomes the
    // present time.
    info.updatedAt = ParseServerDate(S(row, "updatedAt")).value_or(std::chrono::system_clock::time_point{});
    info.nickName = S(row, "NickName");
    // A column that is missing or unreadable counts as 0 rather than failing the whole row.
    auto i32 = [&](const char* column) { return protocol::ReadInt32(row, column).value_or(0); };
    auto i64 = [&](const char* column) { return protocol::ReadInt64(row, column).value_or(0); };
    info.managerForce = i32("ManagerForce");
    info.level = i32("Level");
    info.tamerGrade = i32("TamerGrade");
    info.advance = i32("Advance");
    info.gold = protocol::ReadDouble(row, "Gold").value_or(0.0);
    info.bmGem = i64("BMGem");
    info.freeGem = i64("FreeGem");
    info.ruby = i64("Ruby");
    info.gachaLevel = i32("GachaLevel");
    info.gachaExp = i32("GachaExp");
    info.totalPayValue = i32("TotalPayValue");
    // Written with the others, so read back with them: a merge must not zero what the player has spent.
    info.useTotalPayValue = i32("UseTotalPayValue");
    info.enchantStone = i64("EnchantStone");
    info.statLevelAttack = i32("StatLevel_Attack");
    info.statLevelHealthMax = i32("StatLevel_HealthMax");
    info.statLevelHealthRecovery = i32("StatLevel_HealthRecovery");
    return info;
}

// Reads the character row and makes it the current one. Both manager fields are set only after the
// read has succeeded, so on failure the earlier selection stays whole and the two keep describing
// the same character.
std::optional<ServerCharacterInfo> ServerTableUtil::SelectServerCharacter(const CharacterIndateData* record) {
    BackEndServerManager* m = BackEndServerManager::instance();
    platform::BackendClient* c = Client();
    if (!record || !m || !c) return std::nullopt;
    platform::BackendResult r = c->GetRow(kCharacters, record->characterIndate);
    const json* row = Row(r);
    if (!r.IsSuccess() || !row) return std::nullopt;
    ServerCharacterInfo info = ParseCharacterRow(*row);
    m->characterInfo = info;
    m->IndateDatas = *record;
    return info;
}

// Passes success through and logs a failure by its status code, which is compared as text. Nothing
// is retried here; what follows a failure is up to the caller.
bool ServerTableUtil::CheckResult(const platform::BackendResult& answer) {
    if (answer.IsSuccess()) return true;
    if (answer.statusCode == "404")
        Log::Info("존재하지 않는 테이블");
    else if (answer.statusCode == "412")
        Log::Info("비활성화 된 테이블");
    else if (answer.statusCode == "413")
        Log::Info("400KB를 넘는 데이터 셋");
    else
        Log::Info("공통 에러 발생 : {}", answer.message);
    return false;
}

// Removes the first character with this name, on the service and then in the list. An absent list
// or an unknown name does nothing.
void BackEndServerManager::DeleteCharacterIndateDatas(const std::string& nickName) {
    if (!CharacterIndateDatas || CharacterIndateDatas->empty()) return;
    auto& list = *CharacterIndateDatas;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->nickName != nickName) continue;
        // Includes the index row, so no index entry is left pointing at deleted rows. The keys are
        // read from the entry, so this must come before the erase.
        ServerTableUtil::DeleteRows(ServerTableUtil::GetRowKeys(*it, true));
        list.erase(it);
        // The erase makes the iterator invalid, so the loop must not go on.
        return;
    }
}

}  // namespace game
