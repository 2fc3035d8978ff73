#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "game/data/costume_info.hpp"
#include "game/data/scriptable_equip.hpp"

namespace game {

class ContentProblems;

// The costume table, in the order menus list the costumes.
class ScriptableCostume : public ScriptableEquip {
public:
    static constexpr std::string_view DataName = "ScriptableCostume";

    static constexpr int32_t defaultIntKey = 1;
    static constexpr int32_t maxLevel = 100;
    static constexpr double attachAttachGradeValue = 0.02;
    static constexpr double attachAttachLevelValue = 0.01;
    static constexpr double attachHealthGradeValue = 0.1;
    static constexpr double attachHealthLevelValue = 0.002;
    static constexpr double hasAttachValue = 0.04;
    static constexpr double hasHealthValue = 0.1;
    static constexpr float levelPriceValue = 0.2f;
    static constexpr float gradePriceValue = 4.0f;

    std::vector<std::shared_ptr<const CostumeInfo>> costumeInfos;

    static ScriptableCostume& Instance();
    // The first costume with the index, in array order; null (logged once per index) when none.
    const CostumeInfo* GetCostumeInfo(int32_t index) const;
    std::shared_ptr<const CostumeInfo> GetCostumeInfoShared(int32_t index) const;

    static StatValues GetAttachStat(int32_t grade, int32_t level);
    static StatValues GetHasStat(int32_t grade, int32_t level);
    // Rubies from level to level + 1; grade and tier do not enter the price.
    static int64_t GetLevelUpPrice(int32_t grade, int32_t tier, int32_t level);

    static std::unique_ptr<ScriptableCostume> Load(ContentProblems& problems);
    static void ResetForTests();
};

}  // namespace game
