/*
 * Runs the on-screen play controls: automatic play, talking, using props and the key-pad hint.
 * Colliders report NPCs and props through the Enter and Exit methods, which only edit the
 * candidate list; Update_Collsion then picks the nearest as the current target, and the talk and
 * attack clicks act on that target. The click on the auto button changes flags, and Update brings
 * the visuals into line with them each frame. Create registers the click handlers and builds two
 * alternative layouts that share this state, so display changes loop over the slots.
 */
#include "game/ui/ui_player_controller.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/core/player/player.hpp"
#include "game/core/sound/sound_controller.hpp"
#include "game/crafting/ui/crafting_screens.hpp"
#include "game/crafting/ui/ui_item_setting_popup.hpp"
#include "game/data/game_util.hpp"
#include "game/props/prop.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "game/town/npc.hpp"
#include "game/ui/button_click_event.hpp"
#include "game/ui/tween/property_tweens.hpp"

namespace game {

using engine::Color;
using engine::ui::Controls;

namespace {

// Compares identity alone, so two entries for the same NPC or prop count as one target even if
// their text or flags differ.
bool SameTarget(const UIPlayerController::CollisionInfo& a, const UIPlayerController::CollisionInfo& b) {
    return a.npc.get() == b.npc.get() && a.prop.get() == b.prop.get();
}

}  // namespace

// Applies to props; for an NPC entry the prop is empty and the call does nothing.
void UIPlayerController::CollisionInfo::ActiveCollision(bool active) const {
    if (Prop* p = prop.get()) p->ActiveCollision(active);
}

void UIPlayerController::Open() {
    isOpen = true;
    if (panel) panel->SetActive(true);
}

void UIPlayerController::Close() {
    isOpen = false;
    if (panel) panel->SetActive(false);
}

// Shows the layout at index and hides the others; an index matching no slot, such as -1, hides
// them all. The activeSelf test skips panels already in the wanted state.
void UIPlayerController::SetSkillPanel(int index) {
    for (size_t i = 0; i < slots.size(); ++i) {
        engine::GameObject* root = slots[i].obj_panel.get();
        const bool on = static_cast<int>(i) == index;
        if (root && root->activeSelf() != on) root->SetActive(on);
    }
}

void UIPlayerController::TryRefreshKeyPad() {
    const int option = UIOption::ShowKeyPad;
    // Called every frame, so the pads are touched only when the option differs from the value last
    // applied.
    if (option == lastKeyPadState) return;
    lastKeyPadState = option;
    for (auto& pad : obj_keyPads)
        if (pad) pad->SetActive(option == 1);
}

// Successive clicks step through three states: off, automatic, automatic with lock, and off again.
void UIPlayerController::OnClickAuto() {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    if (!IsSkillAuto) {
        // The centre is taken once, on entering automatic play. For a player on the move it is the
        // destination, not the present spot: walking from (0, 0) to (5, 2) gives a centre of (5,
        // 2, 0).
        AutoCenter = player->transform()->position();
        if (player->state() == EntityState::MOVING && player->agent) {
            const engine::Vector2 to = player->agent->destination();
            AutoCenter = {to.x, to.y, 0};
        }
        IsSkillAuto = true;
        // Automatic play begins unlocked; the lock takes a second click.
        IsAutoLock = false;
    } else if (!IsAutoLock) {
        IsAutoLock = true;
    } else {
        IsSkillAuto = IsAutoLock = false;
    }
}

// Acts on the target chosen by Update_Collsion. The NPC is tried first, and if the target has gone
// away since then, neither pointer is set and the click does nothing.
void UIPlayerController::OnClickTalk() {
    if (!Player::localPlayer || !hasCurrent_) return;
    if (Npc* npc = current_.npc.get())
        npc->OnClickTalk();
    else if (Prop* prop = current_.prop.get())
        prop->OnClickTalk();
}

// An NPC as the current target has no prop, so the click ends before the attack and the sound.
void UIPlayerController::OnClickAttack() {
    if (!Player::localPlayer || !hasCurrent_) return;
    Prop* prop = current_.prop.get();
    if (!prop) return;
    prop->OnClickAttack();
    if (SoundController* sound = SoundController::Instance()) sound->PlayEffectSound(EffectSoundType::hitDivision);
}

void UIPlayerController::OnClickItemSetting() {
    if (auto* itemSettingPopup = CraftingScreens::Get().itemSettingPopup.get()) itemSettingPopup->Open();
}

// Adds a candidate without looking for an existing one, so two entries for the same NPC need two
// exits. The choice of target is left to Update_Collsion.
void UIPlayerController::EnterNpcCollider(Npc* npc) {
    if (!npc) return;
    CollisionInfo info;
    info.npc = npc;
    info.transform = npc->transform();
    info.useTalk = true;
    info.talkText = NpcTalkTerm;
    cached_.push_back(std::move(info));
}

void UIPlayerController::ExitNpcCollider(Npc* npc) {
    if (!npc) return;
    auto it =
        std::find_if(cached_.begin(), cached_.end(), [npc](const CollisionInfo& c) { return c.npc.get() == npc; });
    // Erases the first match only, pairing one exit with one enter; an NPC that is not listed
    // changes nothing.
    if (it != cached_.end()) cached_.erase(it);
}

// The caller decides which buttons the prop offers: useTalk brings in the talk button and
// useAttack the use button once this prop becomes the target.
void UIPlayerController::EnterPropCollider(Prop* prop, bool useTalk, bool useAttack, const std::string& talkText) {
    if (!prop) return;
    CollisionInfo info;
    info.prop = prop;
    info.transform = prop->transform();
    info.useTalk = useTalk;
    info.useAttack = useAttack;
    info.talkText = talkText;
    cached_.push_back(std::move(info));
}

void UIPlayerController::ExitPropCollider(Prop* prop) {
    if (!prop) return;
    auto it =
        std::find_if(cached_.begin(), cached_.end(), [prop](const CollisionInfo& c) { return c.prop.get() == prop; });
    // As with NPCs, one entry goes per call. The current target and its buttons stay until the
    // next Update_Collsion.
    if (it != cached_.end()) cached_.erase(it);
}

void UIPlayerController::RemoveCachedCollisionInfo(Npc* npc) {
    const size_t before = cached_.size();
    ExitNpcCollider(npc);
    // The size tells whether an entry was really removed; if so the target is chosen again at once
    // instead of at the next Update.
    if (cached_.size() != before) Update_Collsion();
}

void UIPlayerController::DropCurrent() {
    current_ = {};
    hasCurrent_ = false;
}

// Chooses the nearest candidate and switches the buttons and prop highlight when the target
// changes. Runs each frame, so it must do nothing visible while the target stays the same.
void UIPlayerController::Update_Collsion() {
    // A candidate whose NPC or prop went away without leaving is no candidate.
    std::erase_if(cached_, [](const CollisionInfo& c) { return !c.npc && !c.prop; });
    if (cached_.empty()) {
        // With no candidates left, the old target's buttons and highlight are undone once;
        // hasCurrent_ is then false and later frames return straight away.
        if (hasCurrent_) {
            if (current_.useTalk) ShowTalkButton(false, "");
            SetUseProps(false);
            // Must come before DropCurrent, which empties current_ and with it the prop to switch
            // off.
            current_.ActiveCollision(false);
            DropCurrent();
        }
        return;
    }
    Player* player = Player::localPlayer.get();
    if (!player) return;
    size_t best = 0;
    // A lone candidate is taken at index 0 without measuring.
    if (cached_.size() > 1) {
        // Distances are measured in the plane, as the conversion to Vector2 leaves out z.
        const engine::Vector2 here(player->transform()->position());
        float bestDistance = engine::Vector2::Distance(here, engine::Vector2(cached_[0].transform->position()));
        for (size_t i = 1; i < cached_.size(); ++i) {
            const float d = engine::Vector2::Distance(here, engine::Vector2(cached_[i].transform->position()));
            // The strict comparison keeps the earlier entry on a tie: distances 3, 2, 2 choose
            // index 1.
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
    }
    // Taken by value, since a reference into cached_ would not survive changes to the list.
    const CollisionInfo next = cached_[best];
    // Without this return the talk slide would be started again on each frame spent beside the
    // same target.
    if (hasCurrent_ && SameTarget(next, current_)) return;
    // Moving from one talking target to another calls for the button again with the new text. It
    // is sent away only when the old target used it and the new one does not.
    if (next.useTalk)
        ShowTalkButton(true, next.talkText);
    else if (hasCurrent_ && current_.useTalk)
        ShowTalkButton(false, "");
    SetUseProps(next.useAttack);
    // The old highlight goes off before the new one comes on, and current_ is overwritten last
    // because it is still needed here.
    if (hasCurrent_) current_.ActiveCollision(false);
    next.ActiveCollision(true);
    current_ = next;
    hasCurrent_ = true;
}

// Slides the talk button in or out in each layout. A visible layout plays the tween, while a
// hidden one is put straight at the end position.
void UIPlayerController::ShowTalkButton(bool show, const std::string& term) {
    engine::Ref<UIPlayerController> self(this);
    for (UISlotInfo& slot : slots) {
        TweenPosition* tween = slot.tweenTalk.get();
        if (!tween) continue;
        // activeInHierarchy also covers a closed parent panel. Factor 1 is the shown position and
        // 0 the parked one, so a layout that appears later already has its button in the right
        // place.
        if (!slot.obj_panel || !slot.obj_panel->activeInHierarchy()) {
            tween->Sample(show ? 1.0f : 0.0f, false);
            continue;
        }
        if (show) {
            tween->PlayForward();
            // Cleared as the slide in begins; FinishedTalkTween is called when it ends.
            isShowTalkButton = false;
            tween->onFinished = [self] {
                if (self) self->FinishedTalkTween();
            };
            if (slot.txt_talk)
                slot.txt_talk->SetText(GameUtil::GetLocalizedText(term.empty() ? DefaultTalkTerm : term));
        } else {
            // Replaced before the reverse play starts, so the handler left from the slide in does
            // not run when the button has slid out.
            tween->onFinished = [self] {
                if (self) self->FinishedDisableTalkTween();
            };
            tween->PlayReverse();
        }
    }
}

// Switches the use buttons of both layouts and keeps the state in useAttackProp_.
void UIPlayerController::SetUseProps(bool on) {
    for (UISlotInfo& slot : slots)
        for (auto& use : slot.obj_useProps)
            if (use) use->SetActive(on);
    useAttackProp_ = on;
}

void UIPlayerController::RefreshAutoState() {
    // The effect is switched only when the flag has changed since the last frame, whichever code
    // changed it.
    if (IsSkillAuto != lastAutoState) {
        for (UISlotInfo& slot : slots)
            if (slot.autoEffect) slot.autoEffect->SetActive(IsSkillAuto);
        lastAutoState = IsSkillAuto;
    }
    // The lock has no meaning without automatic play, so it is dropped whenever IsSkillAuto is
    // off, even if that was not done through OnClickAuto.
    if (!IsSkillAuto) IsAutoLock = false;
    for (UISlotInfo& slot : slots) {
        if (slot.autoLockImg && slot.autoLockImg->activeSelf() != IsAutoLock) slot.autoLockImg->SetActive(IsAutoLock);
        // autoImg is the opposite of autoLockImg, so finding its active state equal to the lock
        // flag means it is out of step. With the lock on and autoImg active, it is hidden.
        if (slot.autoImg && slot.autoImg->activeSelf() == IsAutoLock) slot.autoImg->SetActive(!IsAutoLock);
    }
}

void UIPlayerController::Update() {
    RefreshAutoState();
    Update_Collsion();
    TryRefreshKeyPad();
}

void UIPlayerController::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("panel", panel);
    v.Field("isShowTalkButton", isShowTalkButton);
    v.Field("isOpen", isOpen);
}

// These names must match the strings BuildLayout gives to its buttons, and Create registers them
// before any button is built.
void UIPlayerController::RegisterMethods() {
    using engine::MethodRegistry;
    MethodRegistry::Register<UIPlayerController>("OnClickAuto", &UIPlayerController::OnClickAuto);
    MethodRegistry::Register<UIPlayerController>("OnClickTalk", &UIPlayerController::OnClickTalk);
    MethodRegistry::Register<UIPlayerController>("OnClickAttack", &UIPlayerController::OnClickAttack);
    MethodRegistry::Register<UIPlayerController>("OnClickItemSetting", &UIPlayerController::OnClickItemSetting);
}

namespace {

// The talk button rests off the right edge and slides in to this distance from it.
constexpr float kTalkShownX = -24;
// Measured to the button's right edge from the right side of the screen. At 260 the 180-wide
// button spans 80 to 260 beyond the edge, wholly out of view; at -24 it spans -204 to -24.
constexpr float kTalkHiddenX = 260;
constexpr float kTalkY = 450;

// Makes a centred, purely visual image. It takes no raycasts, so a tap on it still counts for the
// button it decorates.
engine::GameObject* Layer(engine::Transform* parent, const char* name, Color color, engine::Vector2 size) {
    engine::ui::Image* image = Controls::CreateImage(parent, name, color);
    Controls::Place(image->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size);
    image->raycastTarget = false;
    return image->gameObject();
}

// Builds one complete set of controls filling the parent and returns references to the parts that
// are switched later. Both layouts call the same controller methods.
UISlotInfo BuildLayout(engine::Transform* parent, const char* name, UIPlayerController* controller) {
    UISlotInfo slot;
    engine::GameObject* root = Controls::CreateUIObject(name, parent);
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    slot.obj_panel = root;

    // The auto button over the skill bar's right column, with its effect ring and its two looks.
    engine::ui::Button* autoButton = ButtonClickEvent::CreateButton(
        root->transform(), "btn_auto", GameUtil::GetLocalizedText("UIConst_PlayerController_Auto"), controller,
        "OnClickAuto", {}, 20);
    Controls::Place(autoButton->gameObject(), {1, 0}, {1, 0}, {1, 0}, {88, 88}, {-24, 324});
    // Automatic play lights the button inside a gold frame; the lock adds a red badge; off shows a grey bar.
    slot.autoEffect = Layer(autoButton->transform(), "autoEffect", Color(1, 0.75f, 0.1f, 0.35f), {88, 88});
    slot.autoEffect->transform()->SetSiblingIndex(0);
    constexpr float edge = 6;
    const struct {
        const char* name;
        engine::Vector2 anchorMin, anchorMax, size;
    } edges[] = {{"top", {0, 1}, {1, 1}, {0, edge}},
                 {"bottom", {0, 0}, {1, 0}, {0, edge}},
                 {"left", {0, 0}, {0, 1}, {edge, 0}},
                 {"right", {1, 0}, {1, 1}, {edge, 0}}};
    // Each bar stretches along one side, with 0 meaning the full length of that side, and is 6
    // thick. The centred pivot puts half of that, 3 units, on either side of the button's border.
    for (const auto& e : edges) {
        engine::GameObject* bar = Layer(slot.autoEffect->transform(), e.name, Color(1, 0.8f, 0.15f, 1), e.size);
        Controls::Place(bar, e.anchorMin, e.anchorMax, {0.5f, 0.5f}, e.size);
    }
    slot.autoEffect->SetActive(false);
    slot.autoImg = Layer(autoButton->transform(), "autoImg", Color(0.75f, 0.75f, 0.78f, 0.8f), {44, 6});
    Controls::Place(slot.autoImg.get(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {44, 6}, {0, 12});
    slot.autoLockImg = Layer(autoButton->transform(), "autoLockImg", Color(0.85f, 0.15f, 0.12f, 1), {64, 24});
    // Centred 14 above the button's foot and 24 high, the badge covers 2 to 26, the band where
    // autoImg sits at 12 to 18. RefreshAutoState shows one or the other.
    Controls::Place(slot.autoLockImg.get(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {64, 24}, {0, 14});
    engine::ui::Text* lock =
        Controls::CreateText(slot.autoLockImg->transform(), "txt_lock",
                             GameUtil::GetLocalizedText("UIConst_PlayerController_AutoLock"), 16, Color::white());
    Controls::Place(lock->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    lock->raycastTarget = false;
    slot.autoLockImg->SetActive(false);

    slot.btn_itemSlotSetting = ButtonClickEvent::CreateButton(
        root->transform(), "btn_itemSlotSetting", GameUtil::GetLocalizedText("UIConst_PlayerController_ItemSetting"),
        controller, "OnClickItemSetting", {}, 18);
    Controls::Place(slot.btn_itemSlotSetting->gameObject(), {1, 0}, {1, 0}, {1, 0}, {88, 56}, {-124, 340});

    // Where the talk button stands when shown, a tap stays with the controls even while the button is away: a player
    // who taps there for the button must not send the tamer off from the one it would talk to.
    engine::ui::Image* talkSpot = Controls::CreateImage(root->transform(), "talkSpot", Color(0, 0, 0, 0));
    // Has the same size and place as the shown talk button, and is created first so that the
    // button comes later among the siblings and lies over it once slid in.
    Controls::Place(talkSpot->gameObject(), {1, 0}, {1, 0}, {1, 0}, {180, 80}, {kTalkShownX, kTalkY});
    // The talk button, parked off the edge until a talking target is chosen.
    engine::ui::Button* talk = ButtonClickEvent::CreateButton(
        root->transform(), "btn_talk", GameUtil::GetLocalizedText(UIPlayerController::DefaultTalkTerm), controller,
        "OnClickTalk", {}, 26);
    Controls::Place(talk->gameObject(), {1, 0}, {1, 0}, {1, 0}, {180, 80}, {kTalkHiddenX, kTalkY});
    // ShowTalkButton writes the target's text here and skips it if no label was found.
    slot.txt_talk = talk->GetComponentInChildren<engine::ui::Text>();
    auto* slide = talk->gameObject()->AddComponent<TweenPosition>();
    // The start equals the place given above, so the first slide begins without a jump.
    slide->from = {kTalkHiddenX, kTalkY, 0};
    slide->to = {kTalkShownX, kTalkY, 0};
    slide->duration = 0.2f;
    // Kept disabled so the button stays parked until ShowTalkButton plays the tween.
    slide->SetEnabled(false);
    slot.tweenTalk = slide;

    engine::ui::Button* use = ButtonClickEvent::CreateButton(root->transform(), "btn_useProp",
                                                             GameUtil::GetLocalizedText("UIConst_PlayerController_Use"),
                                                             controller, "OnClickAttack", {}, 24);
    // Spans -346 to -216 from the right edge, leaving 12 units before the shown talk button at
    // -204, so both fit side by side for a prop that offers both.
    Controls::Place(use->gameObject(), {1, 0}, {1, 0}, {1, 0}, {130, 80}, {-216, kTalkY});
    // Hidden until SetUseProps turns it on for a target with useAttack.
    use->gameObject()->SetActive(false);
    slot.obj_useProps.emplace_back(use->gameObject());
    return slot;
}

}  // namespace

UIPlayerController* UIPlayerController::Create(engine::Transform* parent) {
    RegisterMethods();
    engine::GameObject* root = Controls::CreateUIObject("UIPlayerController", parent);
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* controller = root->AddComponent<UIPlayerController>();
    engine::GameObject* panel = Controls::CreateUIObject("panel", root->transform());
    Controls::Place(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    controller->panel = panel;
    // The order fixes the numbers SetSkillPanel takes: 0 is slot_pad and 1 is slot_touch.
    controller->slots.push_back(BuildLayout(panel->transform(), "slot_pad", controller));
    controller->slots.push_back(BuildLayout(panel->transform(), "slot_touch", controller));
    // Leaves one layout showing, the same state SetSkillPanel(0) gives.
    controller->slots[1].obj_panel->SetActive(false);
    // The keyboard's skill keys, shown while the key-pad option is on.
    engine::ui::Text* keys =
        Controls::CreateText(panel->transform(), "obj_keyPad",
                             GameUtil::GetLocalizedText("UIConst_PlayerController_KeyPad"), 18, Color(1, 1, 1, 0.75f));
    Controls::Place(keys->gameObject(), {1, 0}, {1, 0}, {1, 0}, {420, 24}, {-24, 0});
    keys->raycastTarget = false;
    controller->obj_keyPads.emplace_back(keys->gameObject());
    // The controls start hidden and appear with Open. Until then ShowTalkButton finds no layout
    // active in the hierarchy and places the buttons directly.
    panel->SetActive(false);
    return controller;
}

}  // namespace game
