/*
 * Shows the battle status of the player and the attached summons, ranked by damage. Open rebuilds
 * one BattleMemberInfo record and one row per member; the observers then write incoming health and
 * damage into the records only. Update sorts the records at a fixed interval and binds them to the
 * rows again, and this is when the bars change. Rows hold plain pointers to records owned by
 * memberInfos, so both lists are cleared and refilled together.
 */
#include "game/panel/ui/bottom/ui_bottom_lock.hpp"

#include <algorithm>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/player/player.hpp"
#include "game/data/costume_info.hpp"
#include "game/data/scriptable_costume.hpp"
#include "game/dungeons/number_text.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/monsters/summon.hpp"
#include "game/panel/ui/util/panel_layout.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

// Binds the row to a record it does not own and redraws the whole row. A null record only unbinds
// it and leaves the old picture in place.
void UIBottomLockSlot::SetSlot(BattleMemberInfo* info, double totalDamage) {
    memberInfo = info;
    if (!info) return;
    if (info->isPlayer) {
        if (const CostumeInfo* costume = ScriptableCostume::Instance().GetCostumeInfo(info->memberKey))
            widgets::ShowSprite(img_icon, costume->image);
        if (Player* player = Player::localPlayer.get(); player && txt_name) txt_name->SetText(player->GetName());
    } else if (const MonsterInfo* monster = ScriptableMonster::Instance().FindMonsterInfo(info->memberKey)) {
        widgets::ShowSprite(img_icon, monster->portait);
        if (txt_name) txt_name->SetText(monster->GetName());
    }
    SetHealth(info->health, info->maxHealth);
    SetDamage(info->damage, totalDamage);
}

void UIBottomLockSlot::SetHealth(double health, double maxHealth) {
    // At zero health or below, the icon switches to its other look and the bar is set to empty
    // without dividing.
    if (health > 0) {
        UIUtility::SetOwnedImage(true, img_icon.get(), blackWhiteIcon);
        if (slider_hp) slider_hp->SetValueWithoutNotify(static_cast<float>(health / maxHealth));
    } else {
        UIUtility::SetOwnedImage(false, img_icon.get(), blackWhiteIcon);
        if (slider_hp) slider_hp->SetValueWithoutNotify(0);
    }
}

void UIBottomLockSlot::SetDamage(double damage, double totalDamage) {
    if (txt_damage) txt_damage->SetText(NumberText::Format(damage));
    // The bar shows the member's part of the total: 30 out of 120 gives 0.25. Before any damage
    // both are zero, and the test avoids 0 / 0, which would give NaN.
    const float share = damage == 0 && totalDamage == 0 ? 0.0f : static_cast<float>(damage / totalDamage);
    if (slider_damage) slider_damage->SetValueWithoutNotify(share);
}

// Matches on kind as well as key, because a costume index and a monster key can be the same
// number.
bool UIBottomLockSlot::CheckSummonSkill(bool isPlayer, int32_t key) const {
    return memberInfo && memberInfo->isPlayer == isPlayer && memberInfo->memberKey == key;
}

void UIBottomLockSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("img_icon", img_icon);
    v.Field("txt_name", txt_name);
    v.Field("slider_hp", slider_hp);
    v.Field("slider_damage", slider_damage);
    v.Field("txt_damage", txt_damage);
}

void UIBottomLock::InitializeObserver() {
    ObserverManager& hub = ObserverManager::Instance();
    hub.AddObserver<PlayerHealthMessage>(ObserverCallback(this, &UIBottomLock::RefreshPlayerHealth));
    hub.AddObserver<SummonHealthMessage>(ObserverCallback(this, &UIBottomLock::RefreshSummonHealth));
    hub.AddObserver<SummonDamageMessage>(ObserverCallback(this, &UIBottomLock::RefreshSummonDamage));
}

void UIBottomLock::Open() {
    // Health and damage gathered in an earlier showing are dropped, so each opening starts its
    // ranking from zero.
    lockSlots.clear();
    memberInfos.clear();
    totalDamage = 0;
    refreshTime = 0;
    if (panel) panel->SetActive(true);
    isShow = true;
    Player* player = Player::localPlayer.get();
    if (!player) return;
    int count = 1;
    // Counts only attached slots that lead to an owned summon. The loop below skips by the same
    // test, so row numbers and row count agree: three slots with one empty give 1 + 2 = 3 rows.
    for (const AttachSummonSlot& slot : player->attachSummons)
        if (player->FindSummonSlot(slot.Value)) ++count;
    UIUtility::SetChildCount(originalSlot ? originalSlot->gameObject() : nullptr, count, content.get());

    auto self = std::make_unique<BattleMemberInfo>();
    self->isPlayer = true;
    self->memberKey = player->AttachCostumeIndex;
    // The player's bar starts full, whatever the current health is, and is corrected by the next
    // PlayerHealthMessage.
    self->health = self->maxHealth = player->HealthMax();
    Bind(0, std::move(self));
    int child = 1;
    for (const AttachSummonSlot& slot : player->attachSummons) {
        const SummonSlot* owned = player->FindSummonSlot(slot.Value);
        if (!owned) continue;
        auto member = std::make_unique<BattleMemberInfo>();
        const MonsterInfo* monster = ScriptableMonster::Instance().FindMonsterInfo(owned->intKey);
        // Without a definition the slot's own key is used, so the member still gets a row and a
        // key to match messages by.
        member->memberKey = monster ? monster->intKey : owned->intKey;
        Bind(child++, std::move(member));
    }
}

// Returns without keeping the record if the row or its component is missing. Otherwise both lists
// grow by one, which keeps row i and record i side by side.
void UIBottomLock::Bind(int child, std::unique_ptr<BattleMemberInfo> info) {
    if (!content || child >= static_cast<int>(content->childCount())) return;
    engine::Transform* row = content->GetChild(child);
    auto* slot = row->gameObject()->GetComponent<UIBottomLockSlot>();
    if (!slot) return;
    slot->SetSlot(info.get(), 0);
    row->gameObject()->SetActive(true);
    lockSlots.emplace_back(slot);
    // Moving the unique_ptr leaves the record at the same address, so the pointer given to SetSlot
    // above stays good.
    memberInfos.push_back(std::move(info));
}

void UIBottomLock::Close() {
    if (panel) panel->SetActive(false);
    isShow = false;
}

void UIBottomLock::RefreshPlayerHealth(const PlayerHealthMessage& message) {
    // Messages that arrive while the strip is hidden are ignored, as the next Open builds new
    // records.
    if (!isShow) return;
    Player* player = Player::localPlayer.get();
    if (!player) return;
    for (auto& slot : lockSlots) {
        // The search goes by the bound record and not by row position, since sorting moves members
        // between rows.
        if (!slot || !slot->CheckSummonSkill(true, player->AttachCostumeIndex)) continue;
        slot->memberInfo->maxHealth = message.healthMax;
        slot->memberInfo->health = message.health;
        return;
    }
}

void UIBottomLock::RefreshSummonHealth(const SummonHealthMessage& message) {
    if (!isShow) return;
    for (auto& slot : lockSlots) {
        if (!slot || !slot->CheckSummonSkill(false, message.summonKey)) continue;
        slot->memberInfo->maxHealth = message.healthMax;
        slot->memberInfo->health = message.health;
        return;
    }
}

void UIBottomLock::RefreshSummonDamage(const SummonDamageMessage& message) {
    if (!isShow) return;
    bool isPlayer = false;
    int32_t key = 0;
    // The dealer's type decides which kind of key to look for: the costume index for a player, the
    // monster key for a summon.
    if (auto* player = dynamic_cast<Player*>(message.dealer)) {
        isPlayer = true;
        key = player->AttachCostumeIndex;
    } else if (auto* summon = dynamic_cast<Summon*>(message.dealer)) {
        key = summon->GetIntKey();
    }
    // The total is taken over from the message as it stands, while each member's own damage is
    // added up here.
    totalDamage = message.totalDamage;
    for (auto& slot : lockSlots)
        if (slot && slot->CheckSummonSkill(isPlayer, key)) slot->memberInfo->damage += message.damage;
}

void UIBottomLock::Update() {
    if (!isShow) return;
    refreshTime += engine::Time::deltaTime();
    // Redraws at most once per RefreshInterval, however many messages arrive in between.
    if (refreshTime < RefreshInterval) return;
    refreshTime = 0;
    // Highest damage first. The stable sort keeps members with equal damage in their present
    // order, so rows do not swap places without cause.
    std::stable_sort(memberInfos.begin(), memberInfos.end(),
                     [](const auto& a, const auto& b) { return a->damage > b->damage; });
    // Binds each row to the record now at its rank; the rows themselves never move.
    for (size_t i = 0; i < lockSlots.size() && i < memberInfos.size(); ++i)
        if (lockSlots[i]) lockSlots[i]->SetSlot(memberInfos[i].get(), totalDamage);
}

namespace {

engine::ui::Slider* Bar(engine::Transform* parent, const char* name, engine::Color fill, float y) {
    engine::ui::Slider* slider = PanelLayout::Bar(parent, name, fill);
    // Stretches with the row but 250 narrower and shifted 20 to the right: in a row 600 wide the
    // bar runs from 145 to 495, leaving room for the icon.
    engine::ui::Controls::Place(slider->gameObject(), {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-250, 14}, {20, y});
    return slider;
}

}  // namespace

UIBottomLock* UIBottomLock::Create(engine::Transform* parent) {
    using engine::ui::Controls;
    engine::GameObject* root = PanelLayout::Fill(parent, "UIBottomLock");
    auto* lock = root->AddComponent<UIBottomLock>();
    engine::ui::Image* back = PanelLayout::Panel(root->transform(), "panel", PanelLayout::Backdrop);
    lock->panel = back->gameObject();
    engine::GameObject* list = PanelLayout::Fill(back->transform(), "content", 16);
    auto* layout = list->AddComponent<engine::ui::VerticalLayoutGroup>();
    layout->spacing = 8;
    layout->childControlHeight = false;
    layout->childForceExpandHeight = false;
    lock->content = list->transform();

    // The template hangs from the root, outside content, so it is not counted among the rows that
    // Bind looks up by index.
    engine::GameObject* row = widgets::Area(root->transform(), "originalSlot", {0, 1}, {1, 1}, {0.5f, 1}, {0, 96});
    auto* slot = row->AddComponent<UIBottomLockSlot>();
    // The background lets pointer events through.
    PanelLayout::Panel(row->transform(), "bg", PanelLayout::Row)->raycastTarget = false;
    engine::ui::Image* icon = Controls::CreateImage(row->transform(), "img_icon", engine::Color(1, 1, 1, 1));
    Controls::Place(icon->gameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {80, 80}, {8, 0});
    slot->img_icon = icon;
    slot->txt_name = PanelLayout::Label(row->transform(), "txt_name", "", 22);
    Controls::Place(slot->txt_name->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-300, 32}, {100, -6});
    slot->txt_damage = PanelLayout::Label(row->transform(), "txt_damage", "0", 22, engine::ui::TextAnchor::MiddleRight,
                                          PanelLayout::Accent);
    Controls::Place(slot->txt_damage->gameObject(), {1, 1}, {1, 1}, {1, 1}, {180, 32}, {-12, -6});
    slot->slider_hp = Bar(row->transform(), "slider_hp", engine::Color(0.35f, 0.85f, 0.4f, 1), -4);
    slot->slider_damage = Bar(row->transform(), "slider_damage", PanelLayout::Accent, -28);
    // The template stays hidden; Bind switches on each row that it fills.
    row->SetActive(false);
    lock->originalSlot = slot;
    // Hides the panel until Open; the root stays active.
    back->gameObject()->SetActive(false);
    return lock;
}

}  // namespace game
