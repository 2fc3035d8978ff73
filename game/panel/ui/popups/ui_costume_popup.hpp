/*
 * Declares the costume popup's widget references, its view state and the handlers behind its
 * buttons. Create hooks up the widgets; the state changes in Open, Close, Refresh and the click
 * handlers, and Update uses it to run the preview. Drawing goes from Refresh to ShowCostume and on
 * to the section and button methods, with tabIndex deciding which list is filled.
 */
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/data/skill_table_info.hpp"
#include "game/ui/tab_info.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class BlackWhiteImage;
class CostumeInfo;
class LevelUpIconEvent;
class Player;
class UIContentsResource;
class UIPressButton;
class UISpritePivotSetter;
struct CostumeSlot;

// The detail popup of one costume: its animated look, skills and stat bonuses when owned, how to obtain it when
// not; obtaining, wearing and levelling up (hold to repeat, paid in ruby). Arrows step through the table.
class UICostumePopup : public engine::Component {
public:
    // Least time between two wear requests, in the seconds of GetElapsedSeconds.
    static constexpr float AttachCooldownSeconds = 5.0f;
    static constexpr float PreviewFrameSeconds = 0.25f;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<UIContentsResource> contentResource;
    engine::Ref<engine::GameObject> obj_LeftArrow, obj_RightArrow;
    engine::Ref<engine::ui::Text> txt_enchantName;
    // Both show the same frame; img_subIcon is the larger, faint copy behind.
    engine::Ref<engine::ui::Image> img_enchantIcon, img_subIcon;
    // Fits the front view to the shown costume's sprite.
    engine::Ref<UISpritePivotSetter> previewPivotSetter;
    // RefreshSections keeps exactly one of these two visible.
    engine::Ref<engine::GameObject> obj_has, obj_empty;
    engine::Ref<engine::ui::Text> txt_empty;
    // Entry 0 is the skill tab, entry 1 the stats; RefreshSections relies on that order.
    std::array<TabInfo_panel, 2> tabInfos;
    engine::Ref<engine::GameObject> originalSkillInfoSlot;
    engine::Ref<engine::Transform> skillInfoContent;
    engine::Ref<engine::GameObject> originalStatSlot;
    engine::Ref<engine::Transform> attachStatContent, hasStatContent;
    engine::Ref<engine::GameObject> obj_attachButton, obj_attaching, obj_disableAttach;
    engine::Ref<engine::GameObject> obj_buyButton, obj_buyButton_disable;
    engine::Ref<engine::ui::Text> txt_buyButton;
    engine::Ref<engine::GameObject> obj_levelUp_disable, obj_maxLevel;
    engine::Ref<UIPressButton> pressLevelButton;
    engine::Ref<LevelUpIconEvent> levelUpIconEvent;
    engine::Ref<engine::ui::Text> txt_level;

    bool isShow = false;
    int32_t tabIndex = 0;
    // Position in the costume table, not the record's key. It may lie outside the table, and a
    // refresh then sets costumeInfo to null.
    int32_t costumeIndex = 0;
    const CostumeInfo* costumeInfo = nullptr;
    float frameTime = 0;
    int32_t frameIndex = 0;
    engine::Ref<BlackWhiteImage> previewBlackWhite;
    // Rebuilt when the skill tab is drawn and handed to the skill popup.
    std::vector<SkillTableInfo> skillRows;
    // End of the wait on the GetElapsedSeconds clock; the starting 0 lets the first request
    // through.
    double attachCooldownEnd = 0;

    void Initialize();
    void InitializeObserver();
    void Open(int32_t position);
    bool IsShow() const { return isShow; }
    void Close();
    void OnClickClose() { Close(); }
    void OnClickLeft();
    void OnClickRight();
    void OnClickTab(int tab);
    void OnClickBuyButton();
    void OnClickAttachButton();
    // Returns false when there is no player or costume, or when the level-up is refused.
    bool OnClickLevelUpButton();
    void OnClickDetail(int32_t rowIndex);
    void OnCostumeChanged(const ObserverMessage& message);
    void Update() override;

    static UICostumePopup* Create(engine::Transform* parent);
    static void RegisterMethods();

private:
    void Refresh(int32_t position);
    void SelectTab(int32_t index);
    void ShowCostume(const CostumeInfo& costume, bool owned, int32_t level);
    void RefreshSections(const CostumeInfo& costume, int32_t level, bool owned);
    void RefreshSkills(const CostumeInfo& costume, int32_t level);
    void RefreshStats(int32_t grade, bool worn, engine::Transform* parent, int32_t level, bool atCap, bool owned);
    void RefreshButtons(Player& player, const CostumeSlot* slot, const CostumeInfo& costume, bool worn);
    bool CanObtain(Player& player, const CostumeInfo& costume) const;
};

}  // namespace game
