#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/skills/ui/ui_skillbar_slot.hpp"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class BaseContentItem;
class ItemInfo;
class Player;

// The strip of skill and quick-item buttons on the play screen. It shows the local player's skills and quick items
// and their cooldowns, refreshing ten times a second, and turns presses into the player's own operations; it reacts
// to no game event.
class UISkillbar : public engine::Component {
public:
    static constexpr float kRefreshInterval = 0.1f;

    // Button i stands for the local player's skill i; the one at the summon-stone skill's index is a stone button.
    std::vector<engine::Ref<UISkillbarSlot>> skillBarSlots;
    // Index 0: the skill item; every other index: the chosen potion.
    std::vector<engine::Ref<UISkillbarItemSlot>> skillBarItemSlots;
    int32_t pressedSlotIndex = -1;
    bool pressedIsSkill = false;
    float refreshTimer = 0;

    void Awake() override;
    void Update() override;

    void OnPointerDownSlot(int32_t index, bool isSkill);
    void OnPointerUpSlot(int32_t index, bool isSkill);
    void OnClickSkillQuickSlot(int index);
    void OnClickItemQuickSlot(int index);
    static void UseSlot(Player& player, int32_t index, bool isSkill, bool feedback);

    // Builds the bar at the bottom right of a canvas: skill buttons for skills 0 to skillCount - 1 (a stone button
    // at the summon-stone skill's index) and itemCount quick-item buttons.
    static UISkillbar* Create(engine::Transform* parent, int32_t skillCount = 7, int32_t itemCount = 2);
    static void RegisterMethods();

    void VisitFields(engine::FieldVisitor& v) override;

private:
    void RefreshTick(float deltaTime);
    void RefreshSkillSlot(Player& player, UISkillbarSlot* button, int32_t index);
    void RefreshItemSlot(Player& player, UISkillbarItemSlot* button, int32_t index);
    void ShowItemInSlot(Player& player, UISkillbarItemSlot& button, MonsterItemSlotType kind, const ItemInfo& item);
    void ClearSlot(UISkillbarSlot& button);
    void ClearItemSlot(UISkillbarSlot& button);
    void RepeatHeldSlot();
};

}  // namespace game
