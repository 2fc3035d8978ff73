/*
 * Holds independent static helpers for panels: sizing a child list, picking the skill rows that
 * apply at a level, splitting text into lines and wording a time span. They share no state, and
 * the results are returned as copies.
 */
#include "game/panel/util/ui_utility.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "game/missions/util/game_util.hpp"

namespace game {

void UIUtility::SetChildCount(const engine::GameObject* templateObject, int count, engine::Transform* parent) {
    if (!parent) return;
    int n = parent->childCount();
    while (templateObject && n < count) {
        engine::Instantiate(templateObject, parent);
        ++n;
    }
    // Taken off the parent at once, so the count is right for the caller in this frame; destroyed at frame end.
    for (int i = parent->childCount() - 1; i >= count && i >= 0; --i) {
        // The child is hidden and detached before Destroy, and going from the end down leaves the
        // lower indices unchanged.
        engine::GameObject* child = parent->GetChild(i)->gameObject();
        child->SetActive(false);
        child->transform()->SetParent(nullptr);
        engine::Object::Destroy(child);
    }
}

std::vector<SkillTableInfo> UIUtility::GetSkillRows(const std::vector<SkillTableInfo>& table, int level,
                                                    int bonusLevel) {
    std::vector<SkillTableInfo> rows;
    const int l = level + bonusLevel;
    const int size = static_cast<int>(table.size());
    for (const SkillTableInfo& row : table) {
        // A row with a predecessor is reached through its chain's first row, so each chain adds
        // one row to the result.
        if (row.prevUpgradeSkillIndex >= 0) continue;
        const SkillTableInfo* result = &row;
        // With minLevel 1 and maxLevel 5, level 4 plus bonus 1 keeps the first row, while a sum of
        // 6 follows the chain. A maxLevel of 0 or less follows it from minLevel on.
        if (row.upgradeSkillIndex >= 0 && l >= row.minLevel && (row.maxLevel <= 0 || row.maxLevel < l)) {
            // A chain that leaves the table or loops stops at the last row reached inside it.
            for (int steps = 0; result->upgradeSkillIndex >= 0 && result->upgradeSkillIndex < size && steps < size;
                 ++steps)
                result = &table[static_cast<size_t>(result->upgradeSkillIndex)];
        }
        rows.push_back(*result);
    }
    return rows;
}

std::vector<std::string> UIUtility::SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t begin = 0;
    while (begin <= text.size()) {
        size_t end = text.find('\n', begin);
        // The last piece has no newline after it; ending it at the text's size puts begin past the
        // size, which stops the loop.
        if (end == std::string_view::npos) end = text.size();
        std::string_view piece = text.substr(begin, end - begin);
        // Blank lines are dropped, so "a\n\nb" gives two lines.
        if (!piece.empty() && piece != "\r") lines.emplace_back(piece);
        begin = end + 1;
    }
    return lines;
}

std::string UIUtility::GetTimeSpanText(std::chrono::system_clock::time_point start,
                                       std::chrono::system_clock::time_point end, bool isLocalTime) {
    using namespace std::chrono;
    // Moving the start back lengthens the span: 20 hours count as 29 and read as one day.
    if (!isLocalTime) start -= hours(9);
    auto span = end - start;
    auto days = duration_cast<hours>(span).count() / 24;
    auto wholeHours = duration_cast<hours>(span).count();
    auto minutes = duration_cast<std::chrono::minutes>(span).count();
    // The largest unit that fits wins and the rest is cut off, so 47 hours read as 1 day. Spans
    // under 2 minutes, negative ones included, fall through to the last text.
    if (days >= 1) return engine::Format(GameUtil::GetLocalizedText("UIConst_Time_01"), days);
    if (wholeHours >= 1) return engine::Format(GameUtil::GetLocalizedText("UIConst_Time_02"), wholeHours);
    if (minutes >= 2) return engine::Format(GameUtil::GetLocalizedText("UIConst_Time_03"), minutes);
    return engine::Format(GameUtil::GetLocalizedText("UIConst_Time_04"), std::string("60"));
}

}  // namespace game
