/*
 * Runs the popup as a small state machine driven by Step. The Open overloads fill in the monster,
 * costume or relic part and end in StartShow, which resets the timers and enters the first
 * ShowStep; from there Step moves through the steps by stepTimer until endIdle closes the panel.
 * DelayOpen puts a wait in front of this, and isWaiting takes precedence over isShow in Step. The
 * frame rows and the pending monster are held as plain pointers into data owned elsewhere, so that
 * data must outlive the show or the wait.
 */
#include "game/crafting/ui/ui_monster_get_popup.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/core/sound/sound_controller.hpp"
#include "game/data/costume_info.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/panel/equip/mission_relic_info.hpp"
#include "game/startup/ui/ui_sprite_pivot_setter.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

namespace {

bool HasFrames(const ScriptableCharacterSprites::SpriteInfo* info) { return info && !info->sprites.empty(); }

// Gives null for a missing sheet, otherwise a pointer into the sheet itself. The animation type is
// used directly as the index, so spriteInfos needs an entry for each type asked for here.
const ScriptableCharacterSprites::SpriteInfo* Row(const ScriptableCharacterSprites* sprites, AnimationType type) {
    return sprites ? &sprites->spriteInfos[static_cast<size_t>(type)] : nullptr;
}

}  // namespace

void UIMonsterGetPopup::Awake() { MonsterGetAnnouncer::Install(this, this); }

void UIMonsterGetPopup::OnEnable() { isEnabled = true; }

void UIMonsterGetPopup::OnDisable() {
    isEnabled = false;
    Close();
}

// Cuts off a show that is running and starts the wait from zero; a second call replaces the
// monster and delay of the first. A null monster changes nothing, so an earlier wait goes on. With
// a delay of 0 the popup opens on the next Step.
void UIMonsterGetPopup::DelayOpen(const MonsterInfo* monster, float delay) {
    if (!monster) return;
    widgets::Show(obj_panel, false);
    pendingMonster = monster;
    isShow = false;
    waitDelay = delay;
    waitTimer = 0;
    isWaiting = true;
}

void UIMonsterGetPopup::ShowPreviewOf(const ScriptableCharacterSprites* sprites,
                                      const ScriptableCharacterSprites::SpriteInfo* attack, float idleTime) {
    // The attack row falls back in two stages: the requested row, then attack1, then idle. A
    // costume passes null and so begins at attack1.
    if (!HasFrames(attack)) attack = Row(sprites, AnimationType::attack1);
    if (!HasFrames(attack)) attack = Row(sprites, AnimationType::idle);
    attackFrames = attack;
    idleFrames = Row(sprites, AnimationType::idle);
    if (HasFrames(idleFrames)) {
        ShowFrame(*idleFrames, 0);
        // Once per show: the later frames keep the fit of the first.
        if (pivotSetter) pivotSetter->ResetSpritePivot();
        // idleTime is the length of one whole idle loop: 0.8 seconds over 4 sprites gives 0.2
        // seconds a frame.
        idleFrameTime = idleTime / static_cast<float>(idleFrames->sprites.size());
    } else {
        idleFrames = nullptr;
        idleFrameTime = 0;
        if (img_preview) img_preview->SetSprite(nullptr);
    }
    // The attack is fitted to its step whatever its sprite count: 8 sprites in 0.4 seconds get
    // 0.05 each, so one pass fills the step.
    attackFrameTime = HasFrames(attackFrames) ? AttackTime / static_cast<float>(attackFrames->sprites.size()) : 0;
}

void UIMonsterGetPopup::Open(const MonsterInfo& monster) {
    if (!isEnabled) return;
    widgets::Show(obj_monster, true);
    widgets::Show(obj_relic, false);
    if (txt_heading) txt_heading->gameObject()->SetActive(true);
    attackFrames = nullptr;
    if (txt_previewName) txt_previewName->SetText(monster.GetName());
    const ScriptableCharacterSprites::SpriteInfo* attack = nullptr;
    if (monster.getAnimation == 3)
        attack = Row(monster.spriteData, AnimationType::attack3);
    else if (monster.getAnimation == 2)
        attack = Row(monster.spriteData, AnimationType::attack2);
    ShowPreviewOf(monster.spriteData, attack, monster.idleTime);
    StartShow();
}

void UIMonsterGetPopup::Open(const CostumeInfo& costume) {
    widgets::Show(obj_monster, true);
    widgets::Show(obj_relic, false);
    if (txt_heading) txt_heading->gameObject()->SetActive(false);
    attackFrames = nullptr;
    if (txt_previewName) txt_previewName->SetText(costume.GetName());
    ShowPreviewOf(costume.spriteData, nullptr, costume.idleTime);
    StartShow();
}

void UIMonsterGetPopup::Open(const MissionRelicInfo& relic) {
    if (!isEnabled) return;
    widgets::Show(obj_monster, false);
    widgets::Show(obj_relic, true);
    if (txt_heading) txt_heading->gameObject()->SetActive(false);
    // A relic has no animation. With both rows null, AdvanceFrame returns at once while the steps
    // keep their usual timing.
    idleFrames = nullptr;
    attackFrames = nullptr;
    widgets::ShowSprite(img_cardIcon, relic.icon);
    if (txt_relicName) txt_relicName->SetText(relic.GetName());
    StartShow();
}

void UIMonsterGetPopup::Close() {
    isShow = false;
    widgets::Show(obj_panel, false);
}

void UIMonsterGetPopup::StartShow() {
    isShow = true;
    // Ends any wait, so Step does not open the pending monster again. A costume or relic opened
    // during a wait therefore takes the place of that monster.
    isWaiting = false;
    widgets::Show(obj_panel, true);
    EnterStep(ShowStep::startLine);
    bgTimer = 0;
    timeBarElapsed = 0;
    startLineTimer = 0;
    if (trans_startLine) trans_startLine->SetLocalScale({1, 0, 1});
    // The previous show left the line darkened; it goes back to white here, with the alpha from
    // the layout kept.
    if (img_startLine) img_startLine->color = engine::Color(1, 1, 1, img_startLine->color.a);
    if (auto* band = animation_bg ? animation_bg->GetComponent<engine::ui::RectTransform>() : nullptr)
        band->SetSizeDelta({0, band->sizeDelta().y});
    if (slider_time) slider_time->SetValueWithoutNotify(1);
    if (SoundController* sound = SoundController::Instance()) sound->PlayCardOpenSound();
}

// Zeroes stepTimer, so the time by which a step overran is dropped and not carried into the next.
// The steps after bgAni leave the visible objects as they are.
void UIMonsterGetPopup::EnterStep(ShowStep s) {
    step = s;
    stepTimer = 0;
    if (s == ShowStep::startLine) {
        widgets::Show(obj_startLine, true);
        widgets::Show(obj_contents, false);
    } else if (s == ShowStep::bgAni) {
        widgets::Show(obj_startLine, false);
        widgets::Show(obj_contents, true);
    }
    // The idle runs on from the band's step into the first idle without a jump.
    if (s != ShowStep::startIdle) {
        frameTimer = 0;
        frameIndex = 0;
    }
}

void UIMonsterGetPopup::ShowFrame(const ScriptableCharacterSprites::SpriteInfo& frames, int32_t index) {
    if (!img_preview || frames.sprites.empty()) return;
    const SpriteRef& ref = frames.sprites[static_cast<size_t>(index)];
    widgets::ShowSprite(img_preview, ref);
}

void UIMonsterGetPopup::AdvanceFrame(const ScriptableCharacterSprites::SpriteInfo* frames, float frameTime, float dt) {
    if (!HasFrames(frames)) return;
    frameTimer += dt;
    if (frameTimer < frameTime) return;
    frameTimer -= frameTime;
    if (++frameIndex >= static_cast<int32_t>(frames->sprites.size())) frameIndex = 0;
    ShowFrame(*frames, frameIndex);
}

// Widens the band by 720 for every 0.1 seconds: 360 at 0.05, about 2160 at 0.3. It needs longer
// than the bgAni step lasts, so it carries on into startIdle.
void UIMonsterGetPopup::GrowBand(float dt) {
    if (bgTimer > BandGrowTime) return;
    bgTimer += dt;
    if (auto* band = animation_bg ? animation_bg->GetComponent<engine::ui::RectTransform>() : nullptr)
        band->SetSizeDelta({bgTimer / 0.1f * BandWidthPerTenth, band->sizeDelta().y});
}

void UIMonsterGetPopup::Update() { Step(engine::Time::deltaTime()); }

void UIMonsterGetPopup::Step(float dt) {
    if (isWaiting) {
        waitTimer += dt;
        // Open may refuse while the component is disabled; isWaiting then stays set and the next
        // Step tries again. When it succeeds, the show's own timers first advance on the following
        // Step.
        if (waitTimer >= waitDelay && pendingMonster) Open(*pendingMonster);
        return;
    }
    if (!isShow) return;
    stepTimer += dt;
    switch (step) {
        case ShowStep::startLine:
            startLineTimer += dt;
            if (trans_startLine) trans_startLine->SetLocalScale({1, startLineTimer / StartLineTime, 1});
            if (stepTimer >= StartLineTime) EnterStep(ShowStep::startLineHold);
            break;
        case ShowStep::startLineHold:
            if (img_startLine) {
                // Fades from white to black: 0.1 seconds into the 0.4 second hold, v is 0.75.
                const float v = (StartLineHoldTime - stepTimer) / StartLineHoldTime;
                img_startLine->color = engine::Color(v, v, v, img_startLine->color.a);
            }
            if (stepTimer >= StartLineHoldTime) EnterStep(ShowStep::bgAni);
            break;
        case ShowStep::bgAni:
            AdvanceFrame(idleFrames, idleFrameTime, dt);
            if (stepTimer >= BgAniTime) EnterStep(ShowStep::startIdle);
            break;
        case ShowStep::startIdle:
            AdvanceFrame(idleFrames, idleFrameTime, dt);
            if (stepTimer >= StartIdleTime) EnterStep(ShowStep::attack);
            break;
        case ShowStep::attack:
            AdvanceFrame(attackFrames, attackFrameTime, dt);
            if (stepTimer >= AttackTime) EnterStep(ShowStep::endIdle);
            break;
        case ShowStep::endIdle:
            AdvanceFrame(idleFrames, idleFrameTime, dt);
            if (stepTimer >= EndIdleTime) Close();
            break;
    }
    // The endIdle case may just have closed the popup; the bar and band are then left alone. The
    // comparisons below rely on the numeric order of ShowStep and already see a step entered in
    // this same call.
    if (!isShow) return;
    if (step >= ShowStep::startIdle) {
        timeBarElapsed += dt;
        // The three steps counted here last 0.6 + 0.4 + 1.0 = 2 seconds, so the bar goes from 1 to
        // 0 and stands at 0.5 after one second. Changing one of those times means changing the 2
        // and the 0.5 as well.
        if (slider_time) slider_time->SetValueWithoutNotify((2 - timeBarElapsed) * 0.5f);
    }
    if (step >= ShowStep::bgAni) GrowBand(dt);
}

}  // namespace game
