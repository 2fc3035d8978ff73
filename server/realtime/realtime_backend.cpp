/*
 * Keeps block lists and reports in process memory, so they last only as long as the object. Each
 * method holds the one mutex for its whole body, and results are copies that need no lock.
 */
#include "server/realtime/realtime_backend.hpp"

namespace server::realtime {

std::vector<std::string> MemoryRealtimeRecords::LoadBlocks(std::string_view accountId) {
    std::lock_guard lock(mutex_);
    auto it = blocks_.find(accountId);
    if (it == blocks_.end()) return {};
    return {it->second.begin(), it->second.end()};
}

void MemoryRealtimeRecords::AddBlock(std::string_view accountId, std::string_view blockedId) {
    std::lock_guard lock(mutex_);
    // Blocking the same account twice keeps one entry, and the set makes LoadBlocks return ids
    // sorted.
    blocks_[std::string(accountId)].insert(std::string(blockedId));
}

void MemoryRealtimeRecords::RemoveBlock(std::string_view accountId, std::string_view blockedId) {
    std::lock_guard lock(mutex_);
    auto it = blocks_.find(accountId);
    if (it != blocks_.end()) it->second.erase(std::string(blockedId));
}

void MemoryRealtimeRecords::AddReport(const ChatReport& report) {
    std::lock_guard lock(mutex_);
    reports_.push_back(report);
}

std::vector<ChatReport> MemoryRealtimeRecords::Reports() const {
    std::lock_guard lock(mutex_);
    return reports_;
}

}  // namespace server::realtime
