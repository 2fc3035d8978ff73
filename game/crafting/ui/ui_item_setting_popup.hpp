#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/ui/tab_info.hpp"

namespace engine {
class GameObject;
class Transform;
struct Sprite;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class ItemInfo;
class Player;

// One row's data: the item and the count shown after its name when above 0.
struct ItemSettingEntry {
    const ItemInfo* itemInfo = nullptr;
    int64_t count = 0;
};

class UIItemSettingPopup_itemSlot : public engine::Component {
public:
    engine::Ref<engine::ui::Image> img_icon;
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<engine::ui::Text> txt_attach;
    engine::Ref<engine::ui::Button> btn_detailButton;
    engine::Ref<engine::ui::Button> btn_attachButton;
    const ItemInfo* itemInfo = nullptr;
    std::function<void(const ItemInfo&)> detailAction;
    std::function<void(const ItemInfo&)> attachAction;

    void SetSlot(const ItemInfo& item, int64_t count, std::function<void(const ItemInfo&)> detail,
                 std::function<void(const ItemInfo&)> attach);
    void SetAttachButtonText(bool notChosen);
    void OnClickDetail();
    void OnClickAttach();

    static UIItemSettingPopup_itemSlot* CreateTemplate(engine::Transform* parent);
};

// Chooses the food, summon stone and potion the character uses by itself, and when: food and potions are taken
// automatically in play by these choices, which are kept in the stored settings.
class UIItemSettingPopup : public engine::Component {
public:
    enum class AutoUseType : int32_t { notUse = 0, use30 = 1, use50 = 2, use70 = 3 };
    static constexpr int TabCount = 3;

    engine::Ref<engine::GameObject> panel;
    std::vector<TabInfo_panel> tabInfo;
    engine::Ref<engine::ui::Text> txt_foodName;
    // The stone tab's line: what to choose, or the stone chosen.
    engine::Ref<engine::ui::Text> txt_stoneHint;
    engine::Ref<engine::GameObject> obj_foodDefault;
    engine::Ref<engine::GameObject> obj_foodSelect;
    engine::Ref<engine::ui::Image> img_foodIcon;
    std::vector<engine::Ref<engine::GameObject>> foodEnableButtons;
    engine::Ref<engine::ui::Image> img_potionIcon;
    std::vector<engine::Ref<engine::GameObject>> hpPotionEnableButtons;
    const engine::Sprite* potionDefaultIcon = nullptr;
    engine::Ref<engine::GameObject> obj_hasItem;
    engine::Ref<engine::GameObject> obj_emptyItem;
    engine::Ref<engine::Transform> itemContent;
    engine::Ref<UIItemSettingPopup_itemSlot> originalItemSlot;
    engine::Ref<engine::ui::Button> btn_summonStoneTab;
    int currentTab = 0;

    void Open();
    void Close();
    bool IsShow() const;
    void OnClickTab(int tab);
    void Refresh(const Player& player, int tab);
    static std::vector<ItemSettingEntry> GetItemList(const Player& player, int tab);
    void SetSkillItemSettingUI(int type);
    void SetHpPotionSettingUI(int type);
    void OnClickFoodSetting(int type);
    void OnClickHpPotionSetting(int type);
    void OnClickAttach(const ItemInfo& item);
    void OnClickDetail(const ItemInfo& item);
    void OnClickSelectFoodDetail();
    engine::ui::Button* GetFoodFirstItemDetailButton() const;
    engine::ui::Button* GetSummonStoneFirstItemAttachButton() const;

    static UIItemSettingPopup* Create(engine::Transform* parent);
    static void RegisterMethods();

private:
    UIItemSettingPopup_itemSlot* FirstRow() const;
};

}  // namespace game
