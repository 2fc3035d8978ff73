/*
 * Declares a popup that shows the results of a draw as a grid of items revealed over time, with
 * three buttons to draw again. The popup holds its items in a list. Each item carries its own
 * timers and a callback whose parameters match those of the popup's OnItemRevealed, so progress
 * can travel from item to popup without the item knowing the popup's type.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/core/player/player.hpp"
#include "game/shop/ui/ui_shop_gacha.hpp"

namespace engine::ui {
// These types are named here only as Ref arguments, so forward declarations are enough. Code that
// reaches through the Refs has to include the full headers.
class Image;
class RectTransform;
class Slider;
class Text;
}  // namespace engine::ui

namespace game {

class TweenAlpha;
class TweenScale;
class UIContentsResource;

// One drawn piece of equipment in the result grid: revealed when its first draw comes due, counting up as its
// later draws come due.
class UIGachaResultPopupItem : public engine::Component {
public:
    engine::Ref<engine::GameObject> obj_item;
    engine::Ref<engine::GameObject> obj_empty;
    engine::Ref<engine::ui::Image> img_icon;
    engine::Ref<engine::ui::Image> img_iconEffect;
    engine::Ref<engine::ui::Text> txt_rairty;
    engine::Ref<engine::ui::Text> txt_amount;
    engine::Ref<engine::GameObject> obj_rareEffect;
    engine::Ref<engine::GameObject> obj_newEffect;
    engine::Ref<TweenScale> tween_amountText;
    engine::Ref<TweenScale> tween_amountIcon_1;
    engine::Ref<TweenAlpha> tween_amountIcon_2;

    int32_t itemIntKey = 0;
    int32_t grade = 0;
    bool isNew = false;
    // A list rather than one value, because one grid item can stand for several draws of the same
    // equipment.
    std::vector<float> revealTimers;
    std::vector<int32_t> drawIndexes;
    int32_t amount = 0;
    float emptyDelay = 0;
    bool isRevealed = false;
    // Calling an empty std::function throws, so this must be set or tested before it is called.
    std::function<void(int32_t, bool)> onRevealed;
    int32_t lastDrawIndex = 0;

    void InitializeItem(const Player::GachaResult& result, int32_t gridPosition, int32_t drawIndex, int32_t lastDraw,
                        bool fast, std::function<void(int32_t, bool)> revealed);
    void AddMaxAmount(int32_t drawIndex, bool fast);
    void AddAmount();
    void ShowResult(bool all);
    int32_t GetItemIntKey() const { return itemIntKey; }
    void Update() override;
};

class UIGachaResultPopup : public engine::Component {
public:
    static constexpr int64_t LargeDrawGemThreshold = 3000;
    // Ten of these steps add up to 2.0, against 0.5 for ten of the fast ones.
    static constexpr float RevealStep = 0.2f;
    static constexpr float FastRevealStep = 0.05f;
    static constexpr float EmptyDelayStep = 0.025f;
    static constexpr float MinimumDelay = 0.01f;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<UIContentsResource> contentsResource;
    engine::Ref<engine::ui::Text> txt_gachaLevel;
    engine::Ref<engine::ui::Slider> slider_gachaExp;
    engine::Ref<engine::ui::RectTransform> gachaItemContent;
    engine::Ref<engine::GameObject> originalGachaItem;
    engine::Ref<engine::GameObject> obj_SkipButton;
    engine::Ref<engine::GameObject> obj_gacha1_disable;
    engine::Ref<engine::GameObject> obj_gacha2_disable;
    engine::Ref<engine::GameObject> obj_gacha3_disable;
    engine::Ref<engine::ui::Text> txt_gacha1_name;
    engine::Ref<engine::ui::Text> txt_gacha1_price;
    engine::Ref<engine::ui::Text> txt_gacha2_name;
    engine::Ref<engine::ui::Text> txt_gacha2_price;
    engine::Ref<engine::ui::Text> txt_gacha3_name;
    engine::Ref<engine::ui::Text> txt_gacha3_price;

    std::vector<engine::Ref<UIGachaResultPopupItem>> resultItems;
    // Held by value, which needs the complete type and so the include of ui_shop_gacha.hpp.
    GachaItemInfo gachaItemInfo;
    int32_t shownGachaLevel = 0;
    int32_t shownGachaExp = 0;
    bool isShow = false;

    void Open(const std::vector<Player::GachaResult>& results, const GachaItemInfo& group, EquipType type,
              int32_t gachaLevel, int32_t gachaExp, ShownCheck check);
    void Close();
    // Reads the flag and not the panel's active state, so code that shows or hides the panel must
    // keep the two in step.
    bool IsShow() const { return isShow; }
    void InitializeObserver();
    void OnClickSkip();
    // The three wrappers share one private handler and differ only in k, which counts from 1 as in
    // GetButtonEntry.
    void OnClickGacha1() { OnClickGacha(1); }
    void OnClickGacha2() { OnClickGacha(2); }
    void OnClickGacha3() { OnClickGacha(3); }
    void ShowGachaLevel(int32_t level, int32_t exp);
    void ApplyGachaLevelUps();
    void OnItemRevealed(int32_t drawIndex, bool isLast);
    void FinishReveal();
    void RefreshGachaButtons();
    // The catalogue index button k (1 to 3) stands for now.
    int32_t GetButtonEntry(int32_t k) const;

    static UIGachaResultPopup* Create(engine::Transform* parent);

private:
    void OnClickGacha(int32_t k);
};

}  // namespace game
