#pragma once

#include <cstdint>
#include <string>

#include "game/core/skills/scriptable_skill.hpp"

namespace game {

// Calls up the caster's spirit, made from a monster definition, for `spawnSeconds` seconds. Deals no damage; the
// caster needs a live target to cast it but never moves for it. The skill level plays no part.
class SpawnSpiritSkill : public ScriptableSkill {
public:
    int32_t monsterIntKey = 0;
    int32_t spawnSeconds = 0;

    // False while the caster has a spirit.
    bool CheckSelf(const Entity* caster, int32_t level) const override;
    bool CheckTarget(const Entity* caster) const override;
    // Always true, with the caster's own place as the destination.
    bool CheckDistance(const Entity* caster, int32_t level, engine::Vector2& destination) const override;
    void ApplySkill(Entity* caster, int32_t level, Entity* hitTarget) const override;
    // The one spirit line with the lifetime, the same at every level.
    std::string BuildTooltip(int32_t level, double attack, bool next) const override;
    void Read(SkillDefinitionReader& r) override;
    bool CallsUpSpirit() const override { return true; }
};

}  // namespace game
