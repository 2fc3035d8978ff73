/*
 * Drives the popup that turns two owned monsters into a third, from picking the sources to showing
 * the result. SelectSummonSlot carries the state from main through sub to result, which means that
 * both sources are chosen, not that a mix is done. OnClickMix then has the player object mix them
 * and moves on to wait, while the effect runs two phases and calls back into SetPreview and then
 * ShowResult. SetState puts the amount back to 1, so the chosen amount must be read before it.
 */
#include "game/crafting/ui/ui_mix_monster_popup.hpp"

#include <algorithm>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/core/player/player.hpp"
#include "game/crafting/mix_rules.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_character_sprites.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/panel/ui/bottom/ui_bottom.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/popups/ui_summon_info_slot.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/startup/ui/ui_sprite_pivot_setter.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/system_message.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

namespace {

void ShowTerm(const char* term) {
    if (UISystemMessage* messages = UISystemMessage::Instance())
        messages->CreateMessagePopup(GameUtil::GetLocalizedText(term));
}

// Monsters of this grade or above can no longer be mixed.
constexpr int32_t MixDisableGrade = 7;

}  // namespace

// ---- result effect ----

void UIMixResultEffect::ResetEffect() {
    if (trans_previewBefore) trans_previewBefore->SetLocalScale({1, 1, 1});
    if (tweenPreviewBefore) tweenPreviewBefore->SetEnabled(false);
    widgets::Show(obj_CharacterEffectBefore, false);
    widgets::Show(obj_CharacterEffectAfter, false);
    widgets::Show(obj_fullScreenBefore, false);
    widgets::Show(obj_fullScreenAfter, false);
    widgets::Show(obj_resultPreview, false);
}

// Only the address of result is kept, so the record must stay alive until OnAfterFinished has
// handed it to the list callback.
void UIMixResultEffect::Play(const MonsterInfo& result, std::function<void(const MonsterInfo&)> preview,
                             std::function<void(const MonsterInfo&)> list) {
    setResultList = std::move(list);
    resultInfo = &result;
    setResultPreview = std::move(preview);
    widgets::Show(obj_CharacterEffectBefore, true);
    widgets::Show(obj_fullScreenBefore, true);
    widgets::Show(obj_fullScreenAfter, false);
    if (tweenPreviewBefore) tweenPreviewBefore->PlayForward();
    if (tweenFullScreenBefore) tweenFullScreenBefore->PlayForward();
    // The glow tween alone times this phase. Without one the phase ends at once, so the result
    // still appears.
    if (tweenCharacterEffectBefore) {
        engine::Ref<UIMixResultEffect> self(this);
        tweenCharacterEffectBefore->onFinished = [self] {
            if (self) self->OnBeforeFinished();
        };
        tweenCharacterEffectBefore->PlayForward();
    } else {
        OnBeforeFinished();
    }
}

void UIMixResultEffect::OnBeforeFinished() {
    if (tweenCharacterEffectBefore) tweenCharacterEffectBefore->onFinished = nullptr;
    if (trans_previewBefore) trans_previewBefore->SetLocalScale({1, 1, 1});
    if (tweenPreviewBefore) tweenPreviewBefore->SetEnabled(false);
    widgets::Show(obj_CharacterEffectBefore, false);
    widgets::Show(obj_fullScreenBefore, false);
    widgets::Show(obj_fullScreenAfter, true);
    widgets::Show(obj_CharacterEffectAfter, true);
    if (tweenFullScreenAfter) tweenFullScreenAfter->PlayForward();
    const MonsterInfo* result = resultInfo;
    // Both branches change the preview as the second flash starts. Without a tween that must come
    // first, since OnAfterFinished calls the list callback at once.
    if (tweenCharacterEffectAfter) {
        engine::Ref<UIMixResultEffect> self(this);
        tweenCharacterEffectAfter->onFinished = [self] {
            if (self) self->OnAfterFinished();
        };
        tweenCharacterEffectAfter->PlayForward();
        if (setResultPreview && result) setResultPreview(*result);
    } else {
        if (setResultPreview && result) setResultPreview(*result);
        OnAfterFinished();
    }
}

void UIMixResultEffect::OnAfterFinished() {
    if (tweenCharacterEffectAfter) tweenCharacterEffectAfter->onFinished = nullptr;
    // ResetEffect also hides obj_resultPreview, so it has to run before that object is shown.
    ResetEffect();
    widgets::Show(obj_resultPreview, true);
    if (resultPreview) resultPreview->PlayForward();
    if (setResultList && resultInfo) setResultList(*resultInfo);
}

// ---- popup ----

int32_t UIMixMonsterPopup::GetMaxAmount(const SummonSlot& a, const SummonSlot& b) { return MixMaxAmount(a, b); }

// The index must be 0 or 1. Gives null with no local player, no choice (key -1) or no matching
// record, so callers test the result.
SummonSlot* UIMixMonsterPopup::Slot(int index) const {
    Player* player = Player::localPlayer.get();
    const int32_t key = sourceSlots[static_cast<size_t>(index)];
    return player && key >= 0 ? player->FindSummonSlot(key) : nullptr;
}

// Create does not bind the amount buttons, so this has to run before they can change the amount.
// The handlers hold this itself, so the popup must outlive them.
void UIMixMonsterPopup::Initalize() {
    if (btn_mixAmountMinus) btn_mixAmountMinus->Initialize([this] { return OnClickMinusMixAmount(); });
    if (btn_mixAmountPlus) btn_mixAmountPlus->Initialize([this] { return OnClickPlusMixAmount(); });
}

// OnClose leaves the chosen sources in place, so the reset here is what makes each opening start
// empty.
void UIMixMonsterPopup::Open() {
    widgets::Show(panel, true);
    isShow = true;
    ResetSelection();
}

void UIMixMonsterPopup::OnClose(bool refreshSlots) {
    widgets::Show(panel, false);
    isShow = false;
    if (auto* bottom = PanelScreens::Get().bottom.get()) bottom->SetSetMonsterMixState(false, refreshSlots);
}

void UIMixMonsterPopup::Close() { OnClose(true); }

// Sources must be stored before the call, because RefreshMixButton reads them. The amount goes
// back to 1 without writing txt_mixAmount; callers that need the text changed call
// RefreshMixAmount afterwards.
void UIMixMonsterPopup::SetState(MixState s) {
    state = s;
    widgets::Show(sources[0].obj_selectSource, s == MixState::main);
    widgets::Show(sources[1].obj_selectSource, s == MixState::sub);
    widgets::Show(obj_waitState, s == MixState::wait);
    const bool locked = s == MixState::wait || s == MixState::result;
    if (ActionSlotImage)
        ActionSlotImage->color =
            locked ? engine::Color::FromRGBA32(236, 160, 63, 255) : engine::Color::FromRGBA32(77, 73, 66, 255);
    widgets::Show(MonsterSlotLock, locked);
    widgets::Show(ActionSlotLock, !locked);
    mixAmount = 1;
    RefreshMixButton();
}

// Needs both source records to be found now, not just chosen. Without a local player the earlier
// look stays.
void UIMixMonsterPopup::RefreshMixButton() {
    if (!Player::localPlayer) return;
    const bool possible = (state == MixState::wait || state == MixState::result) && sourceMonsters[0] &&
                          sourceMonsters[1] && Slot(0) && Slot(1);
    // The cost is widened to 64 bits before the multiplication: a cost of 30000 for 100000 mixes
    // is 3000000000, more than a 32-bit int holds.
    if (possible)
        widgets::SetText(txt_mixPrice, std::to_string(static_cast<int64_t>(ScriptableMonster::GetMixRubyCost(
                                                          *sourceMonsters[0], *sourceMonsters[1])) *
                                                      mixAmount));
    widgets::Show(obj_mixButton, possible);
    widgets::Show(obj_AllBG, possible);
    widgets::Show(obj_disableMixButton, !possible);
    widgets::Show(obj_selectBG, !possible);
}

// Writes the amount and the total, such as 60 for three mixes at 20 each. The price is a dash
// until both sources are chosen and the pair has a result.
void UIMixMonsterPopup::RefreshMixAmount() {
    widgets::SetText(txt_mixAmount, std::to_string(mixAmount));
    const bool priced = sourceMonsters[0] && sourceMonsters[1] &&
                        ScriptableMonster::Instance().GetMixResult(*sourceMonsters[0], *sourceMonsters[1]);
    widgets::SetText(txt_mixPrice, priced ? std::to_string(static_cast<int64_t>(ScriptableMonster::GetMixRubyCost(
                                                               *sourceMonsters[0], *sourceMonsters[1])) *
                                                           mixAmount)
                                          : std::string("-"));
}

// The sources are cleared before SetState, which reads them through RefreshMixButton.
// RefreshMixAmount comes last to print the amount SetState has just put back to 1.
void UIMixMonsterPopup::ResetSelection() {
    widgets::Show(obj_ready, true);
    widgets::Show(obj_result, false);
    widgets::Show(obj_resultName, false);
    if (mixResultEffect) mixResultEffect->ResetEffect();
    sourceMonsters = {};
    sourceSlots = {-1, -1};
    for (SourceView& view : sources) {
        if (view.img_source) view.img_source->gameObject()->SetActive(false);
        widgets::SetText(view.txt_sourceName, "");
        widgets::SetText(view.txt_sourceElement, "");
    }
    previewFrames = nullptr;
    SetState(MixState::main);
    RefreshMixAmount();
}

void UIMixMonsterPopup::ShowSource(int index, const MonsterInfo& monster) {
    SourceView& view = sources[static_cast<size_t>(index)];
    if (view.img_source) {
        view.img_source->gameObject()->SetActive(true);
        widgets::ShowSprite(view.img_source, monster.portait);
    }
    widgets::SetText(view.txt_sourceName, monster.GetName());
    widgets::SetText(view.txt_sourceElement, monster.GetElementText());
}

// In result both places are taken, so taps are ignored; in wait neither branch at the end matches,
// so no source changes. A monster with no copies or of grade 7 and up is refused with a message;
// grade 6 passes.
void UIMixMonsterPopup::SelectSummonSlot(int32_t monsterKey) {
    if (state == MixState::result) return;
    Player* player = Player::localPlayer.get();
    if (!player) return;
    const MonsterInfo* monster = ScriptableMonster::Instance().FindMonsterInfo(monsterKey);
    SummonSlot* slot = player->FindSummonSlot(monsterKey);
    if (!monster || !slot) return;
    if (slot->amount < 1) {
        ShowTerm("UIConst_MixPopup_13");
        return;
    }
    if (monster->grade >= MixDisableGrade) {
        ShowTerm("UIConst_MixPopup_15");
        return;
    }
    if (state == MixState::main) {
        sourceMonsters[0] = monster;
        sourceSlots[0] = monsterKey;
        SetState(MixState::sub);
        ShowSource(0, *monster);
        SetPreview(*monster);
    } else if (state == MixState::sub) {
        // The pair must allow at least one mix; if not, the state stays sub and another monster
        // can be tapped.
        SummonSlot* first = Slot(0);
        if (first && GetMaxAmount(*first, *slot) > 0) {
            // Both fields come before SetState, or RefreshMixButton would miss the second source
            // and keep the button disabled. The preview stays on the first source until the effect
            // changes it.
            sourceMonsters[1] = monster;
            sourceSlots[1] = monsterKey;
            ShowSource(1, *monster);
            SetState(MixState::result);
            RefreshMixAmount();
        } else {
            ShowTerm("UIConst_MixPopup_1");
        }
    }
}

// Returns true only if the amount rose. At the limit the amount is set to it, which also pulls
// down a value that has become too high: with 5 chosen and 3 possible it becomes 3.
bool UIMixMonsterPopup::OnClickPlusMixAmount() {
    SummonSlot* a = Slot(0);
    SummonSlot* b = Slot(1);
    if (!a || !b) return false;
    const int32_t most = GetMaxAmount(*a, *b);
    if (mixAmount < most) {
        ++mixAmount;
        RefreshMixAmount();
        return true;
    }
    mixAmount = most;
    RefreshMixAmount();
    return false;
}

bool UIMixMonsterPopup::OnClickMinusMixAmount() {
    if (!Slot(0) || !Slot(1)) return false;
    if (mixAmount > 1) {
        --mixAmount;
        RefreshMixAmount();
        return true;
    }
    mixAmount = 1;
    RefreshMixAmount();
    return false;
}

void UIMixMonsterPopup::OnClickMix() {
    Player* player = Player::localPlayer.get();
    SummonSlot* a = Slot(0);
    SummonSlot* b = Slot(1);
    if (!player || !sourceMonsters[0] || !sourceMonsters[1] || !a || !b) return;
    const int32_t most = GetMaxAmount(*a, *b);
    // The records may have shrunk since the amount was chosen. With 5 chosen and 3 possible, the
    // amount and price drop to 3 and nothing is mixed until the next click.
    if (most < mixAmount) {
        mixAmount = most;
        RefreshMixAmount();
        return;
    }
    // Must come before SetState, which puts mixAmount back to 1. A null result leaves the state
    // and the view as they were.
    const MonsterInfo* result = player->MixMonster(*a, *b, mixAmount);
    if (!result) return;
    SetState(MixState::wait);
    // The effect calls back later, so the callbacks hold a Ref and test it before use.
    engine::Ref<UIMixMonsterPopup> self(this);
    if (mixResultEffect)
        mixResultEffect->Play(
            *result,
            [self](const MonsterInfo& m) {
                if (self) self->SetPreview(m);
            },
            [self](const MonsterInfo& m) {
                if (self) self->ShowResult(m);
            });
    else
        ShowResult(*result);
}

void UIMixMonsterPopup::OnClickCancel() { ResetSelection(); }

void UIMixMonsterPopup::OnClickCloseResult() { OnClose(true); }

// The frames are not copied, so the monster's sprite data must stay alive while previewed. With no
// frames previewFrames is null and Update hides the first picture.
void UIMixMonsterPopup::SetPreview(const MonsterInfo& monster) {
    frameTimer = 0;
    // Each frame lasts a quarter of idleTime, whatever the number of frames: 0.8 gives 0.2 per
    // frame.
    frameTime = monster.idleTime * 0.25f;
    previewFrames = monster.spriteData && !monster.spriteData->spriteInfos[0].sprites.empty()
                        ? &monster.spriteData->spriteInfos[0].sprites
                        : nullptr;
    frameIndex = 0;
    // Only the first picture is turned; half a turn about the vertical axis mirrors a flat sprite.
    if (!img_preview.empty() && img_preview[0])
        img_preview[0]->transform()->SetLocalEulerAngles({0, monster.flipX ? 0.0f : 180.0f, 0});
    for (auto& image : img_preview) widgets::ShowSprite(image, previewFrames ? &previewFrames->front() : nullptr);
    if (previewPivotSetter) previewPivotSetter->ResetSpritePivot();
}

// Skills are listed at the level of the player's record, or at 0 if none is found.
void UIMixMonsterPopup::ShowResult(const MonsterInfo& monster) {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    widgets::Show(obj_ready, false);
    widgets::Show(obj_result, true);
    widgets::Show(obj_resultName, true);
    widgets::SetText(Text_resultName, monster.GetName());
    if (auto* rect = resultContent ? resultContent->gameObject()->GetComponent<engine::ui::RectTransform>() : nullptr)
        rect->SetAnchoredPosition({0, 0});
    const SummonSlot* slot = player->FindSummonSlot(monster.intKey);
    const int32_t level = slot ? slot->level : 0;
    const std::vector<SkillTableInfo> skills = UIUtility::GetSkillRows(monster.skillInfos, level, 0);
    UIUtility::SetChildCount(originalSummonInfoSlot ? originalSummonInfoSlot->gameObject() : nullptr,
                             static_cast<int>(skills.size()), resultContent.get());
    for (size_t i = 0; i < skills.size() && resultContent; ++i) {
        if (static_cast<int>(i) >= resultContent->childCount()) break;
        auto* row =
            resultContent->GetChild(static_cast<int>(i))->gameObject()->GetComponent<UISummonPopup_SummonInfoSlot>();
        if (row) row->SetSlot(static_cast<int32_t>(i), skills[i], level, 0, nullptr);
    }
}

void UIMixMonsterPopup::Update() {
    engine::ui::Image* first = img_preview.empty() ? nullptr : img_preview[0].get();
    if (!previewFrames || previewFrames->empty()) {
        if (first && first->gameObject()->activeSelf()) first->gameObject()->SetActive(false);
        return;
    }
    if (first && !first->gameObject()->activeSelf()) first->gameObject()->SetActive(true);
    frameTimer += engine::Time::deltaTime();
    if (frameTime <= 0 || frameTimer < frameTime) return;
    // Subtracting instead of zeroing keeps an even pace: at 0.25 with 0.2 per frame, 0.05 carries
    // over. One call advances at most one frame.
    frameTimer -= frameTime;
    if (++frameIndex >= static_cast<int32_t>(previewFrames->size())) frameIndex = 0;
    for (auto& image : img_preview) widgets::ShowSprite(image, (*previewFrames)[static_cast<size_t>(frameIndex)]);
}

}  // namespace game
