/*
 * Voices are played on SDL_mixer channels, which get reused while voice ids do not. Two tables tie
 * them together: voices_ gives the channel a voice started on, and channelVoice_ gives the voice
 * that owns a channel now. Calls on a voice go through Channel, which accepts an id only if both
 * agree. Clips are decoded on first play and the result is kept until the backend is destroyed. If
 * the device cannot be opened, the factory returns the silent backend instead.
 */
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/log/log.hpp"

namespace engine {

namespace {

constexpr int kInitialChannels = 32;

class SdlAudioBackend final : public AudioBackend {
public:
    ~SdlAudioBackend() override {
        // Open undoes its own partial work when it fails, so there is nothing to close.
        if (!opened_) return;
        SDL_DelEventWatch(&SdlAudioBackend::WatchEvents, this);
        // Channels are halted before their chunks are freed, since the mixer reads the samples
        // while playing. Chunks go before the device is closed.
        Mix_HaltChannel(-1);
        for (auto& [id, chunk] : chunks_) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open(std::string& error) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return false;
        }
        if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            error = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        opened_ = true;
        SDL_AddEventWatch(&SdlAudioBackend::WatchEvents, this);
        Mix_AllocateChannels(kInitialChannels);
        channelVoice_.assign(kInitialChannels, 0);
        return true;
    }

    std::string_view name() const override { return "sdl-mixer"; }
    bool isSilent() const override { return false; }

    uint64_t Play(const AudioClip& clip, float gain, bool loop) override {
        Mix_Chunk* chunk = ChunkFor(clip);
        if (!chunk) return 0;
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        // No free channel: the pool doubles, 32 to 64 and so on, and the play is tried once more.
        // Voices already playing keep their channels.
        if (channel < 0) {
            int count = static_cast<int>(channelVoice_.size()) * 2;
            Mix_AllocateChannels(count);
            channelVoice_.resize(static_cast<size_t>(count), 0);
            channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
            if (channel < 0) return 0;
        }
        if (static_cast<size_t>(channel) >= channelVoice_.size())
            channelVoice_.resize(static_cast<size_t>(channel) + 1, 0);
        // A channel keeps the volume of the voice before it, so it is set on each play.
        Mix_Volume(channel, ToVolume(gain));
        uint64_t voice = nextVoice_++;
        channelVoice_[static_cast<size_t>(channel)] = voice;
        voices_[voice] = VoiceInfo{channel};
        return voice;
    }

    void SetGain(uint64_t voice, float gain) override {
        if (int ch = Channel(voice); ch >= 0) Mix_Volume(ch, ToVolume(gain));
    }

    void SetPaused(uint64_t voice, bool paused) override {
        int ch = Channel(voice);
        if (ch < 0) return;
        if (paused) {
            Mix_Pause(ch);
        } else {
            Mix_Resume(ch);
        }
    }

    void Stop(uint64_t voice) override {
        if (int ch = Channel(voice); ch >= 0) {
            Mix_HaltChannel(ch);
            channelVoice_[static_cast<size_t>(ch)] = 0;
        }
        // Also removes an id whose channel has already passed to another voice; that voice plays
        // on.
        voices_.erase(voice);
    }

    bool IsPlaying(uint64_t voice) const override {
        int ch = Channel(voice);
        // Mix_Playing counts a paused channel as playing, hence the second test. A paused voice
        // reads as not playing here, yet Update keeps it.
        return ch >= 0 && Mix_Playing(ch) && !Mix_Paused(ch);
    }

    // The frame time is unused because SDL mixes on its own thread; this only forgets voices that
    // have ended.
    void Update(float) override {
        for (auto it = voices_.begin(); it != voices_.end();) {
            if (Channel(it->first) < 0 || !Mix_Playing(it->second.channel)) {
                int ch = it->second.channel;
                // Clears the channel only if it is still owned by this voice, otherwise the newer
                // owner's entry would be lost and its id would go stale.
                if (ch >= 0 && static_cast<size_t>(ch) < channelVoice_.size() &&
                    channelVoice_[static_cast<size_t>(ch)] == it->first) {
                    channelVoice_[static_cast<size_t>(ch)] = 0;
                }
                it = voices_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Reads and clears in one atomic step, so an event from another thread is not lost in between.
    // Several changes since the last call are reported as one.
    bool TakeConfigurationChange() override { return devicesChanged_.exchange(false); }

private:
    // Output devices coming and going; SDL may call this from another thread.
    static int WatchEvents(void* self, SDL_Event* event) {
        if ((event->type == SDL_AUDIODEVICEADDED || event->type == SDL_AUDIODEVICEREMOVED) &&
            !event->adevice.iscapture) {
            static_cast<SdlAudioBackend*>(self)->devicesChanged_ = true;
        }
        return 0;
    }

    struct VoiceInfo {
        int channel;
    };

    static int ToVolume(float gain) {
        // MIX_MAX_VOLUME is 128, so 0.5 becomes 64. A mixer boost can push the gain above 1, but
        // it saturates here: 0.5 with a +20 dB group is 5.0 and plays as 128. The lower clamp
        // matters too, as Mix_Volume takes a negative value as a query and sets nothing.
        return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    }

    int Channel(uint64_t voice) const {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return -1;
        int ch = it->second.channel;
        // Example: voice 5 ended on channel 3 and voice 9 now plays there. Looking up 5 still
        // finds channel 3, but the channel names 9, so 5 gets -1 and cannot disturb it.
        if (ch < 0 || static_cast<size_t>(ch) >= channelVoice_.size() ||
            channelVoice_[static_cast<size_t>(ch)] != voice) {
            return -1;
        }
        return ch;
    }

    Mix_Chunk* ChunkFor(const AudioClip& clip) {
        auto it = chunks_.find(clip.id());
        if (it != chunks_.end()) return it->second;
        SDL_RWops* rw = SDL_RWFromConstMem(clip.bytes().data(), static_cast<int>(clip.bytes().size()));
        Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
        if (!chunk) Log::Error("Sound {} could not be decoded: {}", clip.path(), Mix_GetError());
        // A failed decode is stored as null too, so it is logged once and later plays of that clip
        // return 0 without another attempt.
        chunks_.emplace(clip.id(), chunk);
        return chunk;
    }

    bool opened_ = false;
    std::atomic<bool> devicesChanged_{false};
    std::vector<uint64_t> channelVoice_;
    std::unordered_map<uint64_t, VoiceInfo> voices_;
    std::unordered_map<uint64_t, Mix_Chunk*> chunks_;
    uint64_t nextVoice_ = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateAudioBackend(bool headless) {
    if (headless) return CreateSilentAudioBackend();
    auto backend = std::make_unique<SdlAudioBackend>();
    std::string error;
    if (!backend->Open(error)) {
        Log::Warning("No audio device could be opened ({}); sound is silent", error);
        return CreateSilentAudioBackend();
    }
    return backend;
}

}  // namespace engine
