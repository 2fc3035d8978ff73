#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

class RenderSystem;

struct LightBufferPreset {
    std::string name = "Default";
    // Colour laid over the unlit world; its alpha is how dark the world gets.
    Color darknessColor{0.2343f, 0.2343f, 0.2343f, 0.6289f};
};

struct LightingCameraSetting {
    int bufferPresetId = 0;
};

struct LightingQualitySettings {
    int HDR = 1;  // kept for the options; this stand-in's light buffer is 8-bit either way
};

// The scene-wide lighting state: the world is darkened by the first buffer preset's darkness colour and lights
// brighten it again. Lighting is drawn only while there is at least one preset and one camera setting.
struct Lighting2D {
    std::vector<LightBufferPreset> bufferPresets{LightBufferPreset{}};
    std::vector<LightingCameraSetting> cameraSettings{LightingCameraSetting{}};
    LightingQualitySettings qualitySettings;

    bool active() const { return !bufferPresets.empty() && !cameraSettings.empty(); }
    // The colour the unlit world is multiplied by.
    Color AmbientMultiplier() const;
};

// A point or spot light: full colour within coreSize, falling to nothing at size (world units). A spotAngle below
// 360 narrows it to a cone about the object's up direction, fading over outerAngle degrees on each side. The mask
// settings are kept for the lights' owners; this stand-in casts no shadows, so nothing masks a light.
class Light2D final : public Component {
public:
    Color color{1, 1, 1, 1};
    float size = 5.0f;
    float coreSize = 0.5f;
    float spotAngle = 360.0f;
    float outerAngle = 15.0f;
    float maskTranslucency = 0.0f;
    float maskTranslucencyIntensity = 1.0f;

    Rect Bounds() const;

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;

private:
    friend class RenderSystem;
    RenderSystem* system_ = nullptr;
};

}  // namespace engine
