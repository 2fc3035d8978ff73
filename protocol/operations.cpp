/*
 * Classifies names by fixed rules: whether an operation is on the list of reads, and whether a
 * text has the form of an identifier.
 */
#include "protocol/operations.hpp"

#include <algorithm>
#include <array>

namespace protocol {

// A name not listed here counts as a write, unknown names included, so a new read operation has to
// be added to the list.
bool IsReadOperation(std::string_view operation) {
    static constexpr std::array kReads = {
        op::kServerTime,      op::kEventList,       op::kUserInfo,     op::kNicknameCheck, op::kTableMine,
        op::kTableGet,        op::kTableFind,       op::kTableByOwner, op::kRankMine,      op::kRankTop,
        op::kRankRewardPosts, op::kGuildRandom,     op::kGuildByName,  op::kGuildById,     op::kGuildMine,
        op::kGuildMembers,    op::kGuildApplicants, op::kPostList,     op::kNoticeList,    op::kUserByNickname,
        op::kCloudLoad,
    };
    return std::find(kReads.begin(), kReads.end(), operation) != kReads.end();
}

bool IsIdentifier(std::string_view name) {
    if (name.empty() || name.size() > static_cast<std::size_t>(kMaxIdentifierLength)) return false;
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    // Needs the empty check above; "_9" passes and "9_" fails here.
    if (!letter(name[0])) return false;
    for (char c : name) {
        if (!letter(c) && !(c >= '0' && c <= '9')) return false;
    }
    return true;
}

}  // namespace protocol
