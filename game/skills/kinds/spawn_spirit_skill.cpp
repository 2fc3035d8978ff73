/*
 * Checks that the caster has no spirit yet and an attackable target, then hands this definition to
 * the caster, which does the spawning.
 */
#include "game/skills/kinds/spawn_spirit_skill.hpp"

#include "engine/core/transform.hpp"
#include "game/core/entity/entity.hpp"

namespace game {

bool SpawnSpiritSkill::CheckSelf(const Entity* caster, int32_t level) const {
    // A null caster is left to the base check.
    if (caster && caster->spawnSpirit) return false;
    return ScriptableSkill::CheckSelf(caster, level);
}

bool SpawnSpiritSkill::CheckTarget(const Entity* caster) const {
    return caster && caster->target() && caster->CanAttack(caster->target());
}

bool SpawnSpiritSkill::CheckDistance(const Entity* caster, int32_t, engine::Vector2& destination) const {
    if (caster) destination = engine::Vector2(caster->transform()->position());
    // The target's distance plays no part, so the caster has no reason to approach.
    return true;
}

void SpawnSpiritSkill::ApplySkill(Entity* caster, int32_t, Entity*) const {
    // The caster may have died since the cast began.
    if (caster && caster->Health > 0) caster->SpawnSplitSkill(this);
}

void SpawnSpiritSkill::Read(SkillDefinitionReader& r) {
    ScriptableSkill::Read(r);
    r.Field("monsterIntKey", monsterIntKey);
    r.Field("spawnSeconds", spawnSeconds);
}

}  // namespace game
