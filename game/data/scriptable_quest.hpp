#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/data/item_info.hpp"

namespace game {

class ContentProblems;

// Which of the player's three standing quests an operation acts on.
enum class QuestKind : int32_t { AchieveQuest = 1, LoopQuestKill = 2, LoopQuestGacha = 3 };

// The goal of one quest entry: states (1 to 4) are read from the player, counts (5, 6) are added up.
enum class QuestType : int32_t {
    none = 0,
    archivePlayerLevel = 1,
    archiveMonsterCount = 2,
    archiveGachaLevel = 3,
    archiveRelicCount = 4,
    Kill_MonsterCount = 5,
    Gacha = 6
};

// One entry of a quest table: a goal and its reward.
struct SimpleQuestDataInfo {
    game::QuestType QuestType = game::QuestType::none;
    int32_t GoalAmount = 0;
    ScriptableItemAndAmount RewardItem;
};

// A quest table: the achievement ladder or one of the two loop quests. Every table of the quest folder is loaded
// at the first use of `dict`, keyed by its own key.
class ScriptableQuestBase {
public:
    static constexpr const char* FolderName = "tables/Quests";

    virtual ~ScriptableQuestBase() = default;

    std::string name;
    int32_t _intKey = INT32_MIN;
    std::vector<SimpleQuestDataInfo> Datas;

    bool IsValidIndex(int32_t index) const { return index >= 0 && static_cast<size_t>(index) < Datas.size(); }
    virtual bool IsProgressStopped() const { return false; }
    const SimpleQuestDataInfo* GetData(int32_t index) const { return IsValidIndex(index) ? &Datas[index] : nullptr; }
    // "QuestTypeName_<type>" with the goal filled in; empty past the last entry.
    std::string GetTitle(int32_t index) const;

    // The tables in load order; every table of the folder, loaded once.
    static const std::vector<const ScriptableQuestBase*>& All();
    static const ScriptableQuestBase* Find(int32_t key);
    static bool Defines(int32_t key) { return Find(key) != nullptr; }

    // Reads every table of the folder; a bad file or row is a problem and is left out.
    static std::vector<std::unique_ptr<ScriptableQuestBase>> Load(ContentProblems& problems);
    static std::unique_ptr<ScriptableQuestBase> FromJson(const nlohmann::json& doc, const std::string& file,
                                                         ContentProblems& problems);
    static void SetTablesForTests(std::vector<std::unique_ptr<ScriptableQuestBase>> tables);
    static void ResetForTests();
};

// The achievement ladder: entries climbed one at a time.
class ScriptableArchiveQuest : public ScriptableQuestBase {
public:
    // The first achievement table in load order; none without one.
    static const ScriptableArchiveQuest* GetArchiveQuest();
};

// A quest that repeats without end, counted on entry 0.
class ScriptableLoopQuest : public ScriptableQuestBase {
public:
    static constexpr int32_t indexStartValue = 101;
    static constexpr int32_t indexMaxCount = 100000000;
    static constexpr int32_t progressMaxCount = 999999;
    static constexpr int32_t intKey_loop_kill = 2;
    static constexpr int32_t intKey_loop_gacha = 3;

    int32_t loopQuestIndex = 0;

    static const ScriptableLoopQuest* GetLoopQuestKill();
    static const ScriptableLoopQuest* GetLoopQuestGacha();
    // The table of that key when it is a loop quest.
    static const ScriptableLoopQuest* FindLoopQuest(int32_t intKey);
};

}  // namespace game
