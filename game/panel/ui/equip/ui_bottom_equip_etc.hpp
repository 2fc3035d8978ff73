#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/data/item_type.hpp"
#include "game/data/sprite_ref.hpp"
#include "game/panel/ui/equip/ui_bottom_equip_base.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class Player;

// One cell of the other-items grid: an icon look or a card look (monster cards and portals), the amount and a
// warning mark on holdings that are not saved.
class UIBottomEquip_etcSlot : public engine::Component {
public:
    engine::Ref<engine::GameObject> obj_has, obj_empty;
    engine::Ref<engine::GameObject> obj_etcItem, obj_cardItem;
    engine::Ref<engine::GameObject> obj_warning;
    engine::Ref<engine::ui::Image> img_etcIcon;
    engine::Ref<engine::ui::Text> txt_cardName;
    engine::Ref<engine::ui::Image> img_cardIcon;
    engine::Ref<engine::ui::Text> txt_amount;
    ItemType kind = ItemType::content;
    int32_t key = 0;
    std::function<void(ItemType, int32_t)> onClick;

    void SetClickDelegate(ItemType itemKind, int32_t itemKey, std::function<void(ItemType, int32_t)> handler);
    void OnClickSlot();

    void VisitFields(engine::FieldVisitor& v) override;
    // The template cell under `parent`, hidden; its click calls OnClickSlot.
    static UIBottomEquip_etcSlot* CreateTemplate(engine::Transform* parent);
};

// The player's holdings other than equipment, seven to a row in a fixed order of sources: content resources (not
// saved first), monster portals, enchant stones, monster cards, mission items, main-mission items, trainer items,
// collect tools and the summon dungeon's item. A tap opens the detail popup that suits the holding.
class UIBottomEquip_etc : public UIBottomEquip_base {
public:
    static constexpr int32_t NecronomEndMissionKey = 106;
    static constexpr int32_t CharmEndMissionKey = 95;
    static constexpr int32_t SlotsPerRow = 7;
    static constexpr int32_t MinSlotCount = 70;
    static constexpr int32_t SummonDungeonIndex = 3;

    enum class MainMissionItem : int32_t {
        necronom_1 = 0,
        necronom_2 = 1,
        necronom_3 = 2,
        necronom_4 = 3,
        clothes = 4,
        charm = 5,
        enterStone = 6,
        max = 7
    };

    struct EtcEntry {
        ItemType kind = ItemType::content;
        int32_t key = 0;
        int64_t amount = 0;
        SpriteRef icon;
        std::string name;
        int32_t grade = 0;
        bool isSaved = true;
    };

    engine::Ref<UIBottomEquip_etcSlot> originalSlot;
    engine::Ref<engine::Transform> content;
    bool isMissionOrderCached = false;
    int32_t necronomEndOrder = 0;
    int32_t charmEndOrder = 0;

    void Open() override;
    void InitializeObserver() override;
    void RefreshList() override;
    void Close() override;
    void OnMonsterCardChanged(const MonsterCardMessage& message);
    void OnClickEntry(ItemType kind, int32_t key);

    // The grid's cell count for n entries: at least ten rows, always a free cell after the last entry.
    static int32_t CellCount(int32_t entries);
    // A card cell's name: seven or more UTF-16 units show the first five and "..".
    static std::string CardName(const std::string& name);
    // Every holding the grid shows, in its order.
    std::vector<EtcEntry> CollectEntries(Player& player);
    static EtcEntry CreateMainMissionEntry(MainMissionItem item, const SpriteRef& icon);

    static UIBottomEquip_etc* Create(engine::Transform* parent);

private:
    void RefreshSlots();
    void AddNotSavedContents(Player& player, std::vector<EtcEntry>& list);
    void AddMonsterPortals(Player& player, std::vector<EtcEntry>& list);
    void AddEnchantStone(Player& player, std::vector<EtcEntry>& list);
    void AddMonsterCards(Player& player, std::vector<EtcEntry>& list);
    void AddContents(Player& player, std::vector<EtcEntry>& list);
    void AddMissionItems(Player& player, std::vector<EtcEntry>& list);
    void AddMainMissionItems(Player& player, std::vector<EtcEntry>& list);
    void AddTrainerItems(Player& player, std::vector<EtcEntry>& list);
    void AddCollectTools(Player& player, std::vector<EtcEntry>& list);
    void AddSummonDungeonItem(Player& player, std::vector<EtcEntry>& list);
    void CacheMissionOrders();
};

}  // namespace game
