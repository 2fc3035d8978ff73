/*
 * Passes the fields of the animation components, the actor and the player by name to a field
 * visitor, and registers component types under the names templates use. Each component's
 * VisitFields calls its base first, so inherited fields come before its own. Sprite lists take a
 * detour through VisitSpriteRefs, which shows a vector to the visitor as a plain list of
 * references. Playback progress, callbacks, current health, buffs and skills are not visited, so
 * other code has to set them up after the fields are filled in.
 */
#include "game/core/animation/sprite_fields.hpp"

#include "engine/core/component_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics_world_2d.hpp"
#include "engine/render/lighting.hpp"
#include "engine/render/render_components.hpp"
#include "engine/render/text_renderer.hpp"
#include "game/core/animation/animation_controller.hpp"
#include "game/core/animation/sprite_animation.hpp"
#include "game/core/entity/auto_select_target.hpp"
#include "game/core/entity/damage_effect_controller.hpp"
#include "game/core/entity/entity.hpp"
#include "game/core/entity/health_point_progress_bar.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/core/player/player.hpp"

namespace game {
namespace {

// Adapts a sprite vector to the visitor's list interface. It holds the vector by reference, so a
// resize or an element written by the visitor changes the component's own data, and the adapter
// must not outlive the vector.
class SpriteRefList final : public engine::ListAccess {
public:
    explicit SpriteRefList(std::vector<SpriteRef>& sprites) : sprites_(sprites) {}
    size_t Size() const override { return sprites_.size(); }
    // Growing appends default sprites whose references the visitor can then fill in through
    // VisitElement; shrinking drops sprites from the end.
    void Resize(size_t n) override { sprites_.resize(n); }
    void VisitElement(size_t i, engine::FieldVisitor& v) override {
        // Only the reference goes to the visitor, not the rest of the sprite. The index is not
        // checked, so it must be below Size().
        v.Field(engine::FieldVisitor::kElement, sprites_[i].reference);
    }

private:
    std::vector<SpriteRef>& sprites_;
};

}  // namespace

// The adapter lives on the stack, so a visitor must finish with it before List returns and may not
// keep it.
void VisitSpriteRefs(engine::FieldVisitor& v, const char* name, std::vector<SpriteRef>& sprites) {
    SpriteRefList list(sprites);
    v.List(name, list);
}

void RegisterCoreComponents() {
    // Actor templates draw with the engine's renderers and collide with its colliders.
    engine::RegisterRenderComponents();
    engine::RegisterPhysicsComponents();
    // The string is the key a template names the type by, so changing it cuts off the templates
    // that use the old name, even if the class itself is renamed.
    engine::ComponentRegistry::Register<AnimationController>("AnimationController");
    engine::ComponentRegistry::Register<SpriteAnimation>("SpriteAnimation");
    engine::ComponentRegistry::Register<SpriteAnimationList>("SpriteAnimationList");
    // The tamer's template carries its health bar.
    engine::ComponentRegistry::RegisterOnce<HealthPointProgressBar>("HealthPointProgressBar");
    engine::ComponentRegistry::Register<Player>("Player");
}

// The frame time is not visited because ComputeChangeTime derives it from the play time and the
// frame count. Whoever changes either field through a visitor needs to compute it again.
void SpriteAnimationInfo::VisitFields(engine::FieldVisitor& v) {
    VisitSpriteRefs(v, "sprites", sprites);
    v.Field("playTime", playTime);
    v.Field("delayTime", delayTime);
    v.Field("isLoop", isLoop);
}

void SpriteAnimation::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("rendererComponent", rendererComponent);
    VisitSpriteRefs(v, "sprites", sprites);
    v.Field("playTime", playTime);
    v.Field("delayTime", delayTime);
    v.Field("isStartPlay", isStartPlay);
    v.Field("isLoop", isLoop);
    v.Field("isAutoClear", isAutoClear);
}

// The row being played and the playing flag are left out; isStartPlay is the setting, isPlay the
// state.
void SpriteAnimationList::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("rendererComponent", rendererComponent);
    v.Field("infos", infos);
    v.Field("isStartPlay", isStartPlay);
}

void AnimationController::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("spriteDataPath", spriteDataPath);
    v.Field("_hitSpriteRender", _hitSpriteRender);
    v.Field("fadeTime", fadeTime);
}

// Visits the wired parts and base figures only. References to the agent, collider and animation
// controller may stay empty here, since Awake looks those up on the actor.
void Entity::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("agent", agent);
    v.Field("animationController", animationController);
    v.Field("collider", collider);
    v.Field("UIHealthBar", UIHealthBar);
    v.Field("attackElement", attackElement);
    v.Field("defenceElement", defenceElement);
    v.Field("grade", grade);
    v.Field("tier", tier);
    v.Field("damageEffectController", damageEffectController);
    v.Field("obj_emoji", obj_emoji);
    v.Field("sp_emoji", sp_emoji);
    v.Field("_effectMount", _effectMount);
    v.Field("bottomEffectMount", bottomEffectMount);
    v.Field("damageEffectControllerPos", damageEffectControllerPos);
    v.Field("namePosTransform", namePosTransform);
    v.Field("nameOverlay", nameOverlay);
    v.Field("trans_effectSize", trans_effectSize);
    v.Field("level", level);
    v.Field("baseHealthMax", baseHealthMax);
    v.Field("baseAttack", baseAttack);
}

void Player::VisitFields(engine::FieldVisitor& v) {
    Entity::VisitFields(v);
    v.Field("autoSelectTarget", autoSelectTarget);
    v.Field("obj_missionPointSupporter", obj_missionPointSupporter);
    v.Field("trans_missionPointSupporter", trans_missionPointSupporter);
    v.Field("txt_missionPointSupporter", txt_missionPointSupporter);
    v.Field("playerLight", playerLight);
}

}  // namespace game
