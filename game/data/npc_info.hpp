#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "game/data/skill_table_info.hpp"

namespace game {

class ScriptableCharacterSprites;

// The kind of speaker: which idle lines a character says and which greeting opens its dialogue.
enum class NpcSpeechType : int32_t {
    none = 0,
    man = 1,
    woman = 2,
    old_man = 3,
    old_woman = 4,
    kid = 5,
    guide = 6,
    vendor = 7,
    merchant = 8,
    battle = 9,
    aristocratic = 10,
    reset = 11,
    priest = 12,
    guard = 13,
    highPriest = 14,
    mercenary = 15,
    blacksmith = 16,
    bard = 17,
    fishman = 18,
    farmer = 19,
    lumberjack = 20,
    oracle = 21,
    innkeeper = 22,
    alchemist = 23,
    mystery = 24,
    trainer = 25,
    ship = 26
};
inline constexpr int32_t kNpcSpeechTypeMax = 26;

// The service an NPC offers in its dialogue.
enum class NpcJobType : int32_t {
    none = 0,
    shop = 1,
    initStat = 2,
    savePoint = 3,
    portal = 4,
    trainer = 5,
    ship = 6,
    mystery = 7
};
inline constexpr int32_t kNpcJobTypeMax = 7;

// A step of the beginners' guide.
enum class GuideType : int32_t {
    LastMission = -1,
    None = 0,
    SelectController = 1,
    NPCTalk = 2,
    AttachSummonGuide = 3,
    MovePortal = 4,
    AttachSummonStone = 5,
    GetSlime = 6,
    CostumeLevelUp = 7,
    AttachFood = 8,
    Shop = 9,
    MissionAutoMove = 10,
    Level_120 = 11,
    AttachSummonGuide_2 = 12
};

// What every town character shares: its key, look, speech kind and walking animation.
struct BaseNpcInfo {
    int32_t intKey = 0;
    const ScriptableCharacterSprites* spriteData = nullptr;
    NpcSpeechType speechType = NpcSpeechType::none;
    float moveSpeed = 0;
    bool flipX = false;
    float idleTime = 0;
    float moveTime = 0;
    // Content path of spriteData, as authored.
    std::string spriteDataPath;
};

// A named NPC of the NPC table.
struct NpcInfo : BaseNpcInfo {
    std::string npcName;
    float moveRange = 0;
    float moveRate = 0;  // chance per second of starting a wander step
    NpcJobType jobType = NpcJobType::none;
    std::vector<int32_t> jobValues;
    GuideType npcGuideType = GuideType::None;
    float namePivotY = 0;
    std::vector<SkillTableInfo> skillInfos;

    // The localised text of "NPC_Name_" + npcName.
    std::string GetName() const;
};

// One weighted trip choice of a citizen.
struct CitizenMoveInfo {
    bool isRandomMove = false;
    engine::Vector2 position;
    float posRange = 0;
    int32_t prob = 0;
};

// A nameless townsperson, built when the citizen is spawned; never stored in the table.
struct CitizenInfo : BaseNpcInfo {
    int32_t moveTotalProb = 0;
    std::vector<CitizenMoveInfo> moveInfos;
    float changeMoveTypeMinDelay = 0;
    float changeMoveTypeMaxDelay = 0;
    // Set by the town's spawner; nothing reads them.
    int32_t restMaxCount = 0;
    float restTimeMax = 0;
};

// One kind of citizen in the NPC table: look and speech.
struct CitizenSpawnInfo {
    const ScriptableCharacterSprites* spriteData = nullptr;
    NpcSpeechType speechType = NpcSpeechType::none;
    std::string spriteDataPath;
};

struct NpcSpeechInfo {
    NpcSpeechType speechType = NpcSpeechType::none;
    std::vector<std::string> speechKeys;
};

struct DialogueStartMessageInfo {
    NpcSpeechType speechType = NpcSpeechType::none;
    std::vector<std::string> messageKeys;
};

}  // namespace game
