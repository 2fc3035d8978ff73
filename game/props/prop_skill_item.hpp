#pragma once

#include <array>
#include <string>

#include "engine/core/ref.hpp"
#include "game/props/prop.hpp"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace game {

class SkillItemContentData;

// A stand that offers one random skill item for free: the talk button applies it at once, then the stand is empty
// for ten seconds and offers a new random item.
class PropSkillItem : public Prop {
public:
    static constexpr double CooldownSeconds = 10.0;
    static inline const std::array<const char*, 3> NpcReactionTerms = {
        "NPCSpeech_Food_Steal_01", "NPCSpeech_Food_Steal_02", "NPCSpeech_Food_Steal_03"};

    engine::Ref<engine::SpriteRenderer> sp_icon;
    engine::Ref<engine::GameObject> obj_icon;
    bool isStarted = false;
    std::string itemNameTerm;
    double availableAt = 0;
    bool isAvailable = false;
    float checkTimer = 0;
    const SkillItemContentData* offeredItem = nullptr;

    std::string GetTalkButtonTerm() const override { return "UIConst_PlayerController_33"; }
    bool IsUseTalk() const override { return true; }
    void ActiveCollision(bool active) override;
    void OnClickTalk() override;
    std::string GetNpcReactionText() const override;

    void SetAvailable(bool on);
    bool CanOffer() const;
    void EndContact();

    void OnEnable() override;
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace game
