// Shows a dungeon screen in a portrait window (or headless), for screenshots:
//   tamer-dungeondemo [--view chapters|floors|race|pvp|matching|versus|racestatus|pvpstatus] [--level N]
//                     [--headless] [--frames N] [--screenshot FILE.png]
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/clock.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "game/core/player/player.hpp"
#include "game/core/screens/dungeon_status_display.hpp"
#include "game/dungeons/race/race_ranking.hpp"
#include "game/dungeons/ui/dungeon_screens.hpp"
#include "game/dungeons/ui/dungeon_ui_wiring.hpp"
#include "game/dungeons/ui/ui_field_dungeon_popup.hpp"
#include "game/dungeons/ui/ui_matching_popups.hpp"
#include "game/dungeons/ui/ui_pvp_status.hpp"
#include "game/dungeons/ui/ui_race_pvp_popups.hpp"
#include "game/dungeons/ui/ui_race_status.hpp"
#include "game/dungeons/ui/ui_stage_status.hpp"
#include "game/stage/other_player.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/system_message.hpp"
#include "tools/demo_common/demo_harness.hpp"

// Builds the player, the dungeon screens and the one view asked for before the first frame, so Run
// needs no callback here.
int main(int argc, char** argv) {
    demo::DemoOptions options;
    options.width = 720;
    options.height = 1280;
    std::string view = "chapters";
    int level = 140;
    // The value is fetched inside the condition. When the option is the last argument, next()
    // answers null and consumes nothing, neither branch is taken, and the false answer leads to
    // the usage text with status 2.
    auto extra = [&](std::string_view a, const std::function<const char*()>& next) {
        const char* v = nullptr;
        if (a == "--view" && (v = next())) {
            view = v;
            return true;
        }
        if (a == "--level" && (v = next())) {
            level = std::atoi(v);
            return true;
        }
        return false;
    };
    // A screenshot without --frames is taken on frame 60 here, which is one second of headless
    // steps.
    if (!demo::ParseDemoArguments(argc, argv, options, extra, 60)) {
        std::fprintf(stderr,
                     "usage: %s [--view chapters|floors|race|pvp|matching|versus|racestatus|pvpstatus] [--level N] "
                     "[--headless] [--frames N] "
                     "[--screenshot FILE.png]\n",
                     argc > 0 ? argv[0] : "tamer-dungeondemo");
        return 2;
    }
    std::unique_ptr<demo::DemoHarness> demo = demo::DemoHarness::Open("tamer-dungeondemo", "Tamer dungeons", options);
    if (!demo) return 1;
    engine::Scene& scene = demo->scene();
    // A fixed seed makes repeated runs draw the same random sequence; it is set before the player
    // and the screens are made.
    engine::Random::InitState(12);

    // A character of the asked level; its object stays inactive, as only its records are shown.
    engine::GameObject* playerObject = scene.CreateGameObject("Tamer");
    // Switched off before the component is added, so Player is never part of an active object.
    playerObject->SetActive(false);
    auto* player = playerObject->AddComponent<game::Player>();
    game::Player::localPlayer = player;
    player->level = level;

    engine::GameObject* root = demo::PortraitUiRoot(scene);
    auto* manager = root->AddComponent<game::GameUIManager>();
    // Comes before the DungeonScreens and DungeonStatusDisplay lookups below, and before the
    // system messages, which are created last to lie on top.
    game::AttachDungeonUi(*manager, root->transform());
    game::UISystemMessage::Create(root->transform());

    // Nine racers as the race's matching hands them on: two named players among the fill-ins.
    std::vector<game::RaceOpponentInfo> racers(game::DamageRaceFillIns().begin(),
                                               game::DamageRaceFillIns().begin() + 7);
    racers.push_back({"", "Rival", 0, 3550});
    racers.push_back({"", "LongNickname", 0, 2100});
    // Ranks follow the position in the list, not a score: the seven fill-ins get 1 to 7, Rival 8
    // and LongNickname 9.
    for (size_t i = 0; i < racers.size(); ++i) racers[i].rank = static_cast<int32_t>(i) + 1;
    // Null when the installed display is of another type; racestatus and pvpstatus then fall
    // through to the chapter popup in the last branch.
    auto* bars = dynamic_cast<game::UIDungeonStatusBars*>(game::DungeonStatusDisplay::Installed());
    const auto now = engine::Clock::UtcNow();
    if (view == "race") {
        game::DungeonScreens::Get().damageRaceDungeonPopup->Open();
    } else if (view == "pvp") {
        game::DungeonScreens::Get().pvpDungeonPopup->Open();
    } else if (view == "matching") {
        // The popup gets the address of the list, a local of main that stays alive for the whole
        // of Run.
        game::DungeonScreens::Get().dungeonMatchingPopup->Open(&racers, {});
    } else if (view == "versus") {
        game::PvpOpponentInfo rival;
        rival.nickName = "Rival";
        rival.rank = 4;
        // Raised before Open, so that the popup does not close itself while the frames run.
        game::DungeonScreens::Get().pvpMatchingPopup->popupCloseTime = 1000;
        game::DungeonScreens::Get().pvpMatchingPopup->Open(rival, 3, {});
    } else if (view == "racestatus" && bars) {
        // In a dungeon the bars take the map-name bar's place.
        game::DungeonScreens::Get().stageStatus->Close();
        bars->OpenDamageRace(now + std::chrono::seconds(40), &racers);
        bars->SetDamageRaceFloor(3);
    } else if (view == "pvpstatus" && bars) {
        game::DungeonScreens::Get().stageStatus->Close();
        engine::GameObject* rivalObject = scene.CreateGameObject("Rival");
        rivalObject->SetActive(false);
        auto* rival = rivalObject->AddComponent<game::OtherPlayer>();
        rival->playerName = "Rival";
        rival->AttachCostumeIndex = 1;
        player->AttachCostumeIndex = 1;
        bars->OpenPvp(rival, now + std::chrono::seconds(18));
    } else {
        // Reached by chapters and floors, by an unknown view name, and by the two status views
        // when bars is null. OpenChapter is called on the popup only after it has been opened.
        game::UIFieldDungeonPopup* popup = game::DungeonScreens::Get().fieldDungeonPopup.get();
        popup->Open();
        if (view == "floors") popup->OpenChapter(1);
    }
    demo->Run();
    const int saved = demo->SaveScreenshot();
    // The screenshot's status is already kept in saved; the pointer is cleared before demo goes
    // out of scope and unloads the scene that owns the player.
    game::Player::localPlayer = nullptr;
    return saved;
}
