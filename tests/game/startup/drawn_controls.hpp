#pragma once

// The controls a person sees on the screen and can tap, read off the frame: every button that shows, is not faded
// out, lies on the screen and takes a tap at its middle, with the words written on it. Scenarios that play as a person
// does pick what to tap from this list by what it says, never by the name of an object.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"

namespace road_test {

struct DrawnControl {
    std::string label;  // the words drawn on it, its texts joined by a space
    engine::Vector2 center;
    engine::GameObject* object = nullptr;
};

inline engine::ui::UISystem* ScreenUI() { return engine::ui::UISystem::Of(&engine::SceneManager::GetActiveScene()); }

// How much of a control shows through the groups it sits in.
inline float ShownAlpha(engine::Transform* t) {
    float alpha = 1;
    for (; t; t = t->parent()) {
        for (auto* g : t->gameObject()->GetComponents<engine::ui::CanvasGroup>()) {
            if (!g->enabled()) continue;
            alpha *= g->alpha;
            if (g->ignoreParentGroups) return alpha;
        }
    }
    return alpha;
}

inline std::vector<DrawnControl> DrawnControls() {
    std::vector<DrawnControl> out;
    engine::ui::UISystem* ui = ScreenUI();
    if (!ui) return out;
    ui->ForceUpdateCanvases();
    const engine::Vector2 screen = ui->screenSize();
    for (engine::ui::Canvas* canvas : ui->RootCanvasesInOrder()) {
        for (auto* button : canvas->gameObject()->GetComponentsInChildren<engine::ui::Selectable>(false)) {
            engine::GameObject* go = button->gameObject();
            if (!go->activeInHierarchy() || !button->IsInteractable()) continue;
            auto* rect = go->GetComponent<engine::ui::RectTransform>();
            if (!rect || ShownAlpha(go->transform()) < 0.3f) continue;
            // The middle of it when a tap there reaches it, else the first spot of it that a tap reaches (words
            // drawn over a wide button take the middle); none when something drawn over it takes every tap.
            const auto corners = rect->GetWorldCorners();
            std::optional<engine::Vector2> spot;
            for (int k = 0; k < 25 && !spot; ++k) {
                const int i = (k == 0) ? 2 : (k - 1) % 5, j = (k == 0) ? 2 : (k - 1) / 5;
                const float fx = 0.1f + 0.2f * static_cast<float>(i), fy = 0.1f + 0.2f * static_cast<float>(j);
                const engine::Vector2 at(corners[0].x + (corners[2].x - corners[0].x) * fx,
                                         corners[0].y + (corners[2].y - corners[0].y) * fy);
                if (at.x < 0 || at.y < 0 || at.x > screen.x || at.y > screen.y) continue;
                engine::GameObject* top = ui->eventSystem().RaycastTop(at);
                if (top && (top == go || top->transform()->IsChildOf(go->transform()))) spot = at;
            }
            if (!spot) continue;
            DrawnControl c;
            c.center = *spot;
            c.object = go;
            for (auto* text : go->GetComponentsInChildren<engine::ui::Text>(false)) {
                if (text->visibleText().empty()) continue;
                if (!c.label.empty()) c.label += " ";
                c.label += text->visibleText();
            }
            out.push_back(std::move(c));
        }
    }
    return out;
}

// The first drawn control whose words are exactly these, or that starts with them when `prefix` is set.
inline const DrawnControl* FindDrawn(const std::vector<DrawnControl>& controls, const std::string& words,
                                     bool prefix = false) {
    for (const DrawnControl& c : controls)
        if (c.label == words || (prefix && c.label.rfind(words, 0) == 0)) return &c;
    return nullptr;
}

inline std::string DescribeDrawn(const std::vector<DrawnControl>& controls) {
    std::string all;
    for (const DrawnControl& c : controls)
        all += "\n  [" + c.label + "] at " + std::to_string(static_cast<int>(c.center.x)) + "," +
               std::to_string(static_cast<int>(c.center.y));
    return all;
}

}  // namespace road_test
