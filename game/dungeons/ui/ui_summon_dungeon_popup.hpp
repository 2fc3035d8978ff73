#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/data/item_info.hpp"

namespace engine {
class GameObject;
class Transform;
struct Sprite;
}  // namespace engine
namespace engine::ui {
class Image;
class Slider;
class Text;
}  // namespace engine::ui

namespace game {

struct MonsterInfo;
class UIDungeonShopPopup;
class UISpritePivotSetter;

// One floor of the summon dungeon's list: the floor monster's portrait, the floor title and the coloured level.
class UISummonDungeonPopupSelectSlot : public engine::Component {
public:
    engine::Ref<engine::ui::Image> img_icon;
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<engine::ui::Text> txt_level;
    int32_t floor = 0;
    std::function<void(int32_t)> onClickSlot;

    void SetSlot(int32_t floor, int32_t playerLevel, std::function<void(int32_t)> callback);
    void OnClickSlot();
    void VisitFields(engine::FieldVisitor& v) override;
};

// The floor list page.
class UISummonDungeonPopupSelect : public engine::Component {
public:
    engine::Ref<engine::GameObject> originalSlot;
    engine::Ref<engine::Transform> content;
    std::function<void(int32_t)> onClickSlot;

    void Initialize(std::function<void(int32_t)> callback) { onClickSlot = std::move(callback); }
    void Open();
    void Close();
    void VisitFields(engine::FieldVisitor& v) override;
};

// One reward row of a floor's detail.
class UISummonDungeonPopupRewardSlot : public engine::Component {
public:
    engine::Ref<engine::ui::Image> img_icon;
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<engine::ui::Text> txt_amount;

    void Initialize(const ScriptableItemAndAmount& reward);
    void Initialize(const SpriteRef& picture, const std::string& name, const std::string& amount);
    void VisitFields(engine::FieldVisitor& v) override;
};

// A floor's detail: its rewards, its monster (animated), today's entries and the enter button.
class UISummonDungeonPopupDetail : public engine::Component {
public:
    engine::Ref<engine::GameObject> originalRewardSlot;
    engine::Ref<engine::Transform> rewardContent;
    engine::Ref<engine::ui::Text> txt_summonName;
    engine::Ref<engine::ui::Image> img_preview;
    engine::Ref<UISpritePivotSetter> previewPivotSetter;
    engine::Ref<engine::GameObject> obj_disableEnterButton;
    engine::Ref<engine::ui::Slider> slider_enterAmount;
    engine::Ref<engine::ui::Text> txt_enterAmount;

    int32_t floor = 0;
    std::function<void()> onBack;
    std::function<void()> onEntered;
    std::vector<const engine::Sprite*> previewSprites;
    bool hasPreview = false;
    float previewTime = 0;
    float previewFrameTime = 0;
    int32_t previewFrame = 0;

    void Initialize(std::function<void()> back, std::function<void()> entered);
    void Open(int32_t floor);
    void Close();
    void SetRewards(int32_t floor);
    void SetPreview(const MonsterInfo& monster);
    void RefreshEnterCount(int32_t floor);
    void OnClickEnter();
    void OnClickBack();
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;
};

// The summon dungeon screen: pick a floor from the list, look at its rewards and today's entries, enter it; the
// dungeon shop opens from here too.
class UISummonDungeonPopup : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<UISummonDungeonPopupSelect> dungeonSelect;
    engine::Ref<UISummonDungeonPopupDetail> dungeonDetail;
    engine::Ref<UIDungeonShopPopup> dungeonShopPopup;

    void Initialize();
    // The number is the summon dungeon item balance the dungeon list passes; it is not used.
    void Open(int32_t balance);
    void Close();
    bool IsOpen() const;
    void OpenSelect();
    void OpenDetail(int32_t floor);
    void OnClickDungeonShop();
    void OnClickClose() { Close(); }

    static UISummonDungeonPopup* Create(engine::Transform* parent);
    static void RegisterMethods();
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace game
