#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace game {

// Stand-ins for the mission tables until missions land: the mission item keys and the main line's last mission.
class Monster;
class Player;

struct BaseMissionItemInfo {
    int32_t missionIntKey = 0;
    int32_t intKey = 0;
    int32_t goal = 1;
    // The guide step of a guide mission item (6: catch the slime); 0 for other items.
    int32_t guideType = 0;
    // Kills reported to this mission item.
    mutable int monsterKillHooks = 0;
    void MonsterKillHook(Player*, Monster*) const { ++monsterKillHooks; }
};

// A mission item that asks the player to talk to a prop (a gate when `isGate`).
struct TalkPropMissionItemInfo : BaseMissionItemInfo {
    bool isGate = false;
    int32_t propIndex = 0;
    bool useDialogue = false;
    int32_t dialogueIntKey = 0;
    // Advances the player's slot of this item by one when the prop is the one it names.
    void OnTalkProp(Player* player, bool gate, int32_t index) const;
};

class ScriptableMissionItem {
public:
    std::unordered_map<int32_t, BaseMissionItemInfo> dict;
    std::unordered_map<int32_t, TalkPropMissionItemInfo> talkProps;
    const TalkPropMissionItemInfo* FindTalkProp(int32_t key) const {
        auto it = talkProps.find(key);
        return it == talkProps.end() ? nullptr : &it->second;
    }
    static ScriptableMissionItem& Instance();
    static void ResetForTests();
    const BaseMissionItemInfo* Find(int32_t key) const {
        auto it = dict.find(key);
        if (it != dict.end()) return &it->second;
        return FindTalkProp(key);
    }
};

struct MainMissionInfo {
    int32_t intKey = 0;
    std::vector<int32_t> missionIntKeys;
    // The last main mission; null when the main line is empty.
    static const MainMissionInfo* GetLastMainMission();
    static std::vector<MainMissionInfo>& mainInfos();
    // The place of the main mission in the main line, from 0; 0 when it is not there.
    static int32_t GetMainMissionOrder(int32_t mainMissionKey);
};

enum class QuestGoalType : int32_t {
    archivePlayerLevel = 1,
    archiveMonsterCount = 2,
    archiveGachaLevel = 3,
    archiveRelicCount = 4,
    Kill_MonsterCount = 5,
    Gacha = 6
};

}  // namespace game

namespace game {

class Npc;

// Stand-in for NPC mission marks and talk until missions land: it counts what the NPCs ask of it, per NPC.
class NpcTalkStandIn {
public:
    struct Calls {
        int refreshMissionState = 0;
        int refreshMarkVisibility = 0;
        int contactsEnded = 0;
        int subscriptions = 0;
        int unsubscriptions = 0;
        int talkClicks = 0;
    };
    static NpcTalkStandIn& Instance();
    static void ResetForTests();
    Calls& Of(const Npc* npc) { return calls_[npc]; }
    const Calls* Find(const Npc* npc) const {
        auto it = calls_.find(npc);
        return it == calls_.end() ? nullptr : &it->second;
    }
    void Forget(const Npc* npc) { calls_.erase(npc); }

private:
    std::unordered_map<const Npc*, Calls> calls_;
};

}  // namespace game
