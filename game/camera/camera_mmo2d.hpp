#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class ParticleEmitter;
class Transform;
}  // namespace engine

namespace game {

// The follow camera on the main camera's object: keeps the view on the local player with exponential smoothing,
// inside the playable area, and fits the viewport and the UI root so the game never shows more than a 9:16
// portrait view. The visible half height is 20 world units.
class CameraMMO2D : public engine::Component {
public:
    static constexpr float stageCameraBoundMinX = -750.0f;
    static constexpr float stageCameraBoundMaxX = 250.0f;
    static constexpr float stageCameraBoundMinY = -250.0f;
    static constexpr float stageCameraBoundMaxY = 750.0f;
    static constexpr engine::Vector2 DefaultHalfExtents{11.25f, 20.0f};
    static constexpr float PortraitAspect = 0.5625f;
    // The offset while a bottom view covers the lower half: the followed one stands this far above the middle.
    static constexpr engine::Vector2 CoveredViewOffset{0.0f, -8.0f};

    // Added to the followed position; other parts of the game write it.
    engine::Vector2 cameraOffset;
    // The parts of the view the play screen's controls cover (the top bars, the mission tracker, the minimap), as
    // shares of the view from its bottom-left corner; none without a play screen.
    std::function<std::vector<engine::Rect>()> coveredParts;
    float damp = 5.0f;
    engine::Vector2 halfExtents = DefaultHalfExtents;
    engine::Vector2 lastScreenSize;
    float screenCheckTimer = 0.0f;
    // Parent of the local player's full-screen skill effects.
    engine::Ref<engine::Transform> fullScreenEffectParent;
    // The weather effects that follow the view, by weather type (none, light rain, rain, light snow, snow); an
    // entry may be empty.
    std::vector<engine::Ref<engine::ParticleEmitter>> weatherParticles;

    // The component of the main camera, looked up again once the cached one is gone; null without one.
    static CameraMMO2D* Instance();
    static void ResetForTests();
    static engine::Vector2 GetScreenSize();

    void SetCameraOffset(engine::Vector2 offset) { cameraOffset = offset; }
    void FitViewport();
    void FollowTarget(const engine::Transform& target);
    // As above, where the followed one shows as `shown` (its sprite and name, world units): held at a map's edge, the
    // view gives way past the edge as far as it takes to keep that clear of the covered parts.
    void FollowTarget(const engine::Transform& target, const engine::Rect& shown);

    // The weather effects, made once as children of the camera; the weather already chosen for the map under the
    // player (the field a restored game starts in is entered before the camera exists) plays at once.
    void CreateWeatherParticles();
    // Plays the effect of the weather type and stops the others.
    void PlayWeather(int32_t weatherType);
    void Start() override;
    void LateUpdate() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    // The view at p moved the way `held` says the edge held it back, as far as it takes for `shown` to clear the
    // covered parts, and never further than `held`.
    engine::Vector2 GiveWayToCovered(engine::Vector2 p, engine::Vector2 held, const engine::Rect& shown) const;
};

}  // namespace game
