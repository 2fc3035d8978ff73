/*
 * Builds the relics of each sub mission chapter, with their icon, required number of completed
 * missions and stat bonus, and works out which are earned and what they add up to for a player.
 * Load reads only the icons and the maximum count; BuildLookups then derives the groups from the
 * sub missions in the shared mission table. Instance and SetInstanceForTests run both steps or the
 * second one, while a table straight from Load has no groups yet. The groups are a snapshot, so
 * they must be built again if the mission table is replaced.
 */
#include "game/missions/tables/scriptable_mission_relic.hpp"

#include <algorithm>

#include "engine/log/log.hpp"
#include "game/core/player/player.hpp"
#include "game/data/content_problems.hpp"
#include "game/data/game_util.hpp"
#include "game/data/json_field.hpp"
#include "game/data/table_reading.hpp"
#include "game/missions/tables/scriptable_mission.hpp"

namespace game {

namespace {

std::unique_ptr<ScriptableMissionRelic>& Slot() {
    static std::unique_ptr<ScriptableMissionRelic> slot;
    return slot;
}

}  // namespace

ScriptableMissionRelic& ScriptableMissionRelic::Instance() {
    auto& slot = Slot();
    if (!slot) {
        // The content check reports a missing or short table; in play the relics are built without icons then.
        ContentProblems problems;
        std::unique_ptr<ScriptableMissionRelic> loaded = Load(problems);
        slot = loaded ? std::move(loaded) : std::make_unique<ScriptableMissionRelic>();
        // Runs for the empty fallback table too, so the relics and their bonuses exist even when
        // the icon file could not be loaded.
        slot->BuildLookups();
        if (!problems.empty()) engine::Log::Warning("The mission relic table: {}", problems.ToString());
    }
    return *slot;
}

// The groups are built at once from ScriptableMission::Instance, so a test must put its mission
// table in place before calling this. A null table only clears the slot, and the next Instance
// call loads from the file.
void ScriptableMissionRelic::SetInstanceForTests(std::unique_ptr<ScriptableMissionRelic> table) {
    Slot() = std::move(table);
    if (Slot()) Slot()->BuildLookups();
}

void ScriptableMissionRelic::ResetForTests() { Slot().reset(); }

std::unique_ptr<ScriptableMissionRelic> ScriptableMissionRelic::Load(ContentProblems& problems) {
    const std::string file = TablePath(DataName);
    auto doc = ReadContentJson(file, problems);
    if (!doc) return nullptr;
    if (!doc->is_object()) {
        problems.Add(file, "", "", "must be an object");
        return nullptr;
    }
    CheckTableKeys(*doc, file, {"relicMaxCount", "relicIcons"}, problems);
    auto table = std::make_unique<ScriptableMissionRelic>();
    if (auto max = doc->find("relicMaxCount"); max != doc->end() && max->is_number_integer())
        table->relicMaxCount = max->get<int32_t>();
    if (auto icons = doc->find("relicIcons"); icons != doc->end()) {
        std::string why;
        if (!JsonField<std::vector<SpriteRef>>::Read(*icons, table->relicIcons, why))
            problems.Add(file, "", "relicIcons", why);
    }
    return table;
}

// Counts chapters as the highest chapterIndex plus one, so a highest index of 3 means 4 chapters,
// each needing one icon per entry of missionRelicBitIndexes. Without sub missions the need is 0
// and nothing is reported. Surplus icons are accepted.
void ScriptableMissionRelic::CheckIcons(const ScriptableMissionRelic& table, const ScriptableMission& missions,
                                        ContentProblems& problems) {
    int32_t chapters = 0;
    for (const SubMissionInfo& s : missions.subInfos) chapters = std::max(chapters, s.chapterIndex + 1);
    const size_t needed = static_cast<size_t>(chapters) * missionRelicBitIndexes.size();
    if (table.relicIcons.size() < needed)
        problems.Add(TablePath(DataName), "", "relicIcons",
                     "holds " + std::to_string(table.relicIcons.size()) + " icons; the " + std::to_string(chapters) +
                         " chapters of sub missions need " + std::to_string(needed));
}

// The bonus rotates through three kinds. As 100 leaves remainder 1 when divided by 3, the case
// equals (chapter + position) % 3: chapter 0 starts with attack, then health, then recovery, while
// chapter 1 starts with health.
StatValues ScriptableMissionRelic::GetRelicStat(int32_t chapter, int32_t position) {
    StatValues stat;
    switch ((chapter * 100 + position) % 3) {
        case 0:
            // The float literal is widened on purpose of value: it gives about 0.200000003, not
            // the double 0.2. Writing 0.2 directly would slightly change the totals.
            stat.attackPercent = static_cast<double>(0.2f);
            break;
        case 1:
            stat.healthMaxPercent = static_cast<double>(0.4f);
            break;
        default:
            stat.healthRecoveryPercent = static_cast<double>(0.05f);
            break;
    }
    return stat;
}

void ScriptableMissionRelic::BuildLookups() {
    cachedRelicInfos.clear();
    std::map<int32_t, int32_t> counts;
    // Counts the sub missions of each chapter; the count later decides whether a relic can be
    // reached at all.
    for (const SubMissionInfo& s : ScriptableMission::Instance().subInfos) ++counts[s.chapterIndex];
    const int32_t distinct = static_cast<int32_t>(counts.size());
    int32_t r = 0;
    for (int32_t c = 0; c < distinct; ++c) {
        auto it = counts.find(c);
        if (it == counts.end()) continue;
        MissionRelicGroupInfo group;
        group.chapter = c;
        for (int32_t p = 0; p < static_cast<int32_t>(missionRelicBitIndexes.size()); ++p) {
            MissionRelicInfo relic;
            // The index runs on across chapters and also picks the icon. With chapters numbered
            // from 0 without gaps, r is c times the number of relics per chapter.
            relic.index = r + p;
            relic.chapter = c;
            // A missing icon leaves the relic without one.
            if (static_cast<size_t>(r + p) < relicIcons.size()) relic.icon = relicIcons[static_cast<size_t>(r + p)];
            // The table entry is used directly as the number of completed missions the relic
            // needs.
            relic.requiredMissionCount = missionRelicBitIndexes[static_cast<size_t>(p)];
            // A chapter with 4 missions can never satisfy a relic that needs 5, so that relic is
            // marked unavailable.
            relic.isUnavailable = it->second < relic.requiredMissionCount;
            relic.stats = GetRelicStat(c, p);
            group.relicInfos.push_back(relic);
        }
        cachedRelicInfos.emplace(c, std::move(group));
        r += static_cast<int32_t>(missionRelicBitIndexes.size());
    }
}

// The pointer leads into the cached groups and is valid until BuildLookups clears them or the
// table is destroyed.
const MissionRelicGroupInfo* ScriptableMissionRelic::GetGroup(int32_t chapter) const {
    auto it = cachedRelicInfos.find(chapter);
    return it == cachedRelicInfos.end() ? nullptr : &it->second;
}

// Checks each relic instead of stopping at the first miss, so the requirements need not be in
// rising order. If they were 3, 6 and 9, then 7 completed missions would give 2.
int32_t ScriptableMissionRelic::GetEarnedRelicCount(const MissionRelicGroupInfo& group, int32_t completedCount) {
    int32_t n = 0;
    for (const MissionRelicInfo& relic : group.relicInfos)
        if (relic.requiredMissionCount <= completedCount) ++n;
    return n;
}

int32_t ScriptableMissionRelic::GetEarnedRelicCount(int32_t chapter, int32_t completedCount) const {
    const MissionRelicGroupInfo* group = GetGroup(chapter);
    return group ? GetEarnedRelicCount(*group, completedCount) : 0;
}

// Reaching the requirement exactly is enough. A position outside the group counts as not earned.
bool ScriptableMissionRelic::IsRelicEarned(const MissionRelicGroupInfo& group, int32_t position,
                                           int32_t completedCount) {
    if (position < 0 || static_cast<size_t>(position) >= group.relicInfos.size()) return false;
    return completedCount >= group.relicInfos[static_cast<size_t>(position)].requiredMissionCount;
}

bool ScriptableMissionRelic::IsRelicEarned(int32_t chapter, int32_t position, int32_t completedCount) const {
    const MissionRelicGroupInfo* group = GetGroup(chapter);
    return group && IsRelicEarned(*group, position, completedCount);
}

const MissionRelicInfo* ScriptableMissionRelic::GetRelicInfo(int32_t chapter, int32_t position) const {
    const MissionRelicGroupInfo* group = GetGroup(chapter);
    if (!group || position < 0 || static_cast<size_t>(position) >= group->relicInfos.size()) return nullptr;
    return &group->relicInfos[static_cast<size_t>(position)];
}

// Sums the bonuses of the earned relics over all chapters and sets count to their number; whatever
// count held before is discarded.
StatValues ScriptableMissionRelic::GetTotalRelicStat(const Player& player, int32_t& count) const {
    StatValues sum;
    count = 0;
    // Sorting works on a copy, so the player's own list keeps its order.
    std::vector<CompletedMissionSlot> chapters = player.completedMissions;
    // Floating-point sums can differ in the last digits with the order of adding. Going by chapter
    // makes the order independent of how the slots are stored, and equal chapters keep their
    // stored order.
    std::stable_sort(
        chapters.begin(), chapters.end(),
        [](const CompletedMissionSlot& a, const CompletedMissionSlot& b) { return a.Chapter < b.Chapter; });
    for (const CompletedMissionSlot& slot : chapters) {
        // Only the number of set bits matters, not which ones: 22 is 10110 in binary and stands
        // for 3 completed missions.
        const int32_t n = GameUtil::CountBits(slot.BitValue);
        const MissionRelicGroupInfo* group = GetGroup(slot.Chapter);
        // A slot whose chapter has no relic group adds neither stats nor count.
        if (!group) continue;
        for (const MissionRelicInfo& relic : group->relicInfos) {
            if (n < relic.requiredMissionCount) continue;
            sum = StatValues::Add(sum, relic.stats);
            ++count;
        }
    }
    return sum;
}

}  // namespace game
