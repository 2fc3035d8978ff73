/*
 * Reports the local player's contact with a prop to the installed GameScreens, and shows or hides
 * the prop's bubbles. The trigger callbacks let only the player's own collider through to
 * EnterPlayerContact and ExitPlayerContact, while subclasses shape the outcome through virtual
 * getters for the talk, attack and reaction settings.
 */
#include "game/props/prop.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/core/entity/speech_bubble_controller.hpp"
#include "game/core/map/stage_link.hpp"
#include "game/core/player/player.hpp"
#include "game/core/screens/game_screens.hpp"
#include "game/data/game_util.hpp"

namespace game {

namespace {
bool IsLocalPlayerCollider(const engine::Collider2D& other) {
    Player* p = Player::localPlayer.get();
    // Compared by address, so other entities' colliders don't count, and without a local player
    // nothing matches.
    return p && p->collider && p->collider.get() == &other;
}
}  // namespace

void Prop::OnTriggerEnter2D(engine::Collider2D& other) {
    if (IsLocalPlayerCollider(other)) EnterPlayerContact();
}

void Prop::OnTriggerExit2D(engine::Collider2D& other) {
    if (IsLocalPlayerCollider(other)) ExitPlayerContact();
}

void Prop::EnterPlayerContact() {
    GameScreens* screens = GameScreens::Installed();
    if (!screens) return;
    // The virtual getters are asked at the moment of contact, so their answers may depend on the
    // prop's current state.
    const bool talk = IsUseTalk();
    const bool attack = IsUseAttack();
    screens->EnterPropCollider(this, talk, attack, GetTalkButtonTerm());
}

// OnDisable calls this too, so an exit can be reported without an earlier enter.
void Prop::ExitPlayerContact() {
    if (GameScreens* screens = GameScreens::Installed()) screens->ExitPropCollider(this);
}

void Prop::ShowPropSpeech(const std::string& term) {
    if (speechBubble) speechBubble->ShowPropSpeechBubble(GameUtil::GetLocalizedText(term), 0);
}

void Prop::ShowIconBubble(BubbleIcon icon) {
    if (speechBubble) speechBubble->ShowIconBubble(static_cast<int32_t>(icon), 0);
}

void Prop::HideBubble(bool icon) {
    if (!speechBubble) return;
    if (icon)
        speechBubble->HideIconBubble();
    else
        speechBubble->HideSpeechBubble();
}

void Prop::ShowNearestNpcReaction() {
    Entity* answer = StageLink::Current().NearestPlacedNpc(engine::Vector2(transform()->position()));
    // With no placed NPC to answer, nothing is shown.
    if (answer) answer->ShowSpeechBubble(GetNpcReactionText(), true, 1.0f);
}

void Prop::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("EditIntKey", EditIntKey);
    v.Field("PropIntKey", PropIntKey);
}

}  // namespace game
