/*
 * Runs one pooled drop from its jump to its pick-up. Initialize takes over the drop data, clears
 * what the last use left and picks the sprites; Update then moves the drop along a curve, waits
 * out pickupDelay and starts the tween to the player. FinishPickup announces the gain, frees the
 * data and returns the object to the pool. ChooseLooks and Announce each branch on the dynamic
 * type of dropData, so a new kind of drop needs a branch in both.
 */
#include "game/props/item_drop.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/core/objects/game_object_pool.hpp"
#include "game/core/player/player.hpp"
#include "game/core/screens/game_screens.hpp"
#include "game/core/tween/tween_position.hpp"
#include "game/data/content_info.hpp"
#include "game/data/equip_info.hpp"
#include "game/data/game_util.hpp"
#include "game/monsters/scriptable_custom_monster.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/props/item_pickup.hpp"

namespace game {

namespace {

// References that fail to load are skipped, so the result can be shorter than the list or empty.
std::vector<const engine::Sprite*> ResolveSprites(const std::vector<SpriteRef>& refs) {
    std::vector<const engine::Sprite*> out;
    for (const SpriteRef& r : refs)
        if (const engine::Sprite* s = engine::LoadSprite(r.reference)) out.push_back(s);
    return out;
}

std::vector<const engine::Sprite*> One(const SpriteRef& ref) {
    std::vector<const engine::Sprite*> out;
    if (const engine::Sprite* s = engine::LoadSprite(ref.reference)) out.push_back(s);
    return out;
}

engine::Color ToColor(engine::Color c) { return c; }

}  // namespace

void ItemDrop::Awake() {
    // Recorded before any flight changes it, so that Initialize can rewind a reused drop to the
    // same starting point.
    initialProgress = flightProgress;
    if (!contentSprite) contentSprite = GetComponentInChildren<engine::SpriteRenderer>(true);
    if (!pickupTweenPos) pickupTweenPos = GetComponent<TweenPosition>();
}

void ItemDrop::Initialize(std::unique_ptr<ItemDropData> data) {
    dropData = std::move(data);
    if (iconTrans) iconTrans->SetLocalPosition({0, 0, 0});
    flightProgress = initialProgress;
    // Update moves the transform during the flight, so a tween left on from an earlier use must
    // not move it as well.
    if (pickupTweenPos) pickupTweenPos->SetEnabled(false);
    isPickingUp = false;
    // Counted down only after landing; the random length makes drops that land together leave at
    // different times.
    pickupDelay = engine::Random::Range(0.85f, 1.35f);
    // The flight begins wherever the transform is now, so the drop must be placed before
    // Initialize is called.
    startPosition = engine::Vector2(transform()->position());
    const engine::Vector2 target = dropData ? dropData->targetPosition : startPosition;
    // The control point lies halfway across and 1 above the target. From (0, 0) to (2, 0) it is
    // (1, 1), and the path passes through (1, 0.5) at its middle.
    controlPoint = {(target.x + startPosition.x) * 0.5f, target.y + 1.0f};
    // Must come before the first frame is chosen, since GetAnimationFrame reads dropSprites.
    ChooseLooks();
    // A random start keeps neighbouring drops from shimmering in step. Doubling it below equals
    // dividing by dropItemAniTime, the phase that Update uses.
    animationTimer = engine::Random::Range(0.0f, 0.5f);
    if (contentSprite) {
        // A pooled drop must not keep the picture of its last use when this kind has none.
        contentSprite->sprite = GetAnimationFrame(2 * animationTimer);
        // Undoes the pickupColor tint that StartPickupEffect left on a reused drop.
        contentSprite->color = engine::Color::white();
    }
}

// Clears both lists first, so null data, an unmatched kind or missing content info leaves no
// sprites and a white tint rather than the looks of the last use.
void ItemDrop::ChooseLooks() {
    dropSprites.clear();
    pickupSprites.clear();
    pickupColor = engine::Color::white();
    GameScreens* screens = GameScreens::Installed();
    ItemDropData* d = dropData.get();
    if (auto* c = dynamic_cast<ContentDropData*>(d)) {
        if (const auto* info = dynamic_cast<const ContentInfo*>(c->itemInfo)) {
            dropSprites = ResolveSprites(info->dropAnimationSprites);
            pickupSprites = ResolveSprites(info->pickupAnimationSprites);
            pickupColor = ToColor(info->dropGetSpriteColor);
        }
    } else if (dynamic_cast<ItemInfoDropData*>(d)) {
        if (const engine::Sprite* icon = screens ? screens->EquipDropIcon() : nullptr) dropSprites = {icon};
        pickupSprites = dropSprites;
        pickupColor = dropGetEquipColor;
    } else if (dynamic_cast<MonsterDropData*>(d)) {
        if (screens) dropSprites = screens->MonsterDropIcons();
        pickupSprites = dropSprites;
        pickupColor = dropGetMonsterColor;
    } else if (dynamic_cast<MonsterCardDropData*>(d)) {
        dropSprites = One(ScriptableMonster::Instance().monsterCardDropIcon);
        pickupSprites = dropSprites;
        pickupColor = dropGetCardColor;
    } else if (dynamic_cast<MonsterPortalDropData*>(d)) {
        dropSprites = One(ScriptableMonster::Instance().monsterPortalDropIcon);
        pickupSprites = dropSprites;
        pickupColor = dropGetCardColor;
    } else if (auto* q = dynamic_cast<QuestItemDropData*>(d)) {
        dropSprites = q->sprites;
        pickupSprites = q->sprites;
        pickupColor = dropGetMonsterColor;
    }
}

// Phase runs down from 1 to 0 while the frames run first to last: with 4 sprites, phase 1 gives
// index 0 and 0.5 gives index 2. Phase 0 would give 4, and a timer that has just passed zero gives
// a negative phase, so the index is clamped to 3.
const engine::Sprite* ItemDrop::GetAnimationFrame(float phase) const {
    const auto n = static_cast<int32_t>(dropSprites.size());
    if (n == 0) return nullptr;
    if (n == 1) return dropSprites[0];
    const int32_t i = std::clamp(static_cast<int32_t>(std::floor((1 - phase) * static_cast<float>(n))), 0, n - 1);
    return dropSprites[static_cast<size_t>(i)];
}

// A quadratic Bezier curve found by three linear blends. Clamping t makes a last step that
// overshoots 1 end on the target instead of beyond it.
engine::Vector2 ItemDrop::EvaluateFlightCurve(engine::Vector2 start, engine::Vector2 control, engine::Vector2 target,
                                              float t) {
    t = engine::Mathf::Clamp01(t);
    const engine::Vector2 a = engine::Vector2::Lerp(start, control, t);
    const engine::Vector2 b = engine::Vector2::Lerp(control, target, t);
    return engine::Vector2::Lerp(a, b, t);
}

// Compares x and y only, and answers false when there is no drop data, which is why Update tests
// dropData separately.
bool ItemDrop::IsNotMoving() const {
    return dropData &&
           engine::Vector2::Distance(engine::Vector2(transform()->position()), dropData->targetPosition) < 0.00001f;
}

void ItemDrop::Update() {
    const float dt = engine::Time::deltaTime();
    // The shimmer also runs in flight, but stops at pick-up so that it can't overwrite the icon
    // set by StartPickupEffect.
    if (!isPickingUp && dropSprites.size() >= 2) {
        float phase = 1;
        if (animationTimer > 0) {
            animationTimer -= dt;
            phase = animationTimer / dropItemAniTime;
        } else {
            // The frame that reloads the timer keeps phase 1 and so shows the first sprite.
            animationTimer = 0.5f;
        }
        const engine::Sprite* frame = GetAnimationFrame(phase);
        if (contentSprite && frame != contentSprite->sprite) contentSprite->sprite = frame;
    }
    // After a full flight flightProgress is at least 1, so this branch merely returns while the
    // pick-up tween carries the drop away from its target.
    if (dropData && !IsNotMoving()) {
        if (flightProgress < 1) {
            // At the default speed of 2, going from 0 to 1 takes half a second.
            flightProgress += speed * dt;
            const engine::Vector2 p =
                EvaluateFlightCurve(startPosition, controlPoint, dropData->targetPosition, flightProgress);
            transform()->SetPosition({p.x, p.y, transform()->position().z});
        }
        return;
    }
    if (isPickingUp) return;
    if (pickupDelay > 0)
        pickupDelay -= dt;
    else
        StartPickupEffect();
}

void ItemDrop::StartPickupEffect() {
    // Set first, so that Update neither starts the effect again nor goes on with the shimmer.
    isPickingUp = true;
    Player* player = Player::localPlayer.get();
    // Without a player or a tween there is nothing to fly, but the gain must still be announced
    // and the object returned to the pool.
    if (!player || !pickupTweenPos) {
        FinishPickup();
        return;
    }
    pickupTweenPos->from = transform()->position();
    // Read once here, as the end point for the whole flight.
    pickupTweenPos->to = player->GetHitPosition();
    // The callback checks this Ref before use, as the drop may be gone when the tween ends.
    engine::Ref<ItemDrop> self(this);
    pickupTweenPos->onFinished = [self] {
        if (self) self->FinishPickup();
    };
    pickupTweenPos->ResetToBeginning();
    pickupTweenPos->PlayForward();
    if (contentSprite) {
        contentSprite->sprite = sp_getIcon;
        contentSprite->color = pickupColor;
    }
}

void ItemDrop::Announce() {
    GameScreens* alarm = GameScreens::Installed();
    ItemDropData* d = dropData.get();
    // The names are looked up when the pick-up list shows them: one that waits under a window follows a language
    // switched meanwhile.
    if (auto* c = dynamic_cast<ContentDropData*>(d)) {
        if (alarm) alarm->PlayGetGoldSound();
        // The name callbacks keep the raw info pointer, so the info must outlive the wait in the
        // pick-up list.
        if (const auto* info = dynamic_cast<const ContentInfo*>(c->itemInfo); info && alarm)
            alarm->PickupItem(
                PickupKind::Contents, info->intKey, [info] { return info->GetName(); }, pickupSprites, c->amount);
    } else if (auto* e = dynamic_cast<EquipDropData*>(d)) {
        if (const auto* info = dynamic_cast<const WeaponInfo*>(e->itemInfo); info && alarm)
            alarm->PickupItem(
                PickupKind::Weapon, info->intKey, [info] { return info->GetName(); }, pickupSprites, e->amount);
    } else if (auto* m = dynamic_cast<MonsterDropData*>(d)) {
        if (const MonsterInfo* info = m->monsterInfo; info && alarm)
            alarm->PickupItem(
                PickupKind::Monster, info->intKey, [info] { return info->GetName(); }, pickupSprites, m->amount);
    } else if (auto* card = dynamic_cast<MonsterCardDropData*>(d)) {
        if (const MonsterInfo* info = card->monsterInfo; info && alarm)
            alarm->PickupItem(
                PickupKind::MonsterCard, info->intKey, [info] { return info->GetCardName(); }, pickupSprites,
                card->amount);
    } else if (auto* portal = dynamic_cast<MonsterPortalDropData*>(d)) {
        if (const auto* info = portal->customMonsterInfo; info && alarm)
            alarm->PickupItem(
                PickupKind::MonsterPortal, info->intKey, [info] { return info->GetPortalName(); }, pickupSprites,
                portal->amount);
    } else if (auto* q = dynamic_cast<QuestItemDropData*>(d)) {
        // The term is captured by value because FinishPickup frees the drop data right after this
        // call.
        if (alarm)
            alarm->PickupItem(
                PickupKind::Quest, q->itemKey, [term = q->nameTerm] { return GameUtil::GetLocalizedText(term); },
                pickupSprites, q->amount);
    }
}

void ItemDrop::FinishPickup() {
    if (pickupTweenPos) pickupTweenPos->SetEnabled(false);
    if (dropData) Announce();
    // Freed after Announce, which reads it, and before Despawn, so the pooled object holds no old
    // data and a repeated call announces nothing.
    dropData.reset();
    GameObjectPool::Instance()->Despawn(PoolKey, gameObject());
}

void ItemDrop::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("speed", speed);
    v.Field("contentSprite", contentSprite);
    v.Field("iconTrans", iconTrans);
    v.Field("pickupTweenPos", pickupTweenPos);
}

}  // namespace game
