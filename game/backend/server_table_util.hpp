#pragma once

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/backend/back_end_player_status.hpp"
#include "game/data/character_records.hpp"
#include "game/social/account_character_index.hpp"

namespace platform {
class TransactionList;
struct BackendResult;
}  // namespace platform

namespace game {

class Player;

// What a device-move download found: wait, loaded, or nothing loaded.
// Failed: the characters of the move are in place but the service could not be told; the move is finished (and
// not applied again) at the next character selection.
enum class DeviceMoveLoadResult : int32_t { Wait = 0, Loaded = 1, Nothing = 2, Failed = 3 };

// The server copy of the account's characters, rankings and account saves in the backend service's tables.
// Every call answers before it returns, except the update transaction of a server save.
class ServerTableUtil {
public:
    using Time = std::chrono::system_clock::time_point;

    // Characters.
    static void SaveCharacterToServer(Player& player);
    static bool CreateServerCharacter(Player& player);
    static bool UpdateServerCharacter(Player* player, const std::vector<ServerTableKind>& kinds);
    static void AddCharacterWrite(Player& player, platform::TransactionList& tx);
    static void AddStatusDataWrite(Player& player, platform::TransactionList& tx);
    static bool ReadPutItems(const nlohmann::json& answer, std::vector<TableIndate>& pairs);
    static CharacterIndateData MakeIndateData(const std::vector<TableIndate>& pairs);
    static std::string InsertIndateInfoRow(const std::string& name, const std::vector<TableIndate>& pairs);
    static void UpdateIndateInfoRow(const std::string& name, const std::string& key, const CharacterIndateData& record);
    static std::vector<TableIndate> GetRowKeys(const CharacterIndateData& record, bool withIndex);
    static void DeleteRows(const std::vector<TableIndate>& pairs);
    static std::vector<CharacterIndateData> LoadMyCharacterIndates();
    static CharacterIndateData ParseIndateInfoRow(const nlohmann::json& row, const std::string& owner,
                                                  bool readCharacters);
    static std::optional<ServerCharacterInfo> GetCharacterInfo(const std::string& owner, const std::string& key);
    static ServerCharacterInfo ParseCharacterRow(const nlohmann::json& row);
    static std::optional<ServerCharacterInfo> SelectServerCharacter(const CharacterIndateData* record);
    static bool CheckResult(const platform::BackendResult& answer);
    // The character name: the player object's name up to its first blank.
    static std::string CharacterNameOf(const Player& player);

    // Rankings.
    static int64_t GetOverallRankScore(const Player& player);
    static void UpdateRankingScore(const std::string& rankName, int64_t score, bool keepHigher);

    // Account save and device move.
    static Time lastAccountSaveTime;
    static Time saveStateTime;
    static void SaveAccountToServer(int32_t saveFlag);
    static DeviceMoveLoadResult LoadDeviceMoveSave();
    static bool InsertAccountSave(const std::string& nickName, int32_t level, const std::string& document,
                                  std::string& outKey);
    static bool InsertAccountSaveState(const std::string& nickName, int32_t saveFlag, const std::string& dataKey);
    static bool UpdateAccountSave(const std::string& key, const nlohmann::json& values);
    static bool UpdateAccountSaveState(const std::string& key, const nlohmann::json& values);

    // Game logs, purchase records and the access token.
    static std::optional<Time> lastTokenRefreshTime;
    static void InsertGameLog(const std::string& logType, const std::string& text);
    static void InsertDBLog(const std::string& logType, const std::string& text);
    // One row of "account_purchase" per completed store purchase; nothing without the backend link.
    static void InsertPurchaseRecord(const std::string& productId, const std::string& productName,
                                     const std::string& description, const std::string& price);
    // Every seven hours of play, counted from the first call.
    static void RefreshTokenIfDue();

    // Other users' characters, read from their rows.
    static std::optional<AccountCharacterIndex> GetUserCharacterList(const std::string& accountKey);
    static std::optional<BackEndPlayerStatus> GetCharacterStatus(const std::string& accountKey,
                                                                 const std::string& statusRowKey);
    static std::optional<BackEndPlayerStatus> GetOtherUserStatus(const std::string& nickname,
                                                                 const std::string& accountKey);
    static std::optional<std::string> GetUserIndateByNickName(const std::string& nickname);

    static void ResetForTests();
};

}  // namespace game
