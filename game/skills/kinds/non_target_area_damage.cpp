/*
 * Strikes a fixed ground point in two stages. OnSkillCastStarted stores the point on the caster,
 * and ApplySkill later takes it, clears it, gathers the colliders around it and damages those that
 * the shape grid marks as solid. The grid and the collider buffer belong to the skill definition,
 * so casts of the same skill share them and each strike must lay the grid again before testing
 * anyone.
 */
#include "game/skills/kinds/non_target_area_damage.hpp"

#include <cmath>

#include "engine/log/log.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/core/entity/entity.hpp"
#include "game/data/game_util.hpp"
#include "game/skills/effects/one_time_target_skill_effect.hpp"
#include "game/skills/effects/skill_components.hpp"
#include "game/skills/kinds/area_query.hpp"

namespace game {

using area_query::OwnerOf;
using area_query::PositionOf;

namespace {

// A zero vector stands for no recorded point. The squared length is compared in double, so
// anything shorter than 0.00001 units counts as zero.
bool IsZero(engine::Vector2 v) { return static_cast<double>(v.x) * v.x + static_cast<double>(v.y) * v.y < 1e-10; }

}  // namespace

// The square's side equals the range, so it reaches half the range to each side of the centre.
// With range 4 and an 8 x 8 grid there are 2 cells per unit and the half size is 2. The range must
// be above zero because it is a divisor; ApplySkill tests that first.
void NonTargetAreaSkillEffect::OnInitialize(float range, engine::Vector2 center) {
    cellsPerUnit = engine::Vector2(static_cast<float>(SpriteWidth) / range, static_cast<float>(SpriteHeight) / range);
    areaHalfSize = engine::Vector2(range, range) * 0.5f;
    areaCenter = center;
}

bool NonTargetAreaSkillEffect::IsCollisionSkill(const Entity* entity) const {
    if (!entity) return false;
    // Moves the anchor into the square's own coordinates, whose origin is the corner of least x
    // and y. With centre (10, 10) and range 4, an anchor at (11, 9) becomes (3, 1).
    const engine::Vector2 p = engine::Vector2(entity->EffectSpawnPosition()) - areaCenter + areaHalfSize;
    const engine::Vector2 dx(PROBE_OFFSET, 0), dy(0, PROBE_OFFSET);
    return IsSolidAt(p) || IsSolidAt(p + dx) || IsSolidAt(p - dx) || IsSolidAt(p + dy) || IsSolidAt(p - dy);
}

bool NonTargetAreaSkillEffect::IsSolidAt(engine::Vector2 point) const {
    // Compared before converting, so points far outside (or not numbers) never index the grid.
    const double column = std::floor(static_cast<double>(point.x) * cellsPerUnit.x);
    const double row = std::floor(static_cast<double>(point.y) * cellsPerUnit.y);
    if (!(column >= 0) || !(row >= 0) || column >= SpriteWidth || row >= SpriteHeight) return false;
    // In an 8 x 8 grid at 2 cells per unit, point (3, 1) falls in column 6, row 2, which is entry
    // 6 * 8 + 2 = 50. The size test below covers a list shorter than the grid.
    const size_t index = static_cast<size_t>(column) * static_cast<size_t>(SpriteHeight) + static_cast<size_t>(row);
    return index < AlphaDatas.size() && AlphaDatas[index];
}

const OneTimeTargetSkillEffect* NonTargetAreaDamage::effect() const {
    return LoadSkillTemplate<OneTimeTargetSkillEffect>(effectPath);
}

bool NonTargetAreaDamage::CheckTarget(const Entity* caster) const {
    if (!caster) return false;
    if (castTargetSelft || IsFollow) return true;
    return caster->target() != nullptr;
}

bool NonTargetAreaDamage::CheckDistance(const Entity* caster, int32_t, engine::Vector2& destination) const {
    if (!caster) return false;
    const Entity* target = caster->target();
    // A monster with a target is the one case held to the cast range. Other casters pass at once,
    // with a destination just ahead of them.
    if (caster->Kind() == EntityKind::Monster && target) {
        destination = PositionOf(target);
        return GameUtil::GetDistance(caster, target) <= EffectiveCastRange(caster, target);
    }
    destination = PositionOf(caster) + caster->lookDirection;
    return true;
}

// The point is fixed here, so a target that moves during the cast can leave the area before the
// strike lands.
void NonTargetAreaDamage::OnSkillCastStarted(Entity* caster) const {
    DamageSkill::OnSkillCastStarted(caster);
    if (!caster) return;
    if (const Entity* target = caster->target())
        caster->NonTargetSkillPosition = PositionOf(target);
    else
        caster->NonTargetSkillPosition = PositionOf(caster) + caster->lookDirection * castRange;
}

void NonTargetAreaDamage::ApplySkill(Entity* caster, int32_t level, Entity*) const {
    if (!caster) return;
    const engine::Vector2 point = caster->NonTargetSkillPosition;
    if (IsZero(point)) return;
    // Cleared before the remaining checks, so a cast that ends early below still uses up its point
    // and a later application cannot strike it again.
    caster->NonTargetSkillPosition = {};
    if (colliders_Apply.size() != kBufferSize) colliders_Apply.assign(kBufferSize, nullptr);
    if (PatternType != 0) return;
    if (!nonTargetSkillEffect) {
        engine::Log::Warning(name + ": missing non-target area shape");
        return;
    }
    // An area without size holds no cell.
    if (!(hitRange > 0)) return;
    const int n = area_query::Overlap(point, hitRange, colliders_Apply, Entity::SkillLayer(caster, false));
    // Must run before the shape tests below, since the grid may still be placed for an earlier
    // strike.
    nonTargetSkillEffect->OnInitialize(hitRange, point);
    if (n == 0) return;
    // The whole list is filtered before the first blow, so nothing a blow causes can alter who
    // counts as inside the shape. Colliders without an owner stay in the list here and are passed
    // over in the next loop.
    for (int i = 0; i < n; ++i) {
        engine::Collider2D*& entry = colliders_Apply[static_cast<size_t>(i)];
        const Entity* e = OwnerOf(entry);
        if (e && !nonTargetSkillEffect->IsCollisionSkill(e)) entry = nullptr;
    }
    // No merging by entity: one with two colliders in the area is struck twice unless the first blow kills it.
    for (int i = 0; i < n; ++i) {
        engine::Collider2D* entry = colliders_Apply[static_cast<size_t>(i)];
        if (!entry) continue;
        Entity* e = OwnerOf(entry);
        // Health is read again for each collider, because an earlier blow or linked skill of this
        // strike may have killed its owner.
        if (!e || e->Health <= 0) continue;
        caster->DealDamageAt(e, caster, _intKey, caster->Damage() * static_cast<double>(damage.GetValue(level)), HitDiv,
                             0);
        ApplyLinkSkills(caster, e, level);
    }
}

void NonTargetAreaDamage::Read(SkillDefinitionReader& r) {
    DamageSkill::Read(r);
    r.Field("effectPath", effectPath);
    r.Field("PatternType", PatternType);
    r.Field("IsFollow", IsFollow);
    r.Field("castTargetSelft", castTargetSelft);
    r.Field("hitRange", hitRange);
    // Without this key the skill keeps the shape it already has, which is none for a new
    // definition.
    if (!r.Has("nonTargetSkillEffect")) return;
    auto shape = std::make_unique<NonTargetAreaSkillEffect>();
    r.Nested("nonTargetSkillEffect", [&](SkillDefinitionReader& s) {
        s.Field("AreaDataSprite", shape->AreaDataSprite);
        s.Field("SpriteWidth", shape->SpriteWidth);
        s.Field("SpriteHeight", shape->SpriteHeight);
        s.Field("AlphaDatas", shape->AlphaDatas);
        if (s.failed()) return;
        if (shape->SpriteWidth < 1) s.Problem("SpriteWidth", "must be 1 or more");
        if (shape->SpriteHeight < 1) s.Problem("SpriteHeight", "must be 1 or more");
        // Multiplied in 64 bits, since two large 32-bit sides could overflow: 50000 x 50000 is 2.5
        // billion. A list longer than the grid is accepted.
        const int64_t cells = int64_t(shape->SpriteWidth) * shape->SpriteHeight;
        if (static_cast<int64_t>(shape->AlphaDatas.size()) < cells)
            s.Problem("AlphaDatas", "needs SpriteWidth x SpriteHeight (" + std::to_string(cells) + ") cells");
    });
    if (!r.failed()) nonTargetSkillEffect = std::move(shape);
}

}  // namespace game
