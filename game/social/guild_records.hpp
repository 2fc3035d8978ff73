#pragma once

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// A member's position in a guild.
enum class GuildPosition : int32_t { Master = 0, ViceManager = 1, Member = 2 };

// "master", "viceMaster" and "member" as the service writes them; any other text is a plain member.
GuildPosition GuildPositionFromText(std::string_view text);

// One guild member.
struct GuildUserInfo {
    GuildPosition position = GuildPosition::Master;
    std::string nickName;
    // The member's user id on the service.
    std::string inDate;
    std::chrono::system_clock::time_point lastLoginTime{};

    // A member row of the service's member list: "position", "nickname", "gamerInDate" and "lastLogin", each an
    // "S" value. Fields the row lacks keep their defaults.
    static GuildUserInfo FromMemberRow(const nlohmann::json& row);
};

// One join request received by the player's guild.
struct GuildJoinUserInfo {
    std::string nickName;
    // The applicant's user id on the service.
    std::string inDate;

    // An applicant row with "inDate" and "nickname" ("S" values); none when either is missing.
    static std::optional<GuildJoinUserInfo> FromApplicantRow(const nlohmann::json& row);
};

}  // namespace game
