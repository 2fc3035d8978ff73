/*
 * Gathers the player's miscellaneous belongings from many separate records into one flat list and
 * draws it in a grid of reused cells. CollectEntries runs the Add methods in display order, each
 * turning one source into EtcEntry values with a kind, key, amount and icon. RefreshSlots sizes
 * the grid, fills a cell per entry and blanks the rest. Each filled cell keeps its entry's kind
 * and key, and OnClickEntry uses that pair to look the item up again and pick a popup. What a key
 * means depends on its kind: a record key for some, a table position for others, so the Add
 * methods and OnClickEntry must agree.
 */
#include "game/panel/ui/equip/ui_bottom_equip_etc.hpp"

#include <algorithm>
#include <string>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite.hpp"
#include "engine/text/utf.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/player/player.hpp"
#include "game/crafting/ui/crafting_screens.hpp"
#include "game/crafting/ui/ui_card_box_detail_popup.hpp"
#include "game/data/content_info.hpp"
#include "game/data/game_util.hpp"
#include "game/data/mission_item_kinds.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/data/scriptable_equip.hpp"
#include "game/dungeons/tables/scriptable_dungeon_kinds.hpp"
#include "game/missions/tables/scriptable_mission.hpp"
#include "game/missions/tables/scriptable_mission_item.hpp"
#include "game/monsters/scriptable_custom_monster.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/popups/ui_card_detail_popup.hpp"
#include "game/panel/ui/popups/ui_content_item_detail_popup.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

namespace {

using EtcEntry = UIBottomEquip_etc::EtcEntry;

// Name and grade are left at their defaults; the card and portal methods fill in what they need
// afterwards.
EtcEntry Entry(ItemType kind, int32_t key, int64_t amount, const SpriteRef& icon, bool saved) {
    EtcEntry e;
    e.kind = kind;
    e.key = key;
    e.amount = amount;
    e.icon = icon;
    e.isSaved = saved;
    return e;
}

// Shared by saved and unsaved contents. Records with no amount left, or whose index the contents
// table does not know, produce no entry.
void AddContentRecords(const std::vector<ContentResourceSlot>& records, bool saved, std::vector<EtcEntry>& list) {
    for (const ContentResourceSlot& slot : records) {
        if (slot.Amount <= 0) continue;
        if (const ContentInfo* info = ScriptableContents::GetContentInfo(slot.Index))
            list.push_back(Entry(ItemType::content, slot.Index, slot.Amount, info->image, saved));
    }
}

}  // namespace

// Called again on every refresh, because cells are reused and the same cell may stand for another
// item next time.
void UIBottomEquip_etcSlot::SetClickDelegate(ItemType itemKind, int32_t itemKey,
                                             std::function<void(ItemType, int32_t)> handler) {
    kind = itemKind;
    key = itemKey;
    onClick = std::move(handler);
}

void UIBottomEquip_etcSlot::OnClickSlot() {
    if (onClick) onClick(kind, key);
}

void UIBottomEquip_etcSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("obj_has", obj_has);
    v.Field("obj_empty", obj_empty);
    v.Field("obj_etcItem", obj_etcItem);
    v.Field("obj_cardItem", obj_cardItem);
    v.Field("obj_warning", obj_warning);
    v.Field("img_etcIcon", img_etcIcon);
    v.Field("txt_cardName", txt_cardName);
    v.Field("img_cardIcon", img_cardIcon);
    v.Field("txt_amount", txt_amount);
}

void UIBottomEquip_etc::Open() {
    // The base call comes first because RefreshList does nothing unless CanRefresh holds, and that
    // needs isShow.
    UIBottomEquip_base::Open();
    RefreshList();
}

void UIBottomEquip_etc::Close() { UIBottomEquip_base::Close(); }

void UIBottomEquip_etc::InitializeObserver() {
    ObserverManager::Instance().AddObserver<MonsterCardMessage>(
        ObserverCallback(this, &UIBottomEquip_etc::OnMonsterCardChanged));
}

void UIBottomEquip_etc::OnMonsterCardChanged(const MonsterCardMessage&) {
    // A message that arrives while the list or its owner is hidden is dropped; Open refreshes the
    // list when it is shown again.
    if (CanRefresh()) RefreshList();
}

void UIBottomEquip_etc::RefreshList() {
    if (CanRefresh()) RefreshSlots();
}

// Integer division counts the full rows and one more row is added, so there is always at least one
// empty cell after the entries. If a row held 5, both 10 and 12 entries would give 15 cells.
// MinSlotCount keeps a short list from looking cut off.
int32_t UIBottomEquip_etc::CellCount(int32_t entries) {
    return std::max(SlotsPerRow * (entries / SlotsPerRow) + SlotsPerRow, MinSlotCount);
}

// Lengths are in UTF-16 units, not bytes, so a Hangul syllable counts as one. Six units stay as
// they are; a name of seven or more becomes its first five and two dots, never longer than seven.
std::string UIBottomEquip_etc::CardName(const std::string& name) {
    if (engine::Utf16Length(name) < 7) return name;
    return engine::TruncateUtf16(name, 5) + "..";
}

// The order of these calls is the order of the cells. Unsaved contents and portals come first, and
// they are the entries that carry the warning mark. Contents are added from two separate records,
// so one item can appear twice, once unsaved and once saved.
std::vector<EtcEntry> UIBottomEquip_etc::CollectEntries(Player& player) {
    std::vector<EtcEntry> list;
    AddNotSavedContents(player, list);
    AddMonsterPortals(player, list);
    AddEnchantStone(player, list);
    AddMonsterCards(player, list);
    AddContents(player, list);
    AddMissionItems(player, list);
    AddMainMissionItems(player, list);
    AddTrainerItems(player, list);
    AddCollectTools(player, list);
    AddSummonDungeonItem(player, list);
    return list;
}

void UIBottomEquip_etc::RefreshSlots() {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    const std::vector<EtcEntry> entries = CollectEntries(*player);
    const auto n = static_cast<int32_t>(entries.size());
    // CellCount exceeds the number of entries, so the grid has room for every one of them.
    UIUtility::SetChildCount(originalSlot ? originalSlot->gameObject() : nullptr, CellCount(n), content.get());
    // The handler stays in the cells after this method returns, so it holds a Ref and tests it at
    // the click instead of relying on a bare this.
    engine::Ref<UIBottomEquip_etc> self(this);
    auto click = [self](ItemType kind, int32_t key) {
        if (self) self->OnClickEntry(kind, key);
    };
    for (int32_t c = 0; content && c < content->childCount(); ++c) {
        auto* cell = content->GetChild(c)->gameObject()->GetComponent<UIBottomEquip_etcSlot>();
        if (!cell) continue;
        cell->gameObject()->SetActive(true);
        // Cells past the last entry stay visible as empty frames. They show obj_empty and skip the
        // rest of the loop, so entries is never read out of range.
        if (c >= n) {
            widgets::Show(cell->obj_has, false);
            widgets::Show(cell->obj_empty, true);
            continue;
        }
        widgets::Show(cell->obj_has, true);
        widgets::Show(cell->obj_empty, false);
        const EtcEntry& e = entries[static_cast<size_t>(c)];
        // Cards and portals use the card layout, with a shortened name in the colour of the grade;
        // all other kinds show only an icon.
        const bool card = e.kind == ItemType::monsterCard || e.kind == ItemType::monsterPortal;
        widgets::Show(cell->obj_cardItem, card);
        widgets::Show(cell->obj_etcItem, !card);
        if (card) {
            if (cell->txt_cardName) {
                cell->txt_cardName->SetText(CardName(e.name));
                cell->txt_cardName->color = ScriptableEquip::GetGradeColor(e.grade);
            }
            widgets::ShowSprite(cell->img_cardIcon.get(), e.icon);
        } else {
            widgets::ShowSprite(cell->img_etcIcon.get(), e.icon);
        }
        widgets::Show(cell->obj_warning, !e.isSaved);
        if (cell->txt_amount) cell->txt_amount->SetText(std::to_string(e.amount));
        cell->SetClickDelegate(e.kind, e.key, click);
    }
}

void UIBottomEquip_etc::AddNotSavedContents(Player& player, std::vector<EtcEntry>& list) {
    AddContentRecords(player.notSaveContentResources, false, list);
}

void UIBottomEquip_etc::AddContents(Player& player, std::vector<EtcEntry>& list) {
    AddContentRecords(player.ContentResources, true, list);
}

// Portals are always entered as unsaved. They share one icon, so the monster's name tells them
// apart, and their grade stays at the default.
void UIBottomEquip_etc::AddMonsterPortals(Player& player, std::vector<EtcEntry>& list) {
    const SpriteRef& icon = ScriptableMonster::Instance().monsterPortalIcon;
    for (const ContentResourceSlot& slot : player.monsterPortalResources) {
        if (slot.Amount <= 0) continue;
        const CustomMonsterInfo* monster = ScriptableCustomMonster::Instance().GetCustomMonsterInfo(slot.Index);
        if (!monster) continue;
        EtcEntry e = Entry(ItemType::monsterPortal, slot.Index, slot.Amount, icon, false);
        e.name = monster->GetName();
        list.push_back(std::move(e));
    }
}

// The player's stones are a plain counter and not a content record, so this builds a content entry
// from the counter. OnClickEntry makes the same distinction when it reads the amount held.
void UIBottomEquip_etc::AddEnchantStone(Player& player, std::vector<EtcEntry>& list) {
    if (player.enchantStone < 1) return;
    if (const ContentInfo* info = ScriptableContents::GetContentInfo(ScriptableContents::EnchantStoneIndex))
        list.push_back(
            Entry(ItemType::content, ScriptableContents::EnchantStoneIndex, player.enchantStone, info->image, true));
}

void UIBottomEquip_etc::AddMonsterCards(Player& player, std::vector<EtcEntry>& list) {
    const ScriptableMonster& monsters = ScriptableMonster::Instance();
    for (const SummonSlot& slot : player.summons) {
        // A summon record can exist without any cards, so only those with a positive itemAmount
        // are listed.
        if (slot.itemAmount <= 0) continue;
        const MonsterInfo* monster = monsters.FindMonsterInfo(slot.intKey);
        if (!monster) continue;
        EtcEntry e = Entry(ItemType::monsterCard, slot.intKey, slot.itemAmount, monsters.monsterCardIcon, true);
        e.name = monster->GetName();
        e.grade = monster->grade;
        list.push_back(std::move(e));
    }
}

void UIBottomEquip_etc::AddMissionItems(Player& player, std::vector<EtcEntry>& list) {
    const ScriptableMissionItem& items = ScriptableMissionItem::Instance();
    for (const ProgressMissionSlot& slot : player.progressMissions) {
        const BaseMissionItemInfo* info = items.Find(slot.IntKey);
        if (!info || slot.Progress <= 0) continue;
        // The concrete type of the mission item decides the entry. Both item missions show
        // Progress as the amount, so a progress of 3 reads 3. A talk mission shows a single item,
        // and only if getMissionItem is set; other types add nothing.
        if (const auto* single = dynamic_cast<const ItemMissionItemInfo*>(info))
            list.push_back(Entry(ItemType::missionItem, slot.IntKey, slot.Progress, single->itemImage, true));
        else if (const auto* multi = dynamic_cast<const ItemMissionItemMultiInfo*>(info))
            list.push_back(Entry(ItemType::missionItem, slot.IntKey, slot.Progress, multi->itemImage, true));
        else if (const auto* talk = dynamic_cast<const TalkMissionItemInfo*>(info); talk && talk->getMissionItem)
            list.push_back(Entry(ItemType::missionItem, slot.IntKey, 1, talk->missionItemImage, true));
    }
}

// The two end positions are looked up once and then reused, so calling this on each refresh is
// cheap. A later change to the mission table would not be picked up.
void UIBottomEquip_etc::CacheMissionOrders() {
    if (isMissionOrderCached) return;
    const ScriptableMission& missions = ScriptableMission::Instance();
    necronomEndOrder = missions.GetMainMissionIndex(NecronomEndMissionKey);
    charmEndOrder = missions.GetMainMissionIndex(CharmEndMissionKey);
    isMissionOrderCached = true;
}

// The key is the enum value itself, which OnClickEntry uses as an index into mainMissionItemInfos.
UIBottomEquip_etc::EtcEntry UIBottomEquip_etc::CreateMainMissionEntry(MainMissionItem item, const SpriteRef& icon) {
    return Entry(ItemType::mainMissionItem, static_cast<int32_t>(item), 1, icon, true);
}

// Compares positions in the main mission order, not mission keys. Each item has its own span in
// that order, and the entry comes and goes as the player's position moves through it.
void UIBottomEquip_etc::AddMainMissionItems(Player& player, std::vector<EtcEntry>& list) {
    CacheMissionOrders();
    const ScriptableMission& missions = ScriptableMission::Instance();
    const int32_t cur = missions.GetMainMissionIndex(player.GetMainMissionSlot());
    const std::vector<int32_t>& idx = Player::GetMainMissionItemIndexes();
    const std::vector<MainMissionItemInfo>& infos = missions.mainMissionItemInfos;
    constexpr auto count = static_cast<size_t>(MainMissionItem::max);
    // An infos element is picked by item value, so if either table is shorter than the enum no
    // main mission item is listed.
    if (idx.size() < count || infos.size() < count) return;
    auto add = [&](MainMissionItem item) {
        list.push_back(CreateMainMissionEntry(item, infos[static_cast<size_t>(item)].itemIcon));
    };
    // Items 0 to 3 appear one by one at their own start and leave together after necronomEndOrder.
    // If item 2 started at 10 and the end were 20, it would show from 10 through 20 and be gone at
    // 21.
    if (cur <= necronomEndOrder)
        for (int32_t k = 0; k <= 3; ++k)
            if (cur >= idx[static_cast<size_t>(k)]) add(static_cast<MainMissionItem>(k));
    if (cur >= idx[5] && cur <= charmEndOrder) add(MainMissionItem::charm);
    // The stone shows at exactly one position, while the clothes below have no end and stay from
    // their start onwards.
    if (cur == idx[6]) add(MainMissionItem::enterStone);
    if (cur >= idx[4]) add(MainMissionItem::clothes);
}

void UIBottomEquip_etc::AddTrainerItems(Player& player, std::vector<EtcEntry>& list) {
    const ScriptableDungeonTrainer* trainer = ScriptableDungeonTrainer::Instance();
    if (!trainer) return;
    // A grade of 3 lists icons 0, 1 and 2. The size check stops a grade higher than the number of
    // icons from reading past them.
    for (int32_t i = 0; i < player.TamerGrade; ++i)
        if (i < static_cast<int32_t>(trainer->itemIcons.size()))
            list.push_back(Entry(ItemType::trainer, i, 1, trainer->itemIcons[static_cast<size_t>(i)], true));
}

void UIBottomEquip_etc::AddCollectTools(Player& player, std::vector<EtcEntry>& list) {
    const auto& tools = ScriptableContents::Instance().collectToolInfos;
    // Tools depend on the player's level alone. The key is the position in the table, so it keeps
    // its meaning even when tools in between are left out.
    for (size_t i = 0; i < tools.size(); ++i)
        if (tools[i].minLevel <= player.level)
            list.push_back(Entry(ItemType::collectTool, static_cast<int32_t>(i), 1, tools[i].icon, true));
}

void UIBottomEquip_etc::AddSummonDungeonItem(Player& player, std::vector<EtcEntry>& list) {
    const DungeonSlot* slot = player.GetDungeonSlot(SummonDungeonIndex);
    const ScriptableDungeonSummon* summon = ScriptableDungeonSummon::Instance();
    if (!slot || slot->Score < 1 || !summon) return;
    // The dungeon slot's Score serves as the amount, which is why a score below 1 adds no entry.
    list.push_back(Entry(ItemType::dungeonItem, SummonDungeonIndex, slot->Score, summon->summonDungeonItemIcon, true));
}

// Kinds with their own popup or texts are handled in the switch and return there. The rest fall
// through to the item lookup at the end. Without a player or UI manager the click does nothing.
void UIBottomEquip_etc::OnClickEntry(ItemType kind, int32_t key) {
    Player* player = Player::localPlayer.get();
    GameUIManager* ui = GameUIManager::Instance();
    if (!player || !ui) return;
    UIContentItemDetailPopup* detail = PanelScreens::Of(*ui).contentItemDetailPopup.get();
    // Common path for entries described by an icon and two texts. Those with no item record pass
    // null; only the portal passes one, and only it is marked usable.
    auto general = [detail](ItemInfoPtr item, const SpriteRef& icon, const std::string& name, const std::string& desc,
                            bool usable) {
        if (detail) detail->OpenMissionItem(std::move(item), icon, name, desc, 1, 1, usable);
    };
    switch (kind) {
        case ItemType::monsterCard:
            if (PanelScreens::Of(*ui).cardDetailPopup)
                PanelScreens::Of(*ui).cardDetailPopup->Open(ScriptableMonster::Instance().FindMonsterInfo(key), true);
            return;
        case ItemType::missionItem:
            if (detail) detail->OpenMissionItem(key);
            return;
        case ItemType::mainMissionItem: {
            const auto& infos = ScriptableMission::Instance().mainMissionItemInfos;
            // For this kind and for tools the key is a table position, so it is checked before
            // indexing and a bad one opens nothing.
            if (key < 0 || key >= static_cast<int32_t>(infos.size())) return;
            const MainMissionItemInfo& info = infos[static_cast<size_t>(key)];
            general(nullptr, info.itemIcon, GameUtil::GetLocalizedText(info.itemName),
                    GameUtil::GetLocalizedText(info.itemDesc), false);
            return;
        }
        case ItemType::trainer: {
            const ScriptableDungeonTrainer* trainer = ScriptableDungeonTrainer::Instance();
            SpriteRef icon;
            // Here the range check guards only the icon: with a key outside the table the popup
            // still opens, with an empty sprite.
            if (trainer && key >= 0 && key < static_cast<int32_t>(trainer->itemIcons.size()))
                icon = trainer->itemIcons[static_cast<size_t>(key)];
            general(nullptr, icon, ScriptableDungeonTrainer::GetTrainerItemName(key),
                    ScriptableDungeonTrainer::GetTrainerItemDesc(), false);
            return;
        }
        case ItemType::collectTool: {
            const auto& tools = ScriptableContents::Instance().collectToolInfos;
            if (key < 0 || key >= static_cast<int32_t>(tools.size())) return;
            const auto& tool = tools[static_cast<size_t>(key)];
            general(nullptr, tool.icon, tool.GetName(), tool.GetDescription(), false);
            return;
        }
        case ItemType::dungeonItem: {
            const ScriptableDungeonSummon* summon = ScriptableDungeonSummon::Instance();
            if (key != SummonDungeonIndex || !summon) return;
            general(nullptr, summon->summonDungeonItemIcon, GameUtil::GetLocalizedText("ItemName_SummonDungeonItem"),
                    GameUtil::GetLocalizedText("ItemDesc_SummonDungeonItem"), false);
            return;
        }
        case ItemType::monsterPortal: {
            ScriptableCustomMonster& table = ScriptableCustomMonster::Instance();
            const CustomMonsterInfo* monster = table.GetCustomMonsterInfo(key);
            if (!monster) return;
            general(ItemInfoPtr(table.GetMonsterPortalItemInfo(key)), ScriptableMonster::Instance().monsterPortalIcon,
                    monster->GetPortalName(), GameUtil::GetLocalizedText("UIConst_MonsterPortal_02"), true);
            return;
        }
        default:
            break;
    }
    // Reached by kinds without a case above, contents among them. An item that cannot be found
    // opens nothing.
    const ItemInfoPtr item = GameUtil::GetItemInfo(kind, key);
    if (!item) return;
    // A card box is also a content item, so it is picked out by its type before the general detail
    // popup is considered.
    if (const auto* box = dynamic_cast<const CardBoxContentItem*>(item.get())) {
        if (auto* cardBoxDetailPopup = CraftingScreens::Get().cardBoxDetailPopup.get()) cardBoxDetailPopup->Open(box);
        return;
    }
    // The amount is read from the player at the click, so it can differ from the number the cell
    // was last drawn with.
    const int64_t held = item->intKey == ScriptableContents::EnchantStoneIndex
                             ? player->enchantStone
                             : player->GetContentResourceAmount(item->intKey);
    if (detail) detail->Open(item.get(), held);
}

}  // namespace game
