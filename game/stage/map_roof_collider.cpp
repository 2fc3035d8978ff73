/*
 * Shows a building's inside while the local player touches its roof parts. Trigger calls on a part
 * reach the shared MapRoofCollider, which counts contacts and switches the objects of its parts
 * together; a RoofOpening hides the roof when enabled and restores it when disabled.
 */
#include "game/stage/map_roof_collider.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/core/player/player.hpp"

namespace game {

namespace {
bool IsLocalPlayerCollider(const engine::Collider2D& other) {
    Player* p = Player::localPlayer.get();
    return p && p->collider && p->collider.get() == &other;
}
}  // namespace

void MapRoofCollider::StartDisableRoof() {
    // Contacts are counted because parts may overlap: entering B before leaving A gives 1, 2, 1,
    // so the roof stays off.
    ++contactCount;
    hideTimer = 0;
    SetActiveRenderers(true);
}

void MapRoofCollider::EndDisableRoof() {
    --contactCount;
    hideTimer = 0;
}

void MapRoofCollider::SetActiveRenderers(bool active) {
    // Active means the inside is shown, so true takes the roof off.
    isCoverActive = active;
    for (auto& item : items)
        if (item) item->SetActiveRenderer(active);
}

void MapRoofCollider::Update() {
    if (!isCoverActive || contactCount > 0) return;
    hideTimer += engine::Time::deltaTime();
    if (hideTimer >= HideDelayTime) SetActiveRenderers(false);
}

void MapRoofColliderItem::SetActiveRenderer(bool active) {
    if (obj_renderer) obj_renderer->SetActive(active);
}

void MapRoofColliderItem::OnTriggerEnter2D(engine::Collider2D& other) {
    if (mapRoofCollider && IsLocalPlayerCollider(other)) mapRoofCollider->StartDisableRoof();
}

void MapRoofColliderItem::OnTriggerExit2D(engine::Collider2D& other) {
    if (mapRoofCollider && IsLocalPlayerCollider(other)) mapRoofCollider->EndDisableRoof();
}

void RoofOpening::OnEnable() {
    if (roof) roof->SetActive(false);
}

void RoofOpening::OnDisable() {
    if (roof) roof->SetActive(true);
}

}  // namespace game
