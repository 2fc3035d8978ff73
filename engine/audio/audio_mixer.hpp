#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The game's mixer: groups "bgm" (music) and "effect" (everything else), each with its volume exposed as a
// decibel parameter of the same name. -80 dB or less is silence; the top is +20 dB.
class AudioMixer {
public:
    static constexpr float kMinDecibels = -80.0f;
    static constexpr float kMaxDecibels = 20.0f;

    AudioMixer();

    // False (and nothing changes) for a parameter the mixer does not expose.
    bool SetFloat(std::string_view name, float decibels);
    bool GetFloat(std::string_view name, float& decibels) const;
    // Linear gain of a group (1 for an unknown or empty group name).
    float GroupGain(std::string_view group) const;
    bool HasGroup(std::string_view group) const;

    static float DecibelsToLinear(float decibels);

private:
    struct Parameter {
        std::string name;
        float decibels = 0.0f;
    };
    std::vector<Parameter> parameters_;
};

}  // namespace engine
