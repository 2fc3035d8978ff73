/*
 * Checks how game options travel between PlayerPrefs, the static fields of UIOption, the option
 * screen's widgets and the engine settings they control. Creating the screen and running a frame
 * loads the stored or default values and applies them; setters and clicks then write both the
 * static field and its key. The static fields outlive a screen, so the fixture puts known values
 * in them first. Keys a test wants loaded must be set before OpenScreen.
 */
#include "engine/render/headless_render_backend.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"
#include "game/startup/ui/startup_screens.hpp"
#include "game/ui/alarm_popup.hpp"
#include "game/ui/hud_screens.hpp"
#include "tests/game/controls/controls_fixture.hpp"

namespace {

using engine::PlayerPrefs;
using game::UIOption;

class OptionsTest : public controls_test::ControlsTest {
protected:
    // The zeros differ from the defaults the first test expects, such as 0.7 for the volumes and 1
    // for ShowKeyPad, so a load that did nothing would be noticed.
    OptionsTest() {
        // The settings of "before the screen started".
        UIOption::bgSoundValue = UIOption::effectSoundValue = 0;
        UIOption::ShowKeyPad = UIOption::ShowHPBar = UIOption::autoPotionType = 0;
        renderSystem.AttachScene(world.scene());
    }
    // The body of this destructor runs before renderSystem and the base fixture are destroyed, so
    // both the system and the scene still exist when they are separated.
    ~OptionsTest() override { renderSystem.DetachScene(world.scene()); }
    // Creates the screen, registers it as the option popup and lets a frame load the values. The
    // popup is still closed afterwards: tests that need it open call Open themselves.
    UIOption* OpenScreen() {
        UIOption* option = UIOption::Create(root());
        game::StartupScreens::Of(*manager).optionPopup = option;
        Frame();
        return option;
    }
    engine::GameObject* Find(UIOption* option, const char* name) {
        return controls_test::FindNamed(option->transform(), name);
    }
    engine::Lighting2D& lighting() { return renderSystem.lighting(); }

    // Must be declared before renderSystem, which is constructed from it; members are built in
    // declaration order and destroyed in reverse.
    engine::HeadlessRenderBackend backend{1280, 720};
    engine::RenderSystem renderSystem{backend};
};

TEST_F(OptionsTest, AFirstLaunchLoadsTheDefaultsAndAppliesThem) {
    OpenScreen();
    EXPECT_FLOAT_EQ(UIOption::bgSoundValue, 0.7f);
    EXPECT_FLOAT_EQ(UIOption::effectSoundValue, 0.7f);
    EXPECT_EQ(UIOption::performance, 0);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_EQ(UIOption::quality, 0);
    EXPECT_TRUE(UIOption::ShowLight);
    EXPECT_EQ(lighting().qualitySettings.HDR, 1);
    EXPECT_EQ(UIOption::ShowSkillEffect, 1);
    EXPECT_EQ(UIOption::DamageFont, 1);
    EXPECT_EQ(UIOption::ShowFullSkillEffect, 1);
    EXPECT_EQ(UIOption::ShowItemDrop, 1);
    EXPECT_EQ(UIOption::ShowHPBar, 1);
    EXPECT_EQ(UIOption::ShowKeyPad, 1);
    EXPECT_EQ(UIOption::guildAlarm, 0);
    EXPECT_EQ(UIOption::moveIndex, 0);
    EXPECT_EQ(UIOption::autoPotionType, 1);
    EXPECT_EQ(UIOption::autoFoodType, 0);
    EXPECT_EQ(UIOption::usePotionIntKey + UIOption::useFoodIntKey + UIOption::useStoneIntKey, 0);
}

TEST_F(OptionsTest, StoredValuesAreReadBackAsStoredIncludingAMovementControlTheChooserNeverWrites) {
    PlayerPrefs::SetInt("MoveIndex", 3);
    PlayerPrefs::SetFloat("BGSound", 0.25f);
    PlayerPrefs::SetInt("Performance", 2);
    UIOption* option = OpenScreen();
    // Loading does not pass through the rule in SetMoveIndex, which would have turned 3 into 0.
    EXPECT_EQ(UIOption::moveIndex, 3);
    EXPECT_FLOAT_EQ(option->bgmSlider->value(), 0.25f);
    EXPECT_EQ(engine::Application::targetFrameRate(), 30);
}

TEST_F(OptionsTest, SetMoveIndexStoresZeroForValuesAboveTheLastControl) {
    // Each pair is the argument and the value expected in both the static field and the stored
    // key. Reading the key with -1 as fallback makes a key that was never written fail, even where
    // 0 is expected.
    const int cases[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {7, 0}};
    for (const auto& c : cases) {
        UIOption::SetMoveIndex(c[0]);
        EXPECT_EQ(UIOption::moveIndex, c[1]);
        EXPECT_EQ(PlayerPrefs::GetInt("MoveIndex", -1), c[1]);
    }
}

TEST_F(OptionsTest, LowQualityTakesTheLightsAwayAndHighGivesBackTheSameSetting) {
    UIOption* option = OpenScreen();
    // The preset id 3 marks this entry, so the later check can tell that the same setting came
    // back and not a newly made one. It is assigned after OpenScreen, so the load has already been
    // applied.
    lighting().cameraSettings = {engine::LightingCameraSetting{3}};
    option->OnClickQuality(2);
    EXPECT_TRUE(lighting().cameraSettings.empty());
    EXPECT_FALSE(UIOption::ShowLight);
    EXPECT_EQ(UIOption::ShowSkillEffect + UIOption::DamageFont, 0);
    option->OnClickQuality(0);
    ASSERT_EQ(lighting().cameraSettings.size(), 1u);
    EXPECT_EQ(lighting().cameraSettings[0].bufferPresetId, 3);
    EXPECT_EQ(lighting().qualitySettings.HDR, 1);
    // The middle level differs from both others: HDR goes off as the lights stay on.
    option->OnClickQuality(1);
    EXPECT_EQ(lighting().qualitySettings.HDR, 0);
    EXPECT_TRUE(UIOption::ShowLight);
    EXPECT_EQ(PlayerPrefs::GetInt("Quality", -1), 1);
}

TEST_F(OptionsTest, ClickingAChoiceStoresItAndLightsOnlyItsOwnButton) {
    UIOption* option = OpenScreen();
    option->Open();
    Click(controls_test::FindNamed(option->gameTabObject->transform(), "tabOff"));
    EXPECT_FALSE(option->isAccountTab);
    Click(Find(option, "OnClickHPBarButton_0"));
    EXPECT_EQ(UIOption::ShowHPBar, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("ShowHPBar", -1), 0);
    // The highlight objects are indexed by option value: choosing 0 lights entry 0 and must put
    // out entry 1, which the default of 1 had lit.
    EXPECT_TRUE(option->obj_hpBar[0]->activeSelf());
    EXPECT_FALSE(option->obj_hpBar[1]->activeSelf());
    Click(Find(option, "OnClickPerformance_2"));
    EXPECT_EQ(PlayerPrefs::GetInt("Performance", -1), 2);
    EXPECT_EQ(engine::Application::targetFrameRate(), 30);
}

TEST_F(OptionsTest, MovingTheMusicSliderStoresTheSlidersValue) {
    UIOption* option = OpenScreen();
    option->Open();
    option->OnClickTab(1);
    // Only the slider is touched; the static field and the stored key have to follow from its
    // change callback.
    option->bgmSlider->SetValue(0.4f);
    EXPECT_FLOAT_EQ(UIOption::bgSoundValue, 0.4f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("BGSound", -1), 0.4f);
}

TEST_F(OptionsTest, SettersStoreAtOnceWithoutMovingAnyHighlight) {
    UIOption* option = OpenScreen();
    UIOption::SetUsePotion(12);
    UIOption::SetAutoPotionType(2);
    EXPECT_EQ(PlayerPrefs::GetInt("UsePotionIntKey", 0), 12);
    EXPECT_EQ(PlayerPrefs::GetInt("AutoPotionType", 0), 2);
    UIOption::ShowHPBar = 0;  // a change behind the screen's back
    // Entry 1 is still lit from the loaded default, because assigning the static field alone does
    // not redraw anything. RefreshOptions is the call that brings widgets into line.
    EXPECT_TRUE(option->obj_hpBar[1]->activeSelf());
}

TEST_F(OptionsTest, RefreshWhileClosedStillSetsSlidersHighlightsAndFrameRate) {
    UIOption* option = OpenScreen();
    UIOption::bgSoundValue = 0.1f;
    UIOption::performance = 2;
    UIOption::ShowKeyPad = 0;
    UIOption::RefreshOptions();
    EXPECT_FALSE(option->IsOpen());
    EXPECT_FLOAT_EQ(option->bgmSlider->value(), 0.1f);
    EXPECT_TRUE(option->obj_keyPad[0]->activeSelf());
    EXPECT_EQ(engine::Application::targetFrameRate(), 30);
}

TEST_F(OptionsTest, TheStoreButtonAsksFirstThenOpensTheStorePage) {
    UIOption* option = OpenScreen();
    game::HudScreens::Of(*manager).alarmPopup = game::UIAlarmPopup::Create(root());
    option->OnClickOpenStore();
    EXPECT_TRUE(game::HudScreens::Of(*manager).alarmPopup->IsOpen());
    EXPECT_TRUE(engine::Application::openedUrls().empty());
    game::HudScreens::Of(*manager).alarmPopup->OnClickConfirm();
    // An assertion that stops the test, because the next line indexes the first element. The list
    // was empty before the confirmation, so the click alone opened no page.
    ASSERT_EQ(engine::Application::openedUrls().size(), 1u);
    EXPECT_EQ(engine::Application::openedUrls()[0], UIOption::StorePageUrl);
}

}  // namespace
