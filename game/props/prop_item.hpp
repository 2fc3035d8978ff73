#pragma once

#include <cstdint>

#include "engine/core/ref.hpp"
#include "game/props/prop.hpp"
#include "game/props/scriptable_prop.hpp"

namespace engine {
class Collider2D;
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace game {

class Player;

// A gatherable herb or ore vein: struck until its hit points run out, it yields content items by chance, vanishes
// and is placed again by its spawner after a delay.
class PropItem : public Prop {
public:
    static constexpr float HitFlashSeconds = 0.2f;
    static constexpr const char* HitEffectPath = "Effects/Particle/ProbHitEffect";

    engine::Ref<engine::SpriteRenderer> sp_prop;
    engine::Ref<engine::SpriteRenderer> sp_hitProp;
    engine::Ref<engine::SpriteRenderer> sp_shadow;
    engine::Ref<engine::GameObject> obj_hitProp;
    engine::Ref<engine::Collider2D> collider2D;
    // The spawner that placed the item; it answers `PropItemRespawner`.
    engine::Ref<engine::Component> spawner;
    int32_t hitsLeft = 1;
    float hitFlashTimer = 0;
    bool isHitFlash = false;
    bool isDepleted = false;
    float respawnDelay = 0;
    double respawnAt = 0;
    const ScriptablePropItem* definition = nullptr;

    void Initialize(const ScriptablePropItem& definition, engine::Component* spawner, float respawnDelay);
    bool IsUseAttack() const override { return true; }
    void ActiveCollision(bool active) override;
    void OnClickAttack() override;
    void SetHitFlash(bool on);
    void PlayHitEffect();
    bool RollDrop(Player& player, const ScriptablePropItem::PropItemDropInfo& entry);

    void Update() override;
    void OnDestroy() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void ShowParts(bool shown);
};

// Makes a copy of the prop-hit effect under a prop, when the effect exists.
void PlayPropHitEffect(engine::Transform& parent);

}  // namespace game
