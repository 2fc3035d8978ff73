#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace server::realtime {

// The signed-in account behind a realtime session.
struct RealtimeIdentity {
    std::string accountId;
    std::string nickname;
    bool isOperator = false;
};

// What the realtime service needs of accounts and sessions.
class RealtimeAccounts {
public:
    virtual ~RealtimeAccounts() = default;
    // The account of a valid, unrevoked session token.
    virtual std::optional<RealtimeIdentity> VerifyToken(std::string_view token) = 0;
    virtual std::optional<std::string> AccountIdByNickname(std::string_view nickname) = 0;
    virtual std::optional<std::string> NicknameOf(std::string_view accountId) = 0;
};

struct ChatReport {
    std::string reporterId;
    std::string targetId;
    std::string reason;
    std::string details;
};

// Where block lists and reports are kept.
class RealtimeRecords {
public:
    virtual ~RealtimeRecords() = default;
    virtual std::vector<std::string> LoadBlocks(std::string_view accountId) = 0;
    virtual void AddBlock(std::string_view accountId, std::string_view blockedId) = 0;
    virtual void RemoveBlock(std::string_view accountId, std::string_view blockedId) = 0;
    virtual void AddReport(const ChatReport& report) = 0;
};

// Records kept in memory (tests and the standalone realtime listener).
class MemoryRealtimeRecords final : public RealtimeRecords {
public:
    std::vector<std::string> LoadBlocks(std::string_view accountId) override;
    void AddBlock(std::string_view accountId, std::string_view blockedId) override;
    void RemoveBlock(std::string_view accountId, std::string_view blockedId) override;
    void AddReport(const ChatReport& report) override;
    std::vector<ChatReport> Reports() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::set<std::string>, std::less<>> blocks_;
    std::vector<ChatReport> reports_;
};

}  // namespace server::realtime
