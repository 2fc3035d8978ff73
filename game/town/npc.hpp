#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/core/entity/entity.hpp"
#include "game/town/npc_info.hpp"
#include "game/town/npc_shop_item.hpp"

namespace engine {
class GameObject;
}

namespace game {

// A non-player character of a town or field: it stands at home, may wander near it, now and then says an idle line
// in its bubble, and, when its definition has skills, fights its target near home. Out of the local player's range
// it takes no decisions and says nothing.
class Npc : public Entity {
public:
    enum class NpcMarkState : int32_t { none = 0, start = 1, end = 2, talk = 3, job = 4 };

    static constexpr float SpeechIntervalMin = 25.0f;
    static constexpr float SpeechIntervalMax = 35.0f;
    static constexpr float followDistance = 13.0f;

    engine::Ref<engine::GameObject> obj_jobIcon;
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
    void OnSkillCastFinished(SkillSlot&) override;
    double Damage() const override { return 1.0; }
    float MoveSpeed() const override { return moveSpeed; }

    // The goods of NPC shop 0 to 3: every sellable content of that grade, unlimited, for gold; empty otherwise.
    static std::vector<NpcShopItem> GetShopItemList(int32_t shopIndex);
    int32_t GetIntKey() const { return npcInfo ? npcInfo->intKey : -1; }
    NpcJobType GetJobType() const { return npcInfo ? npcInfo->jobType : NpcJobType::none; }
    int32_t GetGuideType() const { return static_cast<int32_t>(npcInfo->npcGuideType); }
    void SetActiveNameOverlay(bool show);
    void InitSkills(const NpcInfo& info);
    engine::Vector2 GetWanderPoint() const;

    // Behaviour (npc_states.cpp).
    int32_t ChooseSkill(bool onlyInRange);
    bool IsTargetTooFarFromHome() const;

    // Marks and talk are the missions' business; these reach them.
    void RefreshMissionState();
    void RefreshMarkVisibility();
    // The talk button was pressed with this NPC as the target: opens its dialogue.
    void OnClickTalk();
    void SetPlayerContact(bool touching, bool fromDisable);

protected:
    bool SkipsMinimap() const override { return true; }

private:
    EntityState UpdateIdle();
    EntityState UpdateMoving();
    EntityState UpdateCasting();
    EntityState Died(bool stopAgent);
    void StopAgent();
    void GoTo(engine::Vector2 point, float stoppingDistance);
    void ClearTarget();
    void AddToMinimap();

    mutable std::string name_;
};

}  // namespace game
