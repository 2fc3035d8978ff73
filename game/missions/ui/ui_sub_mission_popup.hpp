#pragma once

#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "game/data/scriptable_character_sprites.hpp"

namespace engine {
class Transform;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class Npc;
class UISpritePivotSetter;

// The offer of one sub mission after its NPC's start dialogue: the mission's name and description beside the NPC's
// animated figure. Accept takes the mission through the player's own rules; refuse closes it and changes nothing.
class UISubMissionPopup : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> obj_hasPreview;
    engine::Ref<engine::GameObject> obj_emptyPreview;
    engine::Ref<engine::ui::Image> img_preview;
    engine::Ref<UISpritePivotSetter> pivotSetter;
    engine::Ref<engine::ui::Text> txt_previewName;
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<engine::ui::Text> txt_desc;
    float frameTimer = 0;
    float frameTime = 0;
    int32_t frameIndex = 0;
    const ScriptableCharacterSprites::SpriteInfo* previewSpriteInfo = nullptr;
    bool isPlayPreview = false;
    engine::Ref<Npc> targetNpc;
    int32_t missionIntKey = 0;

    void Open(int32_t missionKey, Npc* npc);
    void OnClickAccept();
    void Close();
    bool IsShow() const { return panel && panel->activeSelf(); }
    // One frame of the preview, `deltaTime` seconds long.
    void StepPreview(float deltaTime);

    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;
    static UISubMissionPopup* Create(engine::Transform* parent);
};

}  // namespace game
