#pragma once

#include <optional>

#include "engine/core/ref.hpp"
#include "game/data/portal_info.hpp"
#include "game/props/prop.hpp"

namespace engine {
class Collider2D;
class GameObject;
}  // namespace engine

namespace game {

class ObserverMessage;

// A prop on a field map that moves the player to another field or place. A button portal travels when its button
// is pressed; a walk-in portal as soon as it becomes the player's target. A portal to a field reserved for a
// mission shows only while that mission is in progress.
class PropPortal : public Prop {
public:
    std::optional<PortalInfo> portalInfo;
    engine::Ref<engine::Collider2D> thisCollider;
    engine::Ref<engine::GameObject> obj_render;
    bool isObserving = false;

    std::string GetTalkButtonTerm() const override { return "UIConst_PlayerController_11"; }
    bool IsUseTalk() const override { return portalInfo && portalInfo->useButton; }
    void OnClickTalk() override;
    void ActiveCollision(bool active) override;
    void OnEnable() override;
    void OnDisable() override;

    void SetPortalInfo(const PortalInfo& info);
    void TryAddObserver();
    void RefreshActive();
    void OnMissionChanged(const ObserverMessage& message);
    // The target is a field whose entry a mission gates.
    bool LeadsToMissionField() const;
};

}  // namespace game
