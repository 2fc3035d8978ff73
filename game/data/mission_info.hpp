#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "game/data/item_info.hpp"
#include "game/data/sprite_ref.hpp"

namespace game {

class Entity;
class Npc;
class Player;

enum class MissionType : int32_t { Main = 0, Sub = 1 };
enum class MissionItemType : int32_t {
    Kill = 0,
    MovePosition = 1,
    Talk = 2,
    GetItem = 3,
    Guide = 4,
    TalkProp = 5,
    GetItemMulti = 6
};
enum class AutoMoveType : int32_t {
    defaultMove = 0,
    positionMove = 1,
    disableMove = 2,
    default_compassOnly = 3,
    position_compassOnly = 4
};

// What a mission's last result grants.
struct MissionRewardInfo {
    int32_t expLevel = 0;
    float expRate = 0;
    std::vector<ScriptableItemAndAmount> items;
};

// One possible outcome of a mission item: the next item (below 1: the mission ends) and the reward of an ending.
struct MissionResultInfo {
    int32_t nextIntKey = 0;
    MissionRewardInfo reward;
};

class BaseMissionItemInfo;

// A mission: the keys of its items, the first one accepted when the mission starts.
class BaseMissionInfo {
public:
    virtual ~BaseMissionInfo() = default;

    int32_t intKey = 0;
    MissionType missionType = MissionType::Main;
    std::vector<int32_t> missionIntKeys;

    // Main missions have no entry conditions of their own.
    virtual bool CanAccept(const Player&, bool) const { return true; }
    static bool CheckPrerequisites(const Player& player, int32_t prevQuest, int32_t minLevel, bool checkLevel);
};

class MainMissionInfo : public BaseMissionInfo {
public:
    MainMissionInfo() { missionType = MissionType::Main; }
    // The last entry of the main line; null when the line is empty.
    static const MainMissionInfo* GetLastMainMission();
    // The main mission after the one with this key; null for the last one and for keys not in the line.
    static const MainMissionInfo* GetNextMainMission(int32_t intKey);
};

class SubMissionInfo : public BaseMissionInfo {
public:
    SubMissionInfo() { missionType = MissionType::Sub; }

    int32_t chapterIndex = 0;
    int32_t bitIndex = 0;
    int32_t startNpc = 0;
    int32_t prevQuest = 0;
    int32_t minLevel = 0;
    int32_t grade = 0;
    int32_t startDialogue = 0;
    std::string startNameKey;
    std::string startDescKey;

    bool CanAccept(const Player& player, bool checkLevel) const override {
        return CheckPrerequisites(player, prevQuest, minLevel, checkLevel);
    }
    std::string GetName() const;
    std::string GetDescription() const;
    // Null when the table has no icon for the chapter.
    const SpriteRef* GetChapterIcon() const;
};

// One objective of a mission. Its kind decides how game events advance it; the defaults do nothing.
class BaseMissionItemInfo {
public:
    virtual ~BaseMissionItemInfo() = default;

    int32_t missionIntKey = 0;
    int32_t intKey = 0;
    MissionItemType missionType = MissionItemType::Kill;
    int32_t goal = 1;
    AutoMoveType autoMoveType = AutoMoveType::defaultMove;
    engine::Vector2 autoMoveValue;
    std::vector<MissionResultInfo> results;
    int32_t endNpc = 0;
    bool talkCompleted = false;
    int32_t endDialogue = 0;

    virtual std::string GetName() const;
    virtual void OnTalkNpc(Player&, const Npc&) const {}
    virtual std::string GetDescription() const { return GetName(); }
    virtual void OnTalkProp(Player&, bool, int32_t) const {}
    virtual std::string GetGoalText() const { return GetName(); }
    virtual bool TryGetAutoMovePosition(engine::Vector3 from, engine::Vector3& position) const;
    virtual void OnMonsterKilled(Player&, Entity*) const {}
    virtual std::string GetReportText() const;
    virtual void OnMovePointReached(Player&, int32_t, int32_t) const {}
    // Progress and goal as the screens count them for the player: the places reached of a walk, not its bit set.
    virtual int32_t GetShownProgress(int32_t progress) const { return progress; }
    virtual int32_t GetShownGoal() const { return goal; }

    std::string GetDetailDescription() const;
    const BaseMissionInfo* GetMissionInfo() const;
};

}  // namespace game
