#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.hpp"
#include "game/data/skill_table_info.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
}

namespace game {

class BlackWhiteImage;
class StatValues;
struct LevelBasedStatInfo;

struct StatLine {
    std::string statName;
    std::string statValue;
    StatLine(std::string name, std::string value) : statName(std::move(name)), statValue(std::move(value)) {}
};

// Small operations many panels share: child lists sized to a count, grey copies of unowned items' images, stat
// lines, skill rows at a level, line splitting and short time-span texts.
class UIUtility {
public:
    static inline const std::string HighlightColorTag = "<color=#FFBB00>";

    // Copies the template until the parent has count children, then destroys the children past count.
    static void SetChildCount(const engine::GameObject* templateObject, int count, engine::Transform* parent);
    // Owned: the image draws and its grey copy (if it has one) hides. Not owned: the image stops drawing and the
    // copy, made here on first need and kept in `copy`, shows.
    static void SetOwnedImage(bool owned, engine::ui::Image* image, engine::Ref<BlackWhiteImage>& copy);
    // A grey copy of the image, lying over it as its first child; null for a missing image.
    static BlackWhiteImage* CreateBlackWhiteImage(engine::ui::Image* image);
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
};

}  // namespace game
