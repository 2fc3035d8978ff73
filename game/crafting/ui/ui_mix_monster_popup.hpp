#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/data/sprite_ref.hpp"
#include "game/ui/press_button.hpp"
#include "game/ui/tween/property_tweens.hpp"
#include "game/ui/tween/tween_alpha.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

struct MonsterInfo;
struct SummonSlot;
class UISpritePivotSetter;
class UISummonPopup_SummonInfoSlot;

// The two-phase flash played over the mixing popup after a mix; at its turn it shows the result's preview, at its
// end the result's list.
class UIMixResultEffect : public engine::Component {
public:
    engine::Ref<TweenScale> tweenPreviewBefore;
    engine::Ref<TweenAlpha> tweenCharacterEffectBefore;
    engine::Ref<TweenAlpha> tweenCharacterEffectAfter;
    engine::Ref<TweenAlpha> tweenFullScreenBefore;
    engine::Ref<TweenAlpha> tweenFullScreenAfter;
    engine::Ref<TweenAlpha> resultPreview;
    engine::Ref<engine::Transform> trans_previewBefore;
    engine::Ref<engine::GameObject> obj_fullScreenBefore;
    engine::Ref<engine::GameObject> obj_fullScreenAfter;
    engine::Ref<engine::GameObject> obj_CharacterEffectBefore;
    engine::Ref<engine::GameObject> obj_CharacterEffectAfter;
    engine::Ref<engine::GameObject> obj_resultPreview;
    std::function<void(const MonsterInfo&)> setResultPreview;
    std::function<void(const MonsterInfo&)> setResultList;
    const MonsterInfo* resultInfo = nullptr;

    void ResetEffect();
    void Play(const MonsterInfo& result, std::function<void(const MonsterInfo&)> preview,
              std::function<void(const MonsterInfo&)> list);
    void OnBeforeFinished();
    void OnAfterFinished();
};

// Mixes two owned monsters into a third: the player picks the two sources on the summon page, chooses how many
// mixes, pays rubies and watches the result appear.
class UIMixMonsterPopup : public engine::Component {
public:
    enum class MixState : int32_t { main = 0, sub = 1, result = 2, wait = 3 };

    // One source's view.
    struct SourceView {
        engine::Ref<engine::GameObject> obj_selectSource;
        engine::Ref<engine::ui::Image> img_source;
        engine::Ref<engine::ui::Text> txt_sourceName;
        engine::Ref<engine::ui::Text> txt_sourceElement;
    };

    engine::Ref<engine::GameObject> panel;
    std::array<SourceView, 2> sources;
    engine::Ref<engine::GameObject> obj_waitState;
    engine::Ref<engine::ui::Image> ActionSlotImage;
    engine::Ref<engine::GameObject> MonsterSlotLock;
    engine::Ref<engine::GameObject> ActionSlotLock;
    std::vector<engine::Ref<engine::ui::Image>> img_preview;
    // Fits the first preview to its sprite after the preview changes.
    engine::Ref<UISpritePivotSetter> previewPivotSetter;
    engine::Ref<engine::ui::Text> txt_mixPrice;
    engine::Ref<engine::ui::Text> txt_mixAmount;
    engine::Ref<UIPressButton> btn_mixAmountMinus;
    engine::Ref<UIPressButton> btn_mixAmountPlus;
    engine::Ref<engine::GameObject> obj_mixButton;
    engine::Ref<engine::GameObject> obj_disableMixButton;
    engine::Ref<engine::GameObject> obj_AllBG;
    engine::Ref<engine::GameObject> obj_selectBG;
    engine::Ref<engine::GameObject> obj_ready;
    engine::Ref<engine::GameObject> obj_result;
    engine::Ref<engine::GameObject> obj_resultName;
    engine::Ref<engine::ui::Text> Text_resultName;
    engine::Ref<engine::Transform> resultContent;
    engine::Ref<UISummonPopup_SummonInfoSlot> originalSummonInfoSlot;
    engine::Ref<UIMixResultEffect> mixResultEffect;

    MixState state = MixState::main;
    bool isShow = false;
    int32_t mixAmount = 1;
    std::array<const MonsterInfo*, 2> sourceMonsters{};
    // Keys of the chosen summon records, looked up again on use so a record that moved is never read stale.
    std::array<int32_t, 2> sourceSlots{-1, -1};
    const std::vector<SpriteRef>* previewFrames = nullptr;
    float frameTimer = 0;
    float frameTime = 0;
    int32_t frameIndex = 0;

    // How many mixes two owned monsters allow: half the copies of one record mixed with itself, else the fewer.
    static int32_t GetMaxAmount(const SummonSlot& a, const SummonSlot& b);

    void Initalize();
    void Open();
    void OnClose(bool refreshSlots);
    void Close();
    bool IsShow() const { return isShow; }
    void SelectSummonSlot(int32_t monsterKey);
    void OnClickMix();
    void OnClickCancel();
    void OnClickCloseResult();
    bool OnClickPlusMixAmount();
    bool OnClickMinusMixAmount();

    void SetState(MixState s);
    void RefreshMixButton();
    void RefreshMixAmount();
    void ResetSelection();
    void SetPreview(const MonsterInfo& monster);
    void ShowResult(const MonsterInfo& monster);

    void Update() override;
    static UIMixMonsterPopup* Create(engine::Transform* parent);
    static void RegisterMethods();

private:
    SummonSlot* Slot(int index) const;
    void ShowSource(int index, const MonsterInfo& monster);
};

}  // namespace game
