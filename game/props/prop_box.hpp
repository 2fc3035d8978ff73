#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/ref.hpp"
#include "game/props/prop.hpp"

namespace engine {
class GameObject;
}

namespace game {

class Player;
class ScriptablePropBox;
class SpriteAnimationList;

// A treasure box of the world map: hits open it, its rewards fly out as drops, and it cools down for the local
// player for five minutes. Whether it may be opened at all the player's own box rules decide.
class PropBox : public Prop {
public:
    static inline const std::array<const char*, 5> stealSpeechKeys = {
        "NPCSpeech_Box_Steal_01", "NPCSpeech_Box_Steal_02", "NPCSpeech_Box_Steal_03", "NPCSpeech_Box_Steal_04",
        "NPCSpeech_Box_Steal_05"};

    double cooldownEndTime = 0;
    engine::Ref<SpriteAnimationList> ani_boxOpen;
    engine::Ref<engine::GameObject> obj_enableBox;
    engine::Ref<engine::GameObject> obj_disableBox;
    int32_t maxHealth = 5;
    bool isOpenable = false;
    float refreshTimer = 0;
    int32_t currentHealth = 1;

    bool IsUseAttack() const override { return true; }
    void ActiveCollision(bool active) override;
    void OnClickAttack() override;
    std::string GetNpcReactionText() const override;

    bool isCooldown() const;
    void SetCooldown();
    void SetEnableBox(bool openable);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void ShowOpenable(bool allowed);
    void RollReward(Player& player, int32_t intKey, int32_t amountMin, int32_t amountMax, float prob);
};

}  // namespace game
