/*
 * Hands out one random skill item at a time and refills itself on a timer. SetAvailable switches
 * the icon, the flag and the offered record together; OnClickTalk uses the record and empties the
 * stand, and Update calls the switch again once the wait is over. Contact with the player follows
 * the same flag, so an empty stand shows no bubble.
 */
#include "game/props/prop_skill_item.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/core/player/player.hpp"
#include "game/core/screens/term_message.hpp"
#include "game/data/content_info.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/props/prop_item.hpp"

namespace game {

void PropSkillItem::SetAvailable(bool on) {
    if (obj_icon) obj_icon->SetActive(on);
    isAvailable = on;
    if (!on) {
        offeredItem = nullptr;
        return;
    }
    const auto& items = ScriptableContents::Instance().cachedSkillItemDatas;
    // With no skill items in the tables the stand stays empty-handed rather than offering nothing by name.
    if (items.empty()) {
        offeredItem = nullptr;
        itemNameTerm.clear();
        return;
    }
    // The upper bound is excluded, so with 3 items the index is 0, 1 or 2 and stays inside the
    // list.
    offeredItem = items[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(items.size())))];
    if (sp_icon) sp_icon->sprite = SpriteOf(&offeredItem->image);
    itemNameTerm = offeredItem->GetNameTerm();
}

bool PropSkillItem::CanOffer() const { return isAvailable && Player::localPlayer; }

void PropSkillItem::EndContact() {
    HideBubble(false);
    ExitPlayerContact();
}

void PropSkillItem::ActiveCollision(bool active) {
    if (!active)
        HideBubble(false);
    else if (CanOffer())
        ShowPropSpeech(itemNameTerm);
    else
        EndContact();
}

std::string PropSkillItem::GetNpcReactionText() const {
    const int i = engine::Random::Range(0, static_cast<int>(NpcReactionTerms.size()));
    return GameUtil::GetLocalizedText(NpcReactionTerms[static_cast<size_t>(i)]);
}

void PropSkillItem::OnClickTalk() {
    EndContact();
    if (!isAvailable) {
        ShowTermMessage("UIConst_PlayerController_32");
        return;
    }
    Player* player = Player::localPlayer.get();
    // The use finds the item's skill by its key when the record holds none itself.
    if (!player || !offeredItem) return;
    // A refused use returns before the wait starts, so the same item stays on offer.
    if (!player->UseContentData_SkillItem(*offeredItem, false, true, true)) return;
    availableAt = GameUtil::GetElapsedSeconds() + CooldownSeconds;
    SetAvailable(false);
    PlayPropHitEffect(*transform());
    ShowNearestNpcReaction();
}

void PropSkillItem::OnEnable() {
    // Only the first enabling fills the stand; otherwise switching it off and on would skip the
    // wait.
    if (isStarted) return;
    isStarted = true;
    SetAvailable(true);
}

void PropSkillItem::Update() {
    checkTimer += engine::Time::deltaTime();
    if (checkTimer < 0.5f) return;
    checkTimer = 0;
    const bool ready = availableAt < GameUtil::GetElapsedSeconds();
    // Acting only on a change keeps the item from being drawn anew at each half-second check.
    // After a use at 100 s availableAt is 110, and the first check past 110 refills the stand.
    if (ready != isAvailable) SetAvailable(ready);
}

void PropSkillItem::VisitFields(engine::FieldVisitor& v) {
    Prop::VisitFields(v);
    v.Field("sp_icon", sp_icon);
    v.Field("obj_icon", obj_icon);
}

}  // namespace game
