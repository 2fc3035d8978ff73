/*
 * Each step advances the backend, reports device changes, then lets the tracked sources refresh
 * their voices and drops those that have none left. Sources add and remove themselves through
 * Track and Untrack, and their system_ pointer doubles as the membership flag, so it must change
 * together with sources_. Several scenes may share one system, with Update limiting them to one
 * step per frame.
 */
#include "engine/audio/audio_system.hpp"

#include <algorithm>

#include "engine/audio/audio_source.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"

namespace engine {

AudioSystem::AudioSystem(AudioBackend& backend) : backend_(backend) {}

AudioSystem::~AudioSystem() {
    // Sources may outlive the system; clearing the pointer keeps their later Stop from calling
    // into it.
    for (AudioSource* s : sources_) s->system_ = nullptr;
    // Scenes still loaded must not keep a pointer to a system that is gone.
    DetachScene(SceneManager::GetActiveScene());
    DetachScene(SceneManager::GetPersistentScene());
}

void AudioSystem::AttachScene(Scene& scene) {
    scene.SetService<AudioSystem>(this);
    const auto& systems = scene.systems();
    if (std::find(systems.begin(), systems.end(), this) == systems.end()) scene.AddSystem(this);
}

void AudioSystem::DetachScene(Scene& scene) {
    // Another system may have taken over as the scene's service, and that one must stay.
    if (scene.GetService<AudioSystem>() == this) scene.SetService<AudioSystem>(nullptr);
    scene.RemoveSystem(this);
}

void AudioSystem::Track(AudioSource* source) {
    if (source->system_ == this) return;
    source->system_ = this;
    sources_.push_back(source);
}

void AudioSystem::Untrack(AudioSource* source) {
    if (source->system_ != this) return;
    source->system_ = nullptr;
    auto it = std::find(sources_.begin(), sources_.end(), source);
    if (it != sources_.end()) sources_.erase(it);
}

void AudioSystem::Update(double) {
    int64_t frame = Time::frameCount();
    // A second scene's call in the same frame stops here. Frame 0 is exempt, so there each call
    // steps.
    if (frame > 0 && frame == lastFrame_) return;
    lastFrame_ = frame;
    Step(Time::unscaledDeltaTime());
}

int AudioSystem::AddConfigurationChangedListener(ConfigurationListener listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void AudioSystem::RemoveConfigurationChangedListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void AudioSystem::NotifyConfigurationChanged(bool deviceWasChanged) {
    // Works on a copy, so listeners may add or remove entries while being called; one removed
    // midway is still called this round.
    auto listeners = listeners_;
    for (auto& [id, listener] : listeners) listener(deviceWasChanged);
}

void AudioSystem::Step(float unscaledDeltaTime) {
    backend_.Update(unscaledDeltaTime);
    if (backend_.TakeConfigurationChange()) NotifyConfigurationChanged(true);
    // Untrack erases from sources_, so the loop needs its own copy.
    std::vector<AudioSource*> sources = sources_;
    for (AudioSource* s : sources) {
        s->RefreshGains();
        if (!s->HasVoices()) Untrack(s);
    }
}

}  // namespace engine
