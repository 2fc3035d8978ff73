#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/data/skill_table_info.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class BlackWhiteImage;

// One row of a skill list: the skill's picture and name, and either when it is learned or when it upgrades.
class UISummonPopup_SummonInfoSlot : public engine::Component {
public:
    engine::Ref<engine::ui::Image> img_summonPortrait;
    engine::Ref<engine::ui::Text> txt_summonName;
    engine::Ref<engine::ui::Text> txt_summonDesc;
    engine::Ref<engine::ui::Text> txt_upgradeLevel;
    engine::Ref<engine::GameObject> obj_upgradeEnd;
    engine::Ref<engine::GameObject> obj_disable;
    engine::Ref<BlackWhiteImage> blackWhiteIcon;
    int32_t slotIndex = 0;
    std::function<void(int32_t)> detailAction;

    void SetSlot(int32_t index, const SkillTableInfo& row, int32_t level, int32_t bonusLevel,
                 std::function<void(int32_t)> action);
    void OnClickDetail();
    void VisitFields(engine::FieldVisitor& v) override;

    // The template row under `parent`, hidden.
    static UISummonPopup_SummonInfoSlot* CreateTemplate(engine::Transform* parent);
};

}  // namespace game
