/*
 * Runs the bar of skill and quick-item buttons and turns presses into actions of the local player.
 * Presses and clicks go through UseSlot, which routes them to a skill, the food item or the
 * potion. On a timer, RefreshTick redraws the slots from the player's state and then repeats the
 * slot still held down, so the refresh interval also sets the repeat rate. Create builds the
 * buttons under an inactive root, and activating it lets Awake connect the press handlers to the
 * bar.
 */
#include "game/skills/ui/ui_skillbar.hpp"

#include <string>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/player/player.hpp"
#include "game/core/skills/scriptable_skill.hpp"
#include "game/core/skills/skill_slot.hpp"
#include "game/data/content_info.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "game/ui/ui_player_controller.hpp"

namespace game {

using engine::Color;
using engine::ui::Controls;

void UISkillbar::Awake() {
    // -1 means that no slot is held.
    pressedSlotIndex = -1;
    for (size_t i = 0; i < skillBarSlots.size(); ++i) {
        UISkillbarSlot* slot = skillBarSlots[i].get();
        if (!slot || !slot->pressSkilSlot) continue;
        slot->pressSkilSlot->SetEnabled(true);
        // The press handler is given its slot's position in the list, which is also the index into
        // the player's skills.
        slot->pressSkilSlot->SetUISkillbar(this, static_cast<int32_t>(i), true);
    }
}

void UISkillbar::Update() { RefreshTick(engine::Time::deltaTime()); }

// The slot is remembered before it is used, so a press acts at once and then repeats from
// RefreshTick until it is released.
void UISkillbar::OnPointerDownSlot(int32_t index, bool isSkill) {
    pressedSlotIndex = index;
    pressedIsSkill = isSkill;
    if (Player* player = Player::localPlayer.get()) UseSlot(*player, index, isSkill, true);
}

void UISkillbar::OnPointerUpSlot(int32_t index, bool) {
    // Releasing a slot that is no longer the held one changes nothing: with slot 2 pressed and
    // then slot 3, letting go of 2 leaves 3 repeating.
    if (index == pressedSlotIndex) pressedSlotIndex = -1;
}

void UISkillbar::OnClickSkillQuickSlot(int index) {
    if (Player* player = Player::localPlayer.get()) UseSlot(*player, index, true, true);
}

void UISkillbar::OnClickItemQuickSlot(int index) {
    if (Player* player = Player::localPlayer.get()) UseSlot(*player, index, false, true);
}

// Does nothing for a negative index or a skill index past the player's list. For items, index 0 is
// the food slot and any higher index the potion slot.
void UISkillbar::UseSlot(Player& player, int32_t index, bool isSkill, bool feedback) {
    if (index < 0) return;
    if (!isSkill) {
        // The item operations show their messages whatever the caller asked.
        if (index == 0)
            player.TryUseContentData_SkillItem(UIOption::useFoodIntKey, true);
        else
            player.TryUseContentItem_Potion(UIOption::usePotionIntKey, true);
        return;
    }
    if (index >= static_cast<int32_t>(player.skills.size())) return;
    // The summon skill needs to know which stone to use, so the choice from the options is copied
    // to the player before the skill is tried.
    if (index == Player::summonStoneSkillIndex) player.selectMonsterItemStoneIndex = UIOption::useStoneIntKey;
    // Click movement is ended and the attack flag raised before the skill is tried, whether or not
    // the attempt succeeds.
    player._isClickMove = false;
    UIPlayerController::AttackFlag = true;
    player.TryUseSkill(index, false, feedback);
}

// The frame in which the timer drops to 0 or below still returns; the refresh comes in the
// following call. The timer then restarts from the full interval, so overshoot is not carried
// over.
void UISkillbar::RefreshTick(float deltaTime) {
    if (refreshTimer > 0) {
        refreshTimer -= deltaTime;
        return;
    }
    refreshTimer = kRefreshInterval;
    Player* player = Player::localPlayer.get();
    // Without a player the slots keep what they last showed, and the held slot is not repeated.
    if (!player) return;
    for (size_t i = 0; i < skillBarSlots.size(); ++i)
        RefreshSkillSlot(*player, skillBarSlots[i].get(), static_cast<int32_t>(i));
    for (size_t i = 0; i < skillBarItemSlots.size(); ++i)
        RefreshItemSlot(*player, skillBarItemSlots[i].get(), static_cast<int32_t>(i));
    RepeatHeldSlot();
}

namespace {

void SetOverlayShown(UISkillbarSlot& button, bool shown) {
    engine::GameObject* overlay = button.cooldownOverlay.get();
    // Compares first, so an overlay already in the wanted state is not switched again.
    if (overlay && overlay->activeInHierarchy() != shown) overlay->SetActive(shown);
}

void SetFill(UISkillbarSlot& button, float amount) {
    if (button.cooldownCircle) button.cooldownCircle->fillAmount = amount;
}

void ShowIcon(UISkillbarSlot& button, std::string_view sprite) {
    if (!button.image) return;
    // ClearSlot hides the icon's object, so it has to be shown again before it gets a sprite.
    button.image->gameObject()->SetActive(true);
    button.image->SetSprite(engine::ui::ResolveUiSprite(sprite));
}

void SetAmount(UISkillbarItemSlot& button, const std::string& text) {
    if (button.txt_amount) button.txt_amount->SetText(text);
}

}  // namespace

// Clears the slot when the index has no skill or the skill has no data. Otherwise it draws the
// icon first and the cooldown second, so a slot without an overlay still gets its icon.
void UISkillbar::RefreshSkillSlot(Player& player, UISkillbarSlot* button, int32_t index) {
    if (!button) return;
    if (index < 0 || index >= static_cast<int32_t>(player.skills.size())) {
        ClearSlot(*button);
        return;
    }
    const SkillSlot& slot = player.skills[static_cast<size_t>(index)];
    const ScriptableSkill* skill = slot.data();
    if (!skill) {
        ClearSlot(*button);
        return;
    }
    // The stone button sits among the skill buttons but is an item slot. It shows the chosen
    // stone's picture and amount in place of the skill's icon, while its cooldown still comes from
    // the skill.
    if (auto* stone = dynamic_cast<UISkillbarItemSlot*>(button);
        stone && stone->monsterItemType == MonsterItemSlotType::stone) {
        const int32_t key = UIOption::useStoneIntKey;
        const auto* item =
            key >= 1 ? dynamic_cast<const StoneContentItem*>(ScriptableContents::GetContentInfo(key)) : nullptr;
        if (!item) {
            ClearItemSlot(*button);
            return;
        }
        ShowIcon(*button, item->image.reference);
        SetAmount(*stone, std::to_string(player.GetContentResourceAmount(key)));
    } else {
        ShowIcon(*button, skill->image);
    }
    if (!button->cooldownOverlay) return;
    const float remaining = slot.CooldownRemaining();
    if (remaining > 0) {
        SetOverlayShown(*button, true);
        // From one second up the text shows whole seconds, below that one decimal: 3.2 reads 3 and
        // 0.4 reads 0.4.
        if (button->cooldownText)
            button->cooldownText->SetText(engine::FormatValue(remaining, remaining >= 1 ? "F0" : "F1"));
        // The definition's cooldown, not the one the owner's cooldown factor made of it.
        const float cooldown = skill->cooldown;
        // With 2 seconds left of 8 the circle is filled to 0.25. A cooldown of 0 in the definition
        // gives an empty circle and avoids a division by zero.
        SetFill(*button, cooldown > 0 ? remaining / cooldown : 0.0f);
    } else {
        SetOverlayShown(*button, false);
    }
}

void UISkillbar::RefreshItemSlot(Player& player, UISkillbarItemSlot* button, int32_t index) {
    if (!button) return;
    // Must match UseSlot, where index 0 is food and the others are the potion; otherwise a button
    // would show one item and use another.
    if (index != 0) {
        const int32_t key = UIOption::usePotionIntKey;
        const auto* potion =
            key >= 1 ? dynamic_cast<const PotionContentItem*>(ScriptableContents::GetContentInfo(key)) : nullptr;
        if (potion)
            ShowItemInSlot(player, *button, MonsterItemSlotType::potion, *potion);
        else
            ClearItemSlot(*button);
        return;
    }
    // Food is looked up as content data, unlike the potion, which comes from the content info.
    const int32_t key = UIOption::useFoodIntKey;
    const auto* food =
        key >= 1 ? dynamic_cast<const SkillItemContentData*>(ScriptableContents::Instance().GetContentData(key))
                 : nullptr;
    if (food)
        ShowItemInSlot(player, *button, MonsterItemSlotType::skillItem, *food);
    else
        ClearItemSlot(*button);
}

// Shared by food and potions, which differ in where the amount comes from.
void UISkillbar::ShowItemInSlot(Player& player, UISkillbarItemSlot& button, MonsterItemSlotType kind,
                                const ItemInfo& item) {
    ShowIcon(button, item.image.reference);
    if (kind != MonsterItemSlotType::skillItem) {
        SetAmount(button, std::to_string(player.GetContentResourceAmount(item.intKey)));
    } else {
        // Food shows how many the player can make from its recipe, where a potion shows the amount
        // the player holds.
        const auto* food = dynamic_cast<const SkillItemContentData*>(&item);
        SetAmount(button, food ? std::to_string(player.GetMaxCraftRecipeAmount(food->recipeInfo)) : "0");
    }
    if (!button.cooldownOverlay) return;
    // A quick-item cooldown lasts one second, so the seconds left are the share left.
    const float remaining = player.GetCooldownMonsterItemSlot(kind);
    if (remaining > 0) {
        SetOverlayShown(button, true);
        SetFill(button, remaining);
    } else {
        SetOverlayShown(button, false);
    }
}

// Hides the icon and the overlay but keeps the slot's frame and button. The circle is emptied too,
// so no old share is left for the next time the overlay appears.
void UISkillbar::ClearSlot(UISkillbarSlot& button) {
    if (button.image) button.image->gameObject()->SetActive(false);
    if (!button.cooldownOverlay) return;
    button.cooldownOverlay->SetActive(false);
    SetFill(button, 0);
}

void UISkillbar::ClearItemSlot(UISkillbarSlot& button) {
    ClearSlot(button);
    // Takes the base type so that the stone button, held in the skill list, can be cleared here as
    // well; the amount is blanked just for item slots.
    if (auto* item = dynamic_cast<UISkillbarItemSlot*>(&button)) SetAmount(*item, "");
}

void UISkillbar::RepeatHeldSlot() {
    if (pressedSlotIndex < 0) return;
    // Feedback is off for repeats, so holding a skill that cannot be used yet does not ask for its
    // message at each refresh.
    if (Player* player = Player::localPlayer.get()) UseSlot(*player, pressedSlotIndex, pressedIsSkill, false);
}

// Button listeners name their method by text, so these names must match the strings used when a
// listener is added. Create registers them before it builds any button.
void UISkillbar::RegisterMethods() {
    engine::MethodRegistry::Register<UISkillbar>("OnClickSkillQuickSlot", &UISkillbar::OnClickSkillQuickSlot);
    engine::MethodRegistry::Register<UISkillbar>("OnClickItemQuickSlot", &UISkillbar::OnClickItemQuickSlot);
}

namespace {

constexpr float kButtonSize = 88;
constexpr float kButtonGap = 12;
constexpr int32_t kButtonsPerRow = 4;
const Color kFrameColor(0.36f, 0.40f, 0.48f, 0.95f);
const Color kCircleColor(0.0f, 0.0f, 0.0f, 0.68f);

// One button: a frame that takes the presses, the icon, the cooldown overlay (circle and seconds) and, for quick
// items, the amount in the lower right corner.
template <typename Slot>
Slot* CreateSlot(engine::Transform* parent, const std::string& name, engine::Vector2 position) {
    engine::ui::Image* frame = Controls::CreateImage(parent, name, kFrameColor);
    // The anchors and the pivot lie at the parent's lower right corner, so positions run left with
    // negative x and up with positive y.
    Controls::Place(frame->gameObject(), {1, 0}, {1, 0}, {1, 0}, {kButtonSize, kButtonSize}, position);
    auto* button = frame->gameObject()->AddComponent<engine::ui::Button>();
    button->targetGraphic = frame;
    // The slot component sits on the same object as the button and the frame; the icon and the
    // overlay are its children.
    auto* slot = frame->gameObject()->AddComponent<Slot>();
    slot->button = button;
    engine::Transform* t = frame->transform();

    engine::ui::Image* icon = Controls::CreateImage(t, "image", Color::white());
    Controls::Place(icon->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-12, -12});
    icon->preserveAspect = true;
    // The icon and the circle ignore the pointer, so presses on them reach the frame.
    icon->raycastTarget = false;
    slot->image = icon;

    // The overlay is created after the icon so that it darkens it, and it groups the circle with
    // the seconds so that one switch hides both.
    engine::GameObject* overlay = Controls::CreateUIObject("cooldownOverlay", t);
    Controls::Place(overlay, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    engine::ui::Image* circle = Controls::CreateImage(overlay->transform(), "cooldownCircle", kCircleColor);
    Controls::Place(circle->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    circle->type = engine::ui::Image::Type::Filled;
    circle->fillMethod = engine::ui::Image::FillMethod::Radial360;
    circle->fillOrigin = static_cast<int32_t>(engine::ui::Image::Origin360::Top);
    circle->fillClockwise = false;
    circle->fillAmount = 0;
    circle->raycastTarget = false;
    slot->cooldownCircle = circle;
    slot->cooldownOverlay = overlay;
    overlay->SetActive(false);
    return slot;
}

// Needs the overlay from CreateSlot, since the text is placed inside it and shows and hides with
// it.
void AddCooldownText(UISkillbarSlot& slot) {
    engine::ui::Text* text =
        Controls::CreateText(slot.cooldownOverlay->transform(), "cooldownText", "", 30, Color::white());
    Controls::Place(text->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    text->raycastTarget = false;
    slot.cooldownText = text;
}

void AddAmountText(UISkillbarItemSlot& slot) {
    engine::ui::Text* text = Controls::CreateText(slot.transform(), "txt_amount", "", 20, Color::white(),
                                                  engine::ui::TextAnchor::LowerRight);
    // The text area is 10 units narrower and 6 lower than the button, which keeps the amount off
    // the frame's edge.
    Controls::Place(text->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -6});
    text->raycastTarget = false;
    slot.txt_amount = text;
}

}  // namespace

// Builds the skill buttons, then the item buttons, adding each to its list in index order. Those
// lists must be complete before the root is activated, because Awake walks the skill slots to
// connect their press handlers.
UISkillbar* UISkillbar::Create(engine::Transform* parent, int32_t skillCount, int32_t itemCount) {
    RegisterMethods();
    engine::GameObject* root = Controls::CreateUIObject("UISkillbar", parent);
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    // Built inactive so that the bar wakes once its buttons are in place.
    root->SetActive(false);
    auto* bar = root->AddComponent<UISkillbar>();

    // Skill buttons in rows of four from the bottom-right corner, clear of the joystick on the left; the quick
    // items sit in a row above them.
    const float step = kButtonSize + kButtonGap;
    // Rounds up to whole rows: 10 skills give (10 + 3) / 4 = 3 rows, the last one with two
    // buttons.
    const int32_t skillRows = (skillCount + kButtonsPerRow - 1) / kButtonsPerRow;
    for (int32_t i = 0; i < skillCount; ++i) {
        // Columns run leftwards and rows upwards in steps of 88 + 12 = 100. Skill 5 is in column 1
        // of row 1, at (-124, 124).
        const engine::Vector2 at(-24 - step * static_cast<float>(i % kButtonsPerRow),
                                 24 + step * static_cast<float>(i / kButtonsPerRow));
        const std::string name = "skillSlot_" + std::to_string(i);
        UISkillbarSlot* slot = nullptr;
        // This index gets an item slot, because the summon button also shows an amount.
        // RefreshSkillSlot recognises it by its type and kind.
        if (i == Player::summonStoneSkillIndex) {
            auto* stone = CreateSlot<UISkillbarItemSlot>(root->transform(), name, at);
            stone->monsterItemType = MonsterItemSlotType::stone;
            AddAmountText(*stone);
            slot = stone;
        } else {
            slot = CreateSlot<UISkillbarSlot>(root->transform(), name, at);
        }
        AddCooldownText(*slot);
        auto* press = slot->gameObject()->AddComponent<UISkillSlotPressButton>();
        // The handler stays disabled until Awake enables it and gives it the bar and its index.
        press->SetEnabled(false);
        slot->pressSkilSlot = press;
        bar->skillBarSlots.emplace_back(slot);
    }
    for (int32_t i = 0; i < itemCount; ++i) {
        // The item row starts above the last skill row: with 3 rows, y is 24 + 300 = 324.
        const engine::Vector2 at(-24 - step * static_cast<float>(i), 24 + step * static_cast<float>(skillRows));
        auto* item = CreateSlot<UISkillbarItemSlot>(root->transform(), "itemSlot_" + std::to_string(i), at);
        item->monsterItemType = i == 0 ? MonsterItemSlotType::skillItem : MonsterItemSlotType::potion;
        AddAmountText(*item);
        // Item buttons act on a click and get no press handler here, so holding one does not
        // repeat it.
        item->button->onClick.AddPersistentListener(bar, "OnClickItemQuickSlot", engine::MethodArgument::Int(i));
        bar->skillBarItemSlots.emplace_back(item);
    }
    root->SetActive(true);
    return bar;
}

// The held slot and the refresh timer are visited along with the two slot lists.
void UISkillbar::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("skillBarSlots", skillBarSlots);
    v.Field("skillBarItemSlots", skillBarItemSlots);
    v.Field("pressedSlotIndex", pressedSlotIndex);
    v.Field("pressedIsSkill", pressedIsSkill);
    v.Field("refreshTimer", refreshTimer);
}

}  // namespace game
