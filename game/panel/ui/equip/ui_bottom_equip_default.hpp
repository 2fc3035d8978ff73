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

// One cell of an equipment list: icon (grey when not owned), grade, level, copies towards a mix and the worn mark.
class UIBottomEquip_defaultSlot : public engine::Component {
public:
    engine::Ref<engine::ui::Image> img_icon;
    engine::Ref<engine::ui::Text> txt_level;
    engine::Ref<engine::ui::Text> txt_grade;
    engine::Ref<engine::ui::Slider> slider_progress;
    engine::Ref<engine::ui::Text> txt_progress;
    engine::Ref<engine::GameObject> obj_select;
    const EquipInfo* equipInfo = nullptr;
    std::function<void(const EquipInfo*)> onClick;
    engine::Ref<BlackWhiteImage> grayImage;

    void Initalize(const EquipInfo* info, std::function<void(const EquipInfo*)> handler);
    void SetHasItem(bool has);
    void SetLevel(int32_t level);
    void SetProgress(int32_t count);
    // Copies held: against a mix of five, or against MAX for a piece that does not mix; shown up to 9999.
    static void ShowCopies(bool mixable, int32_t count, engine::ui::Slider* slider, engine::ui::Text* text);
    void SetAttachItem(bool attached);
    int32_t GetIntKey() const { return equipInfo ? equipInfo->intKey : 0; }
    void OnClickSlot();

    void VisitFields(engine::FieldVisitor& v) override;
    // The template cell of the equipment lists, under `parent`, hidden; its click calls OnClickSlot.
    static UIBottomEquip_defaultSlot* CreateTemplate(engine::Transform* parent);
};

// Every weapon or every armour piece of the table, owned or not, in table order; a tap opens the equipment popup.
class UIBottomEquip_default : public UIBottomEquipList<UIBottomEquip_defaultSlot> {
public:
    void InitializeObserver() override;
    void OnClickSlot(const EquipInfo* info) override;

    static UIBottomEquip_default* Create(engine::Transform* parent, EquipType type);

private:
    bool Lists() const override { return equipType == EquipType::weapon || equipType == EquipType::armor; }
    void CreateSlots() override;
    void RefreshSlots() override;
};

}  // namespace game
