/*
 * Gives the kinds of mission item their texts, their auto-move target and their reaction to game
 * events. An event such as a kill, a talk or a reached point comes in through a handler, which
 * compares it with the item's own keys and then reports progress through Player::MissionExcute.
 * Progress itself stays in the player's slots; the item infos are const here apart from the sprite
 * cache that the drops fill.
 */
#include "game/data/mission_item_kinds.hpp"

#include <algorithm>
#include <bit>
#include <memory>

#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite.hpp"
#include "engine/text/format.hpp"
#include "game/core/player/player.hpp"
#include "game/core/screens/game_screens.hpp"
#include "game/data/game_util.hpp"
#include "game/data/item_drop_data.hpp"
#include "game/missions/tables/scriptable_mission_item.hpp"
#include "game/monsters/monster.hpp"
#include "game/monsters/scriptable_custom_monster.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/props/scriptable_prop.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/town/npc.hpp"
#include "game/town/scriptable_npc.hpp"

namespace game {
namespace {

// An unknown key gives an empty name, which the goal texts keep out by looking the monster up
// first.
std::string CustomMonsterName(int32_t key) {
    const CustomMonsterInfo* info = ScriptableCustomMonster::Instance().GetCustomMonsterInfo(key);
    return info ? info->GetName() : std::string();
}

// Zeroes position before the search, so a caller that ignores the result still reads a set value.
bool NearMonsterPosition(engine::Vector3 from, int32_t customMonsterKey, engine::Vector3& position) {
    position = {};
    return MapCustomColliderController::Instance().TryGetNearMonsterPosition(from, customMonsterKey, position);
}

// A dropped quest item is only a picture: the progress was counted already.
void DropQuestItems(Player& player, const BaseMissionItemInfo& item, const std::string& nameTerm,
                    const SpriteRef& image, std::vector<SpriteRef>& cache, const Monster& monster,
                    const std::vector<int32_t>& counts) {
    // The first drop of an item fills its cache and later drops reuse it, so image is read only
    // while the cache is empty.
    if (cache.empty()) cache.push_back(image);
    const engine::Vector2 at(monster.transform()->position());
    // One world drop per entry: {3, 1} spawns two drops, with amounts 3 and 1. Each gets its own
    // data object, because ownership moves into SpawnItemDrop.
    for (int32_t count : counts) {
        auto drop = std::make_unique<QuestItemDropData>();
        drop->itemKey = item.intKey;
        for (const SpriteRef& s : cache)
            if (const engine::Sprite* sprite = engine::LoadSprite(s.reference)) drop->sprites.push_back(sprite);
        drop->nameTerm = nameTerm;
        drop->amount = count;
        player.SpawnItemDrop(std::move(drop), at);
    }
}

}  // namespace

std::string KillMonsterMissionItemInfo::GetDescription() const {
    return engine::Format(GameUtil::GetLocalizedText("UIConst_Mission_05"),
                          ScriptableMonster::GetCustomMonsterNameText(customMonsterIntKey));
}

// Without a known monster there is no name to put into the text, so a dash stands in for the whole
// goal.
std::string KillMonsterMissionItemInfo::GetGoalText() const {
    if (!ScriptableCustomMonster::Instance().GetCustomMonsterInfo(customMonsterIntKey)) return "-";
    return engine::Format(GameUtil::GetLocalizedText("UIConst_Mission_11"), CustomMonsterName(customMonsterIntKey),
                          goal);
}

bool KillMonsterMissionItemInfo::TryGetAutoMovePosition(engine::Vector3 from, engine::Vector3& position) const {
    return NearMonsterPosition(from, customMonsterIntKey, position);
}

void KillMonsterMissionItemInfo::OnMonsterKilled(Player& player, Entity* target) const {
    // The cast also gives null for a null target, so one test covers both no target and a target
    // that is no monster.
    const auto* monster = dynamic_cast<const Monster*>(target);
    if (!monster || !monster->CompareCustomMonster(customMonsterIntKey)) return;
    player.MissionExcute(intKey, 1, true);
}

std::string MovePositionMissionItemInfo::GetGoalText() const {
    return GameUtil::GetLocalizedText("UIConst_Mission_12");
}

// Searches the group for the point nearest to from. A missing or empty group fails with position
// at zero.
bool MovePositionMissionItemInfo::TryGetAutoMovePosition(engine::Vector3 from, engine::Vector3& position) const {
    position = {};
    const MovePositionMissionPointInfo* group =
        ScriptableMissionItem::Instance().GetMovePositionPointInfo(missionPositionIndex);
    if (!group || group->items.empty()) return false;
    auto at = [](const MovePositionMissionPointItem& p) { return engine::Vector3(p.position.x, p.position.y, 0); };
    position = at(group->items.front());
    float best = engine::Vector3::Distance(from, position);
    for (size_t i = 1; i < group->items.size(); ++i) {
        const engine::Vector3 p = at(group->items[i]);
        const float d = engine::Vector3::Distance(from, p);
        // The strict comparison keeps the earlier point when two are equally far.
        if (d < best) {
            best = d;
            position = p;
        }
    }
    return true;
}

// Counts one place of the walk. The group must be this item's own and the item must have a
// progress slot; the move markers are refreshed after the count, so that they are judged by the
// new progress.
void MovePositionMissionItemInfo::OnMovePointReached(Player& player, int32_t positionIndex, int32_t childIndex) const {
    if (positionIndex != missionPositionIndex) return;
    const ProgressMissionSlot* slot = player.GetProgressMissionSlot(intKey);
    // A place whose bit is already set is left alone, so walking over it again reports nothing.
    if (!slot || GameUtil::HasBit(slot->Progress, childIndex)) return;
    // The amount is the bit of the place rather than 1, since progress here is a set of places.
    player.MissionExcute(intKey, GameUtil::ToBit(childIndex), false);
    player.RefreshProgressMissionObject_moveMission();
}

// Progress of a walk is a bit per place; the player counts the places of the goal that are reached.
int32_t MovePositionMissionItemInfo::GetShownProgress(int32_t progress) const {
    // With goal 7 (three places) and progress 5 (the first and third), the mask leaves two bits
    // and 2 is shown. Bits outside the goal do not count.
    return std::popcount(static_cast<uint32_t>(progress & goal));
}

// The goal is a mask as well, so a stored 7 is shown as 3.
int32_t MovePositionMissionItemInfo::GetShownGoal() const { return std::popcount(static_cast<uint32_t>(goal)); }

void TalkMissionItemInfo::OnTalkNpc(Player& player, const Npc& npc) const {
    if (npc.GetIntKey() != npcIntKey) return;
    // The reward notice needs both a count that went through and an item that hands something
    // over; without installed screens the talk still counts.
    if (player.MissionExcute(intKey, 1, false) && getMissionItem)
        if (GameScreens* screens = GameScreens::Installed()) screens->AddRewardInfo(missionItemImage, "1");
}

// An unknown NPC has no name to fill in, so the item's own name serves as the description.
std::string TalkMissionItemInfo::GetDescription() const {
    if (const NpcInfo* npc = ScriptableNpc::Instance().FindNpcInfo(npcIntKey))
        return engine::Format(GameUtil::GetLocalizedText("UIConst_Mission_07"), npc->GetName());
    return GetName();
}

bool TalkMissionItemInfo::TryGetAutoMovePosition(engine::Vector3, engine::Vector3& position) const {
    position = {};
    return MapCustomColliderController::Instance().TryGetNpcPosition(npcIntKey, position);
}

std::string TalkPropMissionItemInfo::GetDescription() const {
    return GameUtil::GetLocalizedText("MissionItemDesc_talkPorp");
}

void TalkPropMissionItemInfo::OnTalkProp(Player& player, bool gate, int32_t index) const {
    // Both the kind and the index must match, so a gate and another prop with the same index stay
    // apart.
    if (gate == isGate && index == propIndex) player.MissionExcute(intKey, 1, false);
}

// Only gates can be walked to here; other props, a missing gate table and an unknown gate give
// false with a zeroed position.
bool TalkPropMissionItemInfo::TryGetAutoMovePosition(engine::Vector3, engine::Vector3& position) const {
    position = {};
    if (!isGate) return false;
    const ScriptablePropGate* gates = ScriptableProp::gateProp();
    const ScriptablePropGate::GateInfo* gate = gates ? gates->GetGateInfo(propIndex) : nullptr;
    if (!gate) return false;
    position = {gate->position.x, gate->position.y, 0};
    return true;
}

std::string ItemMissionItemInfo::GetDescription() const {
    return engine::Format(GameUtil::GetLocalizedText("UIConst_Mission_06"), GameUtil::GetLocalizedText(itemName));
}

std::string ItemMissionItemInfo::GetGoalText() const {
    if (!ScriptableCustomMonster::Instance().GetCustomMonsterInfo(customMonsterIntKey)) return "-";
    return engine::Format(GameUtil::GetLocalizedText("UIConst_Mission_10"), CustomMonsterName(customMonsterIntKey),
                          GameUtil::GetLocalizedText(itemName), goal);
}

bool ItemMissionItemInfo::TryGetAutoMovePosition(engine::Vector3 from, engine::Vector3& position) const {
    return NearMonsterPosition(from, customMonsterIntKey, position);
}

// The order matters: the right monster, then the roll, then the count, and the drop last. A kill
// that fails at one step leaves the later ones undone.
void ItemMissionItemInfo::OnMonsterKilled(Player& player, Entity* target) const {
    const auto* monster = dynamic_cast<const Monster*>(target);
    if (!monster || !monster->CompareCustomMonster(customMonsterIntKey)) return;
    // The comparison is strict, so a dropProb of 0 fails even on a roll of 0.
    if (!(engine::Random::value() < dropProb)) return;
    // When the player does not take the count, no picture is dropped either.
    if (!player.MissionExcute(intKey, 1, true)) return;
    DropQuestItems(player, *this, itemName, itemImage, cachedItemImage, *monster, {1});
}

std::string ItemMissionItemMultiInfo::GetDescription() const {
    return engine::Format(GameUtil::GetLocalizedText("UIConst_Mission_06"), GameUtil::GetLocalizedText(itemName));
}

std::string ItemMissionItemMultiInfo::GetGoalText() const {
    if (targetInfos.empty()) return "-";
    std::string names;
    for (size_t i = 0; i < targetInfos.size(); ++i) {
        if (!ScriptableCustomMonster::Instance().GetCustomMonsterInfo(targetInfos[i].customMonsterIntKey)) continue;
        names += CustomMonsterName(targetInfos[i].customMonsterIntKey);
        if (i + 1 < targetInfos.size()) names += ", ";
    }
    // Unknown monsters add nothing above, so names is empty when none of the targets is known.
    if (names.empty()) return "-";
    return engine::Format(GameUtil::GetLocalizedText("UIConst_Mission_10"), names, GameUtil::GetLocalizedText(itemName),
                          goal);
}

// With several targets the walk leads to monsters of the first one in the list.
bool ItemMissionItemMultiInfo::TryGetAutoMovePosition(engine::Vector3 from, engine::Vector3& position) const {
    if (targetInfos.empty()) {
        position = {};
        return false;
    }
    return NearMonsterPosition(from, targetInfos.front().customMonsterIntKey, position);
}

// Like the single-target item, but the matching target also decides how much a kill counts.
void ItemMissionItemMultiInfo::OnMonsterKilled(Player& player, Entity* target) const {
    const auto* monster = dynamic_cast<const Monster*>(target);
    if (!monster) return;
    const ItemMissionItemMultiTargetInfo* match = nullptr;
    for (const ItemMissionItemMultiTargetInfo& t : targetInfos) {
        if (monster->CompareCustomMonster(t.customMonsterIntKey)) {
            match = &t;
            // The first match wins, so if a monster fits two targets, the amount of the earlier
            // one counts.
            break;
        }
    }
    if (!match) return;
    if (!(engine::Random::value() < dropProb)) return;
    if (!player.MissionExcute(intKey, match->amount, true)) return;
    // The drops stand for the amount together: the first carries what the others leave.
    const int32_t n = std::clamp(match->amount, 1, 5);
    std::vector<int32_t> counts(static_cast<size_t>(n), 1);
    // An amount of 8 gives five drops of 4, 1, 1, 1 and 1; an amount of 3 gives three drops of 1.
    // The lower bound keeps the first drop from showing less than 1.
    counts.front() = std::max(1, match->amount - (n - 1));
    DropQuestItems(player, *this, itemName, itemImage, cachedItemImage, *monster, counts);
}

// GetSlime is the one guide type with a target to walk to; for the rest the search fails.
bool GuideMissionItemInfo::TryGetAutoMovePosition(engine::Vector3 from, engine::Vector3& position) const {
    if (guideType == GetSlime) return NearMonsterPosition(from, SlimeCustomMonsterKey, position);
    position = {};
    return false;
}

}  // namespace game
