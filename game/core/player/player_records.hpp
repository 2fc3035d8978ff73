#pragma once

#include <cstdint>
#include <string>

#include "engine/core/ref.hpp"

namespace game {

class OtherPlayer;
class BaseMissionItemInfo;

// Per-character records held in the player's lists. A new record is all zero until its creator fills it.
struct BaseEquipSlot {
    int32_t Index = 0;
    int32_t Level = 0;
    int32_t Amount = 0;
};

struct EquipmentSlot : BaseEquipSlot {
    int32_t CardSlot1 = 0;
    int32_t CardSlot2 = 0;
};

struct ArmorSlot : BaseEquipSlot {
    int32_t CardSlot1 = 0;
    int32_t CardSlot2 = 0;
};

struct CostumeSlot : BaseEquipSlot {};

// `Index` is a content index, or a custom monster key among monster portals.
struct ContentResourceSlot {
    int32_t Index = 0;
    int64_t Amount = 0;
};

// One mission item in progress; `IntKey` -1 marks a main entry made without a valid first mission.
struct ProgressMissionSlot {
    int32_t IntKey = 0;
    int32_t Progress = 0;
    bool checkTalkCompleteMission = false;
    mutable const BaseMissionItemInfo* cachedMissionItemInfo = nullptr;

    // The item's definition, looked up while the cache is empty; null when the key is not in the table.
    const BaseMissionItemInfo* MissionItemInfo() const;
    void ResetCache() {
        cachedMissionItemInfo = nullptr;
        checkTalkCompleteMission = false;
    }
};

// Bit b is set when the sub mission with bit index b of the chapter is finished.
struct CompletedMissionSlot {
    int32_t Chapter = 0;
    int32_t BitValue = 0;
};

struct QuestSlot {
    int32_t QuestIntKey = 0;
    int32_t Index = 0;
    int32_t Progress = 0;
    int32_t Completed = 0;
};

struct DungeonSlot {
    int32_t Index = 0;
    int32_t DayNo = 0;
    int32_t PlayCount = 0;
    int32_t Score = 0;
};

struct PackageSlot {
    int32_t Index = 0;
    int32_t IptTotalDay = 0;
    int32_t State = 0;
};

struct SeasonPassSlot {
    int32_t IntKey = 0;
    int32_t FreePassCount = 0;
    int32_t BMPassCount = 0;
    int32_t State = 0;
    int32_t DayNo = 0;
    int32_t Progress = 0;
};

enum class SummonStoneResultType : int32_t {
    success = 0,
    fail_probZero = 1,
    fail_probLow_5 = 2,
    fail_probLow_20 = 3,
    fail_probLow_40 = 4,
    fail_prob = 5,
    disableSummon = 6,
    disableField = 7
};

// A summon stone result waiting to be announced.
struct SummonStoneResult {
    std::string monsterName;
    double announceTime = 0;
    bool smallFailure = false;
    SummonStoneResultType result = SummonStoneResultType::success;
};

struct PartyInviteRequest {
    engine::Ref<OtherPlayer> player;
    double answerTime = 0;
};

enum class EmojiType : int32_t {
    none = 0,
    npc_questEnd = 1,
    npc_questTalk = 2,
    npc_questStart = 3,
    good = 4,
    bad_1 = 5,
    bad_2 = 6,
    npc_job = 7
};

}  // namespace game
