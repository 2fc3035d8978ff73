// The first missions of the road as a person plays them on the phone's screen: the arrow keys to walk, waits, and
// taps at the controls the frame draws, chosen by the words written on them. A person walks up beside an NPC and
// waits for the talk button; follows the tracker's Go where it leads; hunts on automatic play.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/application.hpp"
#include "engine/text/localization.hpp"
#include "game/crafting/ui/crafting_screens.hpp"
#include "game/crafting/ui/ui_item_setting_popup.hpp"
#include "game/data/game_util.hpp"
#include "game/missions/model/move_mission_point.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "tests/game/startup/drawn_controls.hpp"
#include "tests/game/startup/main_road_fixture.hpp"

namespace {

using namespace game;
using road_test::DrawnControl;
using road_test::DrawnControls;
using road_test::FindDrawn;

// The game's window on the phone, upright.
constexpr int kPhoneWidth = 540;
constexpr int kPhoneHeight = 960;
// Beside an NPC, as a person stops: a body's width of ground between the two (bodies are a unit wide).
constexpr float kBeside = 2.2f;
// How far the tamer glides on after the keys are let go, about; and the time it takes to come to rest.
constexpr float kGlide = 0.8f;
constexpr double kRest = 0.6;
// How long a person standing there waits for the button before giving up.
constexpr double kPatience = 4.0;

std::string T(const char* term) { return GameUtil::GetLocalizedText(term); }

class PersonRoad : public road_test::MainRoadTest {
protected:
    void TearDown() override {
        engine::Localization::SetLanguage("ko", true);
        engine::Screen::SetSize(engine::Screen::kHeadlessWidth, engine::Screen::kHeadlessHeight);
        road_test::MainRoadTest::TearDown();
    }

    Player* EnterOnThePhone(const char* language, const std::string& nickname) {
        if (!engine::Localization::SetLanguage(language, true)) return nullptr;
        engine::Screen::SetSize(kPhoneWidth, kPhoneHeight);
        StartService();
        Player* tamer = EnterPlay(nickname);
        engine::Screen::SetSize(kPhoneWidth, kPhoneHeight);
        Frames(1);
        engine::Input::SetDevice(&keys);
        return tamer;
    }

    // A tap at the control drawn with these words; false when none shows.
    bool TapDrawn(const std::string& words, bool prefix = false) {
        const std::vector<DrawnControl> controls = DrawnControls();
        const DrawnControl* c = FindDrawn(controls, words, prefix);
        if (!c) return false;
        TapScreenAsPlayer(c->center);
        Frames(0.2);
        return true;
    }

    static float Gap(const engine::Component* a, const engine::Component* b) {
        return engine::Vector2::Distance(At(a), At(b));
    }

    // The arrow keys towards the NPC, let go a little before it as a person soon learns to (the tamer glides on a
    // step after the keys), then short presses until the tamer has come to rest beside it.
    bool WalkUpBeside(Player& tamer, Npc& npc) {
        auto towards = [&] { return At(&npc); };
        if (!WalkUntil(
                tamer, towards, [&] { return Gap(&tamer, &npc) <= kBeside + kGlide; }, 60))
            return false;
        Frames(kRest);
        for (int nudge = 0; nudge < 20 && Gap(&tamer, &npc) > kBeside; ++nudge) {
            Steer(At(&npc) - At(&tamer));
            Frames(0.08);
            Steer({});
            Frames(kRest);
        }
        return Gap(&tamer, &npc) <= kBeside;
    }

    // Walks up beside the NPC with the arrow keys and waits there for the talk button, then taps it. When the NPC
    // wanders off while the person waits, the person follows it, as people do.
    ::testing::AssertionResult WalkUpAndTalk(Player& tamer, Npc& npc) {
        const std::string talk = T(UIPlayerController::NpcTalkTerm);
        for (int approach = 0; approach < 4; ++approach) {
            if (!WalkUpBeside(tamer, npc))
                return ::testing::AssertionFailure()
                       << "could not walk up to " << npc.GetName() << ": " << Where(tamer);
            for (double waited = 0; waited < kPatience; waited += 0.1) {
                if (TapDrawn(talk)) {
                    if (Dialogue().isOpen) return ::testing::AssertionSuccess();
                    return ::testing::AssertionFailure() << "the talk button opened no dialogue with " << npc.GetName();
                }
                if (Gap(&tamer, &npc) > kBeside + 0.5f) break;
                Frames(0.1);
            }
            if (Gap(&tamer, &npc) <= kBeside + 0.5f)
                return ::testing::AssertionFailure()
                       << "stood beside " << npc.GetName() << " (" << Gap(&tamer, &npc) << " apart) for " << kPatience
                       << " s and no \"" << talk
                       << "\" button was drawn; the screen shows:" << road_test::DescribeDrawn(DrawnControls());
        }
        return ::testing::AssertionFailure() << npc.GetName() << " kept wandering off";
    }

    // Through the dialogue: the first choice whenever choices show, else a tap on the lines to go on.
    ::testing::AssertionResult TalkThrough() {
        const std::string close = "X";
        for (int i = 0; i < 40 && Dialogue().isOpen; ++i) {
            const std::vector<DrawnControl> controls = DrawnControls();
            const DrawnControl* choice = nullptr;
            const DrawnControl* lines = nullptr;
            for (const DrawnControl& c : controls) {
                if (!c.object->transform()->IsChildOf(Dialogue().panel->transform())) continue;
                if (c.label.empty())
                    lines = lines ? lines : &c;
                else if (c.label != close && c.label != "?" && !choice)
                    choice = &c;
            }
            if (!choice && !lines)
                return ::testing::AssertionFailure()
                       << "the dialogue shows nothing to tap:" << road_test::DescribeDrawn(controls);
            TapScreenAsPlayer(choice ? choice->center : lines->center);
            Frames(0.3);
        }
        if (Dialogue().isOpen) return ::testing::AssertionFailure() << "the dialogue never closed";
        Frames(0.5);
        return ::testing::AssertionSuccess();
    }

    // The tracker's Go on the first row: when the tamer sets off, it walks until it stands still again.
    void FollowGo(Player& tamer) {
        if (!TapDrawn(T("UIConst_LeftWindow_Move"))) return;
        Frames(0.3);
        if (!tamer.agent || !tamer.agent->hasPath()) return;
        StepUntil([&] { return !tamer.agent->hasPath(); }, 40);
    }

    // Automatic play until the condition holds, switched on and off with the drawn button.
    bool HuntOnAuto(const std::function<bool()>& done, double seconds) {
        const std::string autoWords = T("UIConst_PlayerController_Auto");
        if (!TapDrawn(autoWords, true)) return false;
        const bool ok = StepUntil(done, seconds);
        for (int i = 0; i < 3 && UIPlayerController::IsSkillAuto; ++i) TapDrawn(autoWords, true);
        Frames(0.5);
        return ok && !UIPlayerController::IsSkillAuto;
    }

    void PlayTheFirstMissions(const char* language, const std::string& nickname);
};

void PersonRoad::PlayTheFirstMissions(const char* language, const std::string& nickname) {
    Player* tamer = EnterOnThePhone(language, nickname);
    ASSERT_TRUE(tamer);
    ASSERT_EQ(Main(*tamer).IntKey, 1);
    Npc* elder = nullptr;
    Npc* guide = nullptr;
    ASSERT_TRUE(StepUntil([&] { return (elder = FindNpc(1)) && (guide = FindNpc(2)); }, 2));

    // The elder's greeting.
    FollowGo(*tamer);
    ASSERT_TRUE(WalkUpAndTalk(*tamer, *elder));
    ASSERT_TRUE(TalkThrough());
    ASSERT_TRUE(StepUntil([&] { return Main(*tamer).IntKey == 2; }, 3)) << "the elder's greeting is done";
    EXPECT_EQ(TrackerLine(0), Objective(2));

    // Three slimes, hunted on automatic play where the herd grazes, then reported to the elder.
    FollowGo(*tamer);
    ASSERT_TRUE(WalkTo(
        *tamer, [] { return engine::Vector2(320, 75); }, 3.0f))
        << Where(*tamer);
    ASSERT_TRUE(HuntOnAuto([&] { return Main(*tamer).Progress >= 3; }, 400)) << Main(*tamer).Progress;
    EXPECT_EQ(TrackerLine(0), Objective(2, true));
    FollowGo(*tamer);
    // The road's NPCs are brought out again as the tamer comes back into their part of the meadow.
    ASSERT_TRUE(WalkTo(
        *tamer, [] { return engine::Vector2(308, 51); }, 3.0f))
        << Where(*tamer);
    ASSERT_TRUE(StepUntil([&] { return (elder = FindNpc(1)) != nullptr; }, 2));
    ASSERT_TRUE(WalkUpAndTalk(*tamer, *elder));
    ASSERT_TRUE(TalkThrough());
    // The summon stone's guide opens the next mission, skipped; the slime guide that follows waits for a catch:
    // a stone chosen in the item settings, then thrown at a slime.
    ASSERT_TRUE(SkipGuide());
    ASSERT_EQ(Main(*tamer).IntKey, 18) << "the slimes are reported";
    UIItemSettingPopup& settings = *CraftingScreens::Get().itemSettingPopup;
    UIOption::useStoneIntKey = 0;
    ASSERT_TRUE(TapDrawn(T("UIConst_PlayerController_ItemSetting")));
    ASSERT_TRUE(settings.IsShow());
    ASSERT_TRUE(TapDrawn(T("UIConst_ItemSetting_Tab_1")));
    ASSERT_TRUE(TapDrawn(T("UIConst_PlayerController_06")));
    EXPECT_GT(UIOption::useStoneIntKey, 0);
    ASSERT_TRUE(TapDrawn("X"));
    ASSERT_FALSE(settings.IsShow());
    ASSERT_TRUE(CatchASlime(*tamer, [&] { return Main(*tamer).IntKey == 3; })) << Where(*tamer);

    // The guide Ide's errand: a walk to the places marked on the ground.
    FollowGo(*tamer);
    // The NPCs may have been brought out anew since the guide was last met.
    ASSERT_TRUE(StepUntil([&] { return (guide = FindNpc(2)) != nullptr; }, 2));
    ASSERT_TRUE(WalkUpAndTalk(*tamer, *guide));
    ASSERT_TRUE(TalkThrough());
    ASSERT_EQ(Main(*tamer).IntKey, 4);
    auto& maps = MapCustomColliderController::Instance();
    for (int marker = 0; marker < 4 && Main(*tamer).IntKey == 4; ++marker) {
        FollowGo(*tamer);
        ASSERT_FALSE(maps.moveMissionPoints.empty()) << "no marker is drawn for the walk";
        MoveMissionPoint* point = maps.moveMissionPoints.front().get();
        ASSERT_TRUE(point);
        const engine::Vector2 at = At(point);
        auto reached = [&] {
            if (Main(*tamer).IntKey != 4) return true;
            for (const auto& shown : maps.moveMissionPoints)
                if (shown.get() == point) return false;
            return true;
        };
        ASSERT_TRUE(WalkUntil(
            *tamer, [at] { return at; }, reached, 60))
            << Where(*tamer);
    }
    ASSERT_EQ(Main(*tamer).IntKey, 5) << "the walk is done";

    // Slime jelly gathered on automatic play and handed to Ide.
    FollowGo(*tamer);
    ASSERT_TRUE(WalkTo(
        *tamer, [] { return engine::Vector2(320, 75); }, 3.0f));
    ASSERT_TRUE(HuntOnAuto([&] { return Main(*tamer).Progress >= 3; }, 400)) << Main(*tamer).Progress;
    FollowGo(*tamer);
    // The NPCs may have been brought out anew since the guide was last met.
    ASSERT_TRUE(StepUntil([&] { return (guide = FindNpc(2)) != nullptr; }, 2));
    ASSERT_TRUE(WalkUpAndTalk(*tamer, *guide));
    ASSERT_TRUE(TalkThrough());
    EXPECT_EQ(Main(*tamer).IntKey, 6) << "the jelly is handed in";
}

TEST_F(PersonRoad, APersonWalksUpToTheMeadowsNpcsTalksAndFinishesTheFirstMissionsInKorean) {
    PlayTheFirstMissions("ko", "Person1");
}

TEST_F(PersonRoad, APersonWalksUpToTheMeadowsNpcsTalksAndFinishesTheFirstMissionsInEnglish) {
    PlayTheFirstMissions("en", "Person2");
}

}  // namespace
