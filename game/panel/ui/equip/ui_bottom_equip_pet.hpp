#pragma once

#include <functional>
#include <vector>

#include "engine/core/ref.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/data/equip_info.hpp"
#include "game/panel/ui/equip/equip_slot_list.hpp"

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

class BlackWhiteImage;

// One entry of the pet list: the definition's icon, grade and name, the copies held and the worn mark.
class UIBottomEquip_petSlot : public engine::Component {
public:
    engine::Ref<engine::GameObject> obj_select;
    engine::Ref<engine::ui::Text> txt_grade;
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<engine::ui::Image> img_icon;
    engine::Ref<engine::ui::Slider> slider_progress;
    engine::Ref<engine::ui::Text> txt_progress;
    const EquipInfo* equipInfo = nullptr;
    std::function<void(const EquipInfo*)> onClick;
    engine::Ref<BlackWhiteImage> blackWhiteIcon;

    void Initalize(const EquipInfo* info, std::function<void(const EquipInfo*)> handler);
    int32_t GetIntKey() const { return equipInfo ? equipInfo->intKey : 0; }
    void SetHasItem(bool has);
    void SetSelect(bool selected);
    void SetProgress(int32_t count);
    void OnClickSlot();

    void VisitFields(engine::FieldVisitor& v) override;
    // The template entry under `parent`, hidden; its click calls OnClickSlot.
    static UIBottomEquip_petSlot* CreateTemplate(engine::Transform* parent);
};

// Every definition of one equipment family in table order, each against the player's armour record of its key:
// owned or not, worn or not, and the copies held. A tap opens the equipment popup.
class UIBottomEquip_pet : public UIBottomEquipList<UIBottomEquip_petSlot> {
public:
    UIBottomEquip_pet() { equipType = EquipType::armor; }
    void InitializeObserver() override;
    void OnClickSlot(const EquipInfo* info) override;

    static UIBottomEquip_pet* Create(engine::Transform* parent);

private:
    bool Lists() const override;
    void CreateSlots() override;
    void RefreshSlots() override;
};

}  // namespace game
