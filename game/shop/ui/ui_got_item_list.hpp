#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/data/item_info.hpp"
#include "game/data/item_type.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class DropItemMessage;
class KillMonsterCountMessage;

// A row of the tally: one item kind and index with the amount got since the last clear.
struct GotItemRow {
    ItemType itemType = ItemType::content;
    int32_t index = 0;
    double amount = 0;
    ItemInfoPtr GetItemInfo() const;
};

// One row of the got-item list: what its icon and amount show.
class UIGotItemList_Slot : public engine::Component {
public:
    engine::Ref<engine::ui::Image> img_icon;
    engine::Ref<engine::ui::Text> txt_amount;
    ItemType itemType = ItemType::content;
    int32_t index = 0;

    void SetSlot(const GotItemRow& row);
    void SetAmount(double amount);

    void VisitFields(engine::FieldVisitor& v) override;
};

// The left window's tab of what the local player has got from monsters outside dungeons since the clear button was
// last pressed: one row per item with the summed amount, the monsters killed and the time passed. After ten hours it
// stops counting and shows the limit in red until it is cleared. Nothing of it is saved.
class UIGotItemList : public engine::Component {
public:
    using GotItemInfo = GotItemRow;
    static constexpr double maxTime = 36000.0;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::ui::Text> txt_killMonster;
    engine::Ref<engine::ui::Text> txt_time;
    engine::Ref<engine::Transform> itemContent;
    engine::Ref<UIGotItemList_Slot> originalSlot;

    std::vector<GotItemInfo> gotItemInfos;
    int32_t killMonsterCount = 0;
    double startTime = 0;
    bool isShow = false;
    float refreshTimer = 0.0f;
    bool isTimeOver = false;

    void Initialize();
    void InitializeObserver();
    void Open();
    void Close();
    void OnClickClear();
    void AddDropItem(const DropItemMessage& message);
    void AddDropItem(ItemType itemType, int32_t index, double amount);
    void AddKillMonsterCount(const KillMonsterCountMessage& message);
    void ResetItemSlot();
    void RefreshTimeText();
    bool IsTimeOver();
    // The whole seconds since the last clear, halves to the even neighbour.
    int64_t ElapsedWholeSeconds() const;

    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;

    static UIGotItemList* Create(engine::Transform* parent);
    static void RegisterMethods();

private:
    bool OverTheLimit() { return isTimeOver || IsTimeOver(); }
    void WriteKillCount();
    bool observing_ = false;
};

}  // namespace game
