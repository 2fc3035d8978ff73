#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/data/skill_table_info.hpp"

namespace game {

class StatValues;
struct LevelBasedStatInfo;

struct StatLine {
    std::string statName;
    std::string statValue;
    StatLine(std::string name, std::string value) : statName(std::move(name)), statValue(std::move(value)) {}
};

// The texts that tooltips, cards and panels share: stat lines, skill rows at a level, line splitting and short
// time-span texts.
class TextUtility {
public:
    static inline const std::string HighlightColorTag = "<color=#FFBB00>";

    // One line per stat above 0 in `current`, each followed by its value in `next` when next is given.
    static std::vector<StatLine> GetStatLines(const StatValues& current, const StatValues* next, int skillLevelBonus);
    // The lines at a level, with the next level's values unless at the maximum level or not asked for.
    static std::vector<StatLine> GetLevelStatLines(const LevelBasedStatInfo& info, int level, bool isMaxLevel,
                                                   bool withNext);
    static std::vector<SkillTableInfo> GetSkillRows(const std::vector<SkillTableInfo>& table, int level,
                                                    int bonusLevel);
    static std::vector<std::string> SplitLines(std::string_view text);
    static std::string GetTimeSpanText(std::chrono::system_clock::time_point start,
                                       std::chrono::system_clock::time_point end, bool isLocalTime);
    // A daily window of the service's clock (UTC+9, minutes after its midnight) as the device's clock reads it today,
    // as a text to follow a message that gives the window on the service's clock; empty when both clocks agree.
    static std::string ServiceWindowOnDevice(int fromMinute, int toMinute);
};

}  // namespace game
