/*
 * Sound files are read whole into memory and measured without an audio device: the first four
 * bytes, not the extension, choose the Ogg or WAV parser, which fills in length, rate and channel
 * count or gives a reason for failure. LoadAudioClip makes sure the loader is registered and asks
 * Resources, which calls back into FromFile and FromBytes. Paths that failed go into a
 * process-wide set that is checked before Resources. Clips loaded this way belong to Resources, so
 * the returned pointers end with UnloadAll.
 */
#include "engine/audio/audio_clip.hpp"

#include <SDL.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/assets/resources.hpp"
#include "engine/log/log.hpp"

namespace engine {

namespace {

// Ids are not reused, so a backend can key decoded data by id: a clip reloaded from the same path
// gets a new one.
std::atomic<uint64_t> nextClipId{1};

uint32_t ReadLe32(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

uint64_t ReadLe64(const uint8_t* p) { return uint64_t{ReadLe32(p)} | (uint64_t{ReadLe32(p + 4)} << 32); }

bool WavInfo(const std::vector<uint8_t>& bytes, float& length, int& frequency, int& channels, std::string& error) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 size = 0;
    // The 1 hands rw over to SDL, which closes it on success and on failure alike.
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &size)) {
        error = SDL_GetError();
        return false;
    }
    SDL_FreeWAV(buffer);
    int bytesPerFrame = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    frequency = spec.freq;
    channels = spec.channels;
    // The size is that of the decoded samples: 176400 bytes of 16-bit stereo at 44100 Hz make 4
    // bytes per frame, 44100 frames, 1.0 second. A zero frame size or rate gives length 0 rather
    // than a division by zero.
    length = bytesPerFrame > 0 && spec.freq > 0 ? static_cast<float>(size) / bytesPerFrame / spec.freq : 0.0f;
    return true;
}

// Ogg Vorbis: the rate is in the identification header, the length is the last page's granule position.
bool OggInfo(const std::vector<uint8_t>& bytes, float& length, int& frequency, int& channels, std::string& error) {
    if (bytes.size() < 58 || std::memcmp(bytes.data(), "OggS", 4) != 0) {
        error = "not an Ogg file";
        return false;
    }
    // Byte 26 counts the segment table entries after the 27-byte page header, so with one segment
    // the packet starts at 28. The rate's last byte is at packet + 15, hence the bound below.
    size_t segments = bytes[26];
    size_t packet = 27 + segments;
    if (packet + 16 > bytes.size() || bytes[packet] != 1 || std::memcmp(&bytes[packet + 1], "vorbis", 6) != 0) {
        error = "not an Ogg Vorbis file";
        return false;
    }
    channels = bytes[packet + 11];
    frequency = static_cast<int>(ReadLe32(&bytes[packet + 12]));
    uint64_t granule = 0;
    // Searches backwards from size - 4, the last place a four-byte marker fits. The granule
    // position fills bytes 6 to 13 of a page, so a marker with fewer than 14 bytes left is passed
    // over. A granule of 96000 at 48000 Hz gives 2.0 seconds.
    for (size_t i = bytes.size() - 3; i-- > 0;) {
        if (std::memcmp(&bytes[i], "OggS", 4) == 0 && i + 14 <= bytes.size()) {
            granule = ReadLe64(&bytes[i + 6]);
            break;
        }
    }
    if (frequency <= 0) {
        error = "bad sample rate";
        return false;
    }
    length = static_cast<float>(static_cast<double>(granule) / frequency);
    return true;
}

std::set<std::string, std::less<>>& MissingClips() {
    static std::set<std::string, std::less<>> missing;
    return missing;
}

}  // namespace

AudioClip::AudioClip(std::string path, std::vector<uint8_t> bytes, float length, int frequency, int channels)
    : path_(std::move(path)),
      bytes_(std::move(bytes)),
      length_(length),
      frequency_(frequency),
      channels_(channels),
      id_(nextClipId++) {
    name_ = std::filesystem::path(path_).stem().string();
}

std::unique_ptr<AudioClip> AudioClip::FromBytes(std::vector<uint8_t> bytes, std::string path, std::string* error) {
    float length = 0.0f;
    int frequency = 0, channels = 0;
    std::string why;
    bool ok = bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0
                  ? OggInfo(bytes, length, frequency, channels, why)
                  : WavInfo(bytes, length, frequency, channels, why);
    if (!ok) {
        if (error) *error = why;
        return nullptr;
    }
    return std::make_unique<AudioClip>(std::move(path), std::move(bytes), length, frequency, channels);
}

std::unique_ptr<AudioClip> AudioClip::FromFile(const std::filesystem::path& file, std::string path,
                                               std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot be opened";
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromBytes(std::move(bytes), std::move(path), error);
}

void RegisterAudioLoaders() {
    if (Resources::HasLoader<AudioClip>()) return;
    Resources::RegisterLoader<AudioClip>({".wav", ".ogg"}, [](const LoadContext& c) -> std::unique_ptr<AudioClip> {
        std::string why;
        auto clip = AudioClip::FromFile(c.file, c.path, &why);
        if (!clip) Log::Error("Sound {} could not be read: {}", c.path, why);
        return clip;
    });
}

AudioClip* LoadAudioClip(std::string_view path) {
    if (path.empty()) return nullptr;
    auto& missing = MissingClips();
    // Resources tries a failed path again on each Load; this set stops that, and the repeated
    // warning. Keys are the paths as given, so "sounds/click" and "sounds/click.wav" are
    // remembered separately.
    if (missing.find(path) != missing.end()) return nullptr;
    RegisterAudioLoaders();
    AudioClip* clip = Resources::Load<AudioClip>(path);
    if (!clip) {
        missing.emplace(path);
        Log::Warning("Sound {} is missing; it stays silent", path);
    }
    return clip;
}

void ResetMissingAudioClipsForTests() { MissingClips().clear(); }

}  // namespace engine
