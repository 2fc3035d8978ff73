/*
 * Turns JSON rows from the guild service into typed records. A member row yields a record even
 * when values are missing, while an applicant row needs both its id and its name.
 */
#include "game/social/guild_records.hpp"

#include "game/data/server_date.hpp"
#include "protocol/typed_value.hpp"

namespace game {

GuildPosition GuildPositionFromText(std::string_view text) {
    if (text == "master") return GuildPosition::Master;
    if (text == "viceMaster") return GuildPosition::ViceManager;
    return GuildPosition::Member;
}

GuildUserInfo GuildUserInfo::FromMemberRow(const nlohmann::json& row) {
    GuildUserInfo info;
    info.inDate = protocol::ReadS(row, "gamerInDate").value_or("");
    info.nickName = protocol::ReadS(row, "nickname").value_or("");
    // A missing login and a date that does not parse both end as the epoch, so a caller can't tell
    // them apart.
    if (auto login = protocol::ReadS(row, "lastLogin"))
        info.lastLoginTime = ParseServerDate(*login).value_or(std::chrono::system_clock::time_point{});
    // A missing position becomes Member here, not the struct's own default of Master.
    info.position = GuildPositionFromText(protocol::ReadS(row, "position").value_or(""));
    return info;
}

std::optional<GuildJoinUserInfo> GuildJoinUserInfo::FromApplicantRow(const nlohmann::json& row) {
    auto inDate = protocol::ReadS(row, "inDate");
    auto nickname = protocol::ReadS(row, "nickname");
    if (!inDate || !nickname) return std::nullopt;
    return GuildJoinUserInfo{*nickname, *inDate};
}

}  // namespace game
