#pragma once

#include <chrono>
#include <functional>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class ShopPackageInfo;

// One package of the restore list; its button hands the package to the popup.
class UIRestorePackagePopupSlot : public engine::Component {
public:
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<engine::ui::Image> img_icon;
    const ShopPackageInfo* packageInfo = nullptr;
    std::function<void(const ShopPackageInfo*)> onClick;

    void Initialize(const ShopPackageInfo* package, std::function<void(const ShopPackageInfo*)> callback);
    void OnClickSlot();
    void VisitFields(engine::FieldVisitor& v) override;
};

// Lists the packages the character has a record of but was never granted, and restores one after a confirmation
// when the store holds it as bought. One restore may start every ten minutes of this run.
class UIRestorePackagePopup : public engine::Component {
public:
    static constexpr int32_t restoreWaitMinutes = 10;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> obj_hasItem;
    engine::Ref<engine::GameObject> obj_empty;
    engine::Ref<engine::GameObject> originalSlot;
    engine::Ref<engine::Transform> content;
    std::chrono::system_clock::time_point lastRestoreTime = std::chrono::system_clock::time_point::min();

    void Open();
    void OnClickSlot(const ShopPackageInfo* package);
    void Close();
    bool IsShow() const;

    static UIRestorePackagePopup* Create(engine::Transform* parent);
};

}  // namespace game
