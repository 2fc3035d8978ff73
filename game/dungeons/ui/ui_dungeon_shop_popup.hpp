#pragma once

#include <functional>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/dungeons/tables/scriptable_dungeon_kinds.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

// One offer of the summon dungeon shop and its buy button.
class UIDungeonShopPopupSlot : public engine::Component {
public:
    engine::Ref<engine::GameObject> obj_equipIcon;
    engine::Ref<engine::ui::Image> img_equipIcon;
    engine::Ref<engine::GameObject> obj_etcIcon;
    engine::Ref<engine::ui::Image> img_etcIcon;
    engine::Ref<engine::ui::Text> txt_amount;
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<engine::ui::Image> img_resourceIcon;
    engine::Ref<engine::ui::Text> txt_resourceAmount;
    engine::Ref<engine::GameObject> obj_disableButton;

    DungeonShopInfo shopInfo;
    std::function<void()> onBuy;

    void SetSlot(const DungeonShopInfo& info, int32_t balance, std::function<void()> callback);
    void OnClickBuy();
    void VisitFields(engine::FieldVisitor& v) override;
};

// The summon dungeon shop: the fixed offers, paid in summon dungeon items (the summon dungeon record's score).
class UIDungeonShopPopup : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::ui::Image> img_resourceIcon;
    engine::Ref<engine::ui::Text> txt_resourceName;
    engine::Ref<engine::ui::Text> txt_resourceAmount;
    engine::Ref<engine::GameObject> originalSlot;
    engine::Ref<engine::Transform> content;

    void Open();
    void Close();
    bool IsOpen() const;

    static UIDungeonShopPopup* Create(engine::Transform* parent);
    static void RegisterMethods();
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace game
