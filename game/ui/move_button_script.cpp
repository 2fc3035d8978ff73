/*
 * Turns touches into a movement direction for the local player and draws the pad that shows it.
 * Create builds the objects and fills the references, Start records the pad's resting place, and
 * Update rearranges the pad whenever the movement option changes. A press first places the
 * floating pad, if that mode is chosen, and then runs the drag code, so it can steer without
 * waiting for a drag. The direction is stored on the player and stays there until another drag or
 * the release overwrites it.
 */
#include "game/ui/move_button_script.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/core/player/player.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/ui_player_controller.hpp"

namespace game {

using engine::Vector2;
using engine::Vector3;
using engine::ui::RectTransform;

namespace {

// Update asks for a panel once per change of mode and does not repeat it, so the player controller
// should be in the HUD set before the first Update.
void SetSkillPanel(int index) {
    if (auto* playerController = HudScreens::Get().playerController.get()) playerController->SetSkillPanel(index);
}

RectTransform* RectOf(engine::Component* c) { return c ? c->GetComponent<RectTransform>() : nullptr; }

}  // namespace

void MoveButtonScript::Start() {
    // No mode handled here is -1, so the first Update applies the option whichever of them is
    // chosen.
    appliedMoveIndex = -1;
    // Taken before any press can move the pad, so this is the place Create gave it.
    if (bgImg) padHomePosition = bgImg->transform()->localPosition();
}

void MoveButtonScript::Update() {
    const int mode = UIOption::moveIndex;
    if (mode == appliedMoveIndex) return;
    appliedMoveIndex = mode;
    engine::GameObject* pad = bgImg ? bgImg->gameObject() : nullptr;
    if (mode == 0) {
        if (pad && !pad->activeInHierarchy()) pad->SetActive(true);
        // The floating mode leaves the pad where the last press put it, so the fixed mode has to
        // bring it back.
        if (pad) pad->transform()->SetLocalPosition(padHomePosition);
        if (joypadStickArea) joypadStickArea->SetEnabled(false);
        SetSkillPanel(0);
    } else if (mode == 1) {
        if (pad && pad->activeSelf()) pad->SetActive(false);
        if (joypadStickArea) joypadStickArea->SetEnabled(false);
        SetSkillPanel(1);
    } else {
        // The pad stays hidden until a press: OnPointerDown shows it at the finger and OnPointerUp
        // hides it. The wide touch area is switched on so that such a press can land anywhere in
        // it.
        if (pad && pad->activeSelf()) pad->SetActive(false);
        if (joypadStickArea) joypadStickArea->SetEnabled(true);
        SetSkillPanel(0);
    }
}

void MoveButtonScript::OnPointerDown(engine::ui::PointerEventData& data) {
    if (UIOption::moveIndex == 2 && bgImg) {
        Vector2 local;
        // The point is converted into this object's own rectangle because the pad is its child and
        // is placed in that space. This must come before OnDrag, which measures the finger from
        // the pad's new position.
        if (RectTransform* own = RectOf(this);
            own && engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*own, data.position, local)) {
            bgImg->gameObject()->SetActive(true);
            bgImg->transform()->SetLocalPosition({local.x, local.y, 0});
        }
    }
    OnDrag(data);
}

void MoveButtonScript::OnDrag(engine::ui::PointerEventData& data) {
    RectTransform* padRect = bgImg ? RectOf(bgImg.get()) : nullptr;
    Vector2 p;
    if (!padRect || !engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*padRect, data.position, p))
        return;
    Player* player = Player::localPlayer.get();
    // Leaves before the knob or the arrow is touched, so without a local player the pad does not
    // react.
    if (!player) return;
    bool showArrow = false;
    // At the very centre there is no direction to take: atan2(0, 0) gives 0, which would send the
    // player to the right.
    if (p.sqrMagnitude() < 1e-10f) {
        player->JoyStickMoveDirection = {0, 0};
    } else {
        const Vector2 size = padRect->sizeDelta();
        // Offsets become fractions of the pad's full size, so the edge of the 220 wide pad is 0.5.
        // A finger 44 to the right gives 0.2 and the knob sits at 44; at 110 the offset exceeds
        // StickRadius and the knob stops at 68. The direction is (1, 0) both times. Width and
        // height should stay equal, or the division would bend the angle.
        p.x = p.x / size.x;
        p.y = p.y / size.y;
        inputVector = {p.x, p.y, 0};
        if (inputVector.magnitude() > 1.0f) inputVector = inputVector.normalized();
        const float angle = std::atan2(p.y, p.x) * 57.29578f;
        if (directionImg) directionImg->SetLocalEulerAngles({0, 0, angle});
        const float r = angle * 0.017453292f;
        const Vector2 dir(std::cos(r), std::sin(r));
        const Vector2 offset(inputVector.x * size.x, inputVector.y * size.y);
        if (RectTransform* knob = joystickImg ? RectOf(joystickImg.get()) : nullptr)
            knob->SetAnchoredPosition(offset.magnitude() > StickRadius ? dir * StickRadius : offset);
        player->JoyStickMoveDirection = dir;
        showArrow = true;
    }
    if (directionImg && directionImg->gameObject()->activeSelf() != showArrow)
        directionImg->gameObject()->SetActive(showArrow);
}

// Nothing else in this class clears the stored direction when the finger lifts, so it is set to
// zero here.
void MoveButtonScript::OnPointerUp(engine::ui::PointerEventData&) {
    inputVector = {0, 0, 0};
    if (RectTransform* knob = joystickImg ? RectOf(joystickImg.get()) : nullptr) knob->SetAnchoredPosition({0, 0});
    if (Player* player = Player::localPlayer.get()) player->JoyStickMoveDirection = {0, 0};
    if (UIOption::moveIndex == 2 && bgImg) bgImg->gameObject()->SetActive(false);
}

MoveButtonScript* MoveButtonScript::Create(engine::Transform* parent) {
    using engine::ui::Controls;
    engine::GameObject* root = Controls::CreateUIObject("MoveButtonScript", parent);
    // The lower left of the screen catches the touches; its image shows nothing.
    Controls::Place(root, {0, 0}, {0.5f, 0.4f}, {0.5f, 0.5f}, {0, 0});
    auto* script = root->AddComponent<MoveButtonScript>();
    engine::ui::Image* area = Controls::CreateImage(root->transform(), "joypadStickArea", engine::Color(0, 0, 0, 0));
    Controls::Place(area->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    script->joypadStickArea = area;
    engine::ui::Image* pad = Controls::CreateImage(root->transform(), "bgImg", engine::Color(1, 1, 1, 0.22f));
    Controls::Place(pad->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {220, 220}, {-40, -40});
    pad->SetSprite(engine::LoadSprite("sprites/common#glow"));
    script->bgImg = pad;
    engine::GameObject* arrow = Controls::CreateUIObject("directionImg", pad->transform());
    Controls::Place(arrow, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0});
    engine::ui::Image* tip = Controls::CreateImage(arrow->transform(), "arrow", engine::Color(1, 0.85f, 0.3f, 0.9f));
    // The tip sits 100 to the right of its empty parent's centre, so turning the parent carries it
    // round the pad. An angle of 0 points right, as atan2 has it.
    Controls::Place(tip->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {26, 26}, {100, 0});
    tip->raycastTarget = false;
    arrow->SetActive(false);
    script->directionImg = arrow->transform();
    engine::ui::Image* knob = Controls::CreateImage(pad->transform(), "joystickImg", engine::Color(1, 1, 1, 0.75f));
    Controls::Place(knob->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {96, 96}, {0, 0});
    knob->SetSprite(engine::LoadSprite("sprites/common#glow"));
    // The knob and the arrow tip ignore touches, so a finger on either of them still hits the pad
    // beneath.
    knob->raycastTarget = false;
    script->joystickImg = knob;
    return script;
}

}  // namespace game
