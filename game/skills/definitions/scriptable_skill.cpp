/*
 * Loads skill definitions from JSON files into one process-wide set of tables, finds them by key
 * or name, and supplies the default behaviour that skill kinds override. The first lookup through
 * dict() loads the content folder. LoadSkills creates a skill per file, fills it through Read, and
 * resolves the names skills use for each other through Link once the files have been read.
 * SkillDefinitionReader checks the values and gathers complaints in one list, whose growth tells
 * whether a load succeeded. The tables own the skills, so lookups hand out borrowed pointers.
 */
#include "game/core/skills/scriptable_skill.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "engine/assets/content_root.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/core/entity/entity.hpp"
#include "game/core/options/option_settings.hpp"
#include "game/core/player/player.hpp"
#include "game/core/skills/buff.hpp"
#include "game/core/sound/sound_controller.hpp"
#include "game/data/game_util.hpp"
#include "game/skills/effects/move_homming_skill_particle.hpp"
#include "game/skills/effects/skill_components.hpp"

namespace game {
namespace {

using Dict = std::unordered_map<int32_t, std::shared_ptr<ScriptableSkill>>;

// byKey holds the owning pointers and byName borrows from them, so the two must be filled and
// cleared together. `running` turns true at the end of a load and from then on locks the keys
// against SetIntKey.
struct SkillTables {
    Dict byKey;
    std::unordered_map<std::string, const ScriptableSkill*> byName;
    std::unordered_set<int32_t> reportedMissing;
    bool loaded = false;
    bool running = false;
};

// A function-local static is built on the first call, so lookups made while other statics are
// being initialised still find it ready.
SkillTables& Tables() {
    static SkillTables t;
    return t;
}

// Indexed by the SpawnPivot value, so the order must match the enum. The numbers are multiples of
// the entity's name height: y is 0, half or full height, x is the centre or half a height to
// either side.
constexpr engine::Vector3 kSpawnPivotPositions[9] = {
    {0, 0.5f, 0},  {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 1, 0},     {0.5f, 1, 0},
    {-0.5f, 1, 0}, {0, 0, 0},       {0.5f, 0, 0},     {-0.5f, 0, 0},
};

std::string DefaultFolder() { return engine::ContentRoot().string() + "/skills"; }

}  // namespace

// A caster at zero health cannot cast. The level plays no part in this default.
bool ScriptableSkill::CheckSelf(const Entity* caster, int32_t) const { return caster && caster->Health > 0; }

// Refuses by default, so a kind has to override this before its target check can pass.
bool ScriptableSkill::CheckTarget(const Entity*) const { return false; }

// Refuses by default but still writes the caster's position to `destination`. With a null caster
// the argument keeps whatever it held.
bool ScriptableSkill::CheckDistance(const Entity* caster, int32_t, engine::Vector2& destination) const {
    if (caster) destination = engine::Vector2(caster->transform()->position());
    return false;
}

void ScriptableSkill::ApplySkill(Entity*, int32_t, Entity*) const {}

void ScriptableSkill::OnSkillCastStarted(Entity* caster) const {
    // Sound type 0 means the skill has no cast sound. Testing with !(x > 0) also treats a NaN
    // volume as muted.
    if (castSoundType == 0 || !(OptionSettings::effectSoundValue > 0) || !caster) return;
    // Only the local player's own casts are heard; casts by other entities stop here.
    if (caster != static_cast<Entity*>(Player::localPlayer.get())) return;
    if (SoundController* sound = SoundController::Instance())
        sound->PlayEffectSound(static_cast<EffectSoundType>(castSoundType));
}

std::string ScriptableSkill::BuildTooltip(int32_t, double, bool) const { return {}; }

void ScriptableSkill::SetIntKey(int32_t key) {
    // byKey files each skill under the key it had when loaded, so a later change would leave it
    // stored under the old number. Read writes _intKey directly and does not pass through this
    // guard.
    if (Tables().running) {
        engine::Log::Error("게임 진행중에 IntKey를 설정할 수 없습니다");
        return;
    }
    _intKey = key;
}

// Measures the range from edge to edge by adding both collider radii: a castRange of 3 with radii
// 0.5 and 1 reaches 4.5 between centres. If either entity or collider is missing, the plain
// castRange is used.
float ScriptableSkill::EffectiveCastRange(const Entity* caster, const Entity* target) const {
    if (!caster || !target || !caster->collider || !target->collider) return castRange;
    return castRange + caster->collider->radius() + target->collider->radius();
}

// The text key is built from the skill's name, so renaming a skill also needs its localised
// entries renamed.
std::string ScriptableSkill::LocalizedName() const { return GameUtil::GetLocalizedText("Skill_Name_" + name); }

std::string ScriptableSkill::LocalizedDescription() const { return GameUtil::GetLocalizedText("Skill_Desc_" + name); }

engine::Vector3 ScriptableSkill::SpawnPivotOffset(const Entity* entity, SpawnPivot pivot, engine::Vector2 facing) {
    int i = static_cast<int>(pivot);
    // A pivot outside the table gives a default vector instead of reading past the array.
    engine::Vector3 v = (i >= 0 && i < 9) ? kSpawnPivotPositions[i] : engine::Vector3{};
    // The local height of the name anchor scales the pivot: with a height of 2, {0.5, 0.5, 0}
    // becomes {1, 1, 0}. Without an anchor the table values are used as they are.
    if (entity && entity->namePosTransform) v = v * entity->namePosTransform->localPosition().y;
    // Only a facing of exactly (-1, 0) mirrors the offset, turning {1, 1, 0} into {-1, 1, 0}.
    // Other facings keep the unmirrored side.
    if (facing == engine::Vector2(-1, 0)) return {-v.x, v.y, 0};
    return v;
}

// The cost is floor(1.1^exponent) * level. Grade 0, tier 0, level 1 gives exponent 10, 1.1^10 is
// about 2.59, so the cost is 2. At level 50 the integer divisions step the factor to 2, the
// exponent is 20, 1.1^20 is about 6.73, and the cost is 6 * 50 = 300.
int64_t ScriptableSkill::UpgradeCost(int32_t grade, int32_t tier, int32_t level) {
    // The power grows past 32 bits at high levels: floor it into 64 bits, saturating, and multiply there too.
    int64_t exponent = int64_t(tier) + (int64_t(level / 5) / 10 + 1) * (int64_t(grade) * 10 + 10);
    float power = std::pow(1.1f, static_cast<float>(exponent));
    // As a double the 64-bit maximum rounds up to 2^63, which no longer fits, so the comparison
    // below has to be >= and not >.
    constexpr double kMax = static_cast<double>(std::numeric_limits<int64_t>::max());
    double floored = std::floor(static_cast<double>(power));
    int64_t p = std::isnan(floored) ? 0
                : floored >= kMax   ? std::numeric_limits<int64_t>::max()
                : floored <= -kMax  ? std::numeric_limits<int64_t>::min()
                                    : static_cast<int64_t>(floored);
    int64_t result = 0;
    // On overflow the product is clamped by sign: equal signs give the maximum, different signs
    // the minimum.
    if (__builtin_mul_overflow(p, int64_t(level), &result))
        return (p > 0) == (level > 0) ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return result;
}

// Loads the default folder on first use. Problems are logged and the result of the load is
// ignored, so the definitions that did pass remain available.
Dict& ScriptableSkill::dict() {
    SkillTables& t = Tables();
    if (!t.loaded) {
        std::vector<std::string> problems;
        LoadSkills(DefaultFolder(), problems);
        for (const std::string& p : problems) engine::Log::Error(p);
    }
    return t.byKey;
}

const ScriptableSkill* ScriptableSkill::Find(int32_t key) {
    Dict& d = dict();
    auto it = d.find(key);
    if (it != d.end() && it->second) return it->second.get();
    // insert() reports true only for a key not seen before, so a missing key is logged once per
    // load, however often it is asked for.
    if (Tables().reportedMissing.insert(key).second)
        engine::Log::Error(
            "There is no ScriptableSkill with hash={}. Make sure that all ScriptableSkills are in the Resources "
            "folder so they are loaded properly.",
            key);
    return nullptr;
}

// Unlike Find, an unknown name returns null without logging.
const ScriptableSkill* ScriptableSkill::FindByName(const std::string& name) {
    // Called only to make sure the tables are loaded; the result is not needed.
    dict();
    auto it = Tables().byName.find(name);
    return it == Tables().byName.end() ? nullptr : it->second;
}

// Rebuilds the tables from every .json file below `folder`. A bad file is reported and skipped
// while the others still load. Clearing byKey gives up the tables' ownership of the earlier
// skills, so pointers from Find must not be kept across a reload.
bool ScriptableSkill::LoadSkills(const std::string& folder, std::vector<std::string>& problems) {
    SkillTables& t = Tables();
    t.byKey.clear();
    t.byName.clear();
    t.reportedMissing.clear();
    // Set before any file is read, so a dict() call made during the load returns the partly filled
    // table instead of starting another load.
    t.loaded = true;
    const size_t before = problems.size();

    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    if (ec) problems.push_back(folder + ": the skill folder cannot be read");
    // Directory iteration has no fixed order. Sorting makes the first path win whenever two files
    // share a name or key, and keeps the reports in the same order on each run.
    std::sort(files.begin(), files.end());

    struct Loaded {
        std::shared_ptr<ScriptableSkill> skill;
        nlohmann::json doc;
        std::string file;
    };
    std::vector<Loaded> loaded;
    std::map<std::string, std::string> nameFile;
    std::map<int32_t, std::string> keyFile;
    for (const auto& path : files) {
        const std::string file = std::filesystem::relative(path, folder, ec).generic_string();
        std::ifstream in(path);
        // Exceptions are turned off, so malformed text, or a file that could not be opened, comes
        // back as a discarded value and is caught by the next test.
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            problems.push_back(file + ": not a JSON object");
            continue;
        }
        auto kindAt = doc.find("kind");
        if (kindAt != doc.end() && !kindAt->is_string()) {
            problems.push_back(file + ": kind: must be a text");
            continue;
        }
        // A file without a kind becomes the empty string, which Create does not know, so it is
        // reported as an unknown kind.
        std::string kind = kindAt != doc.end() ? kindAt->get<std::string>() : std::string();
        auto skill = Create(kind);
        if (!skill) {
            problems.push_back(file + ": kind: unknown skill kind \"" + kind + "\"");
            continue;
        }
        SkillDefinitionReader r(doc, file, problems);
        skill->Read(r);
        // The reader has already listed the reasons. The skill stays out of the tables, so a
        // reference to it is reported as an unknown name in the second pass.
        if (r.failed()) continue;
        if (skill->name.empty()) {
            problems.push_back(file + ": name: missing");
            continue;
        }
        // INT32_MIN stands for a key that was not set, so a file cannot use that number as its
        // key.
        if (skill->_intKey == INT32_MIN) {
            problems.push_back(file + ": intKey: missing");
            continue;
        }
        if (auto it = nameFile.find(skill->name); it != nameFile.end()) {
            problems.push_back(file + ": name: Resources folder contains multiple ScriptableSkills with the name " +
                               skill->name + " (also in " + it->second + ")");
            continue;
        }
        if (auto it = keyFile.find(skill->_intKey); it != keyFile.end()) {
            problems.push_back(file + ": intKey: the key " + std::to_string(skill->_intKey) + " is also used by " +
                               it->second);
            continue;
        }
        // Recorded only after both duplicate checks, so a rejected file reserves neither its name
        // nor its key for itself.
        nameFile[skill->name] = file;
        keyFile[skill->_intKey] = file;
        t.byKey[skill->_intKey] = skill;
        t.byName[skill->name] = skill.get();
        // The parsed document is kept because Link reads its references from the same JSON.
        loaded.push_back({skill, std::move(doc), file});
    }
    // Second pass: definitions name each other, so references resolve once every definition is in.
    for (Loaded& l : loaded) {
        SkillDefinitionReader r(l.doc, l.file, problems);
        // A reference that fails here adds a problem, but the skill is already in the tables and
        // stays there.
        l.skill->Link(r);
    }
    t.running = true;
    // Compares counts because the caller's list may already hold problems from elsewhere.
    return problems.size() == before;
}

void ScriptableSkill::ResetForTests() {
    SkillTables& t = Tables();
    t.byKey.clear();
    t.byName.clear();
    t.reportedMissing.clear();
    // Tests fill the dictionary themselves; the folder is loaded only when they ask.
    t.loaded = true;
    // Unlocks SetIntKey, so tests can give keys to skills they build themselves.
    t.running = false;
}

// Reads the plain values shared by all kinds; a field missing from the file keeps its default.
// References to other skills belong in Link, since the skills they name may not be loaded yet.
void ScriptableSkill::Read(SkillDefinitionReader& r) {
    r.Field("name", name);
    r.Field("intKey", _intKey);
    r.Field("grade", grade);
    r.Enum("skillSpawnPivot", skillSpawnPivot);
    r.Field("image", image);
    r.Enum("animationType", animationType);
    r.Field("showCastBar", showCastBar);
    r.Field("requiredLevel", requiredLevel);
    r.Field("fieldMonsterUseSkill", fieldMonsterUseSkill);
    r.Field("summonForcedSkill", summonForcedSkill);
    r.Field("attackTime", attackTime);
    r.Field("castTime", castTime);
    r.Field("cooldown", cooldown);
    r.Field("castRange", castRange);
    r.Field("hitSkillAnimatPlayTime", hitSkillAnimatPlayTime);
    r.Field("effectSpawnAfterDelay", effectSpawnAfterDelay);
    r.Field("hitDivBeforeDelay", hitDivBeforeDelay);
    r.Field("hitDivDelay", hitDivDelay);
    r.Field("ShowHitDivEffect", ShowHitDivEffect);
    r.Field("isHitEffectRandomDelay", isHitEffectRandomDelay);
    r.Field("hitEffectDelayRandomValue", hitEffectDelayRandomValue);
    r.Field("cameraShakeValue", cameraShakeValue);
    r.Field("showSpeechBubble", showSpeechBubble);
    r.Field("speechBubbleText", speechBubbleText);
    r.Field("isLoopCastAnimation", isLoopCastAnimation);
    r.Field("hitSountType", hitSountType);
    r.Field("castSoundType", castSoundType);
    r.Field("castSkillAnimationPath", castSkillAnimationPath);
    r.Field("hitSkillAnimationPath", hitSkillAnimationPath);
    // Needs the path read just above. A template that does not suit the particle fails the whole
    // definition at load time; when no template root is returned, nothing is checked.
    if (const engine::GameObject* hit = LoadSkillTemplateRoot(hitSkillAnimationPath))
        if (std::string what = MoveHommingSkillParticle::TemplateProblem(*hit); !what.empty())
            r.Problem("hitSkillAnimationPath", what);
    r.Field("castSoundPath", castSoundPath);
}

// Must run after the tables are filled, because names are looked up among the loaded skills.
void ScriptableSkill::Link(SkillDefinitionReader& r) {
    r.Ref("castAfterSelfBuff", castAfterSelfBuff);
    r.Ref("upgradeSkill", upgradeSkill);
    r.Ref("nextSkill", nextSkill);
}

// The base must be read too, or the name and key would stay unset and LoadSkills would reject the
// skill.
void BonusSkill::Read(SkillDefinitionReader& r) {
    ScriptableSkill::Read(r);
    r.Field("statInfo", statInfo);
}

// A passive is never cast at a distance, so this always refuses.
bool PassiveSkill::CheckDistance(const Entity* caster, int32_t, engine::Vector2& destination) const {
    if (caster) destination = engine::Vector2(caster->transform()->position());
    return false;
}

SkillDefinitionReader::SkillDefinitionReader(const nlohmann::json& doc, std::string file,
                                             std::vector<std::string>& problems)
    : doc_(doc), file_(std::move(file)), problems_(problems) {}

// An explicit null counts as absent, so the field keeps its default. contains() must come first,
// since operator[] on a const JSON object requires the key to exist.
bool SkillDefinitionReader::Has(const char* key) const { return doc_.contains(key) && !doc_[key].is_null(); }

// Adds to the list shared by all files and marks this reader as failed. The mark stays set, so
// later good fields cannot hide an earlier bad one.
void SkillDefinitionReader::Problem(const char* key, const std::string& what) {
    problems_.push_back(file_ + ": " + key + ": " + what);
    failed_ = true;
}

void SkillDefinitionReader::Field(const char* key, bool& v) {
    if (!Has(key)) return;
    if (doc_[key].is_boolean())
        v = doc_[key].get<bool>();
    else
        Problem(key, "expected true or false");
}

void SkillDefinitionReader::Field(const char* key, int32_t& v) {
    if (!Has(key)) return;
    const auto& j = doc_[key];
    // The range is tested in 64 bits before narrowing, so 2147483648 is refused instead of
    // wrapping. 3.0 is refused too, because the JSON library stores it as a floating-point number.
    if (j.is_number_integer() && j.get<int64_t>() >= INT32_MIN && j.get<int64_t>() <= INT32_MAX)
        v = static_cast<int32_t>(j.get<int64_t>());
    else
        Problem(key, "expected a 32-bit whole number");
}

void SkillDefinitionReader::Field(const char* key, float& v) {
    if (!Has(key)) return;
    const auto& j = doc_[key];
    if (j.is_number() && std::isfinite(j.get<double>()))
        v = j.get<float>();
    else
        Problem(key, "expected a finite number");
}

void SkillDefinitionReader::Field(const char* key, std::string& v) {
    if (!Has(key)) return;
    if (doc_[key].is_string())
        v = doc_[key].get<std::string>();
    else
        Problem(key, "expected text");
}

namespace {

// Reads either part on its own, so {"baseValue": 5} leaves bonusPerLevel at its default. Unlike a
// whole field, a part given as null is reported as a wrong type.
template <typename LB, typename T>
void ReadLevelBased(SkillDefinitionReader& outer, const nlohmann::json& j, const char* key, LB& v) {
    auto get = [&](const char* part, T& out) {
        if (!j.contains(part)) return;
        const auto& x = j[part];
        bool ok = std::is_integral_v<T> ? x.is_number_integer() : (x.is_number() && std::isfinite(x.get<double>()));
        if (ok)
            out = x.get<T>();
        else
            outer.Problem(key, std::string(part) + ": expected a number");
    };
    if (!j.is_object()) {
        outer.Problem(key, "expected {\"baseValue\", \"bonusPerLevel\"}");
        return;
    }
    get("baseValue", v.baseValue);
    get("bonusPerLevel", v.bonusPerLevel);
}

}  // namespace

void SkillDefinitionReader::Field(const char* key, LevelBasedInt& v) {
    if (Has(key)) ReadLevelBased<LevelBasedInt, int32_t>(*this, doc_[key], key, v);
}
void SkillDefinitionReader::Field(const char* key, LevelBasedFloat& v) {
    if (Has(key)) ReadLevelBased<LevelBasedFloat, float>(*this, doc_[key], key, v);
}
void SkillDefinitionReader::Field(const char* key, LevelBasedDouble& v) {
    if (Has(key)) ReadLevelBased<LevelBasedDouble, double>(*this, doc_[key], key, v);
}

void SkillDefinitionReader::Field(const char* key, LevelBasedStatInfo& v) {
    Nested(key, [&v](SkillDefinitionReader& inner) {
        inner.Field("attack", v.attack);
        inner.Field("attackPercent", v.attackPercent);
        inner.Field("healthMax", v.healthMax);
        inner.Field("healthRecovery", v.healthRecovery);
        inner.Field("healthMaxPercent", v.healthMaxPercent);
        inner.Field("healthRecoveryPercent", v.healthRecoveryPercent);
        inner.Field("criticalProb", v.criticalProb);
        inner.Field("moveSpeedPercent", v.moveSpeedPercent);
        inner.Field("cooldownPercent", v.cooldownPercent);
        inner.Field("addExpPercent", v.addExpPercent);
        inner.Field("addSummonStone", v.addSummonStone);
        inner.Field("addElementRate", v.addElementRate);
    });
}

void SkillDefinitionReader::Field(const char* key, std::vector<bool>& v) {
    if (!Has(key)) return;
    const auto& j = doc_[key];
    if (!j.is_array()) {
        Problem(key, "expected a list of true or false");
        return;
    }
    // The file's list replaces the default one instead of adding to it.
    v.clear();
    for (const auto& e : j) {
        if (!e.is_boolean()) {
            Problem(key, "expected a list of true or false");
            return;
        }
        v.push_back(e.get<bool>());
    }
}

void SkillDefinitionReader::Nested(const char* key, const std::function<void(SkillDefinitionReader&)>& read) {
    if (!Has(key)) return;
    if (!doc_[key].is_object()) {
        Problem(key, "expected an object");
        return;
    }
    // The inner reader shares the problem list and extends the file label, giving messages such as
    // "a.json: statInfo: attack: ...". Its failed mark is its own and has to be carried to the
    // outer reader below.
    SkillDefinitionReader inner(doc_[key], file_ + ": " + key, problems_);
    read(inner);
    if (inner.failed()) failed_ = true;
}

// Searches the tables directly, without triggering a load, so it only finds skills already stored.
// An absent field gives null without a problem.
const ScriptableSkill* SkillDefinitionReader::RefRaw(const char* key) {
    if (!Has(key)) return nullptr;
    if (!doc_[key].is_string()) {
        Problem(key, "expected the name of a skill");
        return nullptr;
    }
    const std::string n = doc_[key].get<std::string>();
    auto it = Tables().byName.find(n);
    if (it == Tables().byName.end()) {
        Problem(key, "no skill is named \"" + n + "\"");
        return nullptr;
    }
    return it->second;
}

// Bad entries are reported and left out. The good ones keep the order of the file, repeats
// included.
std::vector<const ScriptableSkill*> SkillDefinitionReader::RefListRaw(const char* key) {
    std::vector<const ScriptableSkill*> out;
    if (!Has(key)) return out;
    if (!doc_[key].is_array()) {
        Problem(key, "expected a list of skill names");
        return out;
    }
    for (const auto& e : doc_[key]) {
        if (!e.is_string()) {
            Problem(key, "expected the name of a skill");
            continue;
        }
        auto it = Tables().byName.find(e.get<std::string>());
        if (it == Tables().byName.end())
            Problem(key, "no skill is named \"" + e.get<std::string>() + "\"");
        else
            out.push_back(it->second);
    }
    return out;
}

}  // namespace game
