/*
 * Assembles ready-made UI widgets in code: each creator makes an object with a RectTransform, adds
 * the component, builds child images and texts, and wires them into the component's fields.
 * CreateUIObject and CreateText supply the parts, while Fill and Place lay them out, Fill by
 * insets from the parent's edges and Place by explicit anchors, pivot, size and position. Widgets
 * start centred in their parent at a default size, which callers can change with Place. References
 * are assigned after the children exist, and calls that set the starting state come after that.
 */
#include "engine/ui/controls.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"

namespace engine::ui {

namespace {
const Vector2 kCentre{0.5f, 0.5f};

// Stretches the object over its parent. The offsets move the lower-left and upper-right corners,
// so an inset takes a positive minimum and a negative maximum. The object must already have a
// RectTransform, as those from CreateUIObject do.
RectTransform* Fill(GameObject* go, Vector2 offsetMin = {}, Vector2 offsetMax = {}) {
    auto* rt = go->GetComponent<RectTransform>();
    rt->SetAnchors(Vector2::zero(), Vector2::one());
    rt->SetPivot(kCentre);
    rt->SetAnchoredPosition(Vector2::zero());
    rt->SetSizeDelta(Vector2::zero());
    rt->SetOffsetMin(offsetMin);
    rt->SetOffsetMax(offsetMax);
    return rt;
}

Image* Background(GameObject* go, Color color, const Sprite* sprite) {
    auto* img = go->AddComponent<Image>();
    img->color = color;
    if (sprite) {
        img->SetSprite(sprite);
        // Slicing is chosen only for a sprite with a border; other sprites keep the image's
        // default type.
        if (sprite->border.any()) img->type = Image::Type::Sliced;
    }
    return img;
}
}  // namespace

GameObject* Controls::CreateUIObject(std::string name, Transform* parent) {
    // A missing parent, or one whose object is in no scene, falls back to the active scene.
    Scene& scene =
        parent && parent->gameObject()->scene() ? *parent->gameObject()->scene() : SceneManager::GetActiveScene();
    GameObject* go = scene.CreateGameObject(std::move(name), parent);
    go->AddComponent<RectTransform>();
    return go;
}

Canvas* Controls::CreateCanvas(Scene& scene, std::string name, Vector2 referenceResolution, float matchWidthOrHeight) {
    GameObject* go = scene.CreateGameObject(std::move(name));
    go->AddComponent<RectTransform>();
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->referenceResolution = referenceResolution;
    scaler->matchWidthOrHeight = matchWidthOrHeight;
    // The canvas is added last, when the RectTransform and the configured scaler are already on
    // the object.
    return go->AddComponent<Canvas>();
}

// The size is added to the span between the anchors. It is the real size where the anchors
// coincide; with anchors from 0 to 1 across, a width of 0 means the parent's full width. A missing
// RectTransform is added, which Fill does not do.
RectTransform* Controls::Place(GameObject* go, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 size,
                               Vector2 position) {
    auto* rt = go->GetComponent<RectTransform>();
    if (!rt) rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

Image* Controls::CreateImage(Transform* parent, std::string name, Color color, const Sprite* sprite) {
    GameObject* go = CreateUIObject(std::move(name), parent);
    return Background(go, color, sprite);
}

Text* Controls::CreateText(Transform* parent, std::string name, std::string text, int32_t fontSize, Color color,
                           TextAnchor alignment) {
    GameObject* go = CreateUIObject(std::move(name), parent);
    Place(go, kCentre, kCentre, kCentre, Vector2(160.0f, 30.0f));
    auto* t = go->AddComponent<Text>();
    t->SetText(std::move(text));
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = alignment;
    // Labels let the pointer through to the graphic behind them, so a button's text does not take
    // the hit from its background.
    t->raycastTarget = false;
    return t;
}

Button* Controls::CreateButton(Transform* parent, std::string name, std::string label, const ControlStyle& style) {
    GameObject* go = CreateUIObject(std::move(name), parent);
    Place(go, kCentre, kCentre, kCentre, Vector2(160.0f, 40.0f));
    Image* bg = Background(go, style.button, style.buttonSprite);
    auto* button = go->AddComponent<Button>();
    button->targetGraphic = bg;
    Text* t = CreateText(go->transform(), "Text", std::move(label), style.fontSize, style.text);
    // Replaces the fixed 160 by 30 rect from CreateText, so the label follows the button when it
    // is resized.
    Fill(t->gameObject());
    return button;
}

Toggle* Controls::CreateToggle(Transform* parent, std::string name, std::string label, const ControlStyle& style) {
    GameObject* go = CreateUIObject(std::move(name), parent);
    Place(go, kCentre, kCentre, kCentre, Vector2(200.0f, 30.0f));
    auto* toggle = go->AddComponent<Toggle>();
    Image* bg = CreateImage(go->transform(), "Background", style.field);
    // Anchors and pivot share the middle of the left edge, so the box keeps its 26 units and its
    // place when the toggle is widened.
    Place(bg->gameObject(), Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f), Vector2(26.0f, 26.0f));
    Image* check = CreateImage(bg->transform(), "Checkmark", style.accent);
    // An inset of 5 on each side leaves a 16 by 16 mark inside the 26-unit box.
    Fill(check->gameObject(), Vector2(5.0f, 5.0f), Vector2(-5.0f, -5.0f));
    check->raycastTarget = false;
    Text* t =
        CreateText(go->transform(), "Label", std::move(label), style.fontSize, style.text, TextAnchor::MiddleLeft);
    // The label starts at 34, past the 26-unit box and a gap of 8, and runs to the right edge.
    Fill(t->gameObject(), Vector2(34.0f, 0.0f), Vector2::zero());
    // A press on the label toggles too.
    t->raycastTarget = true;
    toggle->targetGraphic = bg;
    toggle->graphic = check;
    toggle->SetIsOnWithoutNotify(false);
    // Hides the mark directly so that it matches the off state set above.
    check->SetEnabled(false);
    return toggle;
}

Slider* Controls::CreateSlider(Transform* parent, std::string name, const ControlStyle& style) {
    GameObject* go = CreateUIObject(std::move(name), parent);
    Place(go, kCentre, kCentre, kCentre, Vector2(200.0f, 24.0f));
    auto* slider = go->AddComponent<Slider>();
    // Multiplying by 0.6 darkens the field colour for the track and leaves its alpha unchanged.
    Image* bg = CreateImage(go->transform(), "Background", style.field * Color(0.6f, 0.6f, 0.6f, 1.0f));
    auto* bgRect = bg->rectTransform();
    // The track takes the middle 40 percent of the height, 9.6 of the default 24 units.
    bgRect->SetAnchors(Vector2(0.0f, 0.3f), Vector2(1.0f, 0.7f));
    bgRect->SetSizeDelta(Vector2::zero());
    GameObject* fillArea = CreateUIObject("Fill Area", go->transform());
    // Fill sets the side insets first, then the new anchors narrow only the vertical span, so the
    // fill area lines up with the track.
    Fill(fillArea, Vector2(5.0f, 0.0f), Vector2(-15.0f, 0.0f))->SetAnchors(Vector2(0.0f, 0.3f), Vector2(1.0f, 0.7f));
    Image* fill = CreateImage(fillArea->transform(), "Fill", style.accent);
    // Adds 10 units to the width given by the anchors: across the whole fill area, 180 of the
    // default 200 units, the fill is 190 wide.
    fill->rectTransform()->SetSizeDelta(Vector2(10.0f, 0.0f));
    fill->raycastTarget = false;
    GameObject* handleArea = CreateUIObject("Handle Slide Area", go->transform());
    // The inset of 10 is half the handle's width of 20, so a handle centred on either end of this
    // area just reaches the slider's edge.
    Fill(handleArea, Vector2(10.0f, 0.0f), Vector2(-10.0f, 0.0f));
    Image* handle = CreateImage(handleArea->transform(), "Handle", style.field);
    handle->rectTransform()->SetSizeDelta(Vector2(20.0f, 0.0f));
    slider->fillRect = fill->rectTransform();
    slider->handleRect = handle->rectTransform();
    slider->targetGraphic = handle;
    // Needs the fill and handle rects assigned above, so that they show the slider's starting
    // value.
    slider->UpdateVisuals();
    return slider;
}

InputField* Controls::CreateInputField(Transform* parent, std::string name, std::string placeholder,
                                       const ControlStyle& style) {
    GameObject* go = CreateUIObject(std::move(name), parent);
    Place(go, kCentre, kCentre, kCentre, Vector2(240.0f, 40.0f));
    Image* bg = Background(go, style.field, nullptr);
    // Clips the text below, which overflows sideways instead of wrapping and would otherwise run
    // out of the field.
    go->AddComponent<RectMask2D>();
    auto* input = go->AddComponent<InputField>();
    Text* ph = CreateText(go->transform(), "Placeholder", std::move(placeholder), style.fontSize, style.placeholderText,
                          TextAnchor::MiddleLeft);
    ph->fontStyle = FontStyle::Italic;
    Fill(ph->gameObject(), Vector2(10.0f, 4.0f), Vector2(-10.0f, -4.0f));
    Text* t = CreateText(go->transform(), "Text", "", style.fontSize, style.fieldText, TextAnchor::MiddleLeft);
    // What the user types is shown literally, so tags in it are not taken as markup.
    t->supportRichText = false;
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    // Uses the placeholder's insets, so typed text appears exactly where the hint stood.
    Fill(t->gameObject(), Vector2(10.0f, 4.0f), Vector2(-10.0f, -4.0f));
    input->targetGraphic = bg;
    input->textComponent = t;
    input->placeholder = ph;
    // Comes after both texts are assigned, and sets the empty start value without raising a change
    // event.
    input->SetTextWithoutNotify("");
    return input;
}

Dropdown* Controls::CreateDropdown(Transform* parent, std::string name, const std::vector<std::string>& options,
                                   const ControlStyle& style) {
    GameObject* go = CreateUIObject(std::move(name), parent);
    Place(go, kCentre, kCentre, kCentre, Vector2(240.0f, 40.0f));
    Image* bg = Background(go, style.field, nullptr);
    auto* dropdown = go->AddComponent<Dropdown>();
    Text* label = CreateText(go->transform(), "Label", "", style.fontSize, style.fieldText, TextAnchor::MiddleLeft);
    // The 30 units left free on the right hold the arrow, which is 20 wide and centred 15 from the
    // edge, covering the span from 25 to 5 units before it.
    Fill(label->gameObject(), Vector2(10.0f, 2.0f), Vector2(-30.0f, -2.0f));
    Text* arrow = CreateText(go->transform(), "Arrow", "▼", style.fontSize - 4, style.fieldText);
    Place(arrow->gameObject(), Vector2(1.0f, 0.5f), Vector2(1.0f, 0.5f), kCentre, Vector2(20.0f, 20.0f),
          Vector2(-15.0f, 0.0f));

    GameObject* tmpl = CreateUIObject("Template", go->transform());
    // Anchors along the bottom edge and a pivot at the top make the list hang below the control at
    // the same width. The offset of 2 lets it overlap the control slightly.
    Place(tmpl, Vector2(0.0f, 0.0f), Vector2(1.0f, 0.0f), Vector2(0.5f, 1.0f), Vector2(0.0f, 150.0f),
          Vector2(0.0f, 2.0f));
    Background(tmpl, style.field, nullptr);
    auto* scroll = tmpl->AddComponent<ScrollRect>();
    GameObject* viewport = CreateUIObject("Viewport", tmpl->transform());
    Fill(viewport);
    viewport->AddComponent<RectMask2D>();
    viewport->AddComponent<Image>()->color = Color::clear();
    GameObject* content = CreateUIObject("Content", viewport->transform());
    // Pinned to the viewport's top edge and as high as the single 32-unit item placed in it.
    Place(content, Vector2(0.0f, 1.0f), Vector2(1.0f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.0f, 32.0f));
    GameObject* item = CreateUIObject("Item", content->transform());
    Place(item, Vector2(0.0f, 0.5f), Vector2(1.0f, 0.5f), kCentre, Vector2(0.0f, 32.0f));
    auto* toggle = item->AddComponent<Toggle>();
    Image* itemBg = CreateImage(item->transform(), "Item Background", style.field);
    Fill(itemBg->gameObject());
    Image* check = CreateImage(item->transform(), "Item Checkmark", style.accent);
    // The mark is 14 wide and centred at 14, so it covers 7 to 21 and stays clear of the item
    // label, which starts at 30.
    Place(check->gameObject(), Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f), kCentre, Vector2(14.0f, 14.0f),
          Vector2(14.0f, 0.0f));
    check->raycastTarget = false;
    Text* itemLabel =
        CreateText(item->transform(), "Item Label", "", style.fontSize, style.fieldText, TextAnchor::MiddleLeft);
    Fill(itemLabel->gameObject(), Vector2(30.0f, 1.0f), Vector2(-10.0f, -2.0f));
    toggle->targetGraphic = itemBg;
    toggle->graphic = check;
    scroll->content = content->GetComponent<RectTransform>();
    scroll->viewport = viewport->GetComponent<RectTransform>();
    scroll->horizontal = false;
    // Switched off once its subtree is built, so the list is hidden until something activates it.
    tmpl->SetActive(false);

    dropdown->targetGraphic = bg;
    dropdown->templateRect = tmpl->GetComponent<RectTransform>();
    dropdown->captionText = label;
    dropdown->itemText = itemLabel;
    // Options go in last, when the caption and item texts they are shown through are already set.
    dropdown->AddOptions(options);
    return dropdown;
}

ScrollRect* Controls::CreateScrollView(Transform* parent, std::string name, const ControlStyle& style) {
    GameObject* go = CreateUIObject(std::move(name), parent);
    Place(go, kCentre, kCentre, kCentre, Vector2(300.0f, 300.0f));
    Background(go, style.panel, nullptr);
    auto* scroll = go->AddComponent<ScrollRect>();
    GameObject* viewport = CreateUIObject("Viewport", go->transform());
    Fill(viewport);
    viewport->AddComponent<RectMask2D>();
    // Clear but hit by the pointer, so drags on the gaps between rows still scroll.
    viewport->AddComponent<Image>()->color = Color::clear();
    GameObject* content = CreateUIObject("Content", viewport->transform());
    // With anchors and pivot on the top edge, added height extends the content downwards. It
    // starts at 300, the same as the default viewport, so there is nothing to scroll until it is
    // made taller.
    Place(content, Vector2(0.0f, 1.0f), Vector2(1.0f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.0f, 300.0f));
    scroll->content = content->GetComponent<RectTransform>();
    scroll->viewport = viewport->GetComponent<RectTransform>();
    scroll->horizontal = false;
    scroll->vertical = true;
    return scroll;
}

}  // namespace engine::ui
