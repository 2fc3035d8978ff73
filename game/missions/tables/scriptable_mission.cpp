/*
 * Reads the mission table from JSON, checks it and answers questions about missions. Instance
 * loads on first use through Load and FromJson, which fills the row vectors and then has
 * BuildLookups index them by mission key and by offering character. The lookups hold pointers into
 * those vectors, so the rows must stay in place once indexed. CheckMissionTables is a separate
 * pass that compares the loaded missions with the item and dialogue tables, which FromJson does
 * not consult.
 */
#include "game/missions/tables/scriptable_mission.hpp"

#include <set>

#include "engine/text/format.hpp"
#include "game/core/player/player.hpp"
#include "game/data/content_problems.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_dialogue.hpp"
#include "game/data/table_reading.hpp"
#include "game/missions/tables/mission_descriptors.hpp"
#include "game/missions/tables/scriptable_mission_item.hpp"
#include "game/missions/tables/scriptable_mission_relic.hpp"

namespace game {

namespace {

// A static inside a function is built on first call, so the table can be asked for during the
// start-up of other globals.
std::unique_ptr<ScriptableMission>& Slot() {
    static std::unique_ptr<ScriptableMission> slot;
    return slot;
}

const RecordDescriptor<MainMissionItemInfo>& MainMissionItemDescriptor() {
    // The lambda fills the descriptor once, on first use; later calls return the same object. The
    // other descriptors here are built the same way.
    static const auto d = [] {
        RecordDescriptor<MainMissionItemInfo> d("MainMissionItemInfo", "a key item of the main line");
        d.Field("itemIcon", &MainMissionItemInfo::itemIcon, "the item's picture");
        d.Field("itemName", &MainMissionItemInfo::itemName, "term of the item's name");
        d.Field("itemDesc", &MainMissionItemInfo::itemDesc, "term of the item's description");
        return d;
    }();
    return d;
}

const RecordDescriptor<MainMissionInfo>& MainMissionDescriptor() {
    static const auto d = [] {
        RecordDescriptor<MainMissionInfo> d("MainMissionInfo", "a mission of the main line");
        d.Field("intKey", &MainMissionInfo::intKey, "the mission's key, shared with the sub missions").Required();
        d.Field("missionIntKeys", &MainMissionInfo::missionIntKeys, "its items, the first accepted first").NotEmpty();
        return d;
    }();
    return d;
}

const RecordDescriptor<SubMissionInfo>& SubMissionDescriptor() {
    static const auto d = [] {
        RecordDescriptor<SubMissionInfo> d("SubMissionInfo", "an optional mission a character offers");
        d.Field("intKey", &SubMissionInfo::intKey, "the mission's key, shared with the main missions").Required();
        d.Field("missionIntKeys", &SubMissionInfo::missionIntKeys, "its items, the first accepted first").NotEmpty();
        d.Field("chapterIndex", &SubMissionInfo::chapterIndex, "chapter, from 0")
            .Range(0, ScriptableMission::SubMissionMaxChapterCount - 1);
        d.Field("bitIndex", &SubMissionInfo::bitIndex, "its bit in the chapter's completion mask")
            .Range(0, ScriptableMission::SubMissionMaxChapterBitCount - 1);
        d.Field("startNpc", &SubMissionInfo::startNpc, "character that offers it");
        d.Field("prevQuest", &SubMissionInfo::prevQuest, "mission that must come first; a missing key: none");
        d.Field("minLevel", &SubMissionInfo::minLevel, "lowest player level that may take it");
        d.Field("grade", &SubMissionInfo::grade, "shown as one of three labels");
        d.Field("startDialogue", &SubMissionInfo::startDialogue, "dialogue the offering character shows");
        d.Field("startNameKey", &SubMissionInfo::startNameKey, "term of its name").Required();
        d.Field("startDescKey", &SubMissionInfo::startDescKey, "term of its description");
        return d;
    }();
    return d;
}

const RecordDescriptor<MissionStartNpcInfo>& StartNpcDescriptor() {
    static const auto d = [] {
        RecordDescriptor<MissionStartNpcInfo> d("MissionStartNpcInfo", "the sub missions one character offers");
        d.Field("npcIntKey", &MissionStartNpcInfo::npcIntKey, "the character").Required();
        d.Field("subMissionInfos", &MissionStartNpcInfo::subMissionInfos, "keys of its sub missions, in order");
        return d;
    }();
    return d;
}

// A list that is absent from the document gives an empty result without a problem; one that is
// present but unreadable is reported.
std::vector<SpriteRef> ReadSprites(const nlohmann::json& doc, const std::string& file, const char* name,
                                   ContentProblems& problems) {
    std::vector<SpriteRef> out;
    auto it = doc.find(name);
    if (it == doc.end()) return out;
    std::string why;
    if (!JsonField<std::vector<SpriteRef>>::Read(*it, out, why)) problems.Add(file, "", name, why);
    return out;
}

}  // namespace

ScriptableMission& ScriptableMission::Instance() {
    auto& slot = Slot();
    if (!slot) {
        ContentProblems problems;
        std::unique_ptr<ScriptableMission> loaded = Load(problems);
        // A failed load leaves an empty table in the slot, so callers still get a valid reference
        // and the file is not read again on each call. Lookups on that table find nothing.
        slot = loaded ? std::move(loaded) : std::make_unique<ScriptableMission>();
        ReportContentProblems(DataName, problems);
    }
    return *slot;
}

// The relics are built from the missions, so a new mission table drops them too.
void ScriptableMission::SetInstanceForTests(std::unique_ptr<ScriptableMission> table) {
    // Passing null makes the next Instance call load from the file. A table built by hand needs
    // BuildLookups run on it, or Find returns null for its missions.
    Slot() = std::move(table);
    ScriptableMissionRelic::ResetForTests();
}
void ScriptableMission::ResetForTests() {
    Slot().reset();
    ScriptableMissionRelic::ResetForTests();
}

const BaseMissionInfo* ScriptableMission::Find(int32_t key) const {
    auto it = dict.find(key);
    return it == dict.end() ? nullptr : it->second;
}

// Returns 0 both for the first main mission and for a key that is not on the main line, so the
// result alone cannot tell them apart.
int32_t ScriptableMission::GetMainMissionIndex(int32_t missionIntKey) const {
    for (size_t i = 0; i < mainInfos.size(); ++i)
        if (mainInfos[i].intKey == missionIntKey) return static_cast<int32_t>(i);
    return 0;
}

// Goes from the slot's item to the mission that owns it. A null slot, an unknown item and an item
// of a sub mission all give 0.
int32_t ScriptableMission::GetMainMissionIndex(const ProgressMissionSlot* slot) const {
    if (!slot) return 0;
    const BaseMissionItemInfo* item = ScriptableMissionItem::Instance().Find(slot->IntKey);
    return item ? GetMainMissionIndex(item->missionIntKey) : 0;
}

// Finds where a save goes on when its item is gone: the item after the one with the largest key
// below the missing key. With a line of 1, 2, 5, 9 and 6 missing, 5 is the nearest below and 9 is
// returned; for 0 it is the front, 1, and for 12 the last, 9.
int32_t ScriptableMission::MainLineItemAfterMissing(int32_t missingItemKey, const ScriptableMissionItem& items) const {
    // Items taken off the line whose keys saves may still hold, and the item each led to. The mission list's guide
    // stood before the first hunt (16), where its Go could not walk; it is taught in the town now under a new key,
    // and a save standing on its old place goes on with that hunt.
    struct Retired {
        int32_t key, ledTo;
    };
    static constexpr Retired kRetired[] = {{16, 2}};
    // Looked up before the general rule, which would place 16 by the size of its key and not by
    // where it stood. If the item it led to is gone as well, the general rule decides.
    for (const Retired& r : kRetired)
        if (r.key == missingItemKey && items.Find(r.ledTo)) return r.ledTo;
    // Holds the main line in play order, leaving out keys the item table lacks, so a key returned
    // from it can be found in items.
    std::vector<int32_t> line;
    for (const MainMissionInfo& main : mainInfos)
        for (int32_t key : main.missionIntKeys)
            if (items.Find(key)) line.push_back(key);
    if (line.empty()) return 0;
    // line.size() means that no smaller key has been found yet. The whole line is searched because
    // its keys need not rise in play order.
    size_t before = line.size();
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] < missingItemKey && (before == line.size() || line[i] > line[before])) before = i;
    if (before == line.size()) return line.front();
    // Past the line's last item there is nothing further to lead to: the last one is played again.
    return before + 1 < line.size() ? line[before + 1] : line.back();
}

// Chapters count from 0 in the data and from 1 on screen: index 0 is shown as 1.
std::string ScriptableMission::GetChapterText(int32_t chapterIndex) {
    return engine::Format(GameUtil::GetLocalizedText("UIConstChapter"), chapterIndex + 1);
}

// Refuses a sub mission already completed and a mission with an item in progress, then leaves the
// remaining conditions to the mission's own CanAccept. Completion is looked up for sub missions
// only, as they alone carry a chapter and a bit.
bool ScriptableMission::CanAccept(const Player& player, const BaseMissionInfo& mission, bool checkLevel) const {
    if (mission.missionType == MissionType::Sub) {
        const auto* sub = dynamic_cast<const SubMissionInfo*>(&mission);
        if (sub && player.IsCompletedMission(sub->chapterIndex, sub->bitIndex)) return false;
    }
    // Each item is tried, since a mission under way may have moved past its first one.
    for (int32_t key : mission.missionIntKeys)
        if (player.GetProgressMissionSlot(key)) return false;
    return mission.CanAccept(player, checkLevel);
}

// Rebuilds both lookups from the row vectors. Run it again after changing those vectors, since a
// reallocation leaves the stored pointers dangling. With null problems the same entries are
// skipped, but silently.
void ScriptableMission::BuildLookups(ContentProblems* problems) {
    const std::string file = TablePath(DataName);
    dict.clear();
    auto add = [&](const auto& list, const char* name) {
        for (size_t i = 0; i < list.size(); ++i) {
            // The emplace does the indexing as part of the condition and keeps the earlier entry
            // on a repeat. Main missions are added first, so if a main and a sub mission both use
            // key 5, Find(5) gives the main one.
            if (dict.emplace(list[i].intKey, &list[i]).second || !problems) continue;
            problems->Add(
                file, std::string(name) + "[" + std::to_string(i) + "] (intKey " + std::to_string(list[i].intKey) + ")",
                "intKey", "repeats a key used by an earlier mission");
        }
    };
    add(mainInfos, "mainInfos");
    add(subInfos, "subInfos");
    missionStartNpcDict.clear();
    std::vector<const BaseMissionInfo*> working;
    for (size_t i = 0; i < missionStartNpcInfos.size(); ++i) {
        const MissionStartNpcInfo& entry = missionStartNpcInfos[i];
        working.clear();
        for (int32_t key : entry.subMissionInfos) {
            const BaseMissionInfo* m = Find(key);
            // A key that belongs to a main mission is turned down and reported just like an
            // unknown one.
            if (m && m->missionType == MissionType::Sub) {
                working.push_back(m);
            } else if (problems) {
                problems->Add(file, "missionStartNpcInfos[" + std::to_string(i) + "]", "subMissionInfos",
                              "names sub mission " + std::to_string(key) + ", which does not exist");
            }
        }
        // A character left with no valid sub mission gets no entry, so an entry in the dictionary
        // has at least one mission. If a character appears twice, the first usable list stays.
        if (working.empty()) continue;
        if (!missionStartNpcDict.emplace(entry.npcIntKey, working).second && problems)
            problems->Add(file, "missionStartNpcInfos[" + std::to_string(i) + "]", "npcIntKey",
                          "repeats a character that already offers missions");
    }
}

std::unique_ptr<ScriptableMission> ScriptableMission::Load(ContentProblems& problems) {
    const std::string file = TablePath(DataName);
    auto doc = ReadContentJson(file, problems);
    if (!doc) return nullptr;
    return FromJson(*doc, file, problems);
}

// Returns null only when the document is not an object. Other faults go to problems and the table
// is still returned, so a caller that needs correct content must look at problems, not just at the
// pointer.
std::unique_ptr<ScriptableMission> ScriptableMission::FromJson(const nlohmann::json& doc, const std::string& file,
                                                               ContentProblems& problems) {
    if (!doc.is_object()) {
        problems.Add(file, "", "", "must be an object");
        return nullptr;
    }
    // These names match the lists read below; a new list has to be added in both places.
    CheckTableKeys(doc, file,
                   {"mainMissionItemInfos", "mainMissionIcons", "SubMissionChapterIcons", "mainInfos", "subInfos",
                    "missionStartNpcInfos"},
                   problems);
    auto table = std::make_unique<ScriptableMission>();
    table->mainMissionItemInfos =
        ReadRows(doc, file, "mainMissionItemInfos", MainMissionItemDescriptor(), nullptr, problems);
    table->mainMissionIcons = ReadSprites(doc, file, "mainMissionIcons", problems);
    table->SubMissionChapterIcons = ReadSprites(doc, file, "SubMissionChapterIcons", problems);
    table->mainInfos = ReadRows(doc, file, "mainInfos", MainMissionDescriptor(), "intKey", problems);
    table->subInfos = ReadRows(doc, file, "subInfos", SubMissionDescriptor(), "intKey", problems);
    table->missionStartNpcInfos =
        ReadRows(doc, file, "missionStartNpcInfos", StartNpcDescriptor(), "npcIntKey", problems);
    if (table->mainInfos.empty()) problems.Add(file, "", "mainInfos", "must hold at least the first main mission");
    // Completion is kept per chapter, so chapters run from 0 without a gap and a chapter's bits are its own.
    std::set<int32_t> chapters;
    // Two sub missions sharing a chapter and a bit would share one completion mark, so finishing
    // either would make CanAccept refuse both.
    std::set<std::pair<int32_t, int32_t>> bits;
    for (const SubMissionInfo& s : table->subInfos) {
        chapters.insert(s.chapterIndex);
        if (!bits.insert({s.chapterIndex, s.bitIndex}).second)
            problems.Add(file, "intKey " + std::to_string(s.intKey), "bitIndex",
                         "repeats the bit of another sub mission of chapter " + std::to_string(s.chapterIndex));
    }
    int32_t expected = 0;
    // The set runs in rising order, so the first mismatch is the first gap: chapters 0, 1, 3 meet
    // expected 2 at 3 and report 2. The loop then stops, as the later chapters would mismatch too.
    for (int32_t c : chapters) {
        if (c != expected) {
            problems.Add(
                file, "", "subInfos",
                "chapterIndex must run from 0 without a gap; chapter " + std::to_string(expected) + " is missing");
            break;
        }
        ++expected;
    }
    // Comes after the vectors are filled, because the lookups point into them. Returning the table
    // moves only the unique_ptr, so those pointers stay valid.
    table->BuildLookups(&problems);
    return table;
}

// Checks the references between tables, so it needs both loaded with their lookups built. It only
// adds to problems and changes no table.
void CheckMissionTables(const ScriptableMission& missions, const ScriptableMissionItem& items,
                        const ScriptableDialogue* dialogue, ContentProblems& problems) {
    const std::string missionFile = TablePath(ScriptableMission::DataName);
    const std::string itemFile = TablePath(ScriptableMissionItem::DataName);
    for (const auto& [key, m] : missions.dict) {
        for (int32_t itemKey : m->missionIntKeys) {
            // The link must hold in both directions. An item listed by missions 1 and 2 can name
            // just one of them as its owner, so the other listing is reported.
            const BaseMissionItemInfo* item = items.Find(itemKey);
            if (!item)
                problems.Add(missionFile, "intKey " + std::to_string(key), "missionIntKeys",
                             "names mission item " + std::to_string(itemKey) + ", which does not exist");
            else if (item->missionIntKey != key)
                problems.Add(itemFile, "intKey " + std::to_string(itemKey), "missionIntKey",
                             "must be " + std::to_string(key) + ", the mission that lists it");
        }
    }
    // Without a dialogue table no dialogue counts as missing, which leaves those checks out
    // instead of reporting each reference.
    auto missing = [dialogue](int32_t key) { return dialogue && !dialogue->Contains(key); };
    for (const auto& [key, item] : items.dict) {
        const std::string row = "intKey " + std::to_string(key);
        if (!missions.Find(item->missionIntKey))
            problems.Add(itemFile, row, "missionIntKey",
                         "names mission " + std::to_string(item->missionIntKey) + ", which does not exist");
        // A nextIntKey below 1 names no following item and is not looked up.
        for (const MissionResultInfo& r : item->results)
            if (r.nextIntKey >= 1 && !items.Find(r.nextIntKey))
                problems.Add(itemFile, row, "results",
                             "names mission item " + std::to_string(r.nextIntKey) + ", which does not exist");
        if (item->endDialogue != 0 && missing(item->endDialogue))
            problems.Add(itemFile, row, "endDialogue",
                         "names dialogue " + std::to_string(item->endDialogue) + ", which does not exist");
        // The cast gives null for other kinds of item, which skips the check. A talk item's
        // dialogue key matters only while useDialogue is set, so a leftover key is not reported.
        const auto* talk = dynamic_cast<const TalkMissionItemInfo*>(item);
        if (talk && talk->useDialogue && missing(talk->dialogueIntKey))
            problems.Add(itemFile, row, "dialogueIntKey",
                         "names dialogue " + std::to_string(talk->dialogueIntKey) + ", which does not exist");
        const auto* move = dynamic_cast<const MovePositionMissionItemInfo*>(item);
        if (move && !items.GetMovePositionPointInfo(move->missionPositionIndex))
            problems.Add(itemFile, row, "missionPositionIndex",
                         "names point group " + std::to_string(move->missionPositionIndex) + ", which does not exist");
    }
    // Goes through the rows and not dict, so a sub mission left out of dict for a repeated key has
    // its dialogue checked as well.
    for (const SubMissionInfo& s : missions.subInfos)
        if (s.startDialogue != 0 && missing(s.startDialogue))
            problems.Add(missionFile, "intKey " + std::to_string(s.intKey), "startDialogue",
                         "names dialogue " + std::to_string(s.startDialogue) + ", which does not exist");
}

}  // namespace game
