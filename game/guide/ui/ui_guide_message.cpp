/*
 * Builds and drives an instruction box and a one-shot delay timer. Create assembles the box
 * hidden. ShowMessage writes the same text into two labels: a transparent one that a size fitter
 * stretches, and a visible one laid over it. LateUpdate then caps the width and moves the box
 * between top and bottom as the bottom panel opens and closes. The timer works apart from the box:
 * SetDelay arms it, Update counts and fires.
 */
#include "game/guide/ui/ui_guide_message.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/panel/ui/bottom/ui_bottom.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/ui/game_ui_manager.hpp"

namespace game {

using engine::ui::Controls;

void UIGuideMessage::ShowMessage(const std::string& text) {
    isShowing = true;
    // An earlier long message may have left the fitter off at the capped width, so it must be on
    // again before the new text is measured.
    if (sizeFitter && !sizeFitter->enabled()) sizeFitter->SetEnabled(true);
    if (txt_sizeText) txt_sizeText->SetText(text);
    if (txt_desc) txt_desc->SetText(text);
    if (panel) panel->SetActive(true);
    // The width is read on the second LateUpdate from here (2 to 1 waits, 1 to 0 measures), which
    // gives the fitter time to resize to the new text.
    widthCheckFrames = 2;
}

void UIGuideMessage::HideMessage() {
    isShowing = false;
    if (panel) panel->SetActive(false);
}

bool UIGuideMessage::IsActivePanel() const { return panel && panel->activeSelf(); }

void UIGuideMessage::SetMessagePosition(bool top) {
    isTopPosition = top;
    if (!trans_dialogue) return;
    const engine::Vector2 anchor = top ? engine::Vector2(0.5f, 1) : engine::Vector2(0.5f, 0);
    // Both anchors sit on one edge, so the position below is an offset from that edge: by default
    // 200 up from the bottom or 620 down from the top.
    trans_dialogue->SetAnchors(anchor, anchor);
    trans_dialogue->SetAnchoredPosition(top ? engine::Vector2(0, topY) : engine::Vector2(0, bottomY));
}

void UIGuideMessage::LateUpdate() {
    if (!isShowing) return;
    GameUIManager* ui = GameUIManager::Instance();
    const bool expanded = ui && PanelScreens::Of(*ui).bottom && PanelScreens::Of(*ui).bottom->IsShow();
    if (isTopPosition != expanded) SetMessagePosition(expanded);
    if (widthCheckFrames >= 1) {
        --widthCheckFrames;
        if (widthCheckFrames == 0 && sizeTransform && sizeTransform->size().x > MAX_WIDTH) {
            // The fitter goes off first, or it would stretch the box again: a text measuring 750
            // is cut to 600, one measuring 480 is left alone.
            if (sizeFitter) sizeFitter->SetEnabled(false);
            sizeTransform->SetSizeDelta({MAX_WIDTH, sizeTransform->sizeDelta().y});
        }
    }
}

UIGuideMessage* UIGuideMessage::Create(engine::Transform* parent, float bottomY, float topY) {
    engine::GameObject* root = Controls::CreateUIObject("UIGuideMessage", parent);
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* message = root->AddComponent<UIGuideMessage>();
    message->bottomY = bottomY;
    message->topY = topY;
    engine::GameObject* panel = Controls::CreateUIObject("panel", root->transform());
    Controls::Place(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    engine::GameObject* box = Controls::CreateUIObject("trans_dialogue", panel->transform());
    Controls::Place(box, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 64}, {0, bottomY});
    // The box is as wide as the measured text, with a margin on each side.
    engine::ui::Text* size = Controls::CreateText(box->transform(), "txt_sizeText", "", 24, engine::Color(0, 0, 0, 0));
    Controls::Place(size->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 56});
    size->raycastTarget = false;
    auto* fitter = size->gameObject()->AddComponent<engine::ui::ContentSizeFitter>();
    fitter->horizontalFit = engine::ui::ContentSizeFitter::FitMode::PreferredSize;
    engine::ui::Image* back =
        Controls::CreateImage(size->transform(), "background", engine::Color(0.05f, 0.06f, 0.1f, 0.92f));
    // The background is 32 wider than the measured text, 16 on each side; the visible label inside
    // takes the 32 off again.
    Controls::Place(back->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {32, 0});
    back->raycastTarget = false;
    engine::ui::Text* desc =
        Controls::CreateText(back->transform(), "txt_desc", "", 24, engine::Color(1, 0.92f, 0.3f, 1));
    Controls::Place(desc->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-32, 0});
    desc->raycastTarget = false;
    message->panel = panel;
    message->trans_dialogue = box->GetComponent<engine::ui::RectTransform>();
    message->txt_sizeText = size;
    message->txt_desc = desc;
    message->sizeTransform = size->GetComponent<engine::ui::RectTransform>();
    message->sizeFitter = fitter;
    panel->SetActive(false);
    return message;
}

void UIGuideEffectDelay::SetDelay(float delay, std::function<void()> onEnd) {
    delayTime = delay;
    onDelayEnd = std::move(onEnd);
    elapsedTime = 0.0f;
    SetEnabled(true);
}

void UIGuideEffectDelay::Update() {
    elapsedTime += engine::Time::deltaTime();
    if (elapsedTime < delayTime) return;
    // Disabled before the action runs, so an action that calls SetDelay again leaves the timer
    // armed.
    SetEnabled(false);
    if (onDelayEnd) {
        // The action runs from a copy because it may replace onDelayEnd while it is still
        // executing.
        auto end = onDelayEnd;
        end();
    }
}

}  // namespace game
