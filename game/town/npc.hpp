#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/core/entity/entity.hpp"
#include "game/data/dialogue_request.hpp"
#include "game/data/npc_info.hpp"
#include "game/town/npc_shop_item.hpp"

namespace engine {
class Collider2D;
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace game {

class MissionAcceptMessage;
class MissionCancelMessage;
class MissionClearMessage;
class MissionCompleteMessage;
class Player;
class PlayerLevelMessage;
class TalkMissionItemInfo;

// A non-player character of a town or field: it stands at home, may wander near it, now and then says an idle line
// in its bubble, and, when its definition has skills, fights its target near home. Out of the local player's range
// it takes no decisions and says nothing.
class Npc : public Entity {
public:
    enum class NpcMarkState : int32_t { none = 0, start = 1, end = 2, talk = 3, job = 4 };

    static constexpr float SpeechIntervalMin = 25.0f;
    static constexpr float SpeechIntervalMax = 35.0f;
    static constexpr float followDistance = 13.0f;

    struct PortalDialogueRow {
        int32_t openDialogue = 0;
        int32_t closedDialogue = 0;
    };
    struct TrainerStepRow {
        int32_t requiredLevel = 0;
        int32_t waitDialogue = 0;
    };
    struct MysteryDialogueRow {
        int32_t dialogue = 0;
        int32_t summonCountLimit = 0;
    };
    static const std::array<std::string_view, 3> NoDialogueMessageTerms;
    static const std::array<PortalDialogueRow, 3> PortalDialogueTable;
    static const std::array<MysteryDialogueRow, 5> MysteryDialogueTable;
    static TrainerStepRow TrainerStep(int32_t grade);
    static constexpr int32_t initStatDialogueKey = 1;
    static constexpr int32_t savePointDialogueKey = 14;
    static constexpr int32_t trainerReadyDialogueKey = 18;
    static constexpr int32_t trainerLowDialogueKey = 19;
    static constexpr int32_t shopDialogueKey = 20;
    static constexpr int32_t guideTalkDialogueKey = 21;
    static constexpr int32_t shipDialogueKey = 45;
    static constexpr int32_t shipCloseDialogueKey = 46;
    static constexpr int32_t trainerPassedDialogueKey = 47;
    static constexpr int32_t mysteryMonsterKey = 100;
    // A save point's respawn key is the NPC key past this base.
    static constexpr int32_t ScriptablePropGateRespawnBase = 100;

    engine::Ref<engine::GameObject> obj_jobIcon;
    engine::Ref<engine::GameObject> obj_emoji;
    engine::Ref<engine::SpriteRenderer> emojiRenderer;
    float speechInterval = 30.0f;
    float speechElapsed = 0;
    const NpcInfo* npcInfo = nullptr;
    engine::Vector2 homePosition;
    float wanderRange = 0;
    float moveSpeed = 0;
    float wanderRate = 0;
    NpcMarkState missionMark = NpcMarkState::none;
    const std::vector<std::string>* speechLines = nullptr;
    bool nameLabelSet = false;

    void VisitFields(engine::FieldVisitor& v) override;
    EntityKind Kind() const override { return EntityKind::Npc; }
    engine::GameObject* HeadIcon() const override;

    // Sets the NPC up from its definition, with home as the centre of its wandering. Called once per spawn.
    void InitNpcInfo(const NpcInfo& info, engine::Vector2 home);
    void Initalize() override;
    void OnEnable() override;
    void OnDisable() override;
    void FrameLateUpdate() override;
    void UpdateSpeechBubble() override;
    EntityState UpdateState() override;
    void UpdateControl() override {}
    void OnHit(Entity*) override {}
    bool IsLocalPlayerTeam() const override { return true; }
    const std::string& GetName() const override;
    void RelabelName() override;
    void OnSkillCastFinished(SkillSlot&) override;
    double Damage() const override { return 1.0; }
    float MoveSpeed() const override { return moveSpeed; }

    // The goods of NPC shop 0 to 3: every sellable content of that grade, unlimited, for gold; empty otherwise.
    int32_t GetIntKey() const { return npcInfo ? npcInfo->intKey : -1; }
    NpcJobType GetJobType() const { return npcInfo ? npcInfo->jobType : NpcJobType::none; }
    int32_t GetGuideType() const { return static_cast<int32_t>(npcInfo->npcGuideType); }
    void SetActiveNameOverlay(bool show);
    void InitSkills(const NpcInfo& info);
    engine::Vector2 GetWanderPoint() const;

    // Behaviour (npc_states.cpp).
    int32_t ChooseSkill(bool onlyInRange);
    bool IsTargetTooFarFromHome() const;

    // Marks and talk (npc_talk.cpp).
    void RefreshMissionState();
    void ApplyMissionMark();
    void RefreshMarkVisibility();
    void SetPlayerContact(bool touching, bool fromDisable);
    // While the local player stands in the talk area, the talk offer follows whether there is something to say:
    // a mission mark gained or lost in range changes it without a new contact.
    void RefreshPlayerContact();
    void ResetCollision();
    virtual bool HasNPCDialogue(Player& player);
    virtual bool HasTalkMission(Player& player);
    bool HasMissionToEnd(Player& player) const;
    bool HasMissionToStart(Player& player) const;
    bool IsJobAvailable(Player& player, bool check) const;
    // The talk button was pressed with this NPC as the target: opens its dialogue.
    virtual void OnClickTalk();
    void OnTalkAreaEnter(engine::Collider2D& other);
    void OnTalkAreaExit(engine::Collider2D& other);
    static std::vector<NpcShopItem> GetShopItemList(int32_t shopIndex);
    void OnLevelChanged(const PlayerLevelMessage& message);
    void OnTalkMissionAccepted(const MissionAcceptMessage& message);
    void OnTalkMissionCompleted(const MissionCompleteMessage& message);
    void OnMissionItemCompleted(const MissionClearMessage& message);
    void OnSubMissionRemoved(const MissionCancelMessage& message);

protected:
    bool SkipsMinimap() const override { return true; }
    void AddToMinimap();

private:
    DialogueEntry BuildMissionCompleteOption(Player& player, int32_t itemKey, int32_t dialogueKey);
    void OpenMissionEndDialogue(Player& player, const TalkMissionItemInfo& item);
    void OpenDialogue(DialogueRequest request, bool typing);
    void AddJobOptions(Player& player, DialogueRequest& request);
    void SavePointAction(Player& player);
    std::optional<DialogueEntry> BuildMysteryOption(Player& player);
    void GiveMysteryReward();
    void SubscribeMissionEvents();
    void UnsubscribeMissionEvents();
    EntityState UpdateIdle();
    EntityState UpdateMoving();
    EntityState UpdateCasting();
    void ClearTarget();

    mutable std::string name_;
    bool playerTouching_ = false;
};

// The trigger circle around an NPC in which the local player can talk to it; it tells its NPC of the contact.
class NpcTalkArea : public engine::Component {
public:
    engine::Ref<Npc> npc;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace game
