#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace engine {

class AudioClip;

// Plays clips on voices. Voice ids are never reused, so a stale id simply reads as not playing.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual std::string_view name() const = 0;
    // True when nothing is heard (headless, or no audio device).
    virtual bool isSilent() const = 0;

    // Starts a clip at a linear gain (0..1); 0 when it cannot be played.
    virtual uint64_t Play(const AudioClip& clip, float gain, bool loop) = 0;
    virtual void SetGain(uint64_t voice, float gain) = 0;
    virtual void SetPaused(uint64_t voice, bool paused) = 0;
    virtual void Stop(uint64_t voice) = 0;
    virtual bool IsPlaying(uint64_t voice) const = 0;
    // Once per frame with the unscaled frame time.
    virtual void Update(float unscaledDeltaTime) = 0;
    // True once after the output devices changed (one was added or removed) since the last call.
    virtual bool TakeConfigurationChange() { return false; }
};

// Voices that play in time with the frames but make no sound: headless runs, and machines without audio.
std::unique_ptr<AudioBackend> CreateSilentAudioBackend();
// SDL2_mixer on the default device, or the silent backend (logged) when headless or when no device opens.
std::unique_ptr<AudioBackend> CreateAudioBackend(bool headless);

}  // namespace engine
