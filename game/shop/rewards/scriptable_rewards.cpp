/*
 * Loads the reward lists from their JSON table and holds them as one shared instance. Instance
 * loads on first use through Load, which reads the document, and FromJson, which turns it into
 * lists. Problems are gathered in a ContentProblems object along the way and reported together.
 * CheckRewardContent is a separate pass over a finished table, because it needs a lookup into the
 * item records.
 */
#include "game/shop/rewards/scriptable_rewards.hpp"

#include <nlohmann/json.hpp>

#include "game/data/content_descriptors.hpp"
#include "game/data/content_problems.hpp"
#include "game/data/record_descriptor.hpp"
#include "game/data/table_reading.hpp"
#include "game/shop/scriptable_shop.hpp"

namespace game {

namespace {

std::unique_ptr<ScriptableRewards>& Slot() {
    static std::unique_ptr<ScriptableRewards> table;
    return table;
}

}  // namespace

ScriptableRewards& ScriptableRewards::Instance() {
    auto& slot = Slot();
    if (!slot) {
        ContentProblems problems;
        std::unique_ptr<ScriptableRewards> loaded = Load(problems);
        // A failed load leaves an empty table in the slot. Callers thus get a valid reference
        // either way, and the file is not read again on each call.
        slot = loaded ? std::move(loaded) : std::make_unique<ScriptableRewards>();
        ReportContentProblems(DataName, problems);
    }
    return *slot;
}

std::unique_ptr<ScriptableRewards> ScriptableRewards::Load(ContentProblems& problems) {
    const std::string file = TablePath(DataName);
    auto doc = ReadContentJson(file, problems);
    if (!doc) return nullptr;
    return FromJson(*doc, file, problems);
}

std::unique_ptr<ScriptableRewards> ScriptableRewards::FromJson(const nlohmann::json& doc, const std::string& file,
                                                               ContentProblems& problems) {
    if (!doc.is_object()) {
        problems.Add(file, "", "", "must be an object");
        return nullptr;
    }
    CheckTableKeys(doc, file, {"dailyRewardInfos", "saveRewardItems"}, problems);
    auto table = std::make_unique<ScriptableRewards>();
    // No key field is named for these rows, unlike the shop's lists, which pass intKey; a day is
    // known by its position.
    table->dailyRewardInfos = ReadRows(doc, file, "dailyRewardInfos", ItemAndAmountDescriptor(), nullptr, problems);
    table->saveRewardItems = ReadRows(doc, file, "saveRewardItems", ItemAndAmountDescriptor(), nullptr, problems);
    return table;
}

void ScriptableRewards::SetInstanceForTests(std::unique_ptr<ScriptableRewards> table) { Slot() = std::move(table); }

// The next call to Instance loads the table again. References obtained earlier no longer point to
// a live table.
void ScriptableRewards::ResetForTests() { Slot().reset(); }

// The caller supplies the item lookup, so this check does not depend on particular tables. It adds
// to problems and leaves the rewards unchanged.
void CheckRewardContent(const ScriptableRewards& rewards, const std::function<bool(ItemType, int32_t)>& itemExists,
                        ContentProblems& problems) {
    const std::string file = TablePath(ScriptableRewards::DataName);
    if (rewards.dailyRewardInfos.empty()) problems.Add(file, "", "dailyRewardInfos", "holds no day");
    auto check = [&](const std::vector<ScriptableItemAndAmount>& list, const char* name) {
        // Entries are named by zero-based position, so a bad third day is reported as
        // dailyRewardInfos[2].
        for (size_t i = 0; i < list.size(); ++i)
            if (!itemExists(list[i].itemType, list[i].itemIntKey))
                problems.Add(file, std::string(name) + "[" + std::to_string(i) + "]", "itemIntKey",
                             "names no item of its kind: " + std::to_string(list[i].itemIntKey));
    };
    check(rewards.dailyRewardInfos, "dailyRewardInfos");
    check(rewards.saveRewardItems, "saveRewardItems");
}

}  // namespace game
