#include "game/missions/ui/ui_mission_success_popup.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/tween/tween_controller.hpp"
#include "game/data/game_util.hpp"
#include "game/ui/system_message.hpp"
#include "game/ui/tween/property_tweens.hpp"

namespace game {

using engine::Color;
using engine::ui::Controls;

namespace {

// A fade of the group's alpha from whole to nothing, waiting to be played.
TweenCanvasGroupAlpha* FadeOut(engine::GameObject& on, engine::ui::CanvasGroup& group, float delay, float duration) {
    auto* fade = on.AddComponent<TweenCanvasGroupAlpha>();
    fade->cachedCanvasGroup = &group;
    fade->from = 1;
    fade->to = 0;
    fade->delay = delay;
    fade->duration = duration;
    fade->SetEnabled(false);
    return fade;
}

}  // namespace

void UIMissionSuccessPopup::Open(const std::string& missionName) {
    if (!isEnabledPopup) return;
    if (panel) panel->SetActive(true);
    if (obj_line) obj_line->SetActive(true);
    if (tweenController) {
        tweenController->ResetToBeginning();
        tweenController->PlayForward();
    }
    if (txt_missionName) txt_missionName->SetText(missionName);
}

void UIMissionSuccessPopup::Close() {
    if (panel) panel->SetActive(false);
}

void UIMissionSuccessPopup::OnCompleteLineTween() {
    if (obj_line) obj_line->SetActive(false);
}

void UIMissionSuccessPopup::OnCompleteEndTween() { Close(); }

bool UIMissionSuccessPopup::IsShow() const { return panel && panel->activeSelf(); }

void UIMissionSuccessPopup::OnEnable() { isEnabledPopup = true; }

void UIMissionSuccessPopup::OnDisable() {
    isEnabledPopup = false;
    Close();
}

void UIMissionSuccessPopup::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("panel", panel);
    v.Field("txt_missionName", txt_missionName);
    v.Field("tweenController", tweenController);
    v.Field("obj_line", obj_line);
    v.Field("obj_popup", obj_popup);
}

UIMissionSuccessPopup* UIMissionSuccessPopup::Create(engine::Transform* parent) {
    engine::GameObject* root = Controls::CreateUIObject("UIMissionSuccessPopup", parent);
    // Under the map's name and above the reward list that the same success brings up in the middle.
    Controls::Place(root, {0, 1}, {1, 1}, {0.5f, 1}, {0, 130}, {0, -196});
    auto* popup = root->AddComponent<UIMissionSuccessPopup>();
    // Messages keep off the banner while it tells its success: none lies on its words.
    root->AddComponent<UIKeepClear>()->shows = [popup] { return popup->IsShow(); };

    engine::GameObject* panel = Controls::CreateUIObject("panel", root->transform());
    Controls::Place(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* group = panel->AddComponent<engine::ui::CanvasGroup>();
    group->interactable = false;
    group->blocksRaycasts = false;
    popup->panel = panel;

    // Nearly opaque: the left window's mission tracker lies under the banner.
    engine::ui::Image* band = Controls::CreateImage(panel->transform(), "obj_popup", Color(0.05f, 0.05f, 0.08f, 0.96f));
    Controls::Place(band->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    band->raycastTarget = false;
    popup->obj_popup = band->gameObject();

    // The words fade out first, while the band still hides the tracker beneath: the two never read through.
    engine::GameObject* words = Controls::CreateUIObject("words", band->transform());
    Controls::Place(words, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* wordsGroup = words->AddComponent<engine::ui::CanvasGroup>();
    wordsGroup->interactable = false;
    wordsGroup->blocksRaycasts = false;
    engine::ui::Text* caption =
        Controls::CreateText(words->transform(), "txt_caption", GameUtil::GetLocalizedText("UIConst_MissionSuccess"),
                             26, Color::FromRGBA32(0xFF, 0xBB, 0x00));
    Controls::Place(caption->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 44}, {0, -14});
    caption->alignment = engine::ui::TextAnchor::MiddleCenter;
    engine::ui::Text* name = Controls::CreateText(words->transform(), "txt_missionName", "", 34, Color::white());
    Controls::Place(name->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -60}, {0, -16});
    name->alignment = engine::ui::TextAnchor::MiddleCenter;
    popup->txt_missionName = name;

    engine::ui::Image* line =
        Controls::CreateImage(panel->transform(), "obj_line", Color::FromRGBA32(0xFF, 0xBB, 0x00));
    Controls::Place(line->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 4}, {0, 6});
    line->raycastTarget = false;
    popup->obj_line = line->gameObject();

    // The line sweeps open, then the banner stays a moment: its words fade out, then its band.
    auto* sweep = line->gameObject()->AddComponent<TweenScale>();
    sweep->from = {0, 1, 1};
    sweep->to = {1, 1, 1};
    sweep->duration = 0.5f;
    sweep->onFinished = [popup] { popup->OnCompleteLineTween(); };
    sweep->SetEnabled(false);
    FadeOut(*words, *wordsGroup, 2.0f, 0.25f);
    TweenCanvasGroupAlpha* fade = FadeOut(*panel, *group, 2.25f, 0.25f);
    fade->onFinished = [popup] { popup->OnCompleteEndTween(); };
    popup->tweenController = panel->AddComponent<TweensController>();

    panel->SetActive(false);
    return popup;
}

}  // namespace game
