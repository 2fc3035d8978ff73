/*
 * Runs a breakable signpost on hit points: enabling it draws a new count and restores the whole
 * look, and each accepted attack takes one point off. Two box objects stand for the whole and the
 * broken look, and one replaces the other. The count also decides contact, since a sign at zero no
 * longer speaks and lets go of the player.
 */
#include "game/props/prop_sign.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "game/core/animation/sprite_animation.hpp"
#include "game/core/player/player.hpp"
#include "game/props/prop_hits.hpp"

namespace game {

void PropSign::SetEnableBox(bool whole) {
    if (obj_enableBox) obj_enableBox->SetActive(whole);
    if (obj_disableBox) obj_disableBox->SetActive(!whole);
}

void PropSign::Awake() {
    if (!ani_boxOpen) return;
    ani_boxOpen->SetOnFinished(0, [this] { ShowPropFrame(ani_boxOpen.get(), 0, false); });
    // The broken box replaces the whole one only when the breaking animation has ended.
    ani_boxOpen->SetOnFinished(1, [this] { SetEnableBox(false); });
}

void PropSign::OnEnable() {
    // The upper bound is excluded: with HealthBound 5 the draw gives 1 to 4, and a draw of 3
    // breaks on the third hit.
    currentHealth = engine::Random::Range(1, HealthBound);
    ShowPropFrame(ani_boxOpen.get(), 1, false);
    SetEnableBox(true);
}

void PropSign::ActiveCollision(bool active) {
    if (!active) {
        HideBubble(false);
    } else if (currentHealth > 0) {
        ShowPropSpeech(messageKey);
    } else {
        HideBubble(false);
        ExitPlayerContact();
    }
}

void PropSign::OnClickAttack() {
    Player* player = Player::localPlayer.get();
    if (!player || !player->CanPropAttack()) return;
    currentHealth -= 1;
    if (currentHealth < 1) {
        HideBubble(false);
        ExitPlayerContact();
        ShakePropHit();
        // Without a breaking animation the broken look shows at once.
        if (ani_boxOpen)
            ani_boxOpen->PlayAnimation(1);
        else
            SetEnableBox(false);
        player->SetPropAttackAnimation();
        return;
    }
    if (ani_boxOpen) ani_boxOpen->PlayAnimation(0);
    player->SetPropAttackAnimation();
    ShakePropHit();
}

void PropSign::VisitFields(engine::FieldVisitor& v) {
    Prop::VisitFields(v);
    v.Field("messageKey", messageKey);
    v.Field("ani_boxOpen", ani_boxOpen);
    v.Field("obj_enableBox", obj_enableBox);
    v.Field("obj_disableBox", obj_disableBox);
}

}  // namespace game
