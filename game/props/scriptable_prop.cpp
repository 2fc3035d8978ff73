/*
 * Turns a folder of JSON documents into typed prop definitions and serves them by key.
 * LoadDefinitions passes each document to ReadProp, which picks the type by its "kind" and reads
 * its fields, then checks names and keys across the whole set before the lookup table is
 * published. The result lives in one static table that dict and gateProp fill on first use. The
 * gate definition also answers where a player respawns, from its own list or from the current
 * stage's NPCs.
 */
#include "game/props/scriptable_prop.hpp"

#include <map>

#include "engine/log/log.hpp"
#include "game/core/map/stage_link.hpp"
#include "game/core/player/player.hpp"
#include "game/data/content_problems.hpp"
#include "game/data/record_descriptor.hpp"
#include "game/data/table_reading.hpp"

namespace game {

namespace {

// Holds the loaded definitions. The assets own the records, while cache and gate only point into
// them, so those pointers are good only as long as the assets are kept. The built flag tells a
// finished load from a table not yet filled.
struct PropTable {
    std::vector<std::unique_ptr<ScriptableProp>> assets;
    std::unordered_map<int32_t, const ScriptableProp*> cache;
    bool built = false;
    const ScriptablePropGate* gate = nullptr;
};

PropTable& Table() {
    static PropTable table;
    return table;
}

bool& GameRunning() {
    static bool running = true;
    return running;
}

// The lambda runs on the first call only, so later calls share one descriptor. The other
// descriptor functions below are built the same way, and a nested one is passed to its parent's
// StructList.
const RecordDescriptor<ScriptablePropGate::GateInfo>& GateInfoDescriptor() {
    static const auto d = [] {
        RecordDescriptor<ScriptablePropGate::GateInfo> d("GateInfo", "one gate of the world");
        d.Field("gateIndex", &ScriptablePropGate::GateInfo::gateIndex, "the gate's number").Required().Range(0, 99);
        d.Field("position", &ScriptablePropGate::GateInfo::position, "where the gate stands").Required();
        return d;
    }();
    return d;
}

const RecordDescriptor<ScriptablePropBox::PropBoxRewardInfo>& BoxRewardDescriptor() {
    static const auto d = [] {
        RecordDescriptor<ScriptablePropBox::PropBoxRewardInfo> d("PropBoxRewardInfo", "one reward roll of a box");
        d.Field("intKey", &ScriptablePropBox::PropBoxRewardInfo::intKey, "the content item given").Required();
        d.Field("amountMin", &ScriptablePropBox::PropBoxRewardInfo::amountMin, "least amount");
        d.Field("amountMax", &ScriptablePropBox::PropBoxRewardInfo::amountMax, "most amount");
        d.Field("prob", &ScriptablePropBox::PropBoxRewardInfo::prob, "chance of the roll").Range(0.0f, 1.0f);
        return d;
    }();
    return d;
}

const RecordDescriptor<ScriptablePropItem::PropItemDropInfo>& PropItemDropDescriptor() {
    static const auto d = [] {
        using Info = ScriptablePropItem::PropItemDropInfo;
        RecordDescriptor<Info> d("PropItemDropInfo", "one drop roll of a gatherable prop");
        d.Field("itemIntKey", &Info::itemIntKey, "the content item dropped").Required();
        d.Field("dropProb", &Info::dropProb, "chance of the drop").Range(0.0f, 1.0f);
        d.Field("minAmount", &Info::minAmount, "least amount").Min(0);
        d.Field("maxAmount", &Info::maxAmount, "most amount").Min(0);
        return d;
    }();
    return d;
}

const RecordDescriptor<ScriptablePropItem>& PropItemDescriptor() {
    static const auto d = [] {
        RecordDescriptor<ScriptablePropItem> d("ScriptablePropItem", "a gatherable herb or ore vein");
        d.Field("collectToolType", &ScriptablePropItem::collectToolType, "shovel 0, pickaxe 1, axe 2").Range(0, 2);
        d.Field("images", &ScriptablePropItem::images, "pictures to choose from");
        d.Field("speechBubblePivot", &ScriptablePropItem::speechBubblePivot, "where the bubble sits");
        d.StructList("itemInfos", &ScriptablePropItem::itemInfos, PropItemDropDescriptor(), "drop rolls");
        d.Field("minHealth", &ScriptablePropItem::minHealth, "least hit points").Min(1);
        d.Field("maxHealth", &ScriptablePropItem::maxHealth, "hit points bound, never drawn").Min(1);
        // ReadProp takes these two keys from the same document itself; they are allowed here
        // because the whole document goes through this descriptor, which has no field for them.
        d.AllowKey("kind").AllowKey("intKey");
        return d;
    }();
    return d;
}

// Builds one definition from a document, or returns null after an unusable document, kind or key.
// Faults inside a gate or box list are milder: a row that fails to read is left out and the
// definition is kept with the rest.
std::unique_ptr<ScriptableProp> ReadProp(const nlohmann::json& doc, const std::string& file,
                                         ContentProblems& problems) {
    if (!doc.is_object()) {
        problems.Add(file, "", "", "must be an object");
        return nullptr;
    }
    const std::string kind = doc.value("kind", std::string());
    RowPlace at{file, "", &problems};
    std::unique_ptr<ScriptableProp> prop;
    if (kind == "gate") {
        auto gate = std::make_unique<ScriptablePropGate>();
        gate->resetPointMessageKey = doc.value("resetPointMessageKey", std::string());
        auto it = doc.find("gateInfos");
        // A list that is missing, empty or longer than 14 is reported and not read at all, so the
        // gate definition then goes on with no gates.
        if (it == doc.end() || !it->is_array() || it->empty() || it->size() > 14) {
            problems.Add(file, "", "gateInfos", "must hold 1 to 14 gates");
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                ScriptablePropGate::GateInfo g;
                // The row's index goes into the place, so a problem in the third gate is reported
                // under "gateInfos[2]".
                RowPlace row{file, "gateInfos[" + std::to_string(i) + "]", &problems};
                if (GateInfoDescriptor().Read((*it)[i], g, row)) gate->gateInfos.push_back(g);
            }
        }
        prop = std::move(gate);
    } else if (kind == "box") {
        auto box = std::make_unique<ScriptablePropBox>();
        if (auto it = doc.find("propBoxRewardInfos"); it != doc.end() && it->is_array())
            for (size_t i = 0; i < it->size(); ++i) {
                ScriptablePropBox::PropBoxRewardInfo r;
                RowPlace row{file, "propBoxRewardInfos[" + std::to_string(i) + "]", &problems};
                if (BoxRewardDescriptor().Read((*it)[i], r, row)) box->propBoxRewardInfos.push_back(r);
            }
        prop = std::move(box);
    } else if (kind == "item") {
        auto item = std::make_unique<ScriptablePropItem>();
        if (!PropItemDescriptor().Read(doc, *item, at)) return nullptr;
        prop = std::move(item);
    } else if (kind == "sign") {
        prop = std::make_unique<ScriptablePropSign>();
    } else if (kind == "skillItem") {
        prop = std::make_unique<ScriptablePropSkillItem>();
    } else {
        problems.Add(file, "", "kind", "must be gate, box, item, sign or skillItem");
        return nullptr;
    }
    // The key is checked once for all kinds, after the type is built; a definition without a
    // whole-number key is dropped, since it could not be looked up.
    auto key = doc.find("intKey");
    if (key == doc.end() || !key->is_number_integer()) {
        problems.Add(file, "", "intKey", "must be a whole number");
        return nullptr;
    }
    prop->_intKey = key->get<int32_t>();
    const auto slash = file.find_last_of('/');
    prop->name = file.substr(slash == std::string::npos ? 0 : slash + 1);
    // Cuts the five characters of ".json" after the folder part is gone: "props/herb.json" gives
    // "herb". A name of five characters or fewer is kept whole.
    if (prop->name.size() > 5) prop->name.resize(prop->name.size() - 5);
    return prop;
}

}  // namespace

void ScriptableProp::SetIntKey(int32_t value) {
    if (GameRunning()) {
        engine::Log::Error("게임 진행중에 IntKey를 설정할 수 없습니다");
        return;
    }
    _intKey = value;
}

// Replaces the loaded set. The old cache is emptied along with the assets it points into, and the
// new one is published only when all names and keys are unique. Duplicates are collected through
// both checks rather than stopping at the first, so one load reports them all.
void ScriptableProp::LoadDefinitions(const std::string& folder, ContentProblems& problems) {
    PropTable& t = Table();
    t.assets.clear();
    t.cache.clear();
    for (const auto& [file, doc] : ReadContentJsonFolder(folder, problems))
        if (auto prop = ReadProp(doc, file, problems)) t.assets.push_back(std::move(prop));
    std::map<std::string, int> names;
    for (const auto& a : t.assets) ++names[a->name];
    bool ok = true;
    for (const auto& [name, count] : names)
        if (count > 1) {
            engine::Log::Error("Resources folder contains multiple ScriptableProp with the name {}", name);
            problems.Add(folder, name, "", "more than one prop definition has this name");
            ok = false;
        }
    // The lookup is built aside, so a duplicate found halfway never leaves a partly filled cache.
    // For a repeated key emplace keeps the first definition, and the later one is reported by
    // name.
    std::unordered_map<int32_t, const ScriptableProp*> table;
    for (const auto& a : t.assets)
        if (!table.emplace(a->_intKey, a.get()).second) {
            problems.Add(folder, a->name, "intKey", "is used by another prop definition");
            ok = false;
        }
    // With several gate definitions the last one in load order is kept. This runs before the
    // duplicate check returns, so the gate is set even when the cache stays empty.
    for (const auto& a : t.assets)
        if (const auto* g = dynamic_cast<const ScriptablePropGate*>(a.get())) t.gate = g;
    if (!ok) return;
    t.cache = std::move(table);
    t.built = true;
}

const std::unordered_map<int32_t, const ScriptableProp*>& ScriptableProp::dict() {
    PropTable& t = Table();
    // On this path problems are reported here, because no caller is there to receive them. A load
    // that ends on duplicates does not set the built flag, so a first load that failed is tried
    // again on the next call.
    if (!t.built) {
        ContentProblems problems;
        LoadDefinitions("props", problems);
        ReportContentProblems("props", problems);
    }
    return t.cache;
}

const ScriptablePropGate* ScriptableProp::gateProp() {
    // The gate pointer is a by-product of loading, so the table has to be filled before it is
    // read.
    if (!Table().built) dict();
    return Table().gate;
}

void ScriptableProp::ResetForTests() {
    PropTable& t = Table();
    t.assets.clear();
    t.cache.clear();
    t.built = false;
    t.gate = nullptr;
}

const ScriptablePropGate::GateInfo* ScriptablePropGate::GetGateInfo(int32_t gateIndex) const {
    for (const GateInfo& g : gateInfos)
        if (g.gateIndex == gateIndex) return &g;
    // An unknown index falls back to the first gate, so a key that matches nothing still leads to
    // a real gate position.
    return gateInfos.empty() ? nullptr : &gateInfos.front();
}

// One key covers two ranges split at startNpcRespawnIndex, which is 100. Key 3 asks for gate 3,
// while key 104 asks the current stage for NPC 4 and keeps only x and y of its position. If there
// are no gates, or the stage does not find the NPC, the player's default position is returned.
engine::Vector2 ScriptablePropGate::GetRespawnPosition(int32_t respawnKey) const {
    if (respawnKey < startNpcRespawnIndex) {
        if (const GateInfo* g = GetGateInfo(respawnKey)) return g->position;
    } else {
        engine::Vector3 p;
        if (StageLink::Current().TryGetNpcPosition(respawnKey - startNpcRespawnIndex, p)) return {p.x, p.y};
    }
    return engine::Vector2(Player::g_DefaultPosition);
}

}  // namespace game
