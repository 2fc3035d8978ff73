/*
 * Declares the crafting popup and the two kinds of slot it fills: material rows and cells of a
 * recycling list. The popup holds the state, namely tab, chosen record, amount and press progress,
 * and the slots only show what they are handed. A cell reports a click through the callback in its
 * CraftListInfo, which leads back to OnClickListSlot. Create builds the widgets and Initialize
 * then connects the amount buttons, so both come before Open.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/recycling_list.hpp"
#include "game/data/item_type.hpp"
#include "game/ui/press_button.hpp"
#include "game/ui/tab_info.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class ScrollRect;
class Text;
}  // namespace engine::ui

namespace game {

class ItemInfo;
class Player;
struct RecipeContentItemInfo;

// One material of a recipe: its icon and name, and what the player holds against what the crafts need.
class UICraftPopup_sourceSlot : public engine::Component {
public:
    engine::Ref<engine::ui::Image> img_icon;
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<engine::ui::Text> txt_amount;

    // Shows the material for `craftAmount` crafts; true when the player holds enough of it.
    bool SetSlot(const Player& player, const RecipeContentItemInfo& material, int32_t craftAmount);

    void VisitFields(engine::FieldVisitor& v) override;
    static UICraftPopup_sourceSlot* CreateTemplate(engine::Transform* parent);
};

// One entry of the crafting list.
struct CraftListInfo {
    // Not owned; null makes the cell hide itself.
    const ItemInfo* item = nullptr;
    bool isSelect = false;
    std::function<void(ItemType, int32_t)> onClick;
};

// A cell of the list, reused for different records as the list scrolls. Both UpdateScrollObject
// and SetSlot end in Fill.
class UICraftPopup_listSlot : public engine::ui::ScrollEntry<CraftListInfo> {
public:
    engine::Ref<engine::ui::Image> img_icon;
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<engine::GameObject> obj_select;
    engine::Ref<engine::GameObject> obj_disable;
    // Kind and key of the record shown, handed to onClick; the index is -1 until the first Fill.
    ItemType itemKind = ItemType::content;
    int32_t itemIndex = -1;
    std::function<void(ItemType, int32_t)> onClick;

    // The second parameter is the entry's position in the list, not the record key kept in the
    // member of the same name.
    void UpdateScrollObject(const CraftListInfo& info, int32_t itemIndex) override;
    void ClearScrollObject(int32_t cellIndex) override;
    void SetSlot(const ItemInfo* item, bool isSelect, std::function<void(ItemType, int32_t)> click);
    void OnClickSlot();

    void VisitFields(engine::FieldVisitor& v) override;
    static UICraftPopup_listSlot* CreateTemplate(engine::Transform* parent);

private:
    void Fill(const CraftListInfo& info);
};

// Turns gold, rubies, gems and materials into content items: the craftable records of a tab on the left, the
// chosen one with its chance, costs, materials and number of crafts on the right.
class UICraftPopup : public engine::Component {
public:
    // Shown in place of names and costs while no record is chosen.
    static inline const std::string uiEmptyStr = "-";
    // Tabs are numbered 0 to 2. BuildTabList and the captions in the layout both follow this
    // count.
    static constexpr int32_t TabCount = 3;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::ui::Text> txt_selectItemName;
    engine::Ref<engine::ui::Text> txt_selectItemDesc;
    engine::Ref<engine::GameObject> obj_selectItemIcon;
    engine::Ref<engine::ui::Image> img_selectItemIcon;
    engine::Ref<engine::ui::Text> txt_group_amount;
    engine::Ref<engine::ui::Text> txt_prob;
    engine::Ref<engine::GameObject> obj_select_has;
    engine::Ref<engine::GameObject> obj_select_empty;
    // Parent of the material rows; child i belongs to material i of the recipe.
    engine::Ref<engine::Transform> trans_selectContent;
    engine::Ref<UICraftPopup_sourceSlot> original_selectItem;
    engine::Ref<engine::ui::Text> txt_empty;
    engine::Ref<engine::ui::Text> txt_selectGold;
    engine::Ref<engine::ui::Text> txt_selectRuby;
    engine::Ref<engine::ui::Text> txt_selectGem;
    engine::Ref<engine::ui::Text> txt_amount;
    engine::Ref<UIPressButton> pressAmountPlusButton;
    engine::Ref<UIPressButton> pressAmountMinusButton;
    // Cover over the craft button, shown while a cost or a material falls short or nothing is
    // chosen.
    engine::Ref<engine::GameObject> obj_disableButton;
    // Indexed by tab number, so the order must match selectTab.
    std::vector<TabInfo> tabInfos;
    engine::Ref<UICraftPopup_listSlot> original_listItem;
    engine::Ref<engine::ui::ScrollRect> dynamicScrollRect_listItem;
    engine::Ref<engine::GameObject> obj_listItem_has;
    engine::Ref<engine::GameObject> obj_listItem_empty;

    int32_t selectTab = 0;
    // Kind and index name the chosen record together; an index of -1 means no choice.
    ItemType selectItemKind = ItemType::content;
    int32_t selectItemIndex = -1;
    // 0 after Open, 1 once a record is chosen, and not below 1 while stepping.
    int32_t craftAmount = 0;
    // Progress of the current press: whether one is running, the calls since the last doubling,
    // and the units added per call (1 to 90).
    bool isPressing = false;
    int32_t pressTickCount = 0;
    int32_t pressStep = 1;
    // Set after the scroll list has been built once; from then on its entries are replaced
    // instead.
    bool isListInitiated = false;
    // Rebuilt by each Refresh_List, since the highlight is stored in the entries.
    std::vector<CraftListInfo> listInfos;
    engine::ui::RecyclingScrollList<CraftListInfo> listScroll;

    void Initialize();
    void Open();
    void Close();
    bool IsShow() const;
    void Refresh(bool resetList);
    void Refresh_Select(const Player& player);
    void Refresh_List(bool resetList);
    void SetEmptySelect(const std::string& text);
    int32_t GetSelectItemAmount(const Player& player) const;
    std::vector<const ItemInfo*> BuildTabList() const;

    void OnClickListTab(int tab);
    void OnClickListSlot(ItemType kind, int32_t index);
    bool OnClickAmount_Left();
    bool OnClickAmount_Right();
    void OnClickCraft();
    void OnClickItemDetail();
    void AdvancePressStep();
    void ResetPressStep();

    void VisitFields(engine::FieldVisitor& v) override;
    static UICraftPopup* Create(engine::Transform* parent);
    static void RegisterMethods();

private:
    bool StepAmount(bool up);
};

}  // namespace game
