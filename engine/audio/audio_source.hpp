#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.hpp"

namespace engine {

class AudioClip;
class AudioSystem;

// Plays a clip (loaded by content path) through the scene's audio system, routed to a mixer group ("bgm" or
// "effect"). Its heard volume is volume x the group's gain, kept up to date every frame, so two sources fading
// their volumes make a cross-fade. Disabling or destroying the source stops it.
class AudioSource final : public Component {
public:
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    std::string outputAudioMixerGroup = "effect";

    AudioClip* clip() const { return clip_; }
    void SetClip(AudioClip* clip);
    // A missing clip leaves the source without one (logged once per path).
    void SetClip(std::string_view path);
    const std::string& clipPath() const { return clipPath_; }

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip once over whatever this source plays, without changing its clip.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
    bool isPlaying() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void VisitFields(FieldVisitor& v) override;

    // Called by the audio system each frame.
    void RefreshGains();
    bool HasVoices() const { return voice_ != 0 || !oneShots_.empty(); }

private:
    AudioSystem* System() const;
    float Gain(float scale) const;

    AudioClip* clip_ = nullptr;
    std::string clipPath_;
    uint64_t voice_ = 0;
    bool paused_ = false;
    struct OneShot {
        uint64_t voice;
        float scale;
    };
    std::vector<OneShot> oneShots_;
    AudioSystem* system_ = nullptr;  // set while it has voices
    friend class AudioSystem;
};

}  // namespace engine
