// Shows the sample popup in a window (or headless), for looking at the UI toolkit and taking screenshots.
//   tamer-uidemo [--headless] [--size WxH] [--frames N] [--scroll-to ROW] [--type TEXT] [--open-dropdown]
//                [--screenshot FILE.png] [--dump]
// --type and --open-dropdown act as a player would (through the event system) before the first frame.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_input.hpp"
#include "engine/ui/ui_dump.hpp"
#include "engine/ui/ui_system.hpp"
#include "tools/demo_common/demo_harness.hpp"
#include "tools/uidemo/sample_popup.hpp"

namespace {

struct Options {
    bool dump = false;
    // Optional, so that a value given on the command line differs from none: --scroll-to 0 still
    // jumps, and an empty --type still clicks the field.
    std::optional<int> scrollTo;
    std::optional<std::string> type;
    bool openDropdown = false;
};

}  // namespace

// Exits with 2 when the arguments do not parse, 1 when the harness does not open, and otherwise
// with the result of saving the screenshot.
int main(int argc, char** argv) {
    demo::DemoOptions common;
    Options options;
    // A screenshot is taken once the layout has settled.
    bool parsed = demo::ParseDemoArguments(
        argc, argv, common, [&](std::string_view a, const std::function<const char*()>& next) {
            if (a == "--dump") {
                options.dump = true;
            } else if (a == "--scroll-to") {
                const char* v = next();
                if (!v) return false;
                options.scrollTo = static_cast<int>(std::strtol(v, nullptr, 10));
            } else if (a == "--type") {
                const char* v = next();
                if (!v) return false;
                options.type = v;
            } else if (a == "--size") {
                const char* v = next();
                // Both numbers must be read and be positive: 800x600 stores 800 and 600, 800 alone
                // yields one number and is refused, and 0x600 yields two but fails the width test.
                return v && std::sscanf(v, "%dx%d", &common.width, &common.height) == 2 && common.width > 0 &&
                       common.height > 0;
            } else if (a == "--open-dropdown") {
                options.openDropdown = true;
            } else {
                return false;
            }
            return true;
        });
    if (!parsed) {
        std::fprintf(
            stderr,
            "usage: %s [--headless] [--size WxH] [--frames N] [--scroll-to ROW] [--type TEXT] [--open-dropdown] "
            "[--screenshot FILE.png] [--dump]\n",
            argc > 0 ? argv[0] : "tamer-uidemo");
        return 2;
    }

    std::unique_ptr<demo::DemoHarness> demo = demo::DemoHarness::Open("tamer-uidemo", "Tamer UI", common, true);
    if (!demo) return 1;
    engine::ui::UISystem& ui = demo->ui();
    engine::ui::SdlTextInput textInput(static_cast<float>(demo->backend().outputHeight()));
    if (demo->window()) ui.SetTextInputService(&textInput);

    // The popup's buttons name their handlers as strings, so the names are registered before the
    // popup is built and before a click can arrive.
    uidemo::RegisterSamplePopupMethods();
    engine::ui::Canvas* canvas = engine::ui::Controls::CreateCanvas(demo->scene(), "Canvas", {1280.0f, 720.0f}, 0.5f);
    uidemo::SamplePopup* popup = uidemo::SamplePopup::Create(canvas->transform());
    // Open hands the list its rows, so it has to come before JumpToRow.
    popup->Open();
    if (options.scrollTo) popup->JumpToRow(*options.scrollTo);
    auto press = [&](engine::GameObject* go) {
        // No frame has run yet, so the layout is brought up to date first; the click is aimed at a
        // screen position computed from the control's rectangle.
        ui.ForceUpdateCanvases();
        ui.eventSystem().Click(engine::ui::EventSystem::ScreenCenterOf(*go->GetComponent<engine::ui::RectTransform>()));
    };
    if (options.type) {
        press(popup->input_name->gameObject());
        // The text is sent to the event system and names no field; the press just before is what
        // directs it to input_name.
        ui.eventSystem().TextInput(*options.type);
    }
    // Comes after the typing, so with both options given no later click lands on the open list.
    if (options.openDropdown) press(popup->dd_language->gameObject());

    demo->Run([&] {
        // Passes the current output height on again, so text input follows a window whose height
        // changes.
        if (demo->window()) textInput.SetScreenHeight(static_cast<float>(demo->backend().outputHeight()));
    });

    // The status is kept until the end, so the row count and the dump are printed even when saving
    // fails.
    int status = demo->SaveScreenshot();
    std::printf("row views in use: %d for %d rows\n", popup->rowViewCount(), uidemo::SamplePopup::kRowCount);
    if (options.dump) std::fputs(engine::ui::DumpUi(*popup->gameObject()).c_str(), stdout);
    return status;
}
