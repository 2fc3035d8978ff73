#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/item_info.hpp"

namespace game {

class ContentProblems;

// One day of the daily reward cycle: an item and how many.
using DailyRewardInfo = ScriptableItemAndAmount;

// The reward lists the reward screens hold: the daily reward's cycle of days, in day order, and what one save
// reward grants.
class ScriptableRewards {
public:
    static constexpr std::string_view DataName = "ScriptableRewards";

    std::vector<DailyRewardInfo> dailyRewardInfos;
    std::vector<ScriptableItemAndAmount> saveRewardItems;

    static ScriptableRewards& Instance();
    static std::unique_ptr<ScriptableRewards> Load(ContentProblems& problems);
    static std::unique_ptr<ScriptableRewards> FromJson(const nlohmann::json& doc, const std::string& file,
                                                       ContentProblems& problems);
    static void SetInstanceForTests(std::unique_ptr<ScriptableRewards> table);
    static void ResetForTests();
};

// Reports every entry of the lists that names no item record, and an empty daily cycle.
void CheckRewardContent(const ScriptableRewards& rewards, const std::function<bool(ItemType, int32_t)>& itemExists,
                        ContentProblems& problems);

}  // namespace game
