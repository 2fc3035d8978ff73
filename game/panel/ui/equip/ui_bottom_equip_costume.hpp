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
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class BlackWhiteImage;
class CostumeInfo;
class UISpritePivotSetter;

// One costume of the list: its character picture (looping its first animation when owned, a grey still when
// not), chapter label, name and the worn mark.
class UIBottomEquip_costumeSlot : public engine::Component {
public:
    static constexpr float BaseFrameTime = 0.25f;
    static constexpr float FrameTimeJitter = 0.05f;

    engine::Ref<engine::GameObject> obj_select;
    engine::Ref<engine::ui::Text> txt_grade;
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<engine::ui::Image> img_preview;
    engine::Ref<UISpritePivotSetter> pivotSetter;
    engine::Ref<engine::ui::Button> btn_detailButton;
    const CostumeInfo* costumeInfo = nullptr;
    std::function<void(const EquipInfo*)> onClick;
    bool hasItem = false;
    float frameTimer = 0;
    float frameTime = BaseFrameTime;
    int32_t frameIndex = 0;
    engine::Ref<BlackWhiteImage> grayImage;

    void Initalize(const CostumeInfo* costume, std::function<void(const EquipInfo*)> handler);
    void SetHasItem(bool has);
    void SetSelect(bool selected);
    int32_t GetIntKey() const;
    static std::string GetChapterName(int32_t number);
    void OnClickSlot();
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;
};

// Every costume of the table, owned or not, in table order; a tap opens the costume popup.
class UIBottomEquip_costume : public UIBottomEquipList<UIBottomEquip_costumeSlot> {
public:
    UIBottomEquip_costume() { equipType = EquipType::costume; }
    void InitializeObserver() override;
    void OnClickSlot(const EquipInfo* info) override;

    static UIBottomEquip_costume* Create(engine::Transform* parent);

private:
    bool Lists() const override { return equipType == EquipType::costume; }
    void CreateSlots() override;
    void RefreshSlots() override;
};

}  // namespace game
