#pragma once

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "tests/support/headless_world.hpp"

namespace ui_test {

// A headless world with the UI system installed, a 1280x720 screen and one canvas at scale 1.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        ui = &engine::ui::UISystem::Install(world.scene());
        ui->SetScreenSize({1280.0f, 720.0f});
        canvas = engine::ui::Controls::CreateCanvas(world.scene(), "Canvas", {1280.0f, 720.0f}, 0.5f);
    }

    engine::Transform* root() const { return canvas->transform(); }
    engine::ui::EventSystem& events() { return ui->eventSystem(); }
    engine::GameObject* Make(const char* name, engine::Transform* parent = nullptr) {
        return engine::ui::Controls::CreateUIObject(name, parent ? parent : root());
    }
    // Screen centre of an element after laying the canvases out.
    engine::Vector2 CentreOf(engine::GameObject* go) {
        ui->ForceUpdateCanvases();
        return engine::ui::EventSystem::ScreenCenterOf(*go->GetComponent<engine::ui::RectTransform>());
    }
    void Click(engine::GameObject* go) { events().Click(CentreOf(go)); }

    tamer_test::HeadlessWorld world;
    engine::ui::UISystem* ui = nullptr;
    engine::ui::Canvas* canvas = nullptr;
};

}  // namespace ui_test
