/*
 * Shows the cards attached to a piece of equipment and the chooser from which another card is
 * picked. A card slot keeps the monster, equipment and callback given to RefreshCard; its change
 * button hands slot index and equipment to that callback, and its detail button opens the shared
 * card detail popup in detach mode. The chooser reads the local player's summons on each Open, and
 * a tapped card opens the same popup in attach mode. It attaches nothing itself and closes when a
 * MonsterCardMessage arrives, provided InitializeObserver has been called.
 */
#include "game/panel/ui/popups/ui_equip_popup_card.hpp"

#include <vector>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/player/player.hpp"
#include "game/core/player/player_feedback.hpp"
#include "game/data/equip_info.hpp"
#include "game/data/scriptable_equip.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/popups/ui_card_detail_popup.hpp"
#include "game/panel/ui/util/panel_layout.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/startup/ui/ui_sprite_pivot_setter.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using engine::ui::Controls;
using player_detail::ShowText;

// Both infos are kept as raw pointers for the later clicks, so they must stay valid until the next
// refresh. All four values are stored before the early return for a null monster, because the
// change button also works on an empty slot.
void UIEquipPopup_cardSlot::RefreshCard(int32_t slotIndex, const MonsterInfo* monster, const EquipInfo* equip,
                                        std::function<void(int32_t, const EquipInfo*)> onChange) {
    cardSlotIndex = slotIndex;
    monsterInfo = monster;
    equipInfo = equip;
    onChangeCard = std::move(onChange);
    if (obj_has) obj_has->SetActive(monster != nullptr);
    if (obj_empty) obj_empty->SetActive(monster == nullptr);
    if (!monster) return;
    if (txt_name) txt_name->SetText(monster->GetCardName());
    if (img_preview && monster->spriteData) {
        const auto& idle = monster->spriteData->spriteInfos[0].sprites;
        // An empty frame list passes null, since calling front() on an empty vector is undefined.
        widgets::ShowSprite(img_preview, idle.empty() ? nullptr : &idle.front());
        if (preview_pivotSetter) preview_pivotSetter->ResetSpritePivot();
    }
}

void UIEquipPopup_cardSlot::OnClickChangeCard() {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    bool owned = false;
    // The dynamic type of equipInfo decides which of the player's collections is searched by
    // intKey. A null pointer fails both casts, so owned stays false and the click ends with the
    // message instead of a call to onChangeCard.
    if (dynamic_cast<const WeaponInfo*>(equipInfo))
        owned = player->GetEquipmentSlot(equipInfo->intKey) != nullptr;
    else if (dynamic_cast<const ArmorInfo*>(equipInfo))
        owned = player->GetArmorSlot(equipInfo->intKey) != nullptr;
    if (!owned) {
        ShowText("UIConst_EquipPopup_19");
        return;
    }
    if (onChangeCard) onChangeCard(cardSlotIndex, equipInfo);
}

void UIEquipPopup_cardSlot::OnClickDetail() {
    // An empty slot has no card to show.
    if (!monsterInfo) return;
    GameUIManager* ui = GameUIManager::Instance();
    if (ui && PanelScreens::Of(*ui).cardDetailPopup)
        PanelScreens::Of(*ui).cardDetailPopup->Open(monsterInfo, equipInfo, cardSlotIndex, CardDetailMode::detach);
}

// The handlers are registered under their names before the buttons that refer to them by string
// are built. The strings given to PanelLayout::Button must match the registered ones exactly.
UIEquipPopup_cardSlot* UIEquipPopup_cardSlot::Create(engine::Transform* parent, const char* name) {
    engine::MethodRegistry::Register<UIEquipPopup_cardSlot>("OnClickChangeCard",
                                                            &UIEquipPopup_cardSlot::OnClickChangeCard);
    engine::MethodRegistry::Register<UIEquipPopup_cardSlot>("OnClickDetail", &UIEquipPopup_cardSlot::OnClickDetail);
    engine::ui::Image* back = Controls::CreateImage(parent, name, PanelLayout::Row);
    auto* slot = back->gameObject()->AddComponent<UIEquipPopup_cardSlot>();
    engine::GameObject* has = PanelLayout::Fill(back->transform(), "obj_has");
    engine::ui::Button* detail = PanelLayout::Button(has->transform(), "btn_detail", "", slot, "OnClickDetail");
    // Stretched anchors make the size relative to the parent: in a slot 300 high the button is 300
    // - 70 = 230 high, and it sits 20 above the centre to leave the bottom edge to btn_change.
    Controls::Place(detail->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -70}, {0, 20});
    // Alpha zero hides the button's own image, so the row colour stays visible although the button
    // covers most of the slot.
    if (auto* image = detail->gameObject()->GetComponent<engine::ui::Image>()) image->color = engine::Color(0, 0, 0, 0);
    slot->img_preview = Controls::CreateImage(has->transform(), "img_preview", engine::Color(1, 1, 1, 1));
    Controls::Place(slot->img_preview->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {110, 110}, {0, -16});
    // The picture lies over btn_detail; if it took raycasts, a tap on it would not land on the
    // button.
    slot->img_preview->raycastTarget = false;
    // Character frames are 32 texels: a frame of that size fills the picture.
    slot->preview_pivotSetter = slot->img_preview->gameObject()->AddComponent<UISpritePivotSetter>();
    slot->preview_pivotSetter->defaultSize = 32;
    slot->txt_name = PanelLayout::Label(has->transform(), "txt_name", "", 18, engine::ui::TextAnchor::MiddleCenter);
    Controls::Place(slot->txt_name->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {-8, 28}, {0, 64});
    slot->obj_has = has;
    slot->obj_empty =
        PanelLayout::Label(back->transform(), "obj_empty", GameUtil::GetLocalizedText("UIConst_EquipPopup_CardEmpty"),
                           20, engine::ui::TextAnchor::MiddleCenter, PanelLayout::SubText)
            ->gameObject();
    // The label is anchored to the whole slot, not to obj_has, so the two looks can be switched
    // independently.
    Controls::Place(slot->obj_empty.get(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -60}, {0, 30});
    engine::ui::Button* change =
        PanelLayout::Button(back->transform(), "btn_change",
                            GameUtil::GetLocalizedText("UIConst_EquipPopup_CardChange"), slot, "OnClickChangeCard", 20);
    Controls::Place(change->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {-24, 48}, {0, 10});
    // A new slot starts with the empty look: obj_has is hidden and obj_empty stays as created
    // until RefreshCard chooses.
    has->SetActive(false);
    return slot;
}

// Cells are reused between refreshes, so an unfilled cell gets key 0 and a null handler to wipe
// the card it held before.
void UIEquipPopup_cardListSlot::SetSlot(int32_t key, std::function<void(int32_t)> handler) {
    monsterKey = key;
    onClick = std::move(handler);
}

// An unfilled cell has no handler, and this test makes a tap on it do nothing; calling an empty
// std::function would throw.
void UIEquipPopup_cardListSlot::OnClickSlot() {
    if (onClick) onClick(monsterKey);
}

// Only the widget references are named here. monsterKey and onClick are left out, and
// RefreshCardList sets them through SetSlot once the cells exist.
void UIEquipPopup_cardListSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("obj_hasSlot", obj_hasSlot);
    v.Field("obj_emptySlot", obj_emptySlot);
    v.Field("txt_monsterName", txt_monsterName);
    v.Field("txt_amount", txt_amount);
}

// Create does not call this. Until it has been called, card messages do not reach the list and it
// stays open after a card changes.
void UIEquipPopup_cardList::InitializeObserver() {
    ObserverManager::Instance().AddObserver<MonsterCardMessage>(
        ObserverCallback(this, &UIEquipPopup_cardList::RefreshEquipPopupMonsterCard));
}

// Slot index and equipment are remembered for OnClickSlot, which needs them when a card is tapped.
// The cells are rebuilt on each call, so the amounts are those held at this moment.
void UIEquipPopup_cardList::Open(int32_t slotIndex, const EquipInfo* equip) {
    if (panel) panel->SetActive(true);
    cardSlotIndex = slotIndex;
    equipInfo = equip;
    RefreshCardList();
}

void UIEquipPopup_cardList::Close() {
    if (panel) panel->SetActive(false);
}

// The content of the message is not read; its arrival alone closes the list, and the next Open
// builds fresh cells.
void UIEquipPopup_cardList::RefreshEquipPopupMonsterCard(const MonsterCardMessage&) { Close(); }

int32_t UIEquipPopup_cardList::CellCount(int32_t n) {
    // Integer division drops the started row before a full one is added: 29 cards give 24 + 6 = 30
    // cells, 30 cards give 36. MinSlotCount has to stay a multiple of SlotsPerRow, or short lists
    // would end in a broken row.
    return std::max(MinSlotCount, (n / SlotsPerRow) * SlotsPerRow + SlotsPerRow);
}

void UIEquipPopup_cardList::RefreshCardList() {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    // These pointers refer into player->summons and are used only during this call. The cells keep
    // the key instead, so a later change of the summons cannot leave them pointing at a moved
    // record.
    std::vector<const SummonSlot*> cards;
    for (const SummonSlot& s : player->summons)
        if (s.itemAmount > 0) cards.push_back(&s);
    const bool any = !cards.empty();
    if (obj_hasItems) obj_hasItems->SetActive(any);
    if (obj_empty) obj_empty->SetActive(!any);
    // Without cards the old cells are left as they are, because their parent obj_hasItems has just
    // been hidden.
    if (!any) return;
    const int32_t n = static_cast<int32_t>(cards.size());
    UIUtility::SetChildCount(originalSlot ? originalSlot->gameObject() : nullptr, CellCount(n), content.get());
    // The handlers capture a Ref and test it before use, rather than holding a bare this that
    // could outlive the list.
    engine::Ref<UIEquipPopup_cardList> self(this);
    for (int32_t j = 0; content && j < content->childCount(); ++j) {
        engine::GameObject* cell = content->GetChild(j)->gameObject();
        // The template cell is inactive, so its copies have to be switched on here.
        cell->SetActive(true);
        auto* slot = cell->GetComponent<UIEquipPopup_cardListSlot>();
        if (!slot) continue;
        // With 7 cards there are 30 cells: 0 to 6 are filled, 7 to 29 take the empty look.
        const bool filled = j < n;
        if (slot->obj_hasSlot) slot->obj_hasSlot->SetActive(filled);
        if (slot->obj_emptySlot) slot->obj_emptySlot->SetActive(!filled);
        if (!filled) {
            slot->SetSlot(0, nullptr);
            continue;
        }
        const SummonSlot& record = *cards[j];
        if (slot->txt_monsterName) {
            if (const MonsterInfo* monster = ScriptableMonster::Instance().FindMonsterInfo(record.intKey)) {
                slot->txt_monsterName->SetText(monster->GetName());
                slot->txt_monsterName->color = ScriptableEquip::GetGradeColor(monster->grade);
            } else {
                // A key with no monster info still fills a cell; the name is cleared so that a
                // reused cell does not show the previous card's name.
                slot->txt_monsterName->SetText("");
            }
        }
        if (slot->txt_amount) slot->txt_amount->SetText(std::to_string(record.itemAmount));
        slot->SetSlot(record.intKey, [self](int32_t key) {
            if (self) self->OnClickSlot(key);
        });
    }
}

// The two failures differ: without equipment no choice can succeed, so the list closes, while an
// unknown monster only shows a message and leaves the other cards open to choice. On success the
// list also stays open behind the detail popup.
void UIEquipPopup_cardList::OnClickSlot(int32_t monsterKey) {
    if (!equipInfo) {
        ShowText("UIConst_EquipPopup_19");
        Close();
        return;
    }
    const MonsterInfo* monster = ScriptableMonster::Instance().FindMonsterInfo(monsterKey);
    if (!monster) {
        ShowText("UIConst_CommonError_1");
        return;
    }
    GameUIManager* ui = GameUIManager::Instance();
    if (ui && PanelScreens::Of(*ui).cardDetailPopup)
        PanelScreens::Of(*ui).cardDetailPopup->Open(monster, equipInfo, cardSlotIndex, CardDetailMode::attach);
}

// The component sits on the root, which stays active; Open and Close switch only the panel below
// it.
UIEquipPopup_cardList* UIEquipPopup_cardList::Create(engine::Transform* parent) {
    engine::MethodRegistry::Register<UIEquipPopup_cardListSlot>("OnClickSlot", &UIEquipPopup_cardListSlot::OnClickSlot);
    engine::MethodRegistry::Register<UIEquipPopup_cardList>("Close", &UIEquipPopup_cardList::Close);
    engine::GameObject* root = PanelLayout::Fill(parent, "UIEquipPopup_cardList");
    auto* list = root->AddComponent<UIEquipPopup_cardList>();
    engine::ui::Image* back = PanelLayout::Panel(root->transform(), "panel", PanelLayout::Backdrop);
    list->panel = back->gameObject();
    engine::ui::Button* close = PanelLayout::Button(back->transform(), "btn_close", "X", list, "Close", 24);
    Controls::Place(close->gameObject(), {1, 1}, {1, 1}, {1, 1}, {64, 52}, {-8, -8});
    // The area is 76 shorter than the panel and shifted down by 34, so its top edge lies 72 below
    // the panel's top. That clears the close button, which reaches down to 8 + 52 = 60.
    engine::GameObject* has =
        widgets::Area(back->transform(), "obj_hasItems", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -76}, {0, -34});
    list->obj_hasItems = has;
    list->content = PanelLayout::GridList(has->transform(), "scroll", {96, 110}, 4, 6);
    list->obj_empty =
        PanelLayout::Label(back->transform(), "obj_empty", GameUtil::GetLocalizedText("UIConst_EquipPopup_CardNone"),
                           22, engine::ui::TextAnchor::MiddleCenter, PanelLayout::SubText)
            ->gameObject();
    Controls::Place(list->obj_empty.get(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});

    // The template hangs under the root and not under content, where it would be counted and
    // filled as a cell. Its size repeats the one given to GridList, so change both together.
    engine::GameObject* cell = widgets::Area(root->transform(), "originalSlot", {0, 1}, {0, 1}, {0, 1}, {96, 110});
    auto* slot = cell->AddComponent<UIEquipPopup_cardListSlot>();
    engine::ui::Button* button = PanelLayout::Button(cell->transform(), "btn_cell", "", slot, "OnClickSlot");
    Controls::Place(button->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    if (auto* image = button->gameObject()->GetComponent<engine::ui::Image>()) image->color = PanelLayout::Row;
    engine::GameObject* filled = PanelLayout::Fill(cell->transform(), "obj_hasSlot");
    slot->obj_hasSlot = filled;
    slot->txt_monsterName =
        PanelLayout::Label(filled->transform(), "txt_monsterName", "", 16, engine::ui::TextAnchor::MiddleCenter);
    // The name takes the upper half of the cell and the amount the lower half, split at anchor
    // 0.5.
    Controls::Place(slot->txt_monsterName->gameObject(), {0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {-6, 0});
    slot->txt_amount = PanelLayout::Label(filled->transform(), "txt_amount", "", 18,
                                          engine::ui::TextAnchor::MiddleCenter, PanelLayout::Accent);
    Controls::Place(slot->txt_amount->gameObject(), {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0});
    slot->obj_emptySlot =
        PanelLayout::Panel(cell->transform(), "obj_emptySlot", engine::Color(0, 0, 0, 0.3f))->gameObject();
    // The shade over an unfilled cell lets taps through to btn_cell, whose handler is then empty.
    slot->obj_emptySlot->GetComponent<engine::ui::Image>()->raycastTarget = false;
    cell->SetActive(false);
    list->originalSlot = slot;
    back->gameObject()->SetActive(false);
    return list;
}

}  // namespace game
