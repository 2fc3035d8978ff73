/*
 * Reads other players' characters from the backend, going from nickname to account key, from there
 * to the account's character list, and then to one character's status. GetOtherUserStatus runs the
 * whole chain, while the other methods give single steps of it. Every step returns an empty
 * optional when its answer is missing or malformed, and that ends the chain.
 */
#include <algorithm>

#include "engine/log/log.hpp"
#include "game/backend/answer_fields.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/backend/server_table_util.hpp"
#include "game/core/player/player.hpp"
#include "platform/backend/backend_client.hpp"
#include "protocol/typed_value.hpp"

namespace game {

using engine::Log;
using nlohmann::json;

namespace {

// The account key of the user with this nickname; none (logged) when no user has it.
std::optional<std::string> LookUpAccountKey(platform::BackendClient& client, const std::string& nickname) {
    platform::BackendResult r = client.GetUserByNickname(nickname);
    const json* row = r.IsSuccess() ? AnswerObject(r, "row") : nullptr;
    auto key = row ? row->find("inDate") : json::const_iterator{};
    // The order of the tests matters: without a row, key is a blank iterator that must not be
    // compared or read, and get<std::string> would throw on a value that is not text.
    if (!row || key == row->end() || !key->is_string() || key->get<std::string>().empty()) {
        Log::Error("닉네임 조회 실패");
        return std::nullopt;
    }
    return key->get<std::string>();
}

// The nickname lookups dereference Client() without a test of their own, so they must call this
// first.
bool ReadyToLookUp() {
    BackEndServerManager* m = BackEndServerManager::instance();
    return Player::localPlayer && m && m->IndateDatas && BackEndServerManager::Client();
}

}  // namespace

std::optional<AccountCharacterIndex> ServerTableUtil::GetUserCharacterList(const std::string& accountKey) {
    platform::BackendClient* c = BackEndServerManager::Client();
    if (!c || accountKey.empty()) return std::nullopt;
    platform::BackendResult r = c->GetRowsByOwner("character_indate_info", accountKey, 50);
    // A failed request, an answer without rows and an account with no characters all give the same
    // empty result.
    const json* rows = r.IsSuccess() ? AnswerArray(r, "rows") : nullptr;
    if (!rows || rows->empty()) return std::nullopt;
    std::vector<CharacterIndateData> records;
    // Rows that are not objects are skipped; the list is given up only when none is left.
    for (const json& row : *rows)
        if (row.is_object()) records.push_back(ParseIndateInfoRow(row, accountKey, true));
    if (records.empty()) return std::nullopt;
    // Newest first, so the front record is the character updated last. Records with equal
    // updatedAt keep the order the server sent.
    std::stable_sort(records.begin(), records.end(), [](const CharacterIndateData& a, const CharacterIndateData& b) {
        return a.updatedAt > b.updatedAt;
    });
    AccountCharacterIndex index;
    // The name must be copied before the move below, which takes the records away.
    index.MainCharacterName = records.front().nickName;
    index.Characters = std::move(records);
    return index;
}

std::optional<BackEndPlayerStatus> ServerTableUtil::GetCharacterStatus(const std::string& accountKey,
                                                                       const std::string& statusRowKey) {
    platform::BackendClient* c = BackEndServerManager::Client();
    if (!c || statusRowKey.empty()) return std::nullopt;
    platform::BackendResult r = c->GetRow("character_status_data", statusRowKey, accountKey);
    const json* row = r.IsSuccess() ? AnswerObject(r, "row") : nullptr;
    if (!row) return std::nullopt;
    // The status is stored as JSON text inside one field of the row, so it is unwrapped here and
    // parsed afterwards.
    auto text = protocol::ReadS(*row, "StatusData");
    if (!text) return std::nullopt;
    return BackEndPlayerStatus::FromJsonText(*text);
}

// The nickname is used only when accountKey is empty; a caller that already has the key saves one
// request.
std::optional<BackEndPlayerStatus> ServerTableUtil::GetOtherUserStatus(const std::string& nickname,
                                                                       const std::string& accountKey) {
    if (!ReadyToLookUp()) return std::nullopt;
    std::string key = accountKey;
    if (key.empty()) {
        auto found = LookUpAccountKey(*BackEndServerManager::Client(), nickname);
        if (!found) return std::nullopt;
        key = *found;
    }
    std::optional<AccountCharacterIndex> index = GetUserCharacterList(key);
    if (index && index->Characters && !index->Characters->empty()) {
        // GetUserCharacterList leaves UserInDate unset, so the key is filled in here before the
        // index is used.
        index->UserInDate = key;
        const CharacterIndateData* pick = index->PickCharacter("");
        return GetCharacterStatus(index->UserInDate, pick->statusDataIndate);
    }
    Log::Error("해당유저의 인데이트가 없음");
    return std::nullopt;
}

std::optional<std::string> ServerTableUtil::GetUserIndateByNickName(const std::string& nickname) {
    if (!ReadyToLookUp()) return std::nullopt;
    return LookUpAccountKey(*BackEndServerManager::Client(), nickname);
}

}  // namespace game
