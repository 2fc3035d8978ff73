/*
 * Reads guilds and their members from the service and creates new ones. The player's own guild is
 * fetched once and kept in MyGuildInfo together with its members, while another guild is returned
 * to the caller without a member list. Both go through ReadGuild, so they accept and refuse the
 * same answers. Failures come back as null, none or false and are not thrown by this code.
 */
#include "engine/log/log.hpp"
#include "game/backend/answer_fields.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "platform/backend/backend_client.hpp"
#include "protocol/typed_value.hpp"

namespace game {

using engine::Log;
using nlohmann::json;

namespace {

// A missing key or a value that is not a string, such as a number or null, gives an empty text.
std::string PlainText(const json& row, const char* key) {
    auto it = row.find(key);
    return it != row.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The guild read by one of the service's guild answers, with the checks and logs both reads share.
std::shared_ptr<GuildInfo> ReadGuild(const platform::BackendResult& r) {
    if (!r.IsSuccess()) {
        Log::Debug("길드없음");
        return nullptr;
    }
    const json* guild = AnswerObject(r, "guild");
    if (!guild || !guild->contains("memberCount")) {
        Log::Info("길드 정보 불러오기 실패");
        return nullptr;
    }
    return std::make_shared<GuildInfo>(BackEndServerManager::GuildInfoGet(*guild));
}

}  // namespace

GuildInfo BackEndServerManager::GuildInfoGet(const json& guild) {
    GuildInfo info;
    info.guildName = protocol::ReadS(guild, "guildName").value_or("");
    info.memberCount = protocol::ReadInt32(guild, "memberCount").value_or(0);
    info.masterNickName = protocol::ReadS(guild, "masterNickname").value_or("");
    info.masterInDate = protocol::ReadS(guild, "masterInDate").value_or("");
    info.inDate = protocol::ReadS(guild, "inDate").value_or("");
    return info;
}

std::optional<GuildInfo> BackEndServerManager::GuildInfoGetRandom(const json& row) {
    if (!row.is_object()) return std::nullopt;
    GuildInfo info;
    info.guildName = PlainText(row, "guildName");
    info.masterNickName = PlainText(row, "masterNickname");
    info.masterInDate = PlainText(row, "masterInDate");
    info.inDate = PlainText(row, "inDate");
    if (auto it = row.find("memberCount"); it != row.end() && it->is_number_integer()) {
        const int64_t n = it->get<int64_t>();
        // Counts are clamped, not wrapped: -5 becomes 0 and 3000000000 becomes 2147483647.
        info.memberCount = n < 0 ? 0 : (n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n));
    }
    // inDate is the key by which a guild and its members are asked for, so an entry without it
    // could not be looked up.
    if (info.inDate.empty()) return std::nullopt;
    return info;
}

void BackEndServerManager::GetMyGuildInfo() {
    if (MyGuildInfo || !client) return;
    std::shared_ptr<GuildInfo> guild = ReadGuild(client->GetMyGuild());
    if (!guild) return;
    // Members are read before the guild is published in MyGuildInfo. A failed member read does not
    // discard the guild.
    guild->members = GuildMemberDataGet(guild->inDate);
    MyGuildInfo = std::move(guild);
}

std::shared_ptr<GuildInfo> BackEndServerManager::GetOtherGuildInfo(const std::string& guildInDate) {
    if (!client) return nullptr;
    return ReadGuild(client->GetGuildById(guildInDate));
}

std::optional<std::vector<GuildUserInfo>> BackEndServerManager::GuildMemberDataGet(const std::string& guildInDate) {
    if (!client) return std::nullopt;
    platform::BackendResult r = client->GetGuildMembers(guildInDate);
    if (!r.IsSuccess()) {
        Log::Info("{}", r.message);
        return std::nullopt;
    }
    auto rows = r.json.is_object() ? r.json.find("rows") : r.json.end();
    // No list or an empty one gives none. Rows that are not objects are skipped below, so a list
    // holding nothing else gives an empty vector instead.
    if (!r.json.is_object() || rows == r.json.end() || !rows->is_array() || rows->empty()) return std::nullopt;
    std::vector<GuildUserInfo> members;
    for (const json& row : *rows)
        if (row.is_object()) members.push_back(GuildUserInfo::FromMemberRow(row));
    return members;
}

bool BackEndServerManager::CreateGuild(const std::string& guildName) {
    if (MyGuildInfo || guildName.empty() || !client) return false;
    platform::BackendResult r =
        client->CreateGuild(guildName, 3, json{{"value_01", 1}, {"value_02", 0}, {"value_03", 0}});
    // Success does not fill MyGuildInfo; GetMyGuildInfo reads the new guild from the service.
    return r.IsSuccess();
}

}  // namespace game
