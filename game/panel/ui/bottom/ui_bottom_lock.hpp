#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/core/observer/observer_messages.hpp"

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

// One member of the party in a locked stage, identified by (isPlayer, memberKey): the player by the costume it
// wears, a summon by its monster key.
struct BattleMemberInfo {
    bool isPlayer = false;
    int32_t memberKey = 0;
    double maxHealth = 0;
    double health = 0;
    double damage = 0;
};

// A row of the battle status strip.
class UIBottomLockSlot : public engine::Component {
public:
    engine::Ref<engine::ui::Image> img_icon;
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<engine::ui::Slider> slider_hp;
    engine::Ref<engine::ui::Slider> slider_damage;
    engine::Ref<engine::ui::Text> txt_damage;
    engine::Ref<BlackWhiteImage> blackWhiteIcon;
    // The record shown; the strip owns it.
    BattleMemberInfo* memberInfo = nullptr;

    void SetSlot(BattleMemberInfo* info, double totalDamage);
    void SetHealth(double health, double maxHealth);
    void SetDamage(double damage, double totalDamage);
    bool CheckSummonSkill(bool isPlayer, int32_t key) const;

    void VisitFields(engine::FieldVisitor& v) override;
};

// The battle status strip shown in place of the pages while the panel is locked: one row for the player and one
// per attached owned summon, with health, share of the run's damage and damage dealt, re-ordered by damage every
// half second. Health and damage arrive only as hub messages.
class UIBottomLock : public engine::Component {
public:
    static constexpr float RefreshInterval = 0.5f;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<UIBottomLockSlot> originalSlot;
    engine::Ref<engine::Transform> content;

    std::vector<engine::Ref<UIBottomLockSlot>> lockSlots;
    // Stable addresses: rows point at their record.
    std::vector<std::unique_ptr<BattleMemberInfo>> memberInfos;
    double totalDamage = 0;
    bool isShow = false;
    float refreshTime = 0;

    void InitializeObserver();
    void Open();
    void Close();
    void RefreshPlayerHealth(const PlayerHealthMessage& message);
    void RefreshSummonHealth(const SummonHealthMessage& message);
    void RefreshSummonDamage(const SummonDamageMessage& message);

    void Update() override;

    // Builds the strip filling `parent`, hidden.
    static UIBottomLock* Create(engine::Transform* parent);

private:
    void Bind(int child, std::unique_ptr<BattleMemberInfo> info);
};

}  // namespace game
