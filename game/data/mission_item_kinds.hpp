#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/data/mission_info.hpp"

namespace game {

// Defeat `goal` monsters of one custom monster definition.
class KillMonsterMissionItemInfo : public BaseMissionItemInfo {
public:
    int32_t customMonsterIntKey = 0;

    std::string GetDescription() const override;
    std::string GetGoalText() const override;
    bool TryGetAutoMovePosition(engine::Vector3 from, engine::Vector3& position) const override;
    void OnMonsterKilled(Player& player, Entity* target) const override;
};

// One point of a group: its bit in a move item's progress is `childIndex`.
struct MovePositionMissionPointItem {
    int32_t childIndex = 0;
    engine::Vector2 position;
    float radius = 1;
};

struct MovePositionMissionPointInfo {
    int32_t positionIndex = 0;
    std::vector<MovePositionMissionPointItem> items;
};

// Reach the points of a group; progress is the bit set of the points reached.
class MovePositionMissionItemInfo : public BaseMissionItemInfo {
public:
    int32_t missionPositionIndex = 0;

    std::string GetGoalText() const override;
    bool TryGetAutoMovePosition(engine::Vector3 from, engine::Vector3& position) const override;
    void OnMovePointReached(Player& player, int32_t positionIndex, int32_t childIndex) const override;
    int32_t GetShownProgress(int32_t progress) const override;
    int32_t GetShownGoal() const override;
};

// Talk to a character, perhaps through a dialogue of the item's own, perhaps receiving a quest item.
class TalkMissionItemInfo : public BaseMissionItemInfo {
public:
    int32_t npcIntKey = 0;
    bool useDialogue = false;
    int32_t dialogueIntKey = 0;
    bool getMissionItem = false;
    std::string missionItemName;
    SpriteRef missionItemImage;

    void OnTalkNpc(Player& player, const Npc& npc) const override;
    std::string GetDescription() const override;
    std::string GetGoalText() const override { return GetDescription(); }
    bool TryGetAutoMovePosition(engine::Vector3 from, engine::Vector3& position) const override;
};

// Talk to a prop; only gates raise the event.
class TalkPropMissionItemInfo : public BaseMissionItemInfo {
public:
    bool isGate = false;
    int32_t propIndex = 0;
    bool useDialogue = false;
    int32_t dialogueIntKey = 0;

    std::string GetDescription() const override;
    void OnTalkProp(Player& player, bool gate, int32_t index) const override;
    bool TryGetAutoMovePosition(engine::Vector3 from, engine::Vector3& position) const override;
};

// Gather a quest item that one monster kind drops; the quest items held are the item's progress.
class ItemMissionItemInfo : public BaseMissionItemInfo {
public:
    int32_t customMonsterIntKey = 0;
    float dropProb = 0;
    std::string itemName;
    SpriteRef itemImage;
    mutable std::vector<SpriteRef> cachedItemImage;

    std::string GetDescription() const override;
    std::string GetGoalText() const override;
    bool TryGetAutoMovePosition(engine::Vector3 from, engine::Vector3& position) const override;
    void OnMonsterKilled(Player& player, Entity* target) const override;
};

struct ItemMissionItemMultiTargetInfo {
    int32_t customMonsterIntKey = 0;
    int32_t amount = 1;
};

// Gather a quest item that several monster kinds drop, each kind giving its own amount per drop.
class ItemMissionItemMultiInfo : public BaseMissionItemInfo {
public:
    std::vector<ItemMissionItemMultiTargetInfo> targetInfos;
    float dropProb = 0;
    std::string itemName;
    SpriteRef itemImage;
    mutable std::vector<SpriteRef> cachedItemImage;

    std::string GetDescription() const override;
    std::string GetGoalText() const override;
    bool TryGetAutoMovePosition(engine::Vector3 from, engine::Vector3& position) const override;
    void OnMonsterKilled(Player& player, Entity* target) const override;
};

// A main-mission item that carries a guide: its type picks the guide's script, its flag offers the skip button.
class GuideMissionItemInfo : public BaseMissionItemInfo {
public:
    static constexpr int32_t LastMission = -1;
    static constexpr int32_t GetSlime = 6;
    static constexpr int32_t SlimeCustomMonsterKey = 1;
    int32_t guideType = 0;
    bool canSkip = false;

    // The slime guide walks to the nearest spawn point of the slimes; the other guides leave no target.
    bool TryGetAutoMovePosition(engine::Vector3 from, engine::Vector3& position) const override;
};

}  // namespace game
