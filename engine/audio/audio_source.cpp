/*
 * A source turns its settings into backend voices: one main voice for its own clip, and a list of
 * one-shots that overlap it. Starting a voice registers the source with the audio system, which
 * then calls RefreshGains each step to drop finished voices and reapply volume. The source stays
 * registered while it has voices, and system_ marks that state. Stop ends just the main voice,
 * while OnDisable ends the one-shots too.
 */
#include "engine/audio/audio_source.hpp"

#include <algorithm>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/component_registry.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/scene.hpp"

namespace engine {

AudioSystem* AudioSource::System() const {
    // The system that tracks this source comes first, because voice ids mean something only to the
    // backend that issued them.
    if (system_) return system_;
    return scene() ? scene()->GetService<AudioSystem>() : nullptr;
}

float AudioSource::Gain(float scale) const {
    if (mute) return 0.0f;
    AudioSystem* system = System();
    float group = system ? system->mixer().GroupGain(outputAudioMixerGroup) : 1.0f;
    // The scale has no upper limit here. Volume 0.5, scale 1 and a group at -20 dB (0.1) give
    // 0.05.
    return std::clamp(volume, 0.0f, 1.0f) * std::max(0.0f, scale) * group;
}

void AudioSource::SetClip(AudioClip* clip) {
    // A voice already playing is left alone; the new clip is heard from the next Play.
    clip_ = clip;
    clipPath_ = clip ? clip->path() : std::string();
}

void AudioSource::SetClip(std::string_view path) {
    clipPath_ = std::string(path);
    clip_ = LoadAudioClip(path);
}

void AudioSource::Play() {
    // Ends the old voice first, so Play restarts the clip, and a source that cannot play now falls
    // silent.
    Stop();
    if (!clip_ || !isActiveAndEnabled()) return;
    AudioSystem* system = System();
    if (!system) return;
    voice_ = system->backend().Play(*clip_, Gain(1.0f), loop);
    paused_ = false;
    if (voice_ != 0) system->Track(this);
}

void AudioSource::Stop() {
    if (voice_ != 0) {
        if (AudioSystem* system = System()) system->backend().Stop(voice_);
        voice_ = 0;
    }
    paused_ = false;
    // Running one-shots still need their gains refreshed, so the source stays tracked until they
    // are gone too.
    if (!HasVoices() && system_) system_->Untrack(this);
}

void AudioSource::Pause() {
    if (voice_ == 0 || paused_) return;
    if (AudioSystem* system = System()) system->backend().SetPaused(voice_, true);
    paused_ = true;
}

void AudioSource::UnPause() {
    if (voice_ == 0 || !paused_) return;
    if (AudioSystem* system = System()) system->backend().SetPaused(voice_, false);
    paused_ = false;
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled()) return;
    AudioSystem* system = System();
    if (!system) return;
    uint64_t voice = system->backend().Play(*clip, Gain(volumeScale), false);
    if (voice == 0) return;
    // The scale is kept with the voice so that later refreshes can recompute its gain from the
    // current volume and group.
    oneShots_.push_back({voice, volumeScale});
    system->Track(this);
}

bool AudioSource::isPlaying() const {
    AudioSystem* system = System();
    return voice_ != 0 && system && system->backend().IsPlaying(voice_);
}

void AudioSource::RefreshGains() {
    AudioSystem* system = System();
    if (!system) return;
    AudioBackend& backend = system->backend();
    // A backend may report a paused voice as not playing, so without the paused_ test a paused
    // clip would be forgotten and could not resume.
    if (voice_ != 0 && !paused_ && !backend.IsPlaying(voice_)) voice_ = 0;
    if (voice_ != 0) backend.SetGain(voice_, Gain(1.0f));
    std::erase_if(oneShots_, [&backend](const OneShot& s) { return !backend.IsPlaying(s.voice); });
    for (const OneShot& s : oneShots_) backend.SetGain(s.voice, Gain(s.scale));
}

void AudioSource::Awake() {
    if (!clip_ && !clipPath_.empty()) clip_ = LoadAudioClip(clipPath_);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
    AudioSystem* system = System();
    if (system) {
        for (const OneShot& s : oneShots_) system->backend().Stop(s.voice);
    }
    // Must come before Stop, which untracks the source only when no voices of either kind are
    // left.
    oneShots_.clear();
    Stop();
    if (system_) system_->Untrack(this);
}

void AudioSource::OnDestroy() { OnDisable(); }

void AudioSource::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    std::string before = clipPath_;
    v.Field("clip", clipPath_);
    // The loaded clip no longer matches the path; Awake loads by path when no clip is set.
    if (clipPath_ != before) clip_ = nullptr;
    v.Field("volume", volume);
    v.Field("loop", loop);
    v.Field("playOnAwake", playOnAwake);
    v.Field("mute", mute);
    v.Field("outputAudioMixerGroup", outputAudioMixerGroup);
}

void RegisterAudioComponents() {
    if (!ComponentRegistry::IsRegistered("AudioSource")) ComponentRegistry::Register<AudioSource>("AudioSource");
    RegisterAudioLoaders();
}

}  // namespace engine
