/*
 * Shows one monster card in a popup and carries out the action its opener allowed. Both Open
 * overloads store what they are given and end in Refresh, which fills the widgets and picks the
 * action button from the mode. A tab click runs Refresh again on the stored card. Attach, detach
 * and divide first go through Ask, and the confirmed callback calls the local player and closes
 * the popup. The card and equipment are held as plain pointers, so both must stay alive while the
 * popup uses them.
 */
#include "game/panel/ui/popups/ui_card_detail_popup.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/player/player.hpp"
#include "game/data/content_info.hpp"
#include "game/data/equip_info.hpp"
#include "game/data/game_util.hpp"
#include "game/dungeons/number_text.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/panel/ui/popups/ui_equip_popup.hpp"
#include "game/ui/alarm_popup.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/system_message.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

namespace {

// With no UI manager or no alarm popup, no question appears and the callback is dropped, so the
// action does not happen.
void Ask(const char* term, std::function<void()> confirmed) {
    GameUIManager* ui = GameUIManager::Instance();
    if (ui && HudScreens::Of(*ui).alarmPopup)
        HudScreens::Of(*ui).alarmPopup->Open(GameUtil::GetLocalizedText(term), true, std::move(confirmed));
}

}  // namespace

void UICardDetailPopup::Open(const MonsterInfo* monster, bool divisionMode) {
    widgets::Show(panel, true);
    // Clearing the equipment makes ConfirmCardSlot return at once, whatever cardSlotIndex still
    // holds. The tab stays as it was last left.
    equipInfo = nullptr;
    Refresh(monster, divisionMode ? CardDetailMode::division : CardDetailMode::disable);
}

void UICardDetailPopup::Open(const MonsterInfo* monster, const EquipInfo* equip, int32_t cardSlot,
                             CardDetailMode openMode) {
    widgets::Show(panel, true);
    equipInfo = equip;
    cardSlotIndex = cardSlot;
    // Set before Refresh, which reads it for the tabs and the stat lines. A null equip fails the
    // cast and so starts on the armour tab.
    isWeaponTab = dynamic_cast<const WeaponInfo*>(equip) != nullptr;
    Refresh(monster, openMode);
}

void UICardDetailPopup::Close() { widgets::Show(panel, false); }

bool UICardDetailPopup::IsShow() const { return panel && panel->activeSelf(); }

// Each tab is a pair of objects with one showing: true shows tab_weapon_on with tab_armor_off,
// false the other two.
void UICardDetailPopup::SetTab(bool weapon) {
    widgets::Show(tab_weapon_on, weapon);
    widgets::Show(tab_armor_off, weapon);
    widgets::Show(tab_weapon_off, !weapon);
    widgets::Show(tab_armor_on, !weapon);
}

void UICardDetailPopup::Refresh(const MonsterInfo* monster, CardDetailMode openMode) {
    SetTab(isWeaponTab);
    monsterInfo = monster;
    mode = openMode;
    // The four buttons share one place in the window, and mode holds a single value, so one of
    // them shows at a time.
    widgets::Show(obj_attachButton, mode == CardDetailMode::attach);
    widgets::Show(obj_detachButton, mode == CardDetailMode::detach);
    widgets::Show(obj_divisionButton, mode == CardDetailMode::division);
    widgets::Show(obj_disableButton, mode == CardDetailMode::disable);
    // With a null card the tabs and buttons above are already updated, while the portrait, texts
    // and stat lines keep their earlier content.
    if (!monster) return;
    if (mode == CardDetailMode::division) {
        // The box depends on the card's grade. The "+1" matches the count of 1 that DivideCard
        // puts in its message.
        if (const CardBoxContentItem* box = ScriptableMonster::GetCardBoxByGrade(*monster)) {
            widgets::ShowSprite(img_divisionButton, box->GetSmallIcon());
            if (txt_divisionButton) txt_divisionButton->SetText("+1");
        }
    }
    widgets::ShowSprite(img_icon, monster->portait);
    if (txt_name) txt_name->SetText(monster->GetCardName());
    if (txt_amount) {
        const Player* player = Player::localPlayer.get();
        const int32_t held = player ? player->GetMonsterCardAmount(monster->intKey) : 0;
        txt_amount->SetText(engine::Format(GameUtil::GetLocalizedText("UIConst_CardDetail_Owned"),
                                           NumberText::Format(static_cast<double>(held))));
    }
    // The first list depends on the card itself, the second only on its grade. Both also depend on
    // the tab, which is why OnClickTab runs a whole Refresh. Both use the same row template.
    UIEquipPopup_enchantStatSlot::ShowLines(ScriptableMonster::GetCardEquipStatLines(*monster, isWeaponTab),
                                            originalEnchantSlot.get(), trans_attach.get());
    UIEquipPopup_enchantStatSlot::ShowLines(ScriptableMonster::GetCardOwnStatLines(monster->grade, isWeaponTab),
                                            originalEnchantSlot.get(), trans_have.get());
}

void UICardDetailPopup::OnClickTab(int tab) {
    // Index 0 is the weapon tab and any other index is armour, matching the order in which Create
    // lists the tabs.
    isWeaponTab = tab == 0;
    Refresh(monsterInfo, mode);
}

void UICardDetailPopup::ConfirmCardSlot(const char* term, bool withCard) {
    engine::Ref<Player> player(Player::localPlayer.get());
    // Nothing is asked unless there is a player, a card, equipment and a slot index of 0 or 1.
    if (!player || !monsterInfo || !equipInfo || (cardSlotIndex != 0 && cardSlotIndex != 1)) return;
    // The callback can run after this function has returned, so it captures Refs and tests them
    // before use.
    engine::Ref<UICardDetailPopup> self(this);
    Ask(term, [self, player, withCard] {
        if (!self) return;
        // The popup's card, equipment and slot as they are when the player confirms.
        if (player && self->equipInfo) {
            // Detaching uses the same player calls as attaching, with a null card.
            const MonsterInfo* card = withCard ? self->monsterInfo : nullptr;
            // The equipment's own type decides the call, not isWeaponTab: the user may be looking
            // at the armour tab while the card goes into a weapon.
            if (dynamic_cast<const WeaponInfo*>(self->equipInfo))
                player->AttachWeaponMonsterCard(self->cardSlotIndex, *self->equipInfo, card);
            else
                player->AttachArmorMonsterCard(self->cardSlotIndex, *self->equipInfo, card);
        }
        self->Close();
    });
}

void UICardDetailPopup::OnClickAttach() { ConfirmCardSlot("UIConst_EquipPopup_22", true); }

void UICardDetailPopup::OnClickDettach() { ConfirmCardSlot("UIConst_EquipPopup_21", false); }

void UICardDetailPopup::OnClickDivision() {
    engine::Ref<UICardDetailPopup> self(this);
    Ask("UIConst_EquipPopup_23", [self] {
        if (self) self->DivideCard();
    });
}

void UICardDetailPopup::DivideCard() {
    Player* player = Player::localPlayer.get();
    if (player && monsterInfo) {
        // The count is read before and after the split to learn whether it took place. Going from
        // 5 to 4 shows the message; staying at 5 shows none. The popup closes either way.
        const int32_t before = player->GetMonsterCardAmount(monsterInfo->intKey);
        player->DivisionMonsterCard(monsterInfo);
        // The split is told with what it gave, as any item got is.
        const CardBoxContentItem* box = ScriptableMonster::GetCardBoxByGrade(*monsterInfo);
        UISystemMessage* messages = UISystemMessage::Instance();
        if (box && messages && player->GetMonsterCardAmount(monsterInfo->intKey) < before)
            messages->CreateMessagePopup(
                engine::Format(GameUtil::GetLocalizedText("UIConst_GotItem"), box->GetName(), 1));
    }
    Close();
}

void UICardDetailPopup::OpenDropInfo() { widgets::Show(dropInfoPanel, true); }

void UICardDetailPopup::CloseDropInfo() { widgets::Show(dropInfoPanel, false); }

void UICardDetailPopup::VisitFields(engine::FieldVisitor& v) {
    // The widget references are visited here; the card, equipment, slot, mode and tab are not.
    Component::VisitFields(v);
    v.Field("panel", panel);
    v.Field("img_icon", img_icon);
    v.Field("txt_name", txt_name);
    v.Field("txt_amount", txt_amount);
    v.Field("tab_weapon_on", tab_weapon_on);
    v.Field("tab_weapon_off", tab_weapon_off);
    v.Field("tab_armor_on", tab_armor_on);
    v.Field("tab_armor_off", tab_armor_off);
    v.Field("originalEnchantSlot", originalEnchantSlot);
    v.Field("trans_attach", trans_attach);
    v.Field("trans_have", trans_have);
    v.Field("obj_attachButton", obj_attachButton);
    v.Field("obj_detachButton", obj_detachButton);
    v.Field("obj_divisionButton", obj_divisionButton);
    v.Field("obj_disableButton", obj_disableButton);
    v.Field("img_divisionButton", img_divisionButton);
    v.Field("txt_divisionButton", txt_divisionButton);
    v.Field("dropInfoPanel", dropInfoPanel);
}

}  // namespace game
