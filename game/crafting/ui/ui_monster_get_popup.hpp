#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/core/screens/monster_get_announcer.hpp"
#include "game/data/scriptable_character_sprites.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class Slider;
class Text;
}  // namespace engine::ui

namespace game {

class UISpritePivotSetter;

// The short fanfare for a new monster, costume or relic level: an opening line flashes, a band widens, and the
// preview idles, attacks once and idles again while a bar runs down; 2.65 seconds in all, then it closes itself.
class UIMonsterGetPopup : public engine::Component, public MonsterGetAnnouncer {
public:
    enum class ShowStep : int32_t {
        startLine = 0,
        startLineHold = 1,
        bgAni = 2,
        startIdle = 3,
        attack = 4,
        endIdle = 5
    };

    static constexpr float StartLineTime = 0.15f;
    static constexpr float StartLineHoldTime = 0.4f;
    static constexpr float BgAniTime = 0.1f;
    static constexpr float StartIdleTime = 0.6f;
    static constexpr float AttackTime = 0.4f;
    static constexpr float EndIdleTime = 1.0f;
    static constexpr float BandGrowTime = 0.3f;
    static constexpr float BandWidthPerTenth = 720;

    engine::Ref<engine::GameObject> obj_panel;
    engine::Ref<engine::GameObject> obj_startLine;
    engine::Ref<engine::GameObject> obj_contents;
    engine::Ref<engine::GameObject> obj_monster;
    engine::Ref<engine::GameObject> obj_relic;
    // "A new companion!" over a monster only: a costume or a relic is no companion.
    engine::Ref<engine::ui::Text> txt_heading;
    engine::Ref<engine::Transform> trans_startLine;
    engine::Ref<engine::ui::Image> img_startLine;
    engine::Ref<engine::GameObject> animation_bg;
    engine::Ref<engine::ui::Image> img_preview;
    engine::Ref<UISpritePivotSetter> pivotSetter;
    engine::Ref<engine::ui::Text> txt_previewName;
    engine::Ref<engine::ui::Text> txt_relicName;
    engine::Ref<engine::ui::Image> img_cardIcon;
    engine::Ref<engine::ui::Slider> slider_time;

    ShowStep step = ShowStep::startLine;
    float frameTimer = 0;
    int32_t frameIndex = 0;
    float idleFrameTime = 0;
    float attackFrameTime = 0;
    const ScriptableCharacterSprites::SpriteInfo* idleFrames = nullptr;
    const ScriptableCharacterSprites::SpriteInfo* attackFrames = nullptr;
    bool isWaiting = false;
    float waitTimer = 0;
    float waitDelay = 0;
    bool isShow = false;
    float stepTimer = 0;
    float startLineTimer = 0;
    float bgTimer = 0;
    float timeBarElapsed = 0;
    const MonsterInfo* pendingMonster = nullptr;
    bool isEnabled = false;

    void DelayOpen(const MonsterInfo* monster, float delay) override;
    void Open(const MonsterInfo& monster);
    void Open(const CostumeInfo& costume) override;
    void Open(const MissionRelicInfo& relic) override;
    void Close();
    bool IsWaitOrShow() const override { return isWaiting || isShow; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // One frame of the show; Update calls it with the frame's delta.
    void Step(float dt);

    static UIMonsterGetPopup* Create(engine::Transform* parent);

private:
    void ShowPreviewOf(const ScriptableCharacterSprites* sprites, const ScriptableCharacterSprites::SpriteInfo* attack,
                       float idleTime);
    void StartShow();
    void EnterStep(ShowStep s);
    void AdvanceFrame(const ScriptableCharacterSprites::SpriteInfo* frames, float frameTime, float dt);
    void ShowFrame(const ScriptableCharacterSprites::SpriteInfo& frames, int32_t index);
    void GrowBand(float dt);
};

}  // namespace game
