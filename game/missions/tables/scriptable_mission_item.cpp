/*
 * Reads the mission item table from JSON into one typed list per item kind plus the groups of move
 * points, and answers lookups by key, by group place and by kind. Descriptors, each built once on
 * first use, state the fields and limits of a row; FromJson reads each list through its
 * descriptor, stamps the kind on the rows, checks the point indexes and then files the items by
 * key. Instance loads the table on first use and keeps it in the pointer that Slot holds. The key
 * map stores addresses inside the lists, so a list changed after BuildLookups needs the lookups
 * built again.
 */
#include "game/missions/tables/scriptable_mission_item.hpp"

#include "game/data/content_problems.hpp"
#include "game/data/table_reading.hpp"
#include "game/missions/tables/mission_descriptors.hpp"

namespace game {

namespace {

// Hands out the owning pointer by reference, so Instance and the two test functions read and
// replace the same table. Being a local static, it is created at the first call and does not
// depend on the order in which globals of other source files are initialised.
std::unique_ptr<ScriptableMissionItem>& Slot() {
    static std::unique_ptr<ScriptableMissionItem> slot;
    return slot;
}

// The lambda runs once, at the first call, and later calls return the same object.
// RewardDescriptor passes this object on by reference, and its static lifetime keeps that
// reference valid however the outer descriptor holds it.
const RecordDescriptor<ScriptableItemAndAmount>& RewardItemDescriptor() {
    static const auto d = [] {
        RecordDescriptor<ScriptableItemAndAmount> d("MissionRewardItem", "an item a mission grants");
        d.Field("itemType", &ScriptableItemAndAmount::itemType, "the item's kind");
        d.Field("itemIntKey", &ScriptableItemAndAmount::itemIntKey, "the item's key").Required();
        d.Field("amount", &ScriptableItemAndAmount::amount, "how many; 0 or less grants nothing");
        return d;
    }();
    return d;
}

// Second level of a nested chain: an item's results hold outcomes, an outcome holds this reward,
// and the reward holds a list of granted items. Calling an outer descriptor function builds the
// inner ones on the way, so no setup order has to be kept by hand.
const RecordDescriptor<MissionRewardInfo>& RewardDescriptor() {
    static const auto d = [] {
        RecordDescriptor<MissionRewardInfo> d("MissionRewardInfo", "what ending a mission grants");
        d.Field("expLevel", &MissionRewardInfo::expLevel, "level whose experience need scales the experience");
        d.Field("expRate", &MissionRewardInfo::expRate, "share of that need granted; 0 or less: none");
        d.StructList("items", &MissionRewardInfo::items, RewardItemDescriptor(), "items granted");
        return d;
    }();
    return d;
}

// Builds the part shared by the item kinds and returns it by value, so each kind's function
// appends its own fields without touching the others. Item must have, or inherit, members with the
// names used here. A field added here becomes readable in all seven item lists at once.
template <typename Item>
RecordDescriptor<Item> ItemBase(const char* name, const char* meaning) {
    RecordDescriptor<Item> d(name, meaning);
    d.Field("missionIntKey", &Item::missionIntKey, "key of the mission the item belongs to").Required();
    d.Field("intKey", &Item::intKey, "the item's key, unique over all kinds").Required();
    // A goal of 0 would already be met before any progress was made, hence the lower limit of 1.
    d.Field("goal", &Item::goal, "progress at which the objective is met").Min(1);
    d.Field("autoMoveType", &Item::autoMoveType, "how automatic movement finds the target");
    d.Field("autoMoveValue", &Item::autoMoveValue, "fixed target of the position move types");
    // The outcome descriptor is defined further down, outside the unnamed namespace, and all item
    // kinds share that one object.
    d.StructList("results", &Item::results, MissionResultInfoDescriptor(), "the possible outcomes");
    d.Field("endNpc", &Item::endNpc, "character to report to when talkCompleted is set");
    d.Field("talkCompleted", &Item::talkCompleted, "the item completes only at the report to endNpc");
    d.Field("endDialogue", &Item::endDialogue, "closing dialogue of the item");
    return d;
}

// Describes a point inside a group. The limit of 30 keeps the point's bit inside a signed 32-bit
// integer: 1 << 30 is 1073741824, while bit 31 would be the sign. As FromJson also wants
// childIndex to equal the point's place, a group can hold at most 31 points without a problem
// being reported.
const RecordDescriptor<MovePositionMissionPointItem>& PointItemDescriptor() {
    static const auto d = [] {
        RecordDescriptor<MovePositionMissionPointItem> d("MovePositionMissionPointItem", "one point of a group");
        d.Field("childIndex", &MovePositionMissionPointItem::childIndex, "the point's bit, its place in the group")
            .Range(0, 30);
        d.Field("position", &MovePositionMissionPointItem::position, "world position").Required();
        d.Field("radius", &MovePositionMissionPointItem::radius, "radius of the marker's contact circle").Above(0);
        return d;
    }();
    return d;
}

// The amount belongs to the monster kind here, so two kinds of one item can drop different numbers
// of the same quest item. The single-kind item has no such field.
const RecordDescriptor<ItemMissionItemMultiTargetInfo>& MultiTargetDescriptor() {
    static const auto d = [] {
        RecordDescriptor<ItemMissionItemMultiTargetInfo> d("ItemMissionItemMultiTargetInfo",
                                                           "a monster kind that drops the quest item");
        d.Field("customMonsterIntKey", &ItemMissionItemMultiTargetInfo::customMonsterIntKey, "the monster kind")
            .Required();
        d.Field("amount", &ItemMissionItemMultiTargetInfo::amount, "quest items per drop").Min(1);
        return d;
    }();
    return d;
}

}  // namespace

// Unlike the helpers above, this has external linkage and can be used from other source files. The
// descriptor looks at one outcome alone, so it cannot tell whether nextIntKey names an existing
// item; that takes the finished key map.
const RecordDescriptor<MissionResultInfo>& MissionResultInfoDescriptor() {
    static const auto d = [] {
        RecordDescriptor<MissionResultInfo> d("MissionResultInfo", "one outcome of a mission item");
        d.Field("nextIntKey", &MissionResultInfo::nextIntKey, "item accepted next; below 1 the mission ends");
        d.Struct("reward", &MissionResultInfo::reward, RewardDescriptor(), "granted when the mission ends");
        return d;
    }();
    return d;
}

// Starts from the shared fields and adds the one that is special to this kind. The inner d is a
// separate object from the static one and becomes its value when the lambda returns.
const RecordDescriptor<KillMonsterMissionItemInfo>& KillMonsterMissionItemInfoDescriptor() {
    static const auto d = [] {
        auto d = ItemBase<KillMonsterMissionItemInfo>("KillMonsterMissionItemInfo", "defeat monsters of one kind");
        d.Field("customMonsterIntKey", &KillMonsterMissionItemInfo::customMonsterIntKey,
                "custom monster whose deaths count");
        return d;
    }();
    return d;
}

// The index is a place in the list of point groups, as GetMovePositionPointInfo expects it. No
// upper limit can be stated here, because the number of groups is known only once the whole
// document has been read.
const RecordDescriptor<MovePositionMissionItemInfo>& MovePositionMissionItemInfoDescriptor() {
    static const auto d = [] {
        auto d = ItemBase<MovePositionMissionItemInfo>("MovePositionMissionItemInfo", "reach the points of a group");
        d.Field("missionPositionIndex", &MovePositionMissionItemInfo::missionPositionIndex,
                "the point group in movePositionMissionPointInfos");
        return d;
    }();
    return d;
}

// Only the character is required besides the shared keys. The remaining fields work in groups:
// dialogueIntKey goes with useDialogue, and the name and image go with getMissionItem, so a plain
// talk can leave them out.
const RecordDescriptor<TalkMissionItemInfo>& TalkMissionItemInfoDescriptor() {
    static const auto d = [] {
        auto d = ItemBase<TalkMissionItemInfo>("TalkMissionItemInfo", "talk to a character");
        d.Field("npcIntKey", &TalkMissionItemInfo::npcIntKey, "character to talk to").Required();
        d.Field("useDialogue", &TalkMissionItemInfo::useDialogue, "show dialogueIntKey before counting the talk");
        d.Field("dialogueIntKey", &TalkMissionItemInfo::dialogueIntKey, "the item's own dialogue");
        d.Field("getMissionItem", &TalkMissionItemInfo::getMissionItem, "the talk hands over a quest item");
        d.Field("missionItemName", &TalkMissionItemInfo::missionItemName, "term of that quest item's name");
        d.Field("missionItemImage", &TalkMissionItemInfo::missionItemImage, "icon of that quest item");
        return d;
    }();
    return d;
}

const RecordDescriptor<ItemMissionItemInfo>& ItemMissionItemInfoDescriptor() {
    static const auto d = [] {
        auto d = ItemBase<ItemMissionItemInfo>("ItemMissionItemInfo", "gather a quest item one monster kind drops");
        d.Field("customMonsterIntKey", &ItemMissionItemInfo::customMonsterIntKey, "the monster kind").Required();
        // The chance is a fraction and not a percentage: 0.25 means one death in four on average,
        // and 25 is outside the range.
        d.Field("dropProb", &ItemMissionItemInfo::dropProb, "chance of a drop per death").Range(0.0f, 1.0f);
        d.Field("itemName", &ItemMissionItemInfo::itemName, "term of the quest item's name").Required();
        d.Field("itemImage", &ItemMissionItemInfo::itemImage, "the quest item's icon");
        return d;
    }();
    return d;
}

const RecordDescriptor<GuideMissionItemInfo>& GuideMissionItemInfoDescriptor() {
    static const auto d = [] {
        auto d = ItemBase<GuideMissionItemInfo>("GuideMissionItemInfo", "a step of the guide");
        // The value -1 has a meaning of its own, so a lower limit of 0 must not be added here.
        d.Field("guideType", &GuideMissionItemInfo::guideType, "the guide step; -1 is the last mission");
        d.Field("canSkip", &GuideMissionItemInfo::canSkip, "the guide dialogue offers a skip button");
        return d;
    }();
    return d;
}

// Carries the same useDialogue and dialogueIntKey pair as the talk item but addresses its target
// by propIndex instead of a character key. It has no icon of its own in the table; GetMissionIcon
// gives it the talk icon.
const RecordDescriptor<TalkPropMissionItemInfo>& TalkPropMissionItemInfoDescriptor() {
    static const auto d = [] {
        auto d = ItemBase<TalkPropMissionItemInfo>("TalkPropMissionItemInfo", "talk to a prop (a gate)");
        d.Field("isGate", &TalkPropMissionItemInfo::isGate, "the prop is a gate");
        d.Field("propIndex", &TalkPropMissionItemInfo::propIndex, "the gate's index");
        d.Field("useDialogue", &TalkPropMissionItemInfo::useDialogue, "show dialogueIntKey before counting");
        d.Field("dialogueIntKey", &TalkPropMissionItemInfo::dialogueIntKey, "the item's own dialogue");
        return d;
    }();
    return d;
}

const RecordDescriptor<ItemMissionItemMultiInfo>& ItemMissionItemMultiInfoDescriptor() {
    static const auto d = [] {
        auto d = ItemBase<ItemMissionItemMultiInfo>("ItemMissionItemMultiInfo",
                                                    "gather a quest item several monster kinds drop");
        // The order of the rows carries meaning as priority, so sorting or regrouping them in the
        // data changes the item. An empty list would leave no monster kind that could drop the
        // quest item, hence NotEmpty.
        d.StructList("targetInfos", &ItemMissionItemMultiInfo::targetInfos, MultiTargetDescriptor(),
                     "the kinds, in priority order")
            .NotEmpty();
        // One chance covers the whole item, whichever of its monster kinds died; only the amount
        // differs from kind to kind.
        d.Field("dropProb", &ItemMissionItemMultiInfo::dropProb, "chance of a drop per death").Range(0.0f, 1.0f);
        d.Field("itemName", &ItemMissionItemMultiInfo::itemName, "term of the quest item's name").Required();
        d.Field("itemImage", &ItemMissionItemMultiInfo::itemImage, "the quest item's icon");
        return d;
    }();
    return d;
}

// A descriptor sees one row at a time and does not know the row's place in the list. The
// comparison of positionIndex with that place is therefore left to FromJson.
const RecordDescriptor<MovePositionMissionPointInfo>& MovePositionMissionPointInfoDescriptor() {
    static const auto d = [] {
        RecordDescriptor<MovePositionMissionPointInfo> d("MovePositionMissionPointInfo", "a group of move points");
        d.Field("positionIndex", &MovePositionMissionPointInfo::positionIndex, "equal to the group's place");
        d.StructList("items", &MovePositionMissionPointInfo::items, PointItemDescriptor(), "the points").NotEmpty();
        return d;
    }();
    return d;
}

// Loads the table at the first call. When Load returns null, an empty table takes its place, so
// the returned reference is valid and Find simply returns null for each key. The slot is then
// filled, so a failed load is not tried again until the slot is reset.
ScriptableMissionItem& ScriptableMissionItem::Instance() {
    auto& slot = Slot();
    if (!slot) {
        ContentProblems problems;
        std::unique_ptr<ScriptableMissionItem> loaded = Load(problems);
        slot = loaded ? std::move(loaded) : std::make_unique<ScriptableMissionItem>();
        // Problems are passed on whether or not a table came back, since a table can load with
        // some of its rows at fault. The slot is already filled by now, so a nested call to
        // Instance would return the table and not load it a second time.
        ReportContentProblems(DataName, problems);
    }
    return *slot;
}

// Takes ownership and destroys the previous table, so references and item pointers obtained from
// it no longer hold. The key map is used as handed in and is not rebuilt here. A null table has
// the same effect as ResetForTests: the next Instance call loads from the file.
void ScriptableMissionItem::SetInstanceForTests(std::unique_ptr<ScriptableMissionItem> table) {
    Slot() = std::move(table);
}
void ScriptableMissionItem::ResetForTests() { Slot().reset(); }

const BaseMissionItemInfo* ScriptableMissionItem::Find(int32_t key) const {
    auto it = dict.find(key);
    return it == dict.end() ? nullptr : it->second;
}

// Tells the kind by the object's real type and not by missionType, so it also works for items
// built in code without that stamp. A null item fails each cast and ends at the null return.
// Multi-target items share the gather icon and props share the talk icon. If one kind were ever
// derived from another, the derived one would have to be tested first.
const SpriteRef* ScriptableMissionItem::GetMissionIcon(const BaseMissionItemInfo* item) const {
    if (dynamic_cast<const KillMonsterMissionItemInfo*>(item)) return &killMonsterMissionIcon;
    if (dynamic_cast<const MovePositionMissionItemInfo*>(item)) return &movePositionMissionIcon;
    if (dynamic_cast<const TalkMissionItemInfo*>(item)) return &talkMissionIcon;
    if (dynamic_cast<const ItemMissionItemInfo*>(item)) return &itemMissionIcon;
    if (dynamic_cast<const ItemMissionItemMultiInfo*>(item)) return &itemMissionIcon;
    if (dynamic_cast<const GuideMissionItemInfo*>(item)) return &guideMissionIcon;
    if (dynamic_cast<const TalkPropMissionItemInfo*>(item)) return &talkMissionIcon;
    return nullptr;
}

// Groups are found by place, not by their positionIndex. With 3 groups, 0 to 2 give a group, while
// -1 and 3 give null. The pointer leads into the vector and ends with it.
const MovePositionMissionPointInfo* ScriptableMissionItem::GetMovePositionPointInfo(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= movePositionMissionPointInfos.size()) return nullptr;
    return &movePositionMissionPointInfos[static_cast<size_t>(index)];
}

// Can be run again, as the map is emptied first. The lambda is generic because each list has its
// own element type; the addresses are stored as pointers to the common base.
void ScriptableMissionItem::BuildLookups(ContentProblems* problems) {
    dict.clear();
    auto add = [&](const auto& list, const char* name) {
        for (size_t i = 0; i < list.size(); ++i) {
            // emplace leaves an existing entry alone, so the first item under a key stays. The
            // rest of the loop body runs only for a repeated key when there is somewhere to report
            // it.
            if (dict.emplace(list[i].intKey, &list[i]).second || !problems) continue;
            problems->Add(
                std::string(TablePath(DataName)),
                std::string(name) + "[" + std::to_string(i) + "] (intKey " + std::to_string(list[i].intKey) + ")",
                "intKey", "repeats a key used by an earlier mission item");
        }
    };
    // The order of these calls decides which item wins a repeated key. If key 5 is in both the
    // kill list and the talk list, Find(5) returns the kill item and the talk row is the one
    // reported.
    add(killMonsterMissionItemInfos, "killMonsterMissionItemInfos");
    add(movePositionMissionItemInfos, "movePositionMissionItemInfos");
    add(talkMissionItemInfos, "talkMissionItemInfos");
    add(itemMissionItemInfos, "itemMissionItemInfos");
    add(guideMissionItemInfos, "guideMissionItemInfos");
    add(talkPropMissionItemInfos, "talkPropMissionItemInfos");
    add(itemMissionItemMultiInfos, "itemMissionItemMultiInfos");
}

// Returns null when the document cannot be read or its root is not an object; in other cases a
// table comes back, possibly along with problems.
std::unique_ptr<ScriptableMissionItem> ScriptableMissionItem::Load(ContentProblems& problems) {
    const std::string file = TablePath(DataName);
    auto doc = ReadContentJson(file, problems);
    if (!doc) return nullptr;
    return FromJson(*doc, file, problems);
}

// Only a root that is not an object stops the reading. Other faults are added to problems and the
// table is still returned, so a non-null result does not mean that the data was correct. Reading
// from a parsed document keeps this usable without a file; the file name serves for the messages.
std::unique_ptr<ScriptableMissionItem> ScriptableMissionItem::FromJson(const nlohmann::json& doc,
                                                                       const std::string& file,
                                                                       ContentProblems& problems) {
    if (!doc.is_object()) {
        problems.Add(file, "", "", "must be an object");
        return nullptr;
    }
    // These names must match the keys read below. A new list or icon needs its name here as well
    // as the code that reads it.
    CheckTableKeys(
        doc, file,
        {"killMonsterMissionIcon", "movePositionMissionIcon", "talkMissionIcon", "itemMissionIcon", "guideMissionIcon",
         "moveMissionPointTemplate", "killMonsterMissionItemInfos", "movePositionMissionItemInfos",
         "talkMissionItemInfos", "itemMissionItemInfos", "guideMissionItemInfos", "talkPropMissionItemInfos",
         "itemMissionItemMultiInfos", "movePositionMissionPointInfos"},
        problems);
    auto table = std::make_unique<ScriptableMissionItem>();
    // An absent icon is allowed and leaves the default reference in place. One that is present but
    // unreadable is reported under its name.
    auto icon = [&](const char* name, SpriteRef& out) {
        auto it = doc.find(name);
        if (it == doc.end()) return;
        std::string why;
        if (!JsonField<SpriteRef>::Read(*it, out, why)) problems.Add(file, "", name, why);
    };
    icon("killMonsterMissionIcon", table->killMonsterMissionIcon);
    icon("movePositionMissionIcon", table->movePositionMissionIcon);
    icon("talkMissionIcon", table->talkMissionIcon);
    icon("itemMissionIcon", table->itemMissionIcon);
    icon("guideMissionIcon", table->guideMissionIcon);
    if (auto it = doc.find("moveMissionPointTemplate"); it != doc.end() && it->is_string())
        table->moveMissionPointTemplate = it->get<std::string>();
    // The kind is not a field in the JSON: it follows from the list a row stands in. Each list is
    // stamped right after it is read, and a new list needs the same step or its rows keep the
    // default missionType.
    auto kind = [](auto& rows, MissionItemType type) {
        for (auto& r : rows) r.missionType = type;
    };
    table->killMonsterMissionItemInfos =
        ReadRows(doc, file, "killMonsterMissionItemInfos", KillMonsterMissionItemInfoDescriptor(), "intKey", problems);
    kind(table->killMonsterMissionItemInfos, MissionItemType::Kill);
    table->movePositionMissionItemInfos = ReadRows(doc, file, "movePositionMissionItemInfos",
                                                   MovePositionMissionItemInfoDescriptor(), "intKey", problems);
    kind(table->movePositionMissionItemInfos, MissionItemType::MovePosition);
    table->talkMissionItemInfos =
        ReadRows(doc, file, "talkMissionItemInfos", TalkMissionItemInfoDescriptor(), "intKey", problems);
    kind(table->talkMissionItemInfos, MissionItemType::Talk);
    table->itemMissionItemInfos =
        ReadRows(doc, file, "itemMissionItemInfos", ItemMissionItemInfoDescriptor(), "intKey", problems);
    kind(table->itemMissionItemInfos, MissionItemType::GetItem);
    table->guideMissionItemInfos =
        ReadRows(doc, file, "guideMissionItemInfos", GuideMissionItemInfoDescriptor(), "intKey", problems);
    kind(table->guideMissionItemInfos, MissionItemType::Guide);
    table->talkPropMissionItemInfos =
        ReadRows(doc, file, "talkPropMissionItemInfos", TalkPropMissionItemInfoDescriptor(), "intKey", problems);
    kind(table->talkPropMissionItemInfos, MissionItemType::TalkProp);
    table->itemMissionItemMultiInfos =
        ReadRows(doc, file, "itemMissionItemMultiInfos", ItemMissionItemMultiInfoDescriptor(), "intKey", problems);
    kind(table->itemMissionItemMultiInfos, MissionItemType::GetItemMulti);
    // Groups have no intKey, so no key field is named here and their place in the list is their
    // identity.
    table->movePositionMissionPointInfos = ReadRows(doc, file, "movePositionMissionPointInfos",
                                                    MovePositionMissionPointInfoDescriptor(), nullptr, problems);
    // Groups and points are found by their place; their own indexes must say the same.
    for (size_t g = 0; g < table->movePositionMissionPointInfos.size(); ++g) {
        const MovePositionMissionPointInfo& group = table->movePositionMissionPointInfos[g];
        const std::string row = "movePositionMissionPointInfos[" + std::to_string(g) + "]";
        // A group at place 2 that says 3 is reported but stays in the table, and
        // GetMovePositionPointInfo(2) still returns it.
        if (group.positionIndex != static_cast<int32_t>(g))
            problems.Add(file, row, "positionIndex", "must equal the group's place, " + std::to_string(g));
        for (size_t p = 0; p < group.items.size(); ++p)
            if (group.items[p].childIndex != static_cast<int32_t>(p))
                problems.Add(file, row, "items[" + std::to_string(p) + "].childIndex",
                             "must equal the point's place, " + std::to_string(p));
    }
    // Must come after the last assignment to an item list, because the map keeps addresses of the
    // elements. Returning the table moves only the owning pointer, so those addresses stay valid.
    table->BuildLookups(&problems);
    return table;
}

}  // namespace game
