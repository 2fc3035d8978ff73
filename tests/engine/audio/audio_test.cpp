/*
 * Checks mixer volumes, audio sources, clip reading and device-change notices without a sound
 * device. WAV bytes are built in memory, and RecordingBackend stands in for the output so that
 * tests can read the gain of each voice. A typical test attaches an AudioSystem to a headless
 * world, plays sources and steps the world, which carries gains to the backend and lets time pass
 * for its voices. ContentDir supplies real files where clips are loaded by path.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "engine/assets/resources.hpp"
#include "engine/audio/audio_backend.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/log/log.hpp"
#include "tests/support/headless_world.hpp"

using namespace engine;

namespace {

// A mono 16-bit PCM WAV file of the given length.
std::vector<uint8_t> MakeWav(float seconds, int rate = 8000) {
    // Half a second at 8000 Hz gives 4000 samples, 8000 data bytes and a file of 8044 bytes with
    // its 44-byte header.
    uint32_t samples = static_cast<uint32_t>(seconds * rate);
    uint32_t dataBytes = samples * 2;
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    // WAV numbers are little-endian, so the low byte goes first whatever the host's own order:
    // 8000, or 0x1F40, becomes 40 1F 00 00.
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
    };
    tag("RIFF");
    // The RIFF size leaves out the tag and the size field themselves: 44 - 8 = 36 header bytes
    // plus the data.
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    // The format fields follow in fixed order: PCM, one channel, sample rate, bytes per second, 2
    // bytes per frame, 16 bits per sample.
    put16(1);
    put16(1);
    put32(static_cast<uint32_t>(rate));
    put32(static_cast<uint32_t>(rate) * 2);
    put16(2);
    put16(16);
    tag("data");
    put32(dataBytes);
    // An amplitude of 8000 stays well inside the 16-bit range, so the cast cannot overflow.
    for (uint32_t i = 0; i < samples; ++i) put16(static_cast<uint16_t>(static_cast<int16_t>(std::sin(i * 0.1) * 8000)));
    return out;
}

// Voices that last as long as their clip, keeping every gain set on them.
class RecordingBackend final : public AudioBackend {
public:
    std::string_view name() const override { return "recording"; }
    bool isSilent() const override { return true; }
    uint64_t Play(const AudioClip& clip, float gain, bool loop) override {
        // Ids count up from 1 in the order of Play calls, which is why the tests can look voices
        // up as 1 and 2.
        uint64_t id = next++;
        voices[id] = {clip.length(), 0, loop, gain};
        return id;
    }
    void SetGain(uint64_t voice, float gain) override {
        // Without the check, operator[] would create a voice for an id that has already ended.
        if (voices.count(voice)) voices[voice].gain = gain;
    }
    void SetPaused(uint64_t, bool) override {}
    void Stop(uint64_t voice) override { voices.erase(voice); }
    bool IsPlaying(uint64_t voice) const override { return voices.count(voice) > 0; }
    void Update(float dt) override {
        for (auto it = voices.begin(); it != voices.end();) {
            it->second.time += dt;
            // A looping voice is kept however much time it gathers; it leaves the map only through
            // Stop.
            if (!it->second.loop && it->second.time >= it->second.length) {
                // erase returns the following entry, so the iterator is advanced only in the other
                // branch.
                it = voices.erase(it);
            } else {
                ++it;
            }
        }
    }
    struct Voice {
        float length, time;
        bool loop;
        float gain;
    };
    std::map<uint64_t, Voice> voices;
    uint64_t next = 1;
};

// Clears the record of missing clips on entry and on exit, because that record outlives a single
// test and would suppress a message another test waits for.
struct ContentDir {
    ContentDir() {
        std::random_device rd;
        // The random name keeps test runs on the same machine out of each other's folders.
        root = std::filesystem::temp_directory_path() / ("tamer-audio-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(root / "sounds");
        Resources::SetContentRoot(root);
        ResetMissingAudioClipsForTests();
    }
    ~ContentDir() {
        Resources::ResetForTests();
        ResetMissingAudioClipsForTests();
        std::filesystem::remove_all(root);
    }
    void WriteWav(const std::string& name, float seconds) const {
        std::vector<uint8_t> bytes = MakeWav(seconds);
        std::ofstream(root / "sounds" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::path root;
};

}  // namespace

TEST(AudioMixerDecibels, ExposedParametersReadBackAndMapToGain) {
    AudioMixer mixer;
    struct Case {
        float set;
        float stored;
        float gain;
    };
    // Gain is 10^(dB/20): -20 gives 0.1, -6.0206 gives 0.5 and 20 gives 10. Stored values are held
    // between -80 and 20, so -120 reads back as -80 and 30 as 20.
    const Case cases[] = {
        {0, 0, 1}, {-20, -20, 0.1f}, {-6.0206f, -6.0206f, 0.5f}, {-80, -80, 0}, {-120, -80, 0}, {30, 20, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        for (const char* name : {"bgm", "effect"}) {
            ASSERT_TRUE(mixer.SetFloat(name, c.set));
            // The odd starting value would show a GetFloat that reports success without writing.
            float value = 1234;
            ASSERT_TRUE(mixer.GetFloat(name, value));
            EXPECT_FLOAT_EQ(value, c.stored);
            EXPECT_NEAR(mixer.GroupGain(name), c.gain, 1e-4f);
        }
    }
    float value = 7;
    // An unknown parameter is refused both ways, and the caller's variable keeps its 7.
    EXPECT_FALSE(mixer.SetFloat("master", -10));
    EXPECT_FALSE(mixer.GetFloat("master", value));
    EXPECT_FLOAT_EQ(value, 7);
    EXPECT_FALSE(mixer.SetFloat("bgm", std::nanf("")));
    // An empty group name means no attenuation.
    EXPECT_FLOAT_EQ(mixer.GroupGain(""), 1.0f);
}

TEST(AudioMixerDecibels, SourcesHearTheirGroupsVolume) {
    tamer_test::HeadlessWorld world;
    // Declared before the audio system, so it is destroyed after the system that plays through it.
    RecordingBackend backend;
    AudioSystem audio(backend);
    audio.AttachScene(world.scene());
    auto clip = AudioClip::FromBytes(MakeWav(10), "sounds/theme");
    ASSERT_NE(clip, nullptr);
    GameObject* go = world.Create("music");
    AudioSource* music = go->AddComponent<AudioSource>();
    music->outputAudioMixerGroup = "bgm";
    music->volume = 0.5f;
    music->SetClip(clip.get());
    AudioSource* effect = go->AddComponent<AudioSource>();
    effect->SetClip(clip.get());
    music->Play();
    effect->Play();
    // Changed after Play, so the step has to carry it to the running voice: volume 0.5 times group
    // gain 0.1 makes 0.05.
    audio.mixer().SetFloat("bgm", -20);
    world.Step();
    ASSERT_EQ(backend.voices.size(), 2u);
    EXPECT_NEAR(backend.voices.at(1).gain, 0.05f, 1e-5f);
    EXPECT_NEAR(backend.voices.at(2).gain, 1.0f, 1e-5f);
    // The second source was given no group, yet it must fall silent with "effect". The gain has to
    // be 0 and not the 0.0001 that the formula gives for -80.
    audio.mixer().SetFloat("effect", -80);
    // Muting sets the gain to zero but leaves the voice running; at(1) would throw if it were
    // gone.
    music->mute = true;
    world.Step();
    EXPECT_FLOAT_EQ(backend.voices.at(1).gain, 0.0f);
    EXPECT_FLOAT_EQ(backend.voices.at(2).gain, 0.0f);
}

TEST(AudioMixerDecibels, TwoSourcesCrossFadeByVolume) {
    tamer_test::HeadlessWorld world;
    RecordingBackend backend;
    AudioSystem audio(backend);
    audio.AttachScene(world.scene());
    auto a = AudioClip::FromBytes(MakeWav(30), "sounds/a");
    auto b = AudioClip::FromBytes(MakeWav(30), "sounds/b");
    GameObject* go = world.Create("players");
    AudioSource* outgoing = go->AddComponent<AudioSource>();
    AudioSource* incoming = go->AddComponent<AudioSource>();
    outgoing->outputAudioMixerGroup = incoming->outputAudioMixerGroup = "bgm";
    outgoing->SetClip(a.get());
    incoming->SetClip(b.get());
    outgoing->Play();
    incoming->Play();
    // The fade runs through 0, 0.25, 0.5, 0.75 and 1. Voice 1 is the outgoing source, as it was
    // played first.
    for (int i = 0; i <= 4; ++i) {
        float f = i / 4.0f;
        incoming->volume = f;
        outgoing->volume = 1 - f;
        world.Step();
        EXPECT_NEAR(backend.voices.at(2).gain, f, 1e-5f);
        EXPECT_NEAR(backend.voices.at(1).gain, 1 - f, 1e-5f);
    }
    outgoing->Stop();
    EXPECT_FALSE(outgoing->isPlaying());
    EXPECT_TRUE(incoming->isPlaying());
}

TEST(SilentAudio, VoicesLastAsLongAsTheirClip) {
    // At 0.25 s a step, a one-second clip still plays after three steps (0.75 s) and has ended
    // after the fourth.
    tamer_test::HeadlessWorld world(0.25);
    auto backend = CreateAudioBackend(true);
    ASSERT_TRUE(backend->isSilent());
    AudioSystem audio(*backend);
    audio.AttachScene(world.scene());
    auto clip = AudioClip::FromBytes(MakeWav(1.0f), "sounds/click");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length(), 1.0f, 1e-3f);
    AudioSource* source = world.Create("s")->AddComponent<AudioSource>();
    source->SetClip(clip.get());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    world.Step(3);
    EXPECT_TRUE(source->isPlaying());
    world.Step(1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio.playingSourceCount(), 0u);

    source->loop = true;
    source->Play();
    // Ten steps make 2.5 s, more than twice the clip's length, so only looping can keep it
    // playing.
    world.Step(10);
    EXPECT_TRUE(source->isPlaying());
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    // Deactivating the object ends playback at once, without a step.
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST(SilentAudio, OneShotsPlayBesideTheClip) {
    tamer_test::HeadlessWorld world(0.1);
    RecordingBackend backend;
    AudioSystem audio(backend);
    audio.AttachScene(world.scene());
    auto hit = AudioClip::FromBytes(MakeWav(0.3f), "sounds/hit");
    AudioSource* source = world.Create("s")->AddComponent<AudioSource>();
    source->PlayOneShot(hit.get(), 0.5f);
    source->PlayOneShot(hit.get());
    EXPECT_FALSE(source->isPlaying());  // one-shots are not the source's own clip
    EXPECT_EQ(backend.voices.size(), 2u);
    EXPECT_FLOAT_EQ(backend.voices.at(1).gain, 0.5f);
    // Five steps of 0.1 s outlast the 0.3 s clip with room to spare for rounding.
    world.Step(5);
    EXPECT_TRUE(backend.voices.empty());
    EXPECT_EQ(audio.playingSourceCount(), 0u);
}

TEST(SilentAudio, ClipsLoadByPathAndAMissingOneLogsOnce) {
    tamer_test::HeadlessWorld world;
    ContentDir content;
    content.WriteWav("click.wav", 0.5f);
    // The path leaves out ".wav", and the clip's name is the last part of that path.
    AudioClip* click = LoadAudioClip("sounds/click");
    ASSERT_NE(click, nullptr);
    EXPECT_NEAR(click->length(), 0.5f, 1e-3f);
    EXPECT_EQ(click->name(), "click");
    // Capturing starts before the first SetClip so that the message is counted; two sources then
    // ask for the same missing clip and one line is expected.
    LogCapture capture;
    AudioSource* a = world.Create("a")->AddComponent<AudioSource>();
    a->SetClip("sounds/nothing");
    AudioSource* b = world.Create("b")->AddComponent<AudioSource>();
    b->SetClip("sounds/nothing");
    EXPECT_EQ(a->clip(), nullptr);
    a->Play();  // nothing to play, nothing breaks
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(capture.Count("Sound sounds/nothing is missing"), 1);
    // The source keeps the path it was given even though no clip was found.
    EXPECT_EQ(b->clipPath(), "sounds/nothing");
}

TEST(SilentAudio, ClipFilesAreCheckedWhenRead) {
    std::string error;
    EXPECT_EQ(AudioClip::FromBytes({'n', 'o', 'p', 'e'}, "sounds/bad", &error), nullptr);
    EXPECT_FALSE(error.empty());
    // An Ogg Vorbis header with a sample rate of 22050 and a last granule position of 44100: two seconds.
    std::vector<uint8_t> ogg(120, 0);
    std::memcpy(ogg.data(), "OggS", 4);
    ogg[26] = 1;
    ogg[27] = 30;
    // Byte 26 says there is one segment and byte 27 holds its length, so the packet starts at byte
    // 28. Within it come the type, the word "vorbis", a version, then the channel count at 11 and
    // the rate at 12.
    size_t packet = 28;
    ogg[packet] = 1;
    std::memcpy(&ogg[packet + 1], "vorbis", 6);
    ogg[packet + 11] = 2;
    uint32_t rate = 22050;
    std::memcpy(&ogg[packet + 12], &rate, 4);
    std::memcpy(&ogg[80], "OggS", 4);
    uint64_t granule = 44100;
    // The granule position lies 6 bytes into a page header, here 80 + 6. Length is the last
    // position over the rate: 44100 / 22050 = 2 seconds.
    std::memcpy(&ogg[86], &granule, 8);
    auto clip = AudioClip::FromBytes(ogg, "sounds/theme", &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_FLOAT_EQ(clip->length(), 2.0f);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 22050);
}

TEST(SilentAudio, DeviceChangesReachTheListenersOnce) {
    class ChangingBackend final : public AudioBackend {
    public:
        std::string_view name() const override { return "changing"; }
        bool isSilent() const override { return true; }
        uint64_t Play(const AudioClip&, float, bool) override { return 0; }
        void SetGain(uint64_t, float) override {}
        void SetPaused(uint64_t, bool) override {}
        void Stop(uint64_t) override {}
        bool IsPlaying(uint64_t) const override { return false; }
        void Update(float) override {}
        // exchange returns the flag and clears it in one go, so a change is handed out once.
        bool TakeConfigurationChange() override { return std::exchange(changed, false); }
        bool changed = false;
    } backend;
    AudioSystem audio(backend);
    std::vector<bool> calls;
    int id = audio.AddConfigurationChangedListener([&](bool changed) { calls.push_back(changed); });
    audio.Step(0.1f);
    EXPECT_TRUE(calls.empty());
    backend.changed = true;
    audio.Step(0.1f);
    // The second step finds the flag already taken, so the listener must not be called again.
    audio.Step(0.1f);
    EXPECT_EQ(calls, (std::vector<bool>{true}));
    audio.RemoveConfigurationChangedListener(id);
    // A further change after removal must leave the list at its one entry.
    backend.changed = true;
    audio.Step(0.1f);
    EXPECT_EQ(calls.size(), 1u);
}
