// Shows the game's alarm popup with a system message over it, in a window (or headless), for screenshots.
//   tamer-uifwdemo [--headless] [--frames N] [--screenshot FILE.png]
#include <cstdio>
#include <memory>

#include "engine/core/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "game/ui/alarm_popup.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/popup_open.hpp"
#include "game/ui/system_message.hpp"
#include "tools/demo_common/demo_harness.hpp"

// Puts the popup and the message on one canvas, starts both, then runs the frames and saves the
// picture, whose result is the exit code.
int main(int argc, char** argv) {
    demo::DemoOptions options;
    // The message is still rising, clear of the fade, after 30 frames.
    if (!demo::ParseDemoArguments(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--headless] [--frames N] [--screenshot FILE.png]\n",
                     argc > 0 ? argv[0] : "tamer-uifwdemo");
        return 2;
    }
    std::unique_ptr<demo::DemoHarness> demo = demo::DemoHarness::Open("tamer-uifwdemo", "Tamer UI framework", options);
    if (!demo) return 1;
    engine::Scene& scene = demo->scene();

    engine::ui::Canvas* canvas = demo::BackdropCanvas(scene, {1280.0f, 720.0f}, 0.5f);

    engine::GameObject* managerObject = engine::ui::Controls::CreateUIObject("GameUIManager", canvas->transform());
    // Kept inactive while it is wired up, so that the manager becomes active with alarmPopup
    // already assigned.
    managerObject->SetActive(false);
    auto* manager = managerObject->AddComponent<game::GameUIManager>();
    game::UIAlarmPopup* alarm = game::UIAlarmPopup::Create(canvas->transform());
    // The opening animation sits on the child named frame, not on the whole popup; renaming that
    // child breaks this lookup.
    auto* opening = alarm->panel->transform()->Find("frame")->gameObject()->AddComponent<game::UIPopupOpen>();
    opening->duration = 0.25f;
    game::HudScreens::Of(*manager).alarmPopup = alarm;
    managerObject->SetActive(true);
    // Created after the popup under the same canvas, which places the message over it.
    game::UISystemMessage* messages = game::UISystemMessage::Create(canvas->transform());

    alarm->Open("스탯을 초기화하시겠습니까?\n사용한 포인트는 모두 돌려받습니다.", true, nullptr);
    // Started by hand once Open has filled in the popup, with the duration already set above.
    opening->PlayOpenAnimation();
    messages->CreateMessagePopup("보석이 부족합니다", game::UISystemMessage::kRed);

    demo->Run();
    // Saved after Run returns, so the number of frames decides which moment of the animations is
    // seen.
    return demo->SaveScreenshot();
}
