#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "game/camera/camera_mmo2d.hpp"
#include "game/core/entity/entity.hpp"
#include "game/core/options/option_settings.hpp"
#include "game/skills/effects/one_time_target_skill_effect.hpp"

namespace game {

// A full-screen skill effect hangs under the camera's full-screen layer, so the camera places it.
void Entity::AttachFullScreenEffect(OneTimeTargetSkillEffect& effect, engine::Vector2 direction) {
    if (OptionSettings::ShowFullSkillEffect == 0 || !IsLocalPlayer()) return;
    CameraMMO2D* camera = CameraMMO2D::Instance();
    // Without a full-screen layer the effect stays unplaced and goes in its first frame.
    if (!camera || !camera->fullScreenEffectParent) return;
    effect.isFullScreen = true;
    effect.transform()->SetParent(camera->fullScreenEffectParent.get(), false);
    auto* settle = effect.GetComponent<ChangeCameraFullScreenSkill>();
    if (!settle) settle = effect.gameObject()->AddComponent<ChangeCameraFullScreenSkill>();
    effect.transform()->SetLocalEulerAngles(direction == engine::Vector2::left() ? engine::Vector3(0, 0, 0)
                                                                                 : engine::Vector3(0, 180, 0));
    settle->OnInitialized();
}

}  // namespace game
