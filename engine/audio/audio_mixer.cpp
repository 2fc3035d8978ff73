/*
 * Group volumes are held in decibels, clamped when written, and turned into a linear factor when a
 * group's gain is asked for.
 */
#include "engine/audio/audio_mixer.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

AudioMixer::AudioMixer() : parameters_{{"bgm", 0.0f}, {"effect", 0.0f}} {}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    // NaN would pass through std::clamp unchanged and reach the gains computed from it.
    if (std::isnan(decibels)) return false;
    for (Parameter& p : parameters_) {
        if (p.name == name) {
            p.decibels = std::clamp(decibels, kMinDecibels, kMaxDecibels);
            return true;
        }
    }
    return false;
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
    for (const Parameter& p : parameters_) {
        if (p.name == name) {
            decibels = p.decibels;
            return true;
        }
    }
    return false;
}

float AudioMixer::GroupGain(std::string_view group) const {
    float db = 0.0f;
    return GetFloat(group, db) ? DecibelsToLinear(db) : 1.0f;
}

bool AudioMixer::HasGroup(std::string_view group) const {
    float db = 0.0f;
    return GetFloat(group, db);
}

float AudioMixer::DecibelsToLinear(float decibels) {
    if (decibels <= kMinDecibels) return 0.0f;
    // Twenty decibels are a factor of ten in amplitude: -20 dB gives 0.1, 0 dB gives 1, +20 dB
    // gives 10.
    return std::pow(10.0f, std::min(decibels, kMaxDecibels) / 20.0f);
}

}  // namespace engine
