#pragma once

#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Transform;
}
namespace engine::ui {
class Image;
class Slider;
class Text;
}  // namespace engine::ui

namespace game {

class BlackWhiteImage;
struct MissionRelicGroupInfo;

// One mission relic: its name, its icon in colour when owned, "0 / 1" or "1 / 1", the chapter it is won in and
// the stat it grants. The arrows step through the relics of the same chapter.
class UIMissionRelicDetailPopup : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> obj_arrowL;
    engine::Ref<engine::GameObject> obj_arrowR;
    engine::Ref<engine::ui::Text> txt_relicName;
    engine::Ref<engine::ui::Image> img_enchantIcon;
    engine::Ref<engine::ui::Slider> slider_enchantAmount;
    engine::Ref<engine::ui::Text> txt_enchantAmount;
    engine::Ref<engine::ui::Text> txt_dropInfo;
    engine::Ref<engine::GameObject> originalEnchantSlot;
    engine::Ref<engine::Transform> trans_have;
    engine::Ref<BlackWhiteImage> blackWhiteIcon;
    int32_t chapter = 0;
    int32_t relicIndex = 0;
    const MissionRelicGroupInfo* relicGroup = nullptr;

    void Open(int32_t chapter, int32_t relicIndex);
    void Close();
    bool IsShow() const { return panel && panel->activeSelf(); }
    void OnClickLeft();
    void OnClickRight();

    void VisitFields(engine::FieldVisitor& v) override;
    static UIMissionRelicDetailPopup* Create(engine::Transform* parent);
};

}  // namespace game
