/*
 * Lets the player choose one of the movement types, with a moving preview and a description for
 * each. Open greys all options and plays a short growing tween behind an input blocker; when the
 * tween ends, the current choice is applied as if it had been clicked. Clicking an option changes
 * only the window's own selection, and the setting is written on confirm. Both ways of closing
 * meet in OnClose, which hides the window and then runs the caller's callback.
 */
#include "game/guide/ui/select_controller_tutorial.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/tween/tween_controller.hpp"
#include "game/data/game_util.hpp"
#include "game/data/sprite_ref.hpp"
#include "game/guide/ui/ui_guide_message.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "game/ui/button_click_event.hpp"
#include "game/ui/sprite_animation.hpp"
#include "game/ui/tween/property_tweens.hpp"

namespace game {

using engine::ui::Controls;

// The given index is only stored here; it becomes visible when FinishedTween passes it to
// OnClickSelectType.
void SelectControllerTutorial::Open(int currentIndex, std::function<void()> onClose, bool showCloseButton) {
    if (panel) panel->SetActive(true);
    canClose = showCloseButton;
    if (obj_closeButton) obj_closeButton->SetActive(showCloseButton);
    selectIndex = currentIndex;
    onCloseAction = std::move(onClose);
    // Covers the window while it grows, so that no option is clicked before the initial choice is
    // applied.
    if (disableWindow) disableWindow->SetActive(true);
    if (tweenController) {
        // Rewound first so that the tween plays from the start on every opening, not just the
        // first.
        tweenController->ResetToBeginning();
        tweenController->PlayForward();
    }
    for (UIMoveTypeInfo& info : uiMoveTypeInfos) {
        if (info.obj_disable1) info.obj_disable1->SetActive(true);
        if (info.obj_disable2) info.obj_disable2->SetActive(true);
    }
}

void SelectControllerTutorial::FinishedTween() {
    if (disableWindow) disableWindow->SetActive(false);
    OnClickSelectType(selectIndex);
}

// Greys every option but the chosen one and runs only its animation. An index outside the list
// greys and stops them all and leaves the message as it was.
void SelectControllerTutorial::OnClickSelectType(int index) {
    selectIndex = index;
    for (size_t i = 0; i < uiMoveTypeInfos.size(); ++i) {
        UIMoveTypeInfo& info = uiMoveTypeInfos[i];
        const bool chosen = static_cast<int>(i) == index;
        if (info.obj_disable1) info.obj_disable1->SetActive(!chosen);
        if (info.obj_disable2) info.obj_disable2->SetActive(!chosen);
        if (info.animation1) {
            if (chosen)
                info.animation1->PlayAnimation();
            else
                info.animation1->StopAniamtion();
        }
    }
    if (guideMessage && index >= 0 && index < static_cast<int>(descStringKeys.size()))
        guideMessage->ShowMessage(GameUtil::GetLocalizedText(descStringKeys[static_cast<size_t>(index)]));
}

// Stores the choice before closing, so the close callback already finds the new setting. This path
// ignores canClose, which makes confirming the only way out when the close button is hidden.
void SelectControllerTutorial::OnClickConfirm() {
    UIOption::SetMoveIndex(selectIndex);
    OnClose();
}

// Target of the close button; the selection is dropped without being saved.
void SelectControllerTutorial::Close() {
    if (canClose) OnClose();
}

void SelectControllerTutorial::OnClose() {
    // Hidden before the callback runs, so a callback that opens the window again is not undone
    // afterwards.
    if (panel) panel->SetActive(false);
    if (guideMessage) guideMessage->HideMessage();
    if (onCloseAction) {
        // The callback runs from a copy because it may call Open, which replaces onCloseAction
        // while the call is still in progress.
        auto close = onCloseAction;
        close();
    }
}

bool SelectControllerTutorial::IsOpen() const { return panel && panel->activeSelf(); }

// The names must equal the strings passed to CreateButton in Create.
void SelectControllerTutorial::RegisterMethods() {
    using engine::MethodRegistry;
    MethodRegistry::Register<SelectControllerTutorial>("OnClickSelectType",
                                                       &SelectControllerTutorial::OnClickSelectType);
    MethodRegistry::Register<SelectControllerTutorial>("OnClickConfirm", &SelectControllerTutorial::OnClickConfirm);
    MethodRegistry::Register<SelectControllerTutorial>("Close", &SelectControllerTutorial::Close);
}

SelectControllerTutorial* SelectControllerTutorial::Create(engine::Transform* parent) {
    RegisterMethods();
    engine::GameObject* root = Controls::CreateUIObject(ResourcePath, parent);
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* window = root->AddComponent<SelectControllerTutorial>();
    engine::GameObject* panel = Controls::CreateUIObject("panel", root->transform());
    Controls::Place(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    panel->AddComponent<engine::ui::Image>()->color = engine::Color(0, 0, 0, 0.6f);
    engine::ui::ControlStyle style;
    engine::ui::Image* frame = Controls::CreateImage(panel->transform(), "frame", style.panel);
    Controls::Place(frame->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {660, 640}, {0, 120});
    engine::Transform* f = frame->transform();
    engine::ui::Text* title = Controls::CreateText(f, "txt_title", GameUtil::GetLocalizedText("UIConst_MoveType_Title"),
                                                   30, engine::Color(1, 0.73f, 0, 1));
    Controls::Place(title->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-140, 56}, {0, -10});
    title->raycastTarget = false;

    // One name per movement type, in index order; the loop below reads as many as MoveType::Max
    // says, so a new type needs an entry here and in descStringKeys.
    const char* names[] = {"UIConst_MoveType_0", "UIConst_MoveType_1", "UIConst_MoveType_2"};
    for (int i = 0; i < static_cast<int>(MoveType::Max); ++i) {
        // The button carries its index as an argument, which is how one handler serves all
        // options.
        engine::ui::Button* option = ButtonClickEvent::CreateButton(
            f, "btn_moveType_" + std::to_string(i), "", window, "OnClickSelectType", engine::MethodArgument::Int(i));
        // Options start at x = 18, 232 and 446. Each is 196 wide, which leaves gaps of 18 between
        // them and at both edges of the 660 wide frame.
        Controls::Place(option->gameObject(), {0, 1}, {0, 1}, {0, 1}, {196, 400}, {18.0f + 214.0f * i, -80});
        engine::ui::Image* preview = Controls::CreateImage(option->transform(), "animation1", engine::Color::white());
        Controls::Place(preview->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {150, 150}, {0, -30});
        preview->raycastTarget = false;
        auto* animation = preview->gameObject()->AddComponent<UISpriteAnimation>();
        animation->imageComponent = preview;
        std::vector<const engine::Sprite*> frames;
        // All options share the same four hero frames; they differ in name and description.
        for (int k = 0; k < 4; ++k) {
            const SpriteRef ref{"sprites/characters/hero#move_" + std::to_string(k)};
            frames.push_back(SpriteOf(&ref));
        }
        animation->SetSprites(frames);
        animation->SetPlayTime(0.6f);
        animation->isLoop = true;
        engine::ui::Text* label = Controls::CreateText(
            option->transform(), "txt_name", GameUtil::GetLocalizedText(names[i]), 24, engine::Color::white());
        Controls::Place(label->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {-12, 150}, {0, 40});
        label->raycastTarget = false;
        engine::ui::Image* grey1 =
            Controls::CreateImage(option->transform(), "obj_disable1", engine::Color(0, 0, 0, 0.55f));
        Controls::Place(grey1->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
        // The grey covers lie over the button, so they must let clicks through to it.
        grey1->raycastTarget = false;
        engine::ui::Image* grey2 =
            Controls::CreateImage(option->transform(), "obj_disable2", engine::Color(0.2f, 0.2f, 0.2f, 0.35f));
        Controls::Place(grey2->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 8});
        grey2->raycastTarget = false;
        // The position in this list is the option's index, which OnClickSelectType compares with
        // the chosen one.
        window->uiMoveTypeInfos.push_back({grey1->gameObject(), grey2->gameObject(), animation});
    }
    window->descStringKeys = {"UIConst_MoveType_Desc_0", "UIConst_MoveType_Desc_1", "UIConst_MoveType_Desc_2"};

    engine::ui::Button* confirm = ButtonClickEvent::CreateButton(
        f, "btn_confirm", GameUtil::GetLocalizedText("UIConst_Common_Confirm"), window, "OnClickConfirm", {}, 24);
    Controls::Place(confirm->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {260, 72}, {0, 30});
    engine::ui::Button* close = ButtonClickEvent::CreateButton(f, "obj_closeButton", "X", window, "Close", {}, 24);
    Controls::Place(close->gameObject(), {1, 1}, {1, 1}, {1, 1}, {52, 52}, {-10, -10});
    window->obj_closeButton = close->gameObject();

    // Fully transparent, but it spans the panel and keeps its raycast setting, unlike the pictures
    // above, so it can catch clicks unseen.
    engine::ui::Image* blocker = Controls::CreateImage(panel->transform(), "disableWindow", engine::Color(0, 0, 0, 0));
    Controls::Place(blocker->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    window->disableWindow = blocker->gameObject();

    UIGuideMessage* message = UIGuideMessage::Create(panel->transform());
    window->guideMessage = message;

    auto* grow = frame->gameObject()->AddComponent<TweenScale>();
    grow->from = {0.85f, 0.85f, 1};
    grow->to = {1, 1, 1};
    grow->duration = 0.25f;
    // Kept off until Open starts it through the tween controller.
    grow->SetEnabled(false);
    // The tween's callback holds a Ref and checks it, so it does nothing if the window is gone by
    // the time the tween ends.
    engine::Ref<SelectControllerTutorial> self(window);
    grow->onFinished = [self] {
        if (self) self->FinishedTween();
    };
    window->tweenController = frame->gameObject()->AddComponent<TweenController>();
    window->panel = panel;
    panel->SetActive(false);
    return window;
}

}  // namespace game
