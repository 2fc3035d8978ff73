/*
 * Runs the sound controller on a silent audio backend and checks its mixer levels, its music and
 * its pooled effect sounds. Music alternates between two players, so one track can fade out while
 * the next fades in. Clicks, gold and effects keep lists of audio sources that are reused once
 * idle, and the tests read those lists to count what was started and what still plays. Simulated
 * time matters throughout: StepSeconds lets voices end, fades progress and repeat limits expire.
 */
#include <memory>

#include "engine/audio/audio_backend.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/image.hpp"
#include "game/camera/ui/button_click_sound.hpp"
#include "game/core/skills/scriptable_skill.hpp"
#include "game/ui/hud_screens.hpp"
#include "tests/game/controls/controls_fixture.hpp"

namespace {

using game::BGMGroupInfo;
using game::EffectSoundType;
using game::MapBGMType;
using game::SoundController;

// The play scene's sound controller over the silent backend, whose voices last as long as their clips.
class SoundTest : public controls_test::ControlsTest {
protected:
    // The order matters: loaders and components are registered before the groups are loaded and
    // the controller is created. HudScreens then holds the controller for the button and skill
    // tests, which never hand it to the code they exercise.
    SoundTest() {
        engine::RegisterAudioLoaders();
        engine::RegisterAudioComponents();
        audio.AttachScene(world.scene());
        std::string error;
        EXPECT_TRUE(SoundController::LoadGroups("sounds/bgm_groups.json", groups, error)) << error;
        holder = world.Create("Sound");
        sound = SoundController::Create(holder, groups);
        game::HudScreens::Of(*manager).soundController = sound;
    }
    ~SoundTest() override { audio.DetachScene(world.scene()); }
    float Mixer(const char* parameter) {
        float db = 0;
        audio.mixer().GetFloat(parameter, db);
        return db;
    }
    // Null entries are skipped, and sources that have finished are not counted, so the result can
    // be smaller than the list's size.
    size_t Playing(const std::vector<engine::Ref<engine::AudioSource>>& list) {
        size_t n = 0;
        for (const auto& s : list) n += s && s->isPlaying() ? 1 : 0;
        return n;
    }

    // Declared ahead of audio, which is constructed from the object it points to and has to be
    // destroyed first.
    std::unique_ptr<engine::AudioBackend> backend = engine::CreateAudioBackend(true);
    engine::AudioSystem audio{*backend};
    std::vector<BGMGroupInfo> groups;
    engine::GameObject* holder = nullptr;
    SoundController* sound = nullptr;
};

TEST_F(SoundTest, OptionValuesMapOntoTheMixerInDecibels) {
    // Above zero the expected values follow 40 * value - 40: 0.01 gives -39.6 and 0.25 gives -30.
    // Zero is a special case at -80 instead of -40, and 1.2 would give +8 but is held at 0.
    struct Case {
        float value;
        float decibels;
    } cases[] = {{0, -80}, {0.01f, -39.6f}, {0.25f, -30}, {0.5f, -20}, {1, 0}, {1.2f, 0}};
    for (const Case& c : cases) {
        sound->SetBGMOption(c.value);
        sound->SetEffectOption(c.value);
        EXPECT_NEAR(Mixer("bgm"), c.decibels, 1e-3f) << c.value;
        EXPECT_NEAR(Mixer("effect"), c.decibels, 1e-3f) << c.value;
    }
}

TEST_F(SoundTest, TheTitleMusicStartsAndTheNextTrackCrossFadesInOneSecondBeforeTheEnd) {
    Frame();
    EXPECT_EQ(sound->currentBGMType, MapBGMType::title);
    engine::AudioSource* first = sound->bgmPlayers[0].get();
    engine::AudioSource* second = sound->bgmPlayers[1].get();
    ASSERT_TRUE(first->isPlaying());
    const float length = first->clip()->length();
    // The timer runs out one second before the clip does, which leaves that second for the overlap
    // with the next track.
    EXPECT_NEAR(sound->trackTimeLeft, length - 1.0f, 0.05f);
    world.StepSeconds(1.2);
    EXPECT_FLOAT_EQ(first->volume, 1.0f);
    EXPECT_FALSE(sound->isCrossFading);
    // Brings the total to length - 0.9 seconds, just 0.1 past the moment the fade begins. A 30
    // second clip would be at 29.1 here, with the old track still louder than half.
    world.StepSeconds(length - 1.2 - 1.0 + 0.1);
    EXPECT_TRUE(second->isPlaying());
    EXPECT_TRUE(sound->isCrossFading);
    EXPECT_GT(first->volume, 0.5f);
    world.StepSeconds(1.0);
    EXPECT_FALSE(first->isPlaying());
    EXPECT_FLOAT_EQ(second->volume, 1.0f);
}

TEST_F(SoundTest, RequestingThePlayingGroupAgainChangesNothingUnlessForced) {
    Frame();
    sound->PlayBGM(MapBGMType::town, true);
    // Read after the first town request, which has already replaced the title music. The flag
    // flips when a new track starts on the other player, so an unchanged flag means that the
    // request was ignored.
    const bool flag = sound->activePlayerFlag;
    sound->PlayBGM(MapBGMType::town, true);
    EXPECT_EQ(sound->activePlayerFlag, flag);
    sound->PlayBGM(MapBGMType::town, false);
    EXPECT_NE(sound->activePlayerFlag, flag);
    EXPECT_EQ(sound->currentTrackName, "town");
}

TEST_F(SoundTest, AnUnknownGroupPlaysTheDefaultFieldAndWithoutItNothingPlaysAndOneLineIsLogged) {
    sound->PlayBGM(static_cast<MapBGMType>(7), false);
    EXPECT_EQ(sound->currentBGMType, MapBGMType::field_default);
    EXPECT_EQ(sound->currentTrackName, "field");
    // Cuts the list down to entries that do not include field_default, so the fallback itself is
    // gone. The type keeps its earlier value, and two bad requests, one of them negative, share a
    // single log line.
    sound->bgmGroupInfos.resize(3);
    engine::LogCapture log;
    sound->PlayBGM(static_cast<MapBGMType>(7), false);
    sound->PlayBGM(static_cast<MapBGMType>(-2), false);
    EXPECT_EQ(sound->currentBGMType, MapBGMType::field_default);
    EXPECT_EQ(log.Count("no music plays"), 1);
}

TEST_F(SoundTest, MusicGroupsWithoutTheDefaultFieldAreRefusedAtLoad) {
    std::vector<BGMGroupInfo> three(3);
    std::string error;
    EXPECT_FALSE(SoundController::ValidateGroups(three, error));
    EXPECT_NE(error.find("field_default"), std::string::npos);
    EXPECT_TRUE(SoundController::ValidateGroups(groups, error));
}

TEST_F(SoundTest, SixClicksAtOnceStartFiveCopiesAndTheSixthIsSilent) {
    // All six fall in the same instant, so no copy is idle and each click needs a new one until
    // the limit of five is reached. Half a second later the five have ended, and the next click
    // reuses one of them.
    for (int i = 0; i < 6; ++i) sound->PlayButtonSound();
    EXPECT_EQ(sound->cachedClickSoundList.size(), 5u);
    EXPECT_EQ(Playing(sound->cachedClickSoundList), 5u);
    world.StepSeconds(0.5);
    sound->PlayButtonSound();
    EXPECT_EQ(sound->cachedClickSoundList.size(), 5u);
    EXPECT_EQ(Playing(sound->cachedClickSoundList), 1u);
}

TEST_F(SoundTest, GoldSoundsCloserThanATenthOfASecondPlayOnce) {
    world.StepSeconds(1);
    sound->PlayGetGoldSoundAt(0);
    // The 0.05 second gap is too short even though the second request uses a different index: the
    // limit is shared by both lists. After another 0.1 second the distance to the first sound is
    // 0.15, and the request plays.
    world.StepSeconds(0.05);
    sound->PlayGetGoldSoundAt(1);
    EXPECT_EQ(Playing(sound->cachedGetGoldEffectSoundList[0]) + Playing(sound->cachedGetGoldEffectSoundList[1]), 1u);
    world.StepSeconds(0.1);
    sound->PlayGetGoldSoundAt(1);
    EXPECT_EQ(Playing(sound->cachedGetGoldEffectSoundList[1]), 1u);
}

TEST_F(SoundTest, ABurstOfHitsAddsOneCopyAndIdleCopiesReplayAtOnce) {
    for (int i = 0; i < 10; ++i) sound->PlayEffectSound(EffectSoundType::hitDefault);
    // A reference into the controller's pool, so the later size check sees the current list and
    // not a snapshot.
    const auto& list = sound->effectSoundPools[static_cast<size_t>(EffectSoundType::hitDefault)][0];
    EXPECT_EQ(list.size(), 1u);
    world.StepSeconds(1.0);
    for (int i = 0; i < 3; ++i) {
        sound->PlayEffectSound(EffectSoundType::hitDefault);
        world.StepSeconds(0.5);
    }
    EXPECT_EQ(list.size(), 1u);
    // No expectation follows these two calls; they only have to return when the value is not a
    // playable sound.
    sound->PlayEffectSound(EffectSoundType::Max);
    sound->PlayEffectSound(EffectSoundType::none);
}

TEST_F(SoundTest, ARightClickOnAControlWithTheClickSoundIsSilent) {
    engine::GameObject* button = Make("Button");
    engine::ui::Controls::Place(button, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50});
    button->AddComponent<engine::ui::Image>();
    button->AddComponent<game::ButtonClickSound>();
    events().Click(CentreOf(button), engine::ui::PointerButton::Right);
    EXPECT_TRUE(sound->cachedClickSoundList.empty());
    events().Click(CentreOf(button));
    EXPECT_EQ(Playing(sound->cachedClickSoundList), 1u);
}

TEST_F(SoundTest, ACastPlaysItsSkillsCastSoundOnlyForTheLocalPlayerWithEffectsAudible) {
    game::Player* local = MakeLocalPlayer();
    game::Player* other = world.Create("Other")->AddComponent<game::Player>();
    game::ScriptableSkill skill;
    skill.castSoundType = static_cast<int32_t>(EffectSoundType::cast);
    struct Case {
        const char* why;
        game::Entity* caster;
        float effectVolume;
        bool plays;
    } cases[] = {{"someone else casting", other, 0.7f, false},
                 {"effects silenced", local, 0.0f, false},
                 {"the local player casting", local, 0.7f, true}};
    // The case that plays must stay last. Whether a sound played is judged by the pool holding a
    // copy, and copies remain there once made. The pools may also be empty before the first sound,
    // hence the check before indexing.
    for (const Case& c : cases) {
        game::UIOption::effectSoundValue = c.effectVolume;
        skill.OnSkillCastStarted(c.caster);
        const bool played = !sound->effectSoundPools.empty() &&
                            !sound->effectSoundPools[static_cast<size_t>(EffectSoundType::cast)][0].empty();
        EXPECT_EQ(played, c.plays) << c.why;
    }
}

}  // namespace
