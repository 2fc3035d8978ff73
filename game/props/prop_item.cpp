/*
 * A prop item goes round a cycle: Initialize gives it a definition, a picture and hits, strikes
 * count the hits down, and the last one rolls the drops, hides the parts and sets a respawn time.
 * Update then asks the spawner to place it again, and a new Initialize ends the depleted state.
 * The object itself stays active throughout, because the waiting is done in its own Update.
 */
#include "game/props/prop_item.hpp"

#include "engine/assets/game_object_template.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/tween/render_tweens.hpp"
#include "engine/tween/tweens.hpp"
#include "game/core/entity/speech_bubble_controller.hpp"
#include "game/core/map/stage_link.hpp"
#include "game/core/player/player.hpp"
#include "game/core/screens/term_message.hpp"
#include "game/data/content_info.hpp"
#include "game/data/game_util.hpp"
#include "game/props/prop_hits.hpp"
#include "game/props/prop_item_respawner.hpp"

namespace game {

void PlayPropHitEffect(engine::Transform& parent) {
    const auto* effect =
        engine::Resources::Load<engine::GameObjectTemplate>(std::string("templates/") + PropItem::HitEffectPath);
    if (!effect) return;
    // The copy is a child of the prop, so a zero local position puts it exactly on the prop.
    if (engine::GameObject* copy = engine::Instantiate(*effect, &parent))
        copy->transform()->SetLocalPosition({0, 0, 0});
}

// Switches the renderers and the collider instead of the whole object, so that Update keeps
// counting towards the respawn and the hit effect, a child of this object, can still be seen.
void PropItem::ShowParts(bool shown) {
    for (engine::SpriteRenderer* r : {sp_prop.get(), sp_hitProp.get(), sp_shadow.get()})
        if (r) r->SetEnabled(shown);
    if (collider2D) collider2D->SetEnabled(shown);
}

// Used for the first placing and for each later one, so it has to reset whatever the previous
// round left behind. It keeps the address of the definition, which must therefore outlive the
// item.
void PropItem::Initialize(const ScriptablePropItem& def, engine::Component* owner, float delay) {
    SpriteRef picture;
    if (def.images.size() == 1)
        picture = def.images.front();
    else if (def.images.size() > 1)
        picture = def.images[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(def.images.size())))];
    // The normal and the flash renderer get the same picture, so the flash matches the shape
    // beneath it. A definition without images leaves both with what SpriteOf gives for null.
    for (engine::SpriteRenderer* r : {sp_prop.get(), sp_hitProp.get()})
        if (r) r->sprite = SpriteOf(picture ? &picture : nullptr);
    if (speechBubble)
        speechBubble->transform()->SetLocalPosition({def.speechBubblePivot.x, def.speechBubblePivot.y, 0});
    SetHitFlash(false);
    spawner = owner;
    respawnDelay = delay;
    isDepleted = false;
    ShowParts(true);
    definition = &def;
    PropIntKey = def.IntKey();
    // The maximum is exclusive: 3 and 6 give 3, 4 or 5 hits.
    hitsLeft = engine::Random::Range(def.minHealth, def.maxHealth);
    if (sp_prop) engine::TweenFade(sp_prop.get(), 1.0f, 0.5f);
    if (sp_shadow) engine::TweenFade(sp_shadow.get(), 0.5f, 0.5f);
}

void PropItem::SetHitFlash(bool on) {
    // The timer restarts only when the flash goes from off to on. A second strike 0.1 seconds into
    // a flash does not prolong it; it still ends 0.2 seconds after the first.
    if (!isHitFlash && on) hitFlashTimer = 0;
    isHitFlash = on;
    if (obj_hitProp) obj_hitProp->SetActive(on);
}

void PropItem::PlayHitEffect() { PlayPropHitEffect(*transform()); }

void PropItem::ActiveCollision(bool active) {
    if (active)
        ShowIconBubble(BubbleIcon::shovel);
    else
        HideBubble(true);
}

void PropItem::OnClickAttack() {
    Player* player = Player::localPlayer.get();
    // The definition is null until Initialize has run, and such an item ignores strikes.
    if (!player || !player->CanPropAttack() || !definition) return;
    hitsLeft -= PropHitDamage(*player, static_cast<ScriptableContents::CollectToolType>(definition->collectToolType));
    if (hitsLeft >= 1) {
        SetHitFlash(true);
        player->SetPropAttackAnimation();
        ShakePropHit();
        return;
    }
    HideBubble(true);
    ExitPlayerContact();
    ShakePropHit();
    if (!definition->itemInfos.empty()) {
        // Rewards being off stops only the drops; the item is still used up and respawns as usual.
        if (StageLink::Current().PropItemRewardsOff()) {
            ShowTermMessage("ServerEvent_LockMessage_01");
        } else {
            for (const auto& entry : definition->itemInfos) RollDrop(*player, entry);
        }
    }
    player->SetPropAttackAnimation();
    ShowParts(false);
    isDepleted = true;
    PlayHitEffect();
    respawnAt = GameUtil::GetElapsedSeconds() + respawnDelay;
}

bool PropItem::RollDrop(Player& player, const ScriptablePropItem::PropItemDropInfo& entry) {
    const float r = engine::Random::value();
    // A chance of 0 never pays, even when the roll is exactly 0; a chance of 0.25 pays on 0.2 but
    // not on 0.25.
    if (entry.dropProb <= r) return false;
    const ContentInfo* content = ScriptableContents::GetContentInfo(entry.itemIntKey);
    if (!content) return false;
    const int32_t amount = engine::Random::Range(entry.minAmount, entry.maxAmount + 1);
    // The full amount is credited in this one call; the splitting below concerns only the drops.
    player.AddContentResource(*content, amount, false, false, false);
    const engine::Vector2 here(transform()->position());
    if (amount >= 5) {
        // Five or more always make five drops, the first carrying the remainder: 13 becomes one of
        // 5 and four of 2. Smaller amounts make one drop per unit, so 3 becomes three drops of 1.
        SpawnContentDrop(player, *content, amount / 5 + amount % 5, here);
        for (int i = 0; i < 4; ++i) SpawnContentDrop(player, *content, amount / 5, here);
    } else {
        for (int i = 0; i < amount; ++i) SpawnContentDrop(player, *content, 1, here);
    }
    return true;
}

void PropItem::Update() {
    if (isHitFlash) {
        hitFlashTimer += engine::Time::deltaTime();
        if (hitFlashTimer >= HitFlashSeconds) SetHitFlash(false);
    }
    if (isDepleted && GameUtil::GetElapsedSeconds() >= respawnAt) {
        // A refused placing is asked again half a second later.
        auto* respawner = dynamic_cast<PropItemRespawner*>(spawner.get());
        // Within this class only Initialize clears isDepleted, so a spawner that answers true
        // without calling it is asked again on the next frame. A spawner that is gone or of
        // another type counts as a refusal.
        if (!respawner || !respawner->SpawnPropItem(this)) respawnAt += PropItemRespawner::RetryDelay;
    }
}

void PropItem::OnDestroy() {
    // Initialize starts fades on these renderers, and one still running must not go on writing to
    // a renderer that is being destroyed.
    if (sp_prop) engine::Tweens::Kill(sp_prop.get());
    if (sp_shadow) engine::Tweens::Kill(sp_shadow.get());
    Prop::OnDestroy();
}

void PropItem::VisitFields(engine::FieldVisitor& v) {
    Prop::VisitFields(v);
    v.Field("sp_prop", sp_prop);
    v.Field("sp_hitProp", sp_hitProp);
    v.Field("sp_shadow", sp_shadow);
    v.Field("obj_hitProp", obj_hitProp);
    v.Field("collider2D", collider2D);
}

}  // namespace game
