#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/skill_table_info.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

struct StatLine {
    std::string statName;
    std::string statValue;
    StatLine(std::string name, std::string value) : statName(std::move(name)), statValue(std::move(value)) {}
};

// Small operations many panels share: child lists sized to a count, skill rows at a level, line splitting and
// short time-span texts.
class UIUtility {
public:
    static inline const std::string HighlightColorTag = "<color=#FFBB00>";

    // Copies the template until the parent has count children, then destroys the children past count.
    static void SetChildCount(const engine::GameObject* templateObject, int count, engine::Transform* parent);
    static std::vector<SkillTableInfo> GetSkillRows(const std::vector<SkillTableInfo>& table, int level,
                                                    int bonusLevel);
    static std::vector<std::string> SplitLines(std::string_view text);
    static std::string GetTimeSpanText(std::chrono::system_clock::time_point start,
                                       std::chrono::system_clock::time_point end, bool isLocalTime);
};

}  // namespace game
