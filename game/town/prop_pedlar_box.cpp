#include "game/town/prop_pedlar_box.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "game/core/animation/sprite_animation.hpp"
#include "game/core/map/stage_link.hpp"
#include "game/core/player/player.hpp"
#include "game/core/screens/term_message.hpp"
#include "game/props/prop_hits.hpp"
#include "game/props/prop_looks.hpp"
#include "game/town/pedlar.hpp"

namespace game {

void PropPedlarBox::Awake() {
    if (ani_boxOpen) ani_boxOpen->SetOnFinished(0, [this] { ShowPropFrame(ani_boxOpen.get(), 0, false); });
}

void PropPedlarBox::OnEnable() { RefreshOpenable(); }

void PropPedlarBox::InitOwnerPedlar(Pedlar* owner) {
    ownerPedlar = owner;
    RefreshOpenable();
}

void PropPedlarBox::SetEnableBox(bool openable) {
    if (obj_enableBox) obj_enableBox->SetActive(openable);
    if (obj_disableBox) obj_disableBox->SetActive(!openable);
    if (openable) currentHealth = engine::Random::Range(1, maxHealth);
}

void PropPedlarBox::RefreshOpenable() {
    const bool openable = ownerPedlar && ownerPedlar->EnablePropBoxOpen();
    ShowPropFrame(ani_boxOpen.get(), 1, !openable);
    SetEnableBox(openable);
}

void PropPedlarBox::DestroyObject() {
    ExitPlayerContact();
    engine::Object::Destroy(gameObject());
}

void PropPedlarBox::ActiveCollision(bool active) {
    if (active)
        ShowIconBubble(BubbleIcon::sword);
    else
        HideBubble(true);
}

void PropPedlarBox::OnClickAttack() {
    Player* player = Player::localPlayer.get();
    Pedlar* owner = ownerPedlar.get();
    if (!player || !player->CanPropAttack() || !owner) return;
    currentHealth -= PropHitDamage(*player, ScriptableContents::CollectToolType::axe);
    if (currentHealth >= 1) {
        if (ani_boxOpen) ani_boxOpen->PlayAnimation(0);
        player->SetPropAttackAnimation();
        ShakePropHit();
        return;
    }
    HideBubble(true);
    ExitPlayerContact();
    if (!owner->EnablePropBoxOpen()) {
        ShowTermMessage("PropBox_01");
        return;
    }
    ShakePropHit();
    if (StageLink::Current().PropItemRewardsOff()) {
        ShowTermMessage("ServerEvent_LockMessage_01");
        return;
    }
    if (ani_boxOpen) ani_boxOpen->PlayAnimation(1);
    GivePropRewards(*player, Pedlar::GetStealBoxReward(), engine::Vector2(transform()->position()));
    player->SetPropAttackAnimation();
    owner->SetStealBox(true);
}

void PropPedlarBox::VisitFields(engine::FieldVisitor& v) {
    Prop::VisitFields(v);
    v.Field("ani_boxOpen", ani_boxOpen);
    v.Field("obj_enableBox", obj_enableBox);
    v.Field("obj_disableBox", obj_disableBox);
    v.Field("maxHealth", maxHealth);
}

engine::GameObject* BuildPropPedlarBoxObject(engine::Scene& scene, engine::Transform* parent, engine::Vector2 at) {
    const BoxLikePropLook look{"PropPedlarBox",
                               "sprites/props#crate_closed",
                               PropFrames({"crate_open", "crate_closed"}),
                               PropFrames({"crate_closed", "crate_open"}),
                               "Closed",
                               "Opened",
                               1.4f};
    return BuildBoxLikePropObject<PropPedlarBox>(scene, parent, at, look);
}

}  // namespace game
