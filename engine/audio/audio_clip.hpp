#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A sound file as loaded (".wav" or ".ogg"): its bytes, which each audio backend decodes in its own way, and its
// length, known without any audio device.
class AudioClip {
public:
    AudioClip(std::string path, std::vector<uint8_t> bytes, float length, int frequency, int channels);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& path() const { return path_; }
    const std::string& name() const { return name_; }
    float length() const { return length_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    uint64_t id() const { return id_; }

    // Reads a file; null with the reason in error when it is not a readable WAV or Ogg Vorbis file.
    static std::unique_ptr<AudioClip> FromFile(const std::filesystem::path& file, std::string path,
                                               std::string* error = nullptr);
    static std::unique_ptr<AudioClip> FromBytes(std::vector<uint8_t> bytes, std::string path,
                                                std::string* error = nullptr);

private:
    std::string path_;
    std::string name_;
    std::vector<uint8_t> bytes_;
    float length_;
    int frequency_;
    int channels_;
    uint64_t id_;
};

// The loader for AudioClip (".wav", ".ogg") in Resources. Safe to call more than once.
void RegisterAudioLoaders();
// The AudioSource component by type name for templates, and the clip loader. Safe to call more than once.
void RegisterAudioComponents();
// A clip by content path ("sounds/click"); null when missing, logged once per path.
AudioClip* LoadAudioClip(std::string_view path);
void ResetMissingAudioClipsForTests();

}  // namespace engine
