#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/recycling_list.hpp"

namespace engine {
class Transform;
}  // namespace engine

namespace engine::ui {
class Button;
class Dropdown;
class InputField;
class ScrollRect;
class Slider;
class Text;
class Toggle;
}  // namespace engine::ui

namespace uidemo {

// One line of the sample list: shows the number of its record.
class SampleRow : public engine::ui::ScrollEntry<int> {
public:
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<engine::ui::Text> txt_index;

    void UpdateScrollObject(const int& item, int32_t itemIndex) override;
    void VisitFields(engine::FieldVisitor& v) override;
};

// The row template: one line of the list, built under parent and left inactive.
engine::GameObject* BuildSampleRow(engine::Transform* parent);

// A popup built in code with every standard control: its parts are typed members, its buttons call its own
// methods.
class SamplePopup : public engine::Component {
public:
    static constexpr int kRowCount = 1000;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::ui::Text> txt_title;
    engine::Ref<engine::ui::Text> txt_desc;
    engine::Ref<engine::ui::Toggle> tg_sound;
    engine::Ref<engine::ui::Slider> sl_volume;
    engine::Ref<engine::ui::Text> txt_volume;
    engine::Ref<engine::ui::InputField> input_name;
    engine::Ref<engine::ui::Dropdown> dd_language;
    engine::Ref<engine::ui::ScrollRect> dynamicScrollRect;
    engine::Ref<engine::GameObject> originalSlot;
    engine::Ref<engine::ui::Button> btn_ok;
    engine::Ref<engine::ui::Button> btn_cancel;
    engine::Ref<engine::ui::Text> txt_status;

    // Builds the popup under a canvas.
    static SamplePopup* Create(engine::Transform* canvas);

    void Open();
    void Close();
    void OnClickOk();
    void OnClickCancel();
    void JumpToRow(int index);
    int rowViewCount() const { return rowList_.rowViewCount(); }

    void VisitFields(engine::FieldVisitor& v) override;

private:
    void Build();
    void ShowStatus(const std::string& text);

    engine::ui::RecyclingScrollList<int> rowList_;
};

// Registers the popup's button methods for authored bindings.
void RegisterSamplePopupMethods();

}  // namespace uidemo
