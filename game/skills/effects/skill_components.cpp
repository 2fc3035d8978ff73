/*
 * Ties component type names to C++ types and loads the skill templates that use them.
 * LoadSkillTemplateRoot registers the types before it asks for a template, so loading a skill
 * template needs no separate set-up call.
 */
#include "game/skills/effects/skill_components.hpp"

#include "engine/assets/game_object_template.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/component_registry.hpp"
#include "engine/render/render_components.hpp"
#include "game/skills/animation/move_skill_particle.hpp"
#include "game/skills/animation/sub_animation.hpp"
#include "game/skills/effects/buff_skill_effect.hpp"
#include "game/skills/effects/cast_effect.hpp"
#include "game/skills/effects/dot_fixed_range_skill_effect.hpp"
#include "game/skills/effects/dot_range_skill_effect.hpp"
#include "game/skills/effects/dot_target_skill_effect.hpp"
#include "game/skills/effects/move_homming_skill_particle.hpp"
#include "game/skills/effects/one_time_target_skill_effect.hpp"
#include "game/skills/effects/projectile_skill_effect.hpp"
#include "game/skills/effects/skill_effect.hpp"
#include "game/skills/effects/skill_effect_animation.hpp"
#include "game/skills/targeting/aggro_area.hpp"
#include "game/skills/targeting/target_marker.hpp"

namespace game {
namespace {

// An existing registration under the name is kept, which makes repeated calls harmless. Nothing
// checks that the name matches T, so the pair has to be kept right by hand.
template <typename T>
void RegisterOnce(const char* typeName) {
    if (!engine::ComponentRegistry::IsRegistered(typeName)) engine::ComponentRegistry::Register<T>(typeName);
}

}  // namespace

void RegisterSkillComponents() {
    // Skill animations draw through the engine's sprite renderer.
    engine::RegisterRenderComponents();
    RegisterOnce<DotFixedRangeSkillEffect>("DotFixedRangeSkillEffect");
    RegisterOnce<TargetMarker>("TargetMarker");
    RegisterOnce<BaseSkillAnimation>("BaseSkillAnimation");
    RegisterOnce<SkillAnimation>("SkillAnimation");
    RegisterOnce<SkillEffectAnimation>("SkillEffectAnimation");
    RegisterOnce<SubAnimation>("SubAnimation");
    RegisterOnce<MoveSkillParticle>("MoveSkillParticle");
    // The string is the key that templates use, so its spelling has to stay in step with them even
    // if the class is renamed.
    RegisterOnce<SkillEffectRotaion>("SkillEffectRotaion");
    RegisterOnce<OneTimeTargetSkillEffect>("OneTimeTargetSkillEffect");
    RegisterOnce<ChangeCameraFullScreenSkill>("ChangeCameraFullScreenSkill");
    RegisterOnce<BuffSkillEffect>("BuffSkillEffect");
    RegisterOnce<CastEffect>("CastEffect");
    RegisterOnce<AggroArea>("AggroArea");
    RegisterOnce<ProjectileSkillEffect>("ProjectileSkillEffect");
    RegisterOnce<DotTargetSkillEffect>("DotTargetSkillEffect");
    RegisterOnce<DotRangeSkillEffect>("DotRangeSkillEffect");
    RegisterOnce<MoveHommingSkillParticle>("MoveHommingSkillParticle");
}

const engine::GameObject* LoadSkillTemplateRoot(const std::string& path) {
    // An empty path stands for no template and returns before any registration or load.
    if (path.empty()) return nullptr;
    // Has to precede the load, since the template names its components by type name. After the
    // first call it costs a lookup for each name.
    RegisterSkillComponents();
    const auto* tmpl = engine::Resources::Load<engine::GameObjectTemplate>("templates/" + path);
    // The root still belongs to the loaded template, so callers must not destroy it.
    return tmpl ? tmpl->root() : nullptr;
}

}  // namespace game
