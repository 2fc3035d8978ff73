#pragma once

#include <string>

#include "engine/core/ref.hpp"
#include "engine/ui/recycling_list.hpp"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace game {

// One blocked nickname in the options window's list, with its unblock button.
class UIBanUserSlot : public engine::ui::ScrollEntry<std::string> {
public:
    engine::Ref<engine::ui::Text> NameText;
    engine::Ref<engine::ui::Button> Btn_UnLockButton;

    void UpdateScrollObject(const std::string& nickname, int32_t itemIndex) override;
    void OnClickUnblock();
    void VisitFields(engine::FieldVisitor& v) override;

    // The entry template, inactive, under the parent.
    static UIBanUserSlot* CreateTemplate(engine::Transform* parent);

private:
    // The nickname as given; the label shows it escaped.
    std::string nickname_;
};

}  // namespace game
