#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/data/sound_types.hpp"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

struct BGMGroupInfo {
    std::vector<std::string> bgmNames;
};

struct SkillEffectInfo {
    EffectSoundType skillEffectType = EffectSoundType::none;
    std::vector<engine::Ref<engine::AudioSource>> effectSounds;
};

// The game's one sound component: music by group with a one-second cross-fade between two players, and short
// sounds from templates whose idle copies are reused and whose new copies are capped. Volumes go to the mixer's
// "bgm" and "effect" parameters.
class SoundController : public engine::Component {
public:
    static constexpr const char* BgmFolder = "sounds/bgm/";
    static constexpr float CrossFadeSeconds = 1.0f;

    std::array<engine::Ref<engine::AudioSource>, 2> bgmPlayers;
    std::vector<BGMGroupInfo> bgmGroupInfos;
    engine::Ref<engine::AudioSource> originalClickSound;
    engine::Ref<engine::AudioSource> originalTypingSound;
    engine::Ref<engine::AudioSource> originalTypingEndSound;
    engine::Ref<engine::AudioSource> originalCardOpenSound;
    std::vector<engine::Ref<engine::AudioSource>> originalGetGoldEffectSounds;
    std::vector<SkillEffectInfo> skillEffectInfos;

    std::vector<engine::Ref<engine::AudioSource>> cachedClickSoundList;
    std::vector<engine::Ref<engine::AudioSource>> cachedTypingSoundList;
    std::vector<engine::Ref<engine::AudioSource>> cachedTypingEndSoundList;
    std::vector<engine::Ref<engine::AudioSource>> cachedCardOpenSoundList;
    std::vector<std::vector<engine::Ref<engine::AudioSource>>> cachedGetGoldEffectSoundList;
    bool goldListsMade = false;
    std::vector<std::vector<std::vector<engine::Ref<engine::AudioSource>>>> effectSoundPools;
    std::map<std::string, engine::AudioClip*> clipCache;
    std::string currentTrackName;
    MapBGMType currentBGMType = MapBGMType::none;
    float trackTimeLeft = 0;
    bool activePlayerFlag = false;
    bool isCrossFading = false;
    float crossFadeTime = 0;
    double lastGoldSoundTime = 0;
    std::array<double, 9> nextEffectSoundTime{};

    static SoundController* Instance() { return instance().get(); }
    static engine::Ref<SoundController>& instance();

    // Music groups must include the default field's, which unknown types fall back to; false names the problem.
    static bool ValidateGroups(const std::vector<BGMGroupInfo>& groups, std::string& error);
    // Reads the groups from a JSON file of the form {"groups": [["track", ...], ...]} indexed by MapBGMType.
    static bool LoadGroups(const std::string& contentPath, std::vector<BGMGroupInfo>& groups, std::string& error);

    void PlayBGM(MapBGMType type, bool skipIfSame);
    void StopBGM();
    void PlayDefaultBGM() { PlayBGM(MapBGMType::title, false); }
    void PlayCurrentBGM() { CrossFadeTo(currentTrackName); }
    void SetBGMOption(float volume);
    void SetEffectOption(float volume);
    void SetSoundOption(float volume, const char* parameter);

    virtual void PlayButtonSound();
    void PlayTypingSound();
    void PlayTypingEndSound();
    void PlayCardOpenSound();
    void PlayGetGoldSound();
    virtual void PlayEffectSound(EffectSoundType type);
    void OnAudioConfigurationChanged(bool deviceWasChanged);

    void CrossFadeTo(const std::string& trackName);
    void PlayGetGoldSoundAt(int index);
    void PlayEffectSoundAt(EffectSoundType type, const SkillEffectInfo& info, int index);
    const SkillEffectInfo* FindSkillEffectInfo(EffectSoundType type) const;

    // The controller as the play scene has it: two music players, the click, typing, card and gold templates and
    // one template per effect type, all from the placeholder clips under content/sounds.
    static SoundController* Create(engine::GameObject* parent, std::vector<BGMGroupInfo> groups);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Starts an idle copy or makes a new one under the controller, up to `maxCopies` (0 for no limit).
    bool PlayPooled(const engine::Ref<engine::AudioSource>& original,
                    std::vector<engine::Ref<engine::AudioSource>>& list, size_t maxCopies);
    engine::AudioSource* MakeCopy(const engine::AudioSource& original);
    engine::AudioSource* incoming() const;
    engine::AudioSource* outgoing() const;

    int configurationListener = 0;
    bool warnedBadGroup = false;
};

}  // namespace game
