#pragma once

#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Transform;
}

namespace game {

class UIMissionPopup_detail;

// What a dialogue choice leads to: the mission item that follows the chosen outcome, or that outcome's rewards.
class DialogueDetailMissionPopup : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<UIMissionPopup_detail> missionPopup_detail;

    void Open(int32_t missionItemKey, int32_t resultIndex);
    void Close();
    bool IsShow() const { return panel && panel->activeSelf(); }

    void VisitFields(engine::FieldVisitor& v) override;
    static DialogueDetailMissionPopup* Create(engine::Transform* parent);
};

}  // namespace game
