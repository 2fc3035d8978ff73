#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/props/prop.hpp"

namespace game {

class Player;
class ScriptablePropGate;

// A waypoint stone: talking to it completes a talk-to-this-gate mission step, makes it the respawn point once the
// main story has opened it, and opens a travel dialogue to every other open gate.
class PropGate : public Prop {
public:
    static constexpr int32_t closeDialogueKey = 33;
    static constexpr std::array<int32_t, 14> gateDialogueKeys{7, 8, 9, 10, 11, 12, 13, 35, 36, 37, 38, 39, 40, 58};
    static constexpr std::array<int32_t, 14> gateOpenMissionKeys{1,  12, 24, 39, 45, 49, 57,
                                                                 64, 73, 77, 85, 89, 92, 103};

    int32_t gateIndex = 0;

    bool IsUseTalk() const override { return true; }
    void OnClickTalk() override;

    static bool IsGateOpen(int32_t position, int32_t order);
    static const std::vector<int32_t>& GetGateOpenMissionOrders();
    void OpenGateDialogue(Player& player, const ScriptablePropGate& gates, int32_t order);
    static void ResetForTests();
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace game
