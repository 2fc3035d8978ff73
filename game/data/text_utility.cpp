/*
 * Builds the display texts for stats, skills and times from game data and localized terms. Stat
 * lines go from GetLevelStatLines through GetStatLines to a builder, which formats each value by
 * its field type and adds the next level's value when there is one. The time functions treat the
 * service's clock as nine hours ahead of UTC.
 */
#include "game/data/text_utility.hpp"

#include <fmt/format.h>

#include <optional>

#include "engine/core/clock.hpp"
#include "engine/text/format.hpp"
#include "game/data/game_util.hpp"
#include "game/data/level_based_stat_info.hpp"
#include "game/data/stat_values.hpp"

namespace game {

namespace {

// How a stat line writes its value. Fractions are shown times 100 in their own precision.
enum class StatFormat { Plain, F2, Percent, Integer };

// The field's type picks the overload. Here F2 turns 0.125 into "12.50%", and the other formats
// write the value unscaled with up to 15 significant digits.
std::string FormatStat(double value, StatFormat format) {
    if (format == StatFormat::F2) return engine::FormatValue(value * 100.0, "F2") + "%";
    return engine::FormatValue(value, "G15");
}

// Float values are written as percentages in each format: 0.125 gives "12.5%" with Percent and
// "12.50%" otherwise.
std::string FormatStat(float value, StatFormat format) {
    if (format == StatFormat::Percent) return engine::FormatValue(value * 100.0f, "G7") + "%";
    return engine::FormatValue(value * 100.0f, "F2") + "%";
}

std::string FormatStat(int32_t value, StatFormat) { return engine::FormatValue(value); }

// Collects lines in the order of the calls. A null next means that lines show the current value
// alone.
struct StatLineBuilder {
    const StatValues* next;
    std::vector<StatLine> lines;

    // A line with a name and an empty value.
    void Caption(const char* term) { lines.emplace_back(GameUtil::GetLocalizedText(term), std::string()); }

    template <typename T>
    bool Add(const char* term, T StatValues::*field, const StatValues& current, StatFormat format) {
        // Written as a negated comparison so that NaN is skipped along with zero and negative
        // values. Only the current value counts: a stat that is 0 now gets no line even if the
        // next level raises it. The result tells the caller whether a line was added.
        if (!(current.*field > 0)) return false;
        std::optional<T> nextValue;
        if (next) nextValue = (*next).*field;
        Line(term, FormatStat(current.*field, format),
             nextValue ? std::optional<std::string>(FormatStat(*nextValue, format)) : std::nullopt);
        return true;
    }

    void Line(const char* term, std::string value, const std::optional<std::string>& nextValue) {
        // Going from 5 to 6 reads "5 > <color=#FFBB00>6</color>".
        if (nextValue) value += " > " + TextUtility::HighlightColorTag + *nextValue + "</color>";
        lines.emplace_back(GameUtil::GetLocalizedText(term), std::move(value));
    }
};

}  // namespace

// The order of the calls is the order of the lines. A flat stat and its percentage can share a
// term and then give two lines with the same name.
std::vector<StatLine> TextUtility::GetStatLines(const StatValues& current, const StatValues* next,
                                                int skillLevelBonus) {
    using F = StatFormat;
    StatLineBuilder b{next, {}};
    b.Add("UIConst_StatSlot_1", &StatValues::attack, current, F::Plain);
    b.Add("UIConst_StatSlot_1", &StatValues::attackPercent, current, F::F2);
    b.Add("UIConst_StatSlot_2", &StatValues::healthMax, current, F::Plain);
    b.Add("UIConst_StatSlot_3", &StatValues::healthRecovery, current, F::Plain);
    b.Add("UIConst_StatSlot_2", &StatValues::healthMaxPercent, current, F::F2);
    b.Add("UIConst_StatSlot_3", &StatValues::healthRecoveryPercent, current, F::F2);
    b.Add("UIConst_StatSlot_8", &StatValues::criticalProb, current, F::F2);
    b.Add("UIConst_StatSlot_5", &StatValues::moveSpeedPercent, current, F::Percent);
    b.Add("UIConst_StatSlot_7", &StatValues::cooldownPercent, current, F::Percent);
    b.Add("UIConst_StatSlot_9", &StatValues::addExpPercent, current, F::F2);
    // The two captions belong to this line and appear only when it does.
    if (b.Add("UIConst_StatSlot_10", &StatValues::addSummonStone, current, F::Integer)) {
        b.Caption("UIConst_StatSlot_11");
        b.Caption("UIConst_StatSlot_12");
    }
    if (skillLevelBonus > 0) {
        // The bonus does not grow with the level: the same number stands on both sides.
        std::string bonus = FormatStat(skillLevelBonus, F::Integer);
        b.Line("UIConst_StatSlot_13", bonus, next ? std::optional<std::string>(bonus) : std::nullopt);
        b.Caption("UIConst_StatSlot_14");
    }
    b.Add("UIConst_StatSlot_15", &StatValues::addElementRate, current, F::F2);
    // The move is explicit because a member of a local object would otherwise be copied on return.
    return std::move(b.lines);
}

// The bundle for level + 1 is requested only when it will be shown, so info is not asked for a
// level past the maximum.
std::vector<StatLine> TextUtility::GetLevelStatLines(const LevelBasedStatInfo& info, int level, bool isMaxLevel,
                                                     bool withNext) {
    const StatValues current = info.GetStatBundle(level);
    if (isMaxLevel || !withNext) return GetStatLines(current, nullptr, 0);
    const StatValues next = info.GetStatBundle(level + 1);
    return GetStatLines(current, &next, 0);
}

// Gives one row per upgrade chain, either its first row or the one the chain leads to. Rows with a
// predecessor are skipped because their chain is handled from its start.
std::vector<SkillTableInfo> TextUtility::GetSkillRows(const std::vector<SkillTableInfo>& table, int level,
                                                      int bonusLevel) {
    std::vector<SkillTableInfo> rows;
    const int l = level + bonusLevel;
    const int size = static_cast<int>(table.size());
    for (const SkillTableInfo& row : table) {
        if (row.prevUpgradeSkillIndex >= 0) continue;
        const SkillTableInfo* result = &row;
        // The chain is followed once the level, bonus included, has passed the first row's range.
        // With minLevel 1 and maxLevel 10, level 8 plus bonus 3 moves on, while a total of 10
        // stays. A maxLevel of 0 or less moves on as soon as minLevel is reached. Only the first
        // row's range is consulted.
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

// Splits at line feeds and drops empty lines, including those holding just a carriage return.
std::vector<std::string> TextUtility::SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t begin = 0;
    // The bound includes text.size() so that the piece after the last line feed is visited; begin
    // then becomes size + 1 and ends the loop. An empty text makes one pass and yields no lines.
    while (begin <= text.size()) {
        size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        std::string_view piece = text.substr(begin, end - begin);
        if (!piece.empty() && piece != "\r") lines.emplace_back(piece);
        begin = end + 1;
    }
    return lines;
}

// Writes the span in its largest whole unit, rounded down: 47 hours read as 1 day and 59 minutes
// as minutes.
std::string TextUtility::GetTimeSpanText(std::chrono::system_clock::time_point start,
                                         std::chrono::system_clock::time_point end, bool isLocalTime) {
    using namespace std::chrono;
    // Brings a start given on the UTC+9 clock back to UTC. A start of 12:00 and an end of 04:00 on
    // the same day are one hour apart.
    if (!isLocalTime) start -= hours(9);
    auto span = end - start;
    auto days = duration_cast<hours>(span).count() / 24;
    auto wholeHours = duration_cast<hours>(span).count();
    auto minutes = duration_cast<std::chrono::minutes>(span).count();
    if (days >= 1) return engine::Format(GameUtil::GetLocalizedText("UIConst_Time_01"), days);
    if (wholeHours >= 1) return engine::Format(GameUtil::GetLocalizedText("UIConst_Time_02"), wholeHours);
    if (minutes >= 2) return engine::Format(GameUtil::GetLocalizedText("UIConst_Time_03"), minutes);
    // Reached by spans under two minutes, and also by negative ones when start lies after end.
    return engine::Format(GameUtil::GetLocalizedText("UIConst_Time_04"), std::string("60"));
}

std::string TextUtility::ServiceWindowOnDevice(int fromMinute, int toMinute) {
    using namespace std::chrono;
    const system_clock::time_point now = engine::Clock::UtcNow();
    const engine::DateTime here = engine::Clock::ToLocal(now);
    // Reading the moment nine hours ahead as UTC yields the hour and minute on the service's
    // clock.
    const engine::DateTime service = engine::Clock::ToUtc(now + hours(9));
    if (here.hour == service.hour && here.minute == service.minute) return {};
    // The service's midnight of today, as a moment.
    const system_clock::time_point midnight = floor<days>(now + hours(9)) - hours(9);
    // With that midnight, minute 60 reads "16:00" on a device set to UTC.
    auto clock = [&](int minute) {
        const engine::DateTime t = engine::Clock::ToLocal(midnight + minutes(minute));
        return fmt::format("{:02}:{:02}", t.hour, t.minute);
    };
    return " " + engine::Format(GameUtil::GetLocalizedText("UIConst_ServiceWindow_Device"), clock(fromMinute),
                                clock(toMinute));
}

}  // namespace game
