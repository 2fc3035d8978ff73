/*
 * Builds the object tree of the mixing popup in code and connects it to the popup and effect
 * components. Create registers the button handlers, puts the popup component on a root and hangs a
 * window beneath it with a ready view and a result view, of which the popup's code shows one at a
 * time. Widgets that change later are stored in the popup's fields. The effect is wired last,
 * since it points at objects of both views. The window is handed back hidden, and the amount
 * buttons still need Initalize.
 */
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/text.hpp"
#include "game/crafting/ui/crafting_layout.hpp"
#include "game/crafting/ui/ui_mix_monster_popup.hpp"
#include "game/data/game_util.hpp"
#include "game/panel/ui/popups/ui_summon_info_slot.hpp"
#include "game/panel/ui/util/panel_layout.hpp"
#include "game/startup/ui/ui_sprite_pivot_setter.hpp"
#include "game/ui/widget_kit.hpp"

// How the monster mixing popup lies over the upper part of the portrait screen, above the summon page whose
// monsters the player taps to choose the sources.

namespace game {

using engine::ui::Controls;
using engine::ui::TextAnchor;

namespace {

constexpr engine::Vector2 WindowSize{690, 600};
// Three boxes share the row: sources centred at -225 and 225 span 125 to 325 from the middle, and
// the 220 wide action box ends at 110. That leaves gaps of 15 and a margin of 20 to the window
// edge at 345.
constexpr float SourceWidth = 200;

// Returns references to the parts the popup changes. From the top the picture takes 12 to 132, the
// name 138 to 168 and the element 170 to 196; the hint starts at 216 of 250, so nothing overlaps.
UIMixMonsterPopup::SourceView SourceBox(engine::Transform* parent, const char* name, float x) {
    UIMixMonsterPopup::SourceView view;
    engine::ui::Image* box = Controls::CreateImage(parent, name, PanelLayout::Row);
    Controls::Place(box->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {SourceWidth, 250}, {x, -74});
    box->raycastTarget = false;
    // A transparent holder over the whole box: switching it shows or hides the edge and the hint
    // together, which is how SetState marks the source to choose next.
    engine::ui::Image* mark = Controls::CreateImage(box->transform(), "obj_selectSource", engine::Color(0, 0, 0, 0));
    Controls::Place(mark->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    mark->raycastTarget = false;
    engine::ui::Image* edge = Controls::CreateImage(mark->transform(), "edge", PanelLayout::Accent);
    Controls::Place(edge->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 6});
    edge->raycastTarget = false;
    engine::ui::Text* hint =
        PanelLayout::Label(mark->transform(), "hint", GameUtil::GetLocalizedText("UIConst_MixPopup_Choose"), 17,
                           TextAnchor::MiddleCenter, PanelLayout::Accent);
    Controls::Place(hint->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {-8, 30}, {0, 4});
    view.obj_selectSource = mark->gameObject();
    view.img_source = crafting_layout::Icon(box->transform(), "img_source", {0.5f, 1}, {120, 120}, {0, -12});
    view.txt_sourceName = PanelLayout::Label(box->transform(), "txt_sourceName", "", 19, TextAnchor::MiddleCenter);
    Controls::Place(view.txt_sourceName->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-8, 30}, {0, -138});
    view.txt_sourceElement = PanelLayout::Label(box->transform(), "txt_sourceElement", "", 16, TextAnchor::MiddleCenter,
                                                PanelLayout::SubText);
    Controls::Place(view.txt_sourceElement->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-8, 26}, {0, -170});
    return view;
}

// Adds an opacity tween that stays disabled until the effect plays it, so that building the popup
// starts no flash.
TweenAlpha* Flash(engine::GameObject* target, float duration, float from, float to) {
    auto* tween = target->AddComponent<TweenAlpha>();
    tween->from = from;
    tween->to = to;
    tween->duration = duration;
    tween->SetEnabled(false);
    return tween;
}

}  // namespace

// Each name must match the string given to a PanelLayout::Button in Create. The plus and minus
// buttons are not listed because Initalize binds them directly.
void UIMixMonsterPopup::RegisterMethods() {
    using engine::MethodRegistry;
    MethodRegistry::Register<UIMixMonsterPopup>("Close", &UIMixMonsterPopup::Close);
    MethodRegistry::Register<UIMixMonsterPopup>("OnClickMix", &UIMixMonsterPopup::OnClickMix);
    MethodRegistry::Register<UIMixMonsterPopup>("OnClickCancel", &UIMixMonsterPopup::OnClickCancel);
    MethodRegistry::Register<UIMixMonsterPopup>("OnClickCloseResult", &UIMixMonsterPopup::OnClickCloseResult);
}

UIMixMonsterPopup* UIMixMonsterPopup::Create(engine::Transform* parent) {
    RegisterMethods();
    // The popup covers the top of the screen only: the summon page below stays in reach for choosing sources.
    engine::GameObject* root =
        widgets::Area(parent, "UIMixMonsterPopup", {0, 1}, {1, 1}, {0.5f, 1}, {0, WindowSize.y + 40}, {0, -60});
    // The component sits on the root and the panel is a child, so closing switches off the window
    // while the popup's own object stays active.
    auto* popup = root->AddComponent<UIMixMonsterPopup>();
    engine::ui::Image* frame = Controls::CreateImage(root->transform(), "panel", PanelLayout::Frame);
    Controls::Place(frame->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, WindowSize, {0, 0});
    popup->panel = frame->gameObject();
    engine::Transform* w = frame->transform();
    engine::ui::Text* title = PanelLayout::Label(w, "txt_title", GameUtil::GetLocalizedText("UIConst_MixPopup_Title"),
                                                 28, TextAnchor::MiddleCenter, PanelLayout::Accent);
    // The title leaves 70 free on each side; the close button takes 66 of that, its 56 plus the 10
    // inset, so the two stay 4 apart.
    Controls::Place(title->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-140, 52}, {0, -10});
    engine::ui::Button* close = PanelLayout::Button(w, "btn_close", "X", popup, "Close", 24);
    Controls::Place(close->gameObject(), {1, 1}, {1, 1}, {1, 1}, {56, 48}, {-10, -10});

    // The ready view: the two sources, the preview of the one chosen last, amount and price.
    engine::GameObject* ready = PanelLayout::Fill(w, "obj_ready");
    popup->obj_ready = ready;
    engine::Transform* r = ready->transform();
    // The order matters: index 0 is the box SetState marks in main and index 1 the one it marks in
    // sub.
    popup->sources[0] = SourceBox(r, "source_0", -225);
    popup->sources[1] = SourceBox(r, "source_1", 225);
    engine::ui::Image* action = Controls::CreateImage(r, "ActionSlotImage", PanelLayout::Row);
    Controls::Place(action->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {220, 250}, {0, -74});
    action->raycastTarget = false;
    popup->ActionSlotImage = action;
    engine::ui::Image* preview =
        crafting_layout::Icon(action->transform(), "img_preview", {0.5f, 1}, {150, 150}, {0, -20});
    // This must be the first entry: the popup's code turns, and switches on and off, only
    // img_preview[0], and the pivot setter sits on the same picture.
    popup->img_preview.emplace_back(preview);
    // Character frames are 32 texels: a frame of that size fills the picture.
    popup->previewPivotSetter = preview->gameObject()->AddComponent<UISpritePivotSetter>();
    popup->previewPivotSetter->defaultSize = 32;
    // The plus sign and the ready text below share the foot of the box; SetState shows the plus
    // until both sources are chosen and the text from then on.
    engine::ui::Text* plusMark = PanelLayout::Label(action->transform(), "ActionSlotLock", "+", 44,
                                                    TextAnchor::MiddleCenter, PanelLayout::SubText);
    Controls::Place(plusMark->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 60}, {0, 10});
    popup->ActionSlotLock = plusMark->gameObject();
    engine::ui::Text* lockMark =
        PanelLayout::Label(action->transform(), "MonsterSlotLock", GameUtil::GetLocalizedText("UIConst_MixPopup_Ready"),
                           18, TextAnchor::MiddleCenter, engine::Color(0.1f, 0.1f, 0.1f, 1));
    Controls::Place(lockMark->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {0, 14});
    popup->MonsterSlotLock = lockMark->gameObject();

    engine::ui::Text* amountCaption =
        PanelLayout::Label(r, "caption_amount", GameUtil::GetLocalizedText("UIConst_MixPopup_Amount"), 18,
                           TextAnchor::MiddleLeft, PanelLayout::SubText);
    // Amount and price share the height 190. Minus, amount and plus stand at 190, 270 and 350, 80
    // apart. The 110 wide price ends 24 from the right edge, so its caption, ending at 140, leaves
    // a gap of 6.
    Controls::Place(amountCaption->gameObject(), {0, 0}, {0, 0}, {0, 0.5f}, {120, 40}, {24, 190});
    popup->btn_mixAmountMinus =
        crafting_layout::PressButton(r, "btn_mixAmountMinus", "-", {0, 0}, {64, 56}, {190, 190});
    popup->txt_mixAmount = PanelLayout::Label(r, "txt_mixAmount", "1", 24, TextAnchor::MiddleCenter);
    Controls::Place(popup->txt_mixAmount->gameObject(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {90, 56}, {270, 190});
    popup->btn_mixAmountPlus = crafting_layout::PressButton(r, "btn_mixAmountPlus", "+", {0, 0}, {64, 56}, {350, 190});
    engine::ui::Text* priceCaption =
        PanelLayout::Label(r, "caption_price", GameUtil::GetLocalizedText("UIConst_MixPopup_Price"), 18,
                           TextAnchor::MiddleRight, PanelLayout::SubText);
    Controls::Place(priceCaption->gameObject(), {1, 0}, {1, 0}, {1, 0.5f}, {110, 40}, {-140, 190});
    popup->txt_mixPrice = PanelLayout::Label(r, "txt_mixPrice", "-", 22, TextAnchor::MiddleRight, PanelLayout::Accent);
    Controls::Place(popup->txt_mixPrice->gameObject(), {1, 0}, {1, 0}, {1, 0.5f}, {110, 40}, {-24, 190});

    // obj_selectBG and obj_AllBG take the same strip, 118 to 158 from the bottom; RefreshMixButton
    // shows the hint or the line, not both.
    engine::GameObject* selectBG = widgets::Area(r, "obj_selectBG", {0, 0}, {1, 0}, {0.5f, 0}, {-40, 40}, {0, 118});
    engine::ui::Text* selectHint =
        PanelLayout::Label(selectBG->transform(), "hint", GameUtil::GetLocalizedText("UIConst_MixPopup_Hint"), 18,
                           TextAnchor::MiddleCenter, PanelLayout::SubText);
    Controls::Place(selectHint->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    popup->obj_selectBG = selectBG;
    engine::GameObject* allBG = widgets::Area(r, "obj_AllBG", {0, 0}, {1, 0}, {0.5f, 0}, {-40, 40}, {0, 118});
    engine::ui::Image* allLine = Controls::CreateImage(allBG->transform(), "line", PanelLayout::Accent);
    Controls::Place(allLine->gameObject(), {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 2});
    allLine->raycastTarget = false;
    popup->obj_AllBG = allBG;

    engine::ui::Button* cancel = PanelLayout::Button(
        r, "btn_cancel", GameUtil::GetLocalizedText("UIConst_MixPopup_Cancel"), popup, "OnClickCancel", 22);
    Controls::Place(cancel->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {220, 70}, {-130, 24});
    engine::ui::Button* mix = PanelLayout::Button(
        r, "obj_mixButton", GameUtil::GetLocalizedText("UIConst_MixPopup_Mix"), popup, "OnClickMix", 22);
    Controls::Place(mix->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {220, 70}, {130, 24});
    popup->obj_mixButton = mix->gameObject();
    // Takes exactly the place of the mix button and has no handler. RefreshMixButton shows one of
    // the two, so without both sources there is no mix button to click.
    engine::ui::Image* disabled = Controls::CreateImage(r, "obj_disableMixButton", engine::Color(0.3f, 0.3f, 0.3f, 1));
    Controls::Place(disabled->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {220, 70}, {130, 24});
    engine::ui::Text* disabledText =
        PanelLayout::Label(disabled->transform(), "Text", GameUtil::GetLocalizedText("UIConst_MixPopup_Mix"), 22,
                           TextAnchor::MiddleCenter, PanelLayout::SubText);
    Controls::Place(disabledText->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    popup->obj_disableMixButton = disabled->gameObject();

    // The result view: the new monster's name and skills.
    engine::GameObject* result = PanelLayout::Fill(w, "obj_result");
    popup->obj_result = result;
    engine::ui::Text* resultName = PanelLayout::Label(result->transform(), "obj_resultName", "", 26,
                                                      TextAnchor::MiddleCenter, PanelLayout::Accent);
    // From the top, the result picture takes 74 to 224, the name 240 to 280 and the skill rows 286
    // to 506.
    Controls::Place(resultName->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-40, 40}, {0, -240});
    popup->obj_resultName = resultName->gameObject();
    popup->Text_resultName = resultName;
    engine::GameObject* skills =
        widgets::Area(result->transform(), "resultContent", {0, 1}, {1, 1}, {0.5f, 1}, {-40, 220}, {0, -286});
    auto* rows = skills->AddComponent<engine::ui::VerticalLayoutGroup>();
    // Rows keep their own height and are stacked 4 apart instead of being stretched to fill the
    // area, so a short list stays compact.
    rows->childControlHeight = false;
    rows->childForceExpandHeight = false;
    rows->spacing = 4;
    popup->resultContent = skills->transform();
    // The template hangs beside resultContent, not in it: ShowResult fills that object's children
    // from 0, and the template would be taken for a row.
    popup->originalSummonInfoSlot = UISummonPopup_SummonInfoSlot::CreateTemplate(result->transform());
    engine::ui::Button* closeResult =
        PanelLayout::Button(result->transform(), "btn_closeResult",
                            GameUtil::GetLocalizedText("UIConst_Button_Confirm"), popup, "OnClickCloseResult", 22);
    Controls::Place(closeResult->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {220, 60}, {130, 16});
    // Shares the cancel handler: resetting the selection hides this view and brings the ready view
    // back for another mix.
    engine::ui::Button* again =
        PanelLayout::Button(result->transform(), "btn_again", GameUtil::GetLocalizedText("UIConst_MixPopup_Cancel"),
                            popup, "OnClickCancel", 22);
    Controls::Place(again->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {220, 60}, {-130, 16});
    // The result's preview stands above its name.
    engine::ui::Image* resultPreview =
        crafting_layout::Icon(result->transform(), "obj_resultPreview", {0.5f, 1}, {150, 150}, {0, -74});
    // The second entry gets the same frames as the first, but the effect decides when it is
    // visible, through obj_resultPreview.
    popup->img_preview.emplace_back(resultPreview);
    result->SetActive(false);

    // The wait cover and the flash of the mix.
    engine::ui::Image* wait = PanelLayout::Panel(w, "obj_waitState", engine::Color(0, 0, 0, 0));
    // The wait look takes no taps: the result's buttons work while the effect plays.
    wait->raycastTarget = false;
    popup->obj_waitState = wait->gameObject();
    wait->gameObject()->SetActive(false);
    auto* effect = w->gameObject()->AddComponent<UIMixResultEffect>();
    popup->mixResultEffect = effect;
    // The whole box grows, with the preview and both glows inside it. At 1.15 its 220 become 253,
    // 126.5 to each side, so it just reaches over the source boxes that begin at 125.
    effect->trans_previewBefore = action->transform();
    effect->tweenPreviewBefore = action->gameObject()->AddComponent<TweenScale>();
    effect->tweenPreviewBefore->from = {1, 1, 1};
    effect->tweenPreviewBefore->to = {1.15f, 1.15f, 1};
    effect->tweenPreviewBefore->duration = 0.5f;
    effect->tweenPreviewBefore->SetEnabled(false);
    engine::ui::Image* screenBefore = PanelLayout::Panel(w, "obj_fullScreenBefore", engine::Color(1, 1, 1, 1));
    screenBefore->raycastTarget = false;
    effect->obj_fullScreenBefore = screenBefore->gameObject();
    // The 0.5 of this flash and of the growing box fits inside the 0.6 of the glow, which ends the
    // phase; a longer one would be cut off when OnBeforeFinished hides the flash and resets the
    // scale.
    effect->tweenFullScreenBefore = Flash(screenBefore->gameObject(), 0.5f, 0, 0.5f);
    engine::ui::Image* screenAfter = PanelLayout::Panel(w, "obj_fullScreenAfter", engine::Color(1, 1, 1, 1));
    screenAfter->raycastTarget = false;
    effect->obj_fullScreenAfter = screenAfter->gameObject();
    effect->tweenFullScreenAfter = Flash(screenAfter->gameObject(), 0.5f, 0.8f, 0);
    engine::ui::Image* glowBefore =
        crafting_layout::Icon(action->transform(), "obj_CharacterEffectBefore", {0.5f, 1}, {200, 200}, {0, 0});
    glowBefore->color = engine::Color(1, 0.85f, 0.4f, 0.6f);
    effect->obj_CharacterEffectBefore = glowBefore->gameObject();
    effect->tweenCharacterEffectBefore = Flash(glowBefore->gameObject(), 0.6f, 0, 0.8f);
    engine::ui::Image* glowAfter =
        crafting_layout::Icon(action->transform(), "obj_CharacterEffectAfter", {0.5f, 1}, {200, 200}, {0, 0});
    glowAfter->color = engine::Color(1, 1, 1, 0.8f);
    effect->obj_CharacterEffectAfter = glowAfter->gameObject();
    // The end of this glow triggers OnAfterFinished, so with both glows at 0.6 the result view
    // opens after 1.2.
    effect->tweenCharacterEffectAfter = Flash(glowAfter->gameObject(), 0.6f, 0.8f, 0);
    effect->obj_resultPreview = resultPreview->gameObject();
    effect->resultPreview = Flash(resultPreview->gameObject(), 0.3f, 0, 1);
    // Needs the references above, since it hides the effect objects through them. The panel is
    // switched off last and stays so until Open.
    effect->ResetEffect();
    frame->gameObject()->SetActive(false);
    return popup;
}

}  // namespace game
