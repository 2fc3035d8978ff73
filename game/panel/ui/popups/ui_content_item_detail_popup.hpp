#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/data/item_info.hpp"
#include "game/data/sprite_ref.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class Slider;
class Text;
}  // namespace engine::ui

namespace game {

// The detail window of an item that is neither equipment nor a monster card: icon, name, description and the
// amount held with a bar; potions and summon stones can be made the one in use, warps and portals used at once.
class UIContentItemDetailPopup : public engine::Component {
public:
    static constexpr int64_t AmountCap = 9999;

    engine::Ref<engine::GameObject> panel;
    std::vector<engine::Ref<engine::ui::Image>> img_icon;
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<engine::ui::Text> txt_desc;
    std::vector<engine::Ref<engine::ui::Text>> txt_amount;
    std::vector<engine::Ref<engine::ui::Slider>> slider_amount;
    engine::Ref<engine::GameObject> obj_etc;
    engine::Ref<engine::GameObject> obj_potion;
    engine::Ref<engine::GameObject> obj_attaching;
    engine::Ref<engine::ui::Text> txt_button;
    // The record last shown; a record built for the popup (a portal's) is kept alive here.
    ItemInfoPtr currentItem;

    // A content record with the amount the player holds.
    void Open(const ItemInfo* item, int64_t amount);
    // Whatever the caller has put together; `item` is kept for the action button.
    void OpenMissionItem(ItemInfoPtr item, const SpriteRef& icon, const std::string& name,
                         const std::string& description, int32_t amount, int32_t goal, bool usable);
    // The quest item of a mission in progress, against its goal.
    void OpenMissionItem(int32_t missionItemKey);
    void OnClickAttach();
    void Close();
    bool IsShow() const;

    void VisitFields(engine::FieldVisitor& v) override;
    static UIContentItemDetailPopup* Create(engine::Transform* parent);
    static void RegisterMethods();

private:
    void ShowIcon(const SpriteRef& icon);
    void ShowAmount(const std::string& text, float fill);
};

}  // namespace game
