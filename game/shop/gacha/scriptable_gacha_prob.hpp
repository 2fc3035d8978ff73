#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/equip_info.hpp"

namespace game {

class ContentProblems;

// The grade weights of one gacha level, in millionths (1000000 is 100 %).
struct RarityProbInfo {
    std::vector<int32_t> probs;
};

// What one gacha draw yields: a grade from the weight row of the player's gacha level and a tier from five fixed
// chances; and the experience each gacha level needs.
class ScriptableGachaProb {
public:
    static constexpr std::string_view DataName = "ScriptableGachaProb";
    static constexpr int32_t GachaExp = 1;
    static constexpr std::array<float, 5> tierProb{0.35f, 0.30f, 0.20f, 0.10f, 0.05f};

    std::vector<RarityProbInfo> weaponRarityProbInfos;
    std::vector<int32_t> GachaNeedExpInfos;

    static ScriptableGachaProb& Instance();
    // N, the number of experience thresholds; level indexes run 0..N.
    static int32_t GachaMaxLevel();

    // One grade by the weights of the level's row (first index after whose subtraction the draw is below 1).
    int32_t DrawGrade(EquipType type, int32_t gachaLevel) const;
    // The same walk on a given draw r, 0 <= r < the row's sum; for the table shown and its tests.
    static int32_t GradeForDraw(const std::vector<int32_t>& probs, int32_t r, bool& walked);
    static int32_t DrawTier(EquipType type);

    static std::unique_ptr<ScriptableGachaProb> FromJson(const nlohmann::json& doc, const std::string& file,
                                                         ContentProblems& problems);
    static std::unique_ptr<ScriptableGachaProb> Load(ContentProblems& problems);
    static void SetInstanceForTests(std::unique_ptr<ScriptableGachaProb> table);
    static void ResetForTests();
};

}  // namespace game
