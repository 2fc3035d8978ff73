/*
 * Declares the component behind the summon detail popup: references to its widgets, the state of
 * the monster on display, and the entry points that change it. Create builds the widget tree and
 * fills the references. After that control comes in through Open and Close, through click handlers
 * that the buttons name as strings, and through handlers that take observer messages. The private
 * refresh methods share the key, monster pointer and list kept here.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/data/skill_table_info.hpp"
#include "game/data/sprite_ref.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class Slider;
class Text;
}  // namespace engine::ui

namespace game {

struct MonsterInfo;
class UISpritePivotSetter;
class UISummonPopup_Elemental;

// The detail popup of one summon monster: its animated look, elements, level and experience, copies towards a
// level-up use, health and skills; levelling up with spare copies and attaching to or detaching from the two
// attach slots. Arrows step through the list the summon page hands over.
class UISummonPopup : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::ui::Image> img_icon;
    engine::Ref<UISpritePivotSetter> previewPivotSetter;
    engine::Ref<engine::ui::Text> txt_skillName;
    // Template for one skill row. Create parents it to the popup's root, apart from
    // summonInfoContent, so it is not laid out among the rows.
    engine::Ref<engine::GameObject> originalSummonInfoSlot;
    engine::Ref<engine::Transform> summonInfoContent;
    engine::Ref<engine::ui::Text> txt_attachButton;
    engine::Ref<engine::GameObject> obj_arrowL, obj_arrowR;
    engine::Ref<engine::GameObject> disableEquipBtn;
    engine::Ref<engine::ui::Text> txt_Level, txt_ExpPercent, txt_ExpPercentValue;
    // expSlider is the experience bar. expAmountSlider is the separate bar under the count of
    // copies.
    engine::Ref<engine::ui::Slider> expSlider, expAmountSlider;
    engine::Ref<engine::ui::Text> txt_ExpSlider, txt_health, txt_levelUnlock;
    // These two cover the same part of the window: obj_has carries the level, health and skill
    // widgets, obj_empty the not-owned text.
    engine::Ref<engine::GameObject> obj_has, obj_empty;
    engine::Ref<engine::ui::Text> txt_atkElement, txt_defElement;
    engine::Ref<engine::ui::Image> portraitImage;
    engine::Ref<engine::ui::Button> btn_attachButton;
    engine::Ref<UISummonPopup_Elemental> elementalPopup;

    bool isShow = false;
    int32_t summonKey = 0;
    const MonsterInfo* monsterInfo = nullptr;
    // The vector owns its pointers but not the MonsterInfo objects, which must outlive their stay
    // in it.
    std::vector<const MonsterInfo*> summonList;
    bool hasSummonList = false;
    std::vector<SkillTableInfo> skillRows;
    // Borrowed, not copied: the sprite vector has to stay alive and in place for as long as this
    // points at it.
    const std::vector<SpriteRef>* frames = nullptr;
    float frameTime = 0;
    float frameInterval = 0;
    int32_t frameIndex = 0;

    void InitializeObserver();
    void Open(int32_t key, const std::vector<const MonsterInfo*>& list);
    bool IsShow() const { return isShow; }
    void Close();
    void OnClickClose() { Close(); }
    void OnClickPrev();
    void OnClickNext();
    void OnClickAttach();
    void OnLevelBuyButton();
    void OnClickDetail(int32_t rowIndex);
    void OpenElementalAttackInfo();
    void OpenElementalDefenseInfo();
    void OnAttachSummonChanged(const AttachSummonMessage& message);
    void OnSummonListChanged(const SummonListMessage& message);
    void OnPlayerExpChanged(const PlayerExpMessage& message);
    void Update() override;

    static UISummonPopup* Create(engine::Transform* parent);
    static void RegisterMethods();

private:
    void Refresh(int32_t key);
    void RefreshLevel();
    void RefreshArrows();
    void SetPreview(bool owned);
    void RefreshDetail(int32_t level, bool owned);
    void RefreshAttachText();
    int32_t ListPosition() const;
};

}  // namespace game
