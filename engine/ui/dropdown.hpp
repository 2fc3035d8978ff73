#pragma once

#include <string>
#include <vector>

#include "engine/core/events.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {
struct Sprite;
}  // namespace engine

namespace engine::ui {

class Text;
class Image;
class RectTransform;

// A choice among options. A click opens a list built from `templateRect` (hidden; it holds one item, a toggle with
// `itemText`/`itemImage` inside, cloned per option) over everything else, with a blocker behind it that closes it.
// value is the chosen option, or -1 for none. onValueChanged runs on every change of value, whether the player
// picked an option or code set it.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        const Sprite* image = nullptr;
        void VisitFields(FieldVisitor& v);
    };

    Ref<RectTransform> templateRect;
    Ref<Text> captionText;
    Ref<Image> captionImage;
    Ref<Text> itemText;
    Ref<Image> itemImage;
    AuthoredEvent1<int> onValueChanged;

    const std::vector<OptionData>& options() const { return options_; }
    void SetOptions(std::vector<OptionData> options);
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& options);

    int value() const { return value_; }
    // Limited to -1 .. options - 1; notifies onValueChanged when it changes.
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    // The open list, for tests and tools: its item toggles in option order.
    GameObject* listObject() const { return list_.get(); }

    void OnPointerClick(PointerEventData& data) override;
    void Awake() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;

private:
    void Set(int v, bool notify);
    void OnSelectItem(int index);

    std::vector<OptionData> options_;
    int value_ = 0;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
};

}  // namespace engine::ui
