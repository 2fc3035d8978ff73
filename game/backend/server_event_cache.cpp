/*
 * Turns the JSON bodies of events into the switches the game reads. ParseServerEventDetail checks
 * a body, and ApplyUndated or ApplyDated then writes its values into the cache according to
 * `Index`. Single values are overwritten by a later event, while the dungeon lists grow; neither
 * goes back by itself, so a rebuild has to begin with Clear.
 */
#include "game/backend/server_event_cache.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

namespace game {

// Which lists exist is noted first, because the assignment removes them; those lists come back
// empty rather than absent.
void ServerEventCache::Clear() {
    bool hadAddCounts = dungeonAddCounts.has_value();
    bool hadLocked = lockedDungeons.has_value();
    bool hadUnlocked = unlockedDungeons.has_value();
    *this = ServerEventCache{};
    if (hadAddCounts) dungeonAddCounts.emplace();
    if (hadLocked) lockedDungeons.emplace();
    if (hadUnlocked) unlockedDungeons.emplace();
}

// Indexes that belong to ApplyDated fall to the default case and change nothing. A body without
// `Index` parses as 0, which neither method handles.
void ServerEventCache::ApplyUndated(const ServerEventDetailInfo& d) {
    switch (d.Index) {
        case 4:
            if (!lockedDungeons) lockedDungeons.emplace();
            lockedDungeons->push_back(d.ValueInt_1);
            break;
        case 6:
            syncOff = d.ValueInt_1;
            break;
        case 7:
            syncTime = d.ValueDouble_1;
            break;
        case 8:
            propItemOff = d.ValueInt_1;
            break;
        case 9:
            dailyRewardOff = d.ValueInt_1;
            break;
        case 10:
            autoServerSaveOff = d.ValueInt_1;
            break;
        case 11:
            offlineRewardOff = d.ValueInt_1;
            break;
        case 12:
            craftOff = d.ValueInt_1;
            break;
        case 13:
            pedlarOff = d.ValueInt_1;
            break;
        case 14:
            chatMaxActivePlayer = d.ValueInt_1;
            break;
        case 15:
            specialMonsterOff = d.ValueInt_1;
            break;
        case 16:
            postLevelRewardOff = d.ValueInt_1;
            break;
        case 17:
            chatMaxSpawnPlayer = d.ValueInt_1;
            break;
        case 18:
            questLock = d.ValueInt_1;
            break;
        case 19:
            partyPopupLock = d.ValueInt_1;
            break;
        default:
            break;
    }
}

void ServerEventCache::ApplyDated(const ServerEventDetailInfo& d) {
    switch (d.Index) {
        case 1:
            goldDropRate = d.ValueDouble_1;
            break;
        case 2:
            // The list is made by the first such event. Entries are appended, so two events for
            // one dungeon leave two entries.
            if (!dungeonAddCounts) dungeonAddCounts.emplace();
            dungeonAddCounts->push_back({d.ValueInt_1, d.ValueInt_2});
            break;
        case 3:
            playerExpRate = d.ValueDouble_1;
            break;
        case 5:
            if (!unlockedDungeons) unlockedDungeons.emplace();
            unlockedDungeons->push_back(d.ValueInt_1);
            break;
        default:
            break;
    }
}

std::optional<ServerEventDetailInfo> ParseServerEventDetail(const std::string& text) {
    // With exceptions turned off, broken text gives a discarded value, which the object test below
    // refuses together with arrays and plain numbers.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    ServerEventDetailInfo d;
    // A missing key is accepted and leaves the field at 0. A key of the wrong kind refuses the
    // whole body: 3 is taken, while 3.0, "3" and 2147483648 are not.
    auto readInt = [&](const char* key, int32_t& out) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_number_integer()) return false;
        int64_t v = it->get<int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) return false;
        out = static_cast<int32_t>(v);
        return true;
    };
    // Whole numbers are accepted here too, so a rate may be written as 2.
    auto readDouble = [&](const char* key, double& out) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_number()) return false;
        out = it->get<double>();
        return std::isfinite(out);
    };
    if (!readInt("Index", d.Index) || !readInt("ValueInt_1", d.ValueInt_1) || !readInt("ValueInt_2", d.ValueInt_2) ||
        !readDouble("ValueDouble_1", d.ValueDouble_1) || !readDouble("ValueDouble_2", d.ValueDouble_2))
        return std::nullopt;
    return d;
}

}  // namespace game
