#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/audio/audio_backend.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/core/frame_system.hpp"

namespace engine {

class AudioSource;
class Scene;

// The scene's sound: the backend, the mixer and the sources that are playing. Each frame it advances the backend
// and brings every playing source's heard volume in line with its volume and its mixer group.
class AudioSystem final : public FrameSystem {
public:
    explicit AudioSystem(AudioBackend& backend);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioBackend& backend() { return backend_; }
    AudioMixer& mixer() { return mixer_; }
    const AudioMixer& mixer() const { return mixer_; }

    // Makes this the scene's audio service and frame system.
    // The system should outlive the scenes it serves; when it goes first, it leaves the loaded scenes.
    void AttachScene(Scene& scene);
    void DetachScene(Scene& scene);

    // Once per engine frame, however many scenes call it.
    void Update(double dt) override;
    // Advances the backend by this much unscaled time and refreshes the gains (Update does this).
    void Step(float unscaledDeltaTime);

    // Called (on the main thread, at the next frame) when the audio output devices change.
    using ConfigurationListener = std::function<void(bool deviceWasChanged)>;
    int AddConfigurationChangedListener(ConfigurationListener listener);
    void RemoveConfigurationChangedListener(int id);
    void NotifyConfigurationChanged(bool deviceWasChanged);

    // Sources with voices, kept by the sources themselves.
    void Track(AudioSource* source);
    void Untrack(AudioSource* source);
    size_t playingSourceCount() const { return sources_.size(); }

private:
    AudioBackend& backend_;
    AudioMixer mixer_;
    std::vector<AudioSource*> sources_;
    int64_t lastFrame_ = -1;
    std::vector<std::pair<int, ConfigurationListener>> listeners_;
    int nextListener_ = 1;
};

}  // namespace engine
