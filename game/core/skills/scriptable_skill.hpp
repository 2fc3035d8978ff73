#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.hpp"
#include "game/data/level_based_stat_info.hpp"
#include "game/data/scriptable_character_sprites.hpp"

namespace game {

class Entity;
class BuffSkill;
class SkillEffectAnimation;
class SkillDefinitionReader;

enum class SpawnPivot : int32_t {
    Center = 0,
    CenterFront,
    CenterBack,
    Top,
    TopFront,
    TopBack,
    Bottom,
    BottomFront,
    BottomBack,
};

// The read-only definition of one skill, shared by every entity that knows it. Kinds derive from it; per-entity
// state lives in the skill slot. Definitions are read from JSON files in the skill folder; the reading, the base
// rules and the factory of the kinds stand beside the kinds (game/skills/definitions/).
class ScriptableSkill {
public:
    static constexpr int32_t maxLevel = 20;

    virtual ~ScriptableSkill() = default;

    std::string name;
    int32_t _intKey = INT32_MIN;
    int32_t grade = 0;
    SpawnPivot skillSpawnPivot = SpawnPivot::Bottom;
    std::string image;
    AnimationType animationType = AnimationType::attack1;
    bool showCastBar = false;
    LevelBasedInt requiredLevel;
    bool fieldMonsterUseSkill = true;
    bool summonForcedSkill = false;
    float attackTime = 0;
    float castTime = 0;
    float cooldown = 0;
    float castRange = 0;
    const BuffSkill* castAfterSelfBuff = nullptr;
    const ScriptableSkill* upgradeSkill = nullptr;
    const ScriptableSkill* nextSkill = nullptr;
    float hitSkillAnimatPlayTime = 0;
    float effectSpawnAfterDelay = 0;
    float hitDivBeforeDelay = 0;
    float hitDivDelay = 0.3f;
    bool ShowHitDivEffect = false;
    bool isHitEffectRandomDelay = false;
    float hitEffectDelayRandomValue = 0;
    float cameraShakeValue = 0;
    bool showSpeechBubble = false;
    std::string speechBubbleText;
    bool isLoopCastAnimation = true;
    int32_t hitSountType = 0;
    int32_t castSoundType = 0;
    std::string castSkillAnimationPath;
    std::string hitSkillAnimationPath;
    std::string castSoundPath;

    // Virtual operations, in their slot order.
    virtual bool IsSelfCentered() const { return false; }
    virtual bool CheckSelf(const Entity* caster, int32_t level) const;
    virtual bool CheckTarget(const Entity* caster) const;
    virtual bool CheckDistance(const Entity* caster, int32_t level, engine::Vector2& destination) const;
    virtual void ApplySkill(Entity* caster, int32_t level, Entity* hitTarget) const;
    virtual void OnSkillCastStarted(Entity* caster) const;
    virtual void OnSkillCastFinished(Entity*) const {}
    virtual std::string BuildTooltip(int32_t level, double attack, bool next) const;

    int32_t IntKey() const { return _intKey; }
    // Keys are fixed once the game runs.
    void SetIntKey(int32_t key);
    float EffectiveCastRange(const Entity* caster, const Entity* target) const;
    std::string LocalizedName() const;
    std::string LocalizedDescription() const;
    // The animation templates at the cast and hit paths, or null for an empty path or a missing template.
    const SkillEffectAnimation* castSkillAnimation() const;
    const SkillEffectAnimation* hitSkillAnimation() const;

    static engine::Vector3 SpawnPivotOffset(const Entity* entity, SpawnPivot pivot, engine::Vector2 facing);
    static int64_t UpgradeCost(int32_t grade, int32_t tier, int32_t level);

    // Definitions by key; the first access loads the skill folder.
    static std::unordered_map<int32_t, std::shared_ptr<ScriptableSkill>>& dict();
    // The definition of a key, or null (logged once per key) when no definition has it.
    static const ScriptableSkill* Find(int32_t key);
    // The definition with an asset name, or null.
    static const ScriptableSkill* FindByName(const std::string& name);
    // Loads every definition in a folder into the dictionary, replacing what it held. Problems are appended as
    // "file: field: what"; a duplicated name or key is reported naming both files and only the later one is left
    // out. Returns false when there was any problem.
    static bool LoadSkills(const std::string& folder, std::vector<std::string>& problems);
    // A definition of a kind by its type name, or null for an unknown kind.
    static std::shared_ptr<ScriptableSkill> Create(const std::string& kind);
    static void ResetForTests();

    // Reads this kind's own fields; references to other definitions are resolved by `Link` in a second pass.
    virtual void Read(SkillDefinitionReader& r);
    virtual void Link(SkillDefinitionReader& r);
    // Whether casting it calls up the caster's spirit; the actors ask this rather than name the kind.
    virtual bool CallsUpSpirit() const { return false; }
    // The hits a critical blow of it may repeat into (a damage kind's `CriticalOverHitCount`); 0 for none.
    virtual int32_t CriticalOverHits() const { return 0; }
};

// Reads definition fields from one JSON object, recording problems with the file and field.
class SkillDefinitionReader {
public:
    SkillDefinitionReader(const nlohmann::json& doc, std::string file, std::vector<std::string>& problems);

    void Field(const char* key, bool& v);
    void Field(const char* key, int32_t& v);
    void Field(const char* key, float& v);
    void Field(const char* key, std::string& v);
    void Field(const char* key, LevelBasedInt& v);
    void Field(const char* key, LevelBasedFloat& v);
    void Field(const char* key, LevelBasedDouble& v);
    void Field(const char* key, LevelBasedStatInfo& v);
    void Field(const char* key, std::vector<bool>& v);
    // Reads an object held under the key with its own reader; its problems name this file and the key.
    void Nested(const char* key, const std::function<void(SkillDefinitionReader&)>& read);
    template <typename E>
    void Enum(const char* key, E& v) {
        int32_t raw = static_cast<int32_t>(v);
        Field(key, raw);
        v = static_cast<E>(raw);
    }
    // A reference to another definition by asset name, checked to be of the kind asked for.
    template <typename T>
    void Ref(const char* key, const T*& v) {
        const ScriptableSkill* raw = RefRaw(key);
        v = dynamic_cast<const T*>(raw);
        if (raw && !v) Problem(key, "names a skill of another kind");
    }
    template <typename T>
    void RefList(const char* key, std::vector<const T*>& v) {
        v.clear();
        for (const ScriptableSkill* s : RefListRaw(key)) {
            const T* t = dynamic_cast<const T*>(s);
            if (t)
                v.push_back(t);
            else
                Problem(key, "names a skill of another kind");
        }
    }
    bool Has(const char* key) const;
    void Problem(const char* key, const std::string& what);
    const std::string& file() const { return file_; }
    bool failed() const { return failed_; }

private:
    const ScriptableSkill* RefRaw(const char* key);
    std::vector<const ScriptableSkill*> RefListRaw(const char* key);
    const nlohmann::json& doc_;
    std::string file_;
    std::vector<std::string>& problems_;
    bool failed_ = false;
};

// A skill that is learned and levelled but never cast.
class BonusSkill : public ScriptableSkill {
public:
    LevelBasedStatInfo statInfo;
    // One line per stat that is not zero at the level (level 0 reads as level 1).
    std::string BuildTooltip(int32_t level, double attack, bool next) const override;
    void Read(SkillDefinitionReader& r) override;
};

class PassiveSkill : public BonusSkill {
public:
    bool CheckTarget(const Entity*) const override { return false; }
    bool CheckDistance(const Entity* caster, int32_t level, engine::Vector2& destination) const override;
    void ApplySkill(Entity*, int32_t, Entity*) const override {}
};

}  // namespace game
