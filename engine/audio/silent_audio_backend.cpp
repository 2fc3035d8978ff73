/*
 * Keeps track of sound playback without producing sound. Play stores a voice with its clip's
 * length under a fresh id, and Update moves unpaused voices forward, so IsPlaying turns false
 * about when the clip would have ended. Voice time moves only through Update.
 */
#include <unordered_map>

#include "engine/audio/audio_backend.hpp"
#include "engine/audio/audio_clip.hpp"

namespace engine {

namespace {

class SilentAudioBackend final : public AudioBackend {
public:
    std::string_view name() const override { return "silent"; }
    bool isSilent() const override { return true; }

    uint64_t Play(const AudioClip& clip, float, bool loop) override {
        // Ids count up from 1 and are not reused when a voice ends, so pausing or stopping with a
        // stale id finds no entry and does nothing.
        uint64_t id = nextVoice_++;
        voices_.emplace(id, Voice{clip.length(), 0.0f, loop, false});
        return id;
    }
    void SetGain(uint64_t, float) override {}
    void SetPaused(uint64_t voice, bool paused) override {
        if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
    }
    void Stop(uint64_t voice) override { voices_.erase(voice); }
    bool IsPlaying(uint64_t voice) const override {
        auto it = voices_.find(voice);
        return it != voices_.end() && !it->second.paused;
    }
    void Update(float dt) override {
        if (dt <= 0.0f) return;
        for (auto it = voices_.begin(); it != voices_.end();) {
            Voice& v = it->second;
            if (!v.paused) v.time += dt;
            if (v.time >= v.length) {
                if (v.loop && v.length > 0.0f) {
                    while (v.time >= v.length) v.time -= v.length;
                } else {
                    // erase returns the next iterator, so the increment below must be skipped. A
                    // looping voice of zero length also ends here, having no length to wrap by.
                    it = voices_.erase(it);
                    continue;
                }
            }
            ++it;
        }
    }

private:
    struct Voice {
        float length;
        float time;
        bool loop;
        bool paused;
    };
    std::unordered_map<uint64_t, Voice> voices_;
    uint64_t nextVoice_ = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateSilentAudioBackend() { return std::make_unique<SilentAudioBackend>(); }

}  // namespace engine
