#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace protocol {

// Every call is `POST <kApiPrefix><operation>` with a JSON object body; the session token travels in the
// `Authorization: Bearer <token>` header.
inline constexpr std::string_view kApiPrefix = "/api/";
inline constexpr std::string_view kRealtimePath = "/realtime";
// Carried by every call that changes state: new for each action, the same for every resend of it. The service
// acts once per key and answers a resend with the answer it kept.
inline constexpr std::string_view kIdempotencyKeyHeader = "Idempotency-Key";

inline std::string PathOf(std::string_view operation) { return std::string(kApiPrefix) + std::string(operation); }

// Limits shared by both sides.
inline constexpr std::size_t kMaxRequestBytes = 2 * 1024 * 1024;
inline constexpr std::size_t kMaxAnswerBytes = 16 * 1024 * 1024;
inline constexpr std::size_t kMaxHeaderBytes = 8 * 1024;
inline constexpr std::size_t kMaxRowBytes = 400 * 1024;
inline constexpr int kMaxJsonDepth = 64;
inline constexpr int kMaxRowsPerRead = 100;
inline constexpr int kDefaultRowsPerRead = 10;
inline constexpr int kMaxTransactionActions = 10;
inline constexpr int kMaxIdentifierLength = 64;

namespace op {
// Accounts and sessions.
inline constexpr std::string_view kServerTime = "server.time";
inline constexpr std::string_view kEventList = "server.events";
inline constexpr std::string_view kSignInFederation = "auth.federation";
inline constexpr std::string_view kSignInToken = "auth.token";
inline constexpr std::string_view kSignUp = "auth.signUp";
inline constexpr std::string_view kSignIn = "auth.signIn";
inline constexpr std::string_view kRefreshToken = "auth.refresh";
inline constexpr std::string_view kLogout = "auth.logout";
inline constexpr std::string_view kUserInfo = "auth.userInfo";
inline constexpr std::string_view kNicknameCheck = "auth.nicknameCheck";
inline constexpr std::string_view kNicknameUpdate = "auth.nicknameUpdate";
// Operator-only account actions.
inline constexpr std::string_view kOperatorBlock = "operator.block";
inline constexpr std::string_view kOperatorCertyBan = "operator.certyBan";
inline constexpr std::string_view kOperatorPostSend = "operator.postSend";
inline constexpr std::string_view kOperatorRankPostSend = "operator.rankPostSend";
inline constexpr std::string_view kOperatorNoticeSend = "operator.noticeSend";

// Data tables.
inline constexpr std::string_view kTableMine = "table.mine";
inline constexpr std::string_view kTableGet = "table.get";
inline constexpr std::string_view kTableFind = "table.find";
inline constexpr std::string_view kTableByOwner = "table.byOwner";
inline constexpr std::string_view kTableInsert = "table.insert";
inline constexpr std::string_view kTableUpdate = "table.update";
inline constexpr std::string_view kTableDelete = "table.delete";
inline constexpr std::string_view kTableTransaction = "table.transaction";

// Served by the feature modules.
inline constexpr std::string_view kRankUpdate = "rank.update";
inline constexpr std::string_view kRankMine = "rank.mine";
inline constexpr std::string_view kRankTop = "rank.top";
inline constexpr std::string_view kRankRewardPosts = "rank.rewardPosts";
inline constexpr std::string_view kGuildCreate = "guild.create";
inline constexpr std::string_view kGuildRandom = "guild.random";
inline constexpr std::string_view kGuildByName = "guild.byName";
inline constexpr std::string_view kGuildById = "guild.byId";
inline constexpr std::string_view kGuildMine = "guild.mine";
inline constexpr std::string_view kGuildMembers = "guild.members";
inline constexpr std::string_view kGuildApply = "guild.apply";
inline constexpr std::string_view kGuildWithdraw = "guild.withdraw";
inline constexpr std::string_view kGuildApplicants = "guild.applicants";
inline constexpr std::string_view kGuildApprove = "guild.approve";
inline constexpr std::string_view kGuildReject = "guild.reject";
inline constexpr std::string_view kGuildNominateMaster = "guild.nominateMaster";
inline constexpr std::string_view kGuildNominateViceMaster = "guild.nominateViceMaster";
inline constexpr std::string_view kGuildReleaseViceMaster = "guild.releaseViceMaster";
inline constexpr std::string_view kGuildExpel = "guild.expel";
inline constexpr std::string_view kPostList = "post.list";
inline constexpr std::string_view kPostReceive = "post.receive";
inline constexpr std::string_view kNoticeList = "notice.list";
inline constexpr std::string_view kUserByNickname = "user.byNickname";
inline constexpr std::string_view kGameLogInsert = "log.insert";
inline constexpr std::string_view kCloudSave = "cloud.save";
inline constexpr std::string_view kCloudLoad = "cloud.load";
}  // namespace op

// True for operations that only read: they change nothing on the service and may be sent again freely.
bool IsReadOperation(std::string_view operation);

// A name the service accepts for a table, a column, a log type or a login id: ASCII letters, digits and
// "_", starting with a letter or "_", at most kMaxIdentifierLength long.
bool IsIdentifier(std::string_view name);

}  // namespace protocol
