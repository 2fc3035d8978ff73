/*
 * Loads the gacha table from JSON and draws grades and tiers from it. One shared table is read on
 * first use; problems in its content are collected along the way and reported together, not
 * thrown. Both draws work alike: they take a random number, subtract the chances in order and stop
 * at the entry that uses the number up. Grade chances come from the loaded row of the gacha level,
 * tier chances from constants.
 */
#include "game/shop/gacha/scriptable_gacha_prob.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/random.hpp"
#include "engine/log/log.hpp"
#include "game/data/content_problems.hpp"
#include "game/data/record_descriptor.hpp"
#include "game/data/table_reading.hpp"

namespace game {

namespace {

std::unique_ptr<ScriptableGachaProb>& Slot() {
    static std::unique_ptr<ScriptableGachaProb> instance;
    return instance;
}

}  // namespace

// When nothing can be loaded, an empty table takes the slot, so the file is not read again on each
// call. Draws on that empty table give grade 0.
ScriptableGachaProb& ScriptableGachaProb::Instance() {
    auto& slot = Slot();
    if (!slot) {
        ContentProblems problems;
        std::unique_ptr<ScriptableGachaProb> loaded = Load(problems);
        slot = loaded ? std::move(loaded) : std::make_unique<ScriptableGachaProb>();
        ReportContentProblems(DataName, problems);
    }
    return *slot;
}

int32_t ScriptableGachaProb::GachaMaxLevel() { return static_cast<int32_t>(Instance().GachaNeedExpInfos.size()); }

// With weights {700, 300}, a draw of 700 drops to 0 at the first weight and gives grade 0; 701
// leaves 1, then falls to -299 and gives grade 1. `walked` tells a real grade 0 from the 0
// returned when the weights run out.
int32_t ScriptableGachaProb::GradeForDraw(const std::vector<int32_t>& probs, int32_t r, bool& walked) {
    walked = false;
    for (size_t g = 0; g < probs.size(); ++g) {
        r -= probs[g];
        if (r < 1) {
            walked = true;
            return static_cast<int32_t>(g);
        }
    }
    return 0;
}

int32_t ScriptableGachaProb::DrawGrade(EquipType type, int32_t gachaLevel) const {
    // A level above the number of thresholds gives grade 0 without a log entry: with two
    // thresholds, levels 0 to 2 go on and level 3 stops here.
    if (gachaLevel > static_cast<int32_t>(GachaNeedExpInfos.size())) return 0;
    if (type != EquipType::weapon && type != EquipType::armor) {
        engine::Log::Error("가챠 확률 에러");
        return 0;
    }
    if (gachaLevel < 0 || static_cast<size_t>(gachaLevel) >= weaponRarityProbInfos.size()) {
        engine::Log::Error("가챠 확률 에러_2");
        return 0;
    }
    // Weapons and armor share these rows; the type only decides whether a draw is allowed. The
    // 32-bit sum below relies on the limit that RarityProbInfoDescriptor sets for a row.
    const std::vector<int32_t>& probs = weaponRarityProbInfos[static_cast<size_t>(gachaLevel)].probs;
    int32_t total = 0;
    for (int32_t w : probs) total += w;
    const int32_t r = engine::Random::Range(0, total);
    bool walked = false;
    const int32_t grade = GradeForDraw(probs, r, walked);
    if (!walked) {
        engine::Log::Error("가챠 확률 에러_2");
        return 0;
    }
    return grade;
}

int32_t ScriptableGachaProb::DrawTier(EquipType) {
    float v = engine::Random::value();
    for (size_t i = 0; i < tierProb.size(); ++i) {
        v -= tierProb[i];
        if (v <= 0) return static_cast<int32_t>(i);
    }
    // Reached only if a remainder above 0 is left after all five chances, as float rounding can
    // cause for a value close to 1.
    return 1;
}

namespace {

const RecordDescriptor<RarityProbInfo>& RarityProbInfoDescriptor() {
    static const auto d = [] {
        RecordDescriptor<RarityProbInfo> d("RarityProbInfo", "the grade weights of one gacha level");
        d.Field("probs", &RarityProbInfo::probs, "weight of grade g at position g, in millionths")
            .Check(
                [](const std::vector<int32_t>& v) {
                    // Summed in 64 bits so the check cannot overflow itself: two weights of
                    // 2000000000 make 4000000000 and are rejected, where a 32-bit sum would
                    // overflow.
                    int64_t sum = 0;
                    for (int32_t w : v) {
                        if (w < 0) return false;
                        sum += w;
                    }
                    return !v.empty() && sum <= 2147483647;
                },
                "a non-empty list of weights of at least 0 whose sum fits 32 bits");
        return d;
    }();
    return d;
}

}  // namespace

std::unique_ptr<ScriptableGachaProb> ScriptableGachaProb::Load(ContentProblems& problems) {
    const std::string file = TablePath(DataName);
    auto doc = ReadContentJson(file, problems);
    if (!doc) return nullptr;
    return FromJson(*doc, file, problems);
}

// Returns null only when the document is not an object. Other faults are added to `problems` and
// the table is still returned with what could be read, so a caller has to look at both.
std::unique_ptr<ScriptableGachaProb> ScriptableGachaProb::FromJson(const nlohmann::json& doc, const std::string& file,
                                                                   ContentProblems& problems) {
    if (!doc.is_object()) {
        problems.Add(file, "", "", "must be an object");
        return nullptr;
    }
    CheckTableKeys(doc, file, {"weaponRarityProbInfos", "GachaNeedExpInfos"}, problems);
    auto table = std::make_unique<ScriptableGachaProb>();
    table->weaponRarityProbInfos =
        ReadRows(doc, file, "weaponRarityProbInfos", RarityProbInfoDescriptor(), nullptr, problems);
    auto it = doc.find("GachaNeedExpInfos");
    if (it == doc.end() || !it->is_array()) {
        problems.Add(file, "", "GachaNeedExpInfos", "is required: a list of experience thresholds");
    } else {
        for (size_t i = 0; i < it->size(); ++i) {
            const nlohmann::json& v = (*it)[i];
            // A number written as 1.0 is refused as well, since JSON parsing makes it a float.
            if (!v.is_number_integer() || v.get<int64_t>() < 1 || v.get<int64_t>() > 2147483647) {
                problems.Add(file, "", "GachaNeedExpInfos[" + std::to_string(i) + "]",
                             "must be a whole number of 1 or more");
                // The bad entry is left out, so later thresholds move down one place and the row
                // count below is compared with the shorter list.
                continue;
            }
            table->GachaNeedExpInfos.push_back(static_cast<int32_t>(v.get<int64_t>()));
        }
    }
    // Levels 0..N each draw from their own row.
    if (table->weaponRarityProbInfos.size() != table->GachaNeedExpInfos.size() + 1)
        problems.Add(file, "", "weaponRarityProbInfos",
                     "must hold one row per gacha level: " + std::to_string(table->GachaNeedExpInfos.size() + 1));
    return table;
}

// Destroys the previous table, so references taken from Instance before this call are dead.
// Passing null makes the next Instance call load from the file again.
void ScriptableGachaProb::SetInstanceForTests(std::unique_ptr<ScriptableGachaProb> table) { Slot() = std::move(table); }

void ScriptableGachaProb::ResetForTests() { Slot().reset(); }

}  // namespace game
