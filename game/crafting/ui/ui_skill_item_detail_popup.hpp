#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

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

class SkillItemContentData;
class UICraftPopup_sourceSlot;
class UITextSlot;

// Shows one skill item (food): its icon and name, the ingredients of its recipe against what the player holds,
// how many times it could be made, its description and what its skill does. It changes nothing.
class UISkillItemDetailPopup : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<engine::ui::Image> img_icon;
    engine::Ref<engine::ui::Slider> slider_amount;
    engine::Ref<engine::ui::Text> txt_amount;
    engine::Ref<UICraftPopup_sourceSlot> originalSourceSlot;
    engine::Ref<engine::Transform> contentSourceSlot;
    engine::Ref<UITextSlot> originalTextSlot;
    engine::Ref<engine::Transform> contentItemInfo;
    engine::Ref<engine::Transform> contentSkillTooltip;

    void Open(const SkillItemContentData& skillItem);
    void Close();
    bool IsShow() const;

    static UISkillItemDetailPopup* Create(engine::Transform* parent);
};

}  // namespace game
