/*
 * Strikes wear down currentHealth until the box opens, and opening pays either a fixed reward list
 * picked by the player's PropCount or one roll for each entry of the box's definition. The
 * player's EnablePropBoxOpenDelay decides whether it may open; OnEnable and a timed check in
 * Update carry that answer into the picture, the two switched objects and isOpenable. Turning
 * openable also rolls new health. The definition is looked up by PropIntKey, so a box whose key is
 * not in the table opens without paying anything.
 */
#include "game/props/prop_box.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "game/core/animation/sprite_animation.hpp"
#include "game/core/map/stage_link.hpp"
#include "game/core/player/player.hpp"
#include "game/core/screens/term_message.hpp"
#include "game/data/content_info.hpp"
#include "game/data/game_util.hpp"
#include "game/dungeons/tables/scriptable_stage.hpp"
#include "game/props/prop_hits.hpp"
#include "game/props/scriptable_prop.hpp"

namespace game {

bool PropBox::isCooldown() const { return cooldownEndTime > GameUtil::GetElapsedSeconds(); }

void PropBox::SetCooldown() { cooldownEndTime = GameUtil::GetElapsedSeconds() + ScriptablePropBox::openDelaySeconds; }

// Rolls new health on each call with true, so calling it again on a box already being struck would
// undo the damage. The upper bound of Range is exclusive: a maxHealth of 5 gives 1 to 4.
void PropBox::SetEnableBox(bool openable) {
    if (obj_enableBox) obj_enableBox->SetActive(openable);
    if (obj_disableBox) obj_disableBox->SetActive(!openable);
    if (openable) currentHealth = engine::Random::Range(1, maxHealth);
}

void PropBox::ShowOpenable(bool allowed) {
    // Row 1 is the opening animation, so its first frame is the closed box and its last frame the
    // opened one.
    ShowPropFrame(ani_boxOpen.get(), 1, !allowed);
    SetEnableBox(allowed);
    isOpenable = allowed;
}

void PropBox::Awake() {
    if (ani_boxOpen) ani_boxOpen->SetOnFinished(0, [this] { ShowPropFrame(ani_boxOpen.get(), 0, false); });
}

void PropBox::OnEnable() {
    Player* player = Player::localPlayer.get();
    ShowOpenable(player && player->EnablePropBoxOpenDelay(this, false));
}

void PropBox::Update() {
    refreshTimer += engine::Time::deltaTime();
    if (refreshTimer < ScriptablePropBox::refreshPropBoxTime) return;
    // Reset before the checks below, so a check skipped during an animation waits for another full
    // interval.
    refreshTimer = 0;
    Player* player = Player::localPlayer.get();
    // A running animation is left to finish, since ShowOpenable would set a still frame in the
    // middle of it.
    if (!ani_boxOpen || ani_boxOpen->IsPlay() || !player) return;
    const bool allowed = player->EnablePropBoxOpenDelay(this, false);
    // Acts on a change only; repeating ShowOpenable(true) would roll the health again between two
    // strikes.
    if (allowed != isOpenable) ShowOpenable(allowed);
}

void PropBox::ActiveCollision(bool active) {
    if (active)
        ShowIconBubble(BubbleIcon::sword);
    else
        HideBubble(true);
}

std::string PropBox::GetNpcReactionText() const {
    const int i = engine::Random::Range(0, static_cast<int>(stealSpeechKeys.size()));
    return GameUtil::GetLocalizedText(stealSpeechKeys[static_cast<size_t>(i)]);
}

void PropBox::OnClickAttack() {
    Player* player = Player::localPlayer.get();
    if (!player || !player->CanPropAttack()) return;
    currentHealth -= PropHitDamage(*player, ScriptableContents::CollectToolType::axe);
    // With health 3 and damage 2 the first strike leaves 1 and only shakes the box; the second
    // takes it to -1 and goes on to open it.
    if (currentHealth >= 1) {
        if (ani_boxOpen) ani_boxOpen->PlayAnimation(0);
        player->SetPropAttackAnimation();
        ShakePropHit();
        return;
    }
    HideBubble(true);
    ExitPlayerContact();
    // Asked again at the moment of opening because isOpenable is only as fresh as the last timed
    // check. Health stays below 1 until the box next turns openable, so later strikes come
    // straight back to this question.
    if (!player->EnablePropBoxOpenDelay(this, true)) {
        ShowTermMessage("PropBox_01");
        return;
    }
    ShakePropHit();
    // Leaves before PropCount is advanced and before the open delay is added, so a stage with
    // rewards off uses up neither.
    if (StageLink::Current().PropItemRewardsOff()) {
        ShowTermMessage("ServerEvent_LockMessage_01");
        return;
    }
    const auto& props = ScriptableProp::dict();
    const auto found = props.find(PropIntKey);
    const auto* definition = found == props.end() ? nullptr : dynamic_cast<const ScriptablePropBox*>(found->second);
    if (!definition) return;
    if (ani_boxOpen) ani_boxOpen->PlayAnimation(1);
    const engine::Vector2 here(transform()->position());
    bool fixed = false;
    const ScriptableStage& stage = ScriptableStage::Instance();
    const int32_t count = player->PropCount;
    // The player's first boxes follow a fixed list. With a maximum of 3, counts 0 to 3 are looked
    // up and PropCount then rests at 4, after which rewards are always rolled. A count without a
    // list still advances PropCount, but that box falls back to the rolls.
    if (count <= stage.fixedPropRewardMaxCount) {
        const auto* rewards = stage.GetFixedPropRewards(count);
        player->PropCount = count + 1;
        if (rewards) {
            GivePropRewards(*player, *rewards, here);
            fixed = true;
        }
    }
    if (!fixed)
        for (const auto& r : definition->propBoxRewardInfos)
            RollReward(*player, r.intKey, r.amountMin, r.amountMax, r.prob);
    player->AddPropBoxOpenDelay(this);
    player->SetPropAttackAnimation();
    ShowNearestNpcReaction();
}

void PropBox::RollReward(Player& player, int32_t intKey, int32_t amountMin, int32_t amountMax, float prob) {
    if (engine::Random::value() > prob) return;
    // The 1 added to the maximum makes it reachable: 2 to 4 can give 2, 3 or 4. A maximum below
    // the minimum yields the minimum.
    const int32_t amount = amountMax < amountMin ? amountMin : engine::Random::Range(amountMin, amountMax + 1);
    if (amount < 1) return;
    const ContentInfo* content = ScriptableContents::GetContentInfo(intKey);
    if (!content) return;
    player.AddContentResource(*content, amount, false, false, false);
    SpawnContentDrop(player, *content, amount, engine::Vector2(transform()->position()));
}

void PropBox::VisitFields(engine::FieldVisitor& v) {
    Prop::VisitFields(v);
    v.Field("ani_boxOpen", ani_boxOpen);
    v.Field("obj_enableBox", obj_enableBox);
    v.Field("obj_disableBox", obj_disableBox);
    v.Field("maxHealth", maxHealth);
}

}  // namespace game
