#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/panel/ui/bottom/ui_bottom_base.hpp"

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
class Player;
struct MonsterInfo;
struct SummonSlot;

// One entry of the owned-summon grid: portrait, shortened name in its element's colour, level (or copies while
// mixing) and the attached mark.
class UIBottomSkillListSlot : public engine::Component {
public:
    static constexpr size_t NameUnits = 5;

    engine::Ref<engine::ui::Image> img_icon;
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<engine::ui::Text> txt_level;
    engine::Ref<engine::GameObject> obj_select;
    engine::Ref<engine::GameObject> obj_hasSlot;
    engine::Ref<engine::GameObject> obj_emptySlot;
    const MonsterInfo* monsterInfo = nullptr;
    std::function<void(int32_t)> clickAction;
    engine::Ref<BlackWhiteImage> blackWhiteIcon;
    const SummonSlot* summonSlot = nullptr;

    void Initialize(Player& player, const SummonSlot* slot, const MonsterInfo* monster,
                    std::function<void(int32_t)> action);
    void InitializeEmptySlot();
    void SetHasItem(bool has);
    void SetSelect(const Player& player);
    void SetMixSlot(bool mix);
    void OnClickSlot();
    int32_t GetIntKey() const;
    void VisitFields(engine::FieldVisitor& v) override;
};

// One of the two attach slots.
class UIBottomSkillSlot : public engine::Component {
public:
    engine::Ref<engine::GameObject> obj_empty;
    engine::Ref<engine::GameObject> obj_attach;
    engine::Ref<engine::ui::Image> img_icon;
    bool isAttach = false;
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<engine::ui::Text> txt_element;
};

// The summon page: the two attach slots and the grid of owned summons; opens the summon popup, picks the slot a
// monster goes into when both are taken, and serves the monster mix popup as its picker.
class UIBottomSummon : public UIBottomBase {
public:
    static constexpr int32_t minListSlotCount = 35;

    std::vector<engine::Ref<UIBottomSkillSlot>> attachSlots;
    engine::Ref<engine::Transform> summonListContent;
    engine::Ref<UIBottomSkillListSlot> originalListSlot;
    engine::Ref<engine::GameObject> obj_cancelAttachSlot;
    bool isAttachMode = false;
    int32_t attachMonsterKey = 0;
    bool isMixState = false;
    std::vector<const MonsterInfo*> summonList;
    bool hasSummonList = false;

    void InitializeObserver() override;
    void Open() override;
    void Close() override;
    void OnClickAttachSlot(int index);
    void CancelAttachSlot() { EndAttachSlot(); }
    void OnClickMix();
    void CloseMonsterMix();
    void StartAttachSlot(int32_t monsterKey);
    void EndAttachSlot();
    void SetMonsterMixState(bool mix, bool refreshSlots);
    void OnClickSlot(int32_t monsterKey);
    UIBottomSkillListSlot* GetMonsterSlot_EnableAttach();
    UIBottomSkillListSlot* GetMonsterSlot_FirstMonster();
    void ChangeAttachSummon(const AttachSummonMessage& message);
    void ChangeSummonList(const SummonListMessage& message);

    static UIBottomSummon* Create(engine::Transform* parent);
    static void RegisterMethods();

private:
    void RefreshContents();
    void RefreshAttachSlots(Player& player);
    void RefreshSummonList(Player& player);
};

}  // namespace game
