/*
 * Shows the chosen option in a caption and opens a list of options cloned from a hidden template.
 * A click runs Show, which puts a blocker and a copy of the template under the root canvas and
 * fills the copy with one toggle per option. A toggled item goes through OnSelectItem to Set,
 * which stores the value, refreshes the caption and notifies; Hide then takes the list and blocker
 * down. list_ doubles as the open state, so it must be cleared whenever the list goes.
 */
#include "engine/ui/dropdown.hpp"

#include <algorithm>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"

namespace engine::ui {

// The sprite travels as a reference string and is looked up again only if the visitor changed that
// string, so a visitor that merely reads leaves the pointer alone.
void Dropdown::OptionData::VisitFields(FieldVisitor& v) {
    v.Field("text", text);
    std::string reference = UiSpriteReference(image);
    std::string before = reference;
    v.Field("image", reference);
    if (reference != before) image = ResolveUiSprite(reference);
}

void Dropdown::Awake() {
    Selectable::Awake();
    // The template only serves as a model for copies, so it stays hidden; Show activates the copy
    // instead.
    if (RectTransform* t = templateRect.get()) t->gameObject()->SetActive(false);
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Hide();
    Selectable::OnDisable();
}

void Dropdown::SetOptions(std::vector<OptionData> options) {
    options_ = std::move(options);
    RefreshShownValue();
}

// The value returns to 0 without onValueChanged, so the first option added afterwards appears as
// the chosen one.
void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) options_.push_back(OptionData{t, nullptr});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::Set(int v, bool notify) {
    int count = static_cast<int>(options_.size());
    // With no options, only -1 gets through. Otherwise v is limited: with 3 options, 7 becomes 2
    // and -5 becomes -1.
    if (count == 0 && v != -1) return;
    v = std::clamp(v, -1, count - 1);
    if (v == value_) return;
    value_ = v;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(value_);
}

// A value_ outside the options, such as 4 with 3 options, shows as nothing chosen: empty caption
// text and a disabled caption image.
void Dropdown::RefreshShownValue() {
    const OptionData* shown =
        value_ >= 0 && value_ < static_cast<int>(options_.size()) ? &options_[static_cast<size_t>(value_)] : nullptr;
    if (Text* t = captionText.get()) t->SetText(shown ? shown->text : std::string());
    if (Image* img = captionImage.get()) {
        img->SetSprite(shown ? shown->image : nullptr);
        img->SetEnabled(shown && shown->image);
    }
}

void Dropdown::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerButton::Left) return;
    Show();
}

namespace {
// Climbs from the nearest canvas through nested ones to the root canvas. The answer is null when
// there is no canvas above, and Show then does nothing.
RectTransform* RootRect(GameObject& go) {
    Canvas* c = go.GetComponentInParent<Canvas>();
    while (c && !c->isRootCanvas()) c = c->transform()->parent()->gameObject()->GetComponentInParent<Canvas>();
    return c ? c->rectTransform() : nullptr;
}

// Moves rt under root, keeping where it shows on screen and its size.
void MoveUnder(RectTransform& rt, RectTransform& root) {
    // The corners must be read before SetParent and the new anchors, which change the layout they
    // come from.
    auto corners = rt.GetWorldCorners();
    Vector3 lo = root.transform()->InverseTransformPoint(corners[0]);
    Vector3 hi = root.transform()->InverseTransformPoint(corners[2]);
    rt.transform()->SetParent(root.transform(), true);
    Rect rr = root.rect();
    Vector2 centre((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
    rt.SetAnchors(Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f));
    rt.SetPivot(Vector2(0.5f, 0.5f));
    rt.SetSizeDelta(Vector2(hi.x - lo.x, hi.y - lo.y));
    // The anchored position counts from the anchor, here the centre of root. With root centred at
    // (640, 360) and the element at (700, 400), it is (60, 40).
    rt.SetAnchoredPosition(centre - rr.center());
}
}  // namespace

void Dropdown::Show() {
    if (!IsActive() || !IsInteractable() || IsExpanded()) return;
    RectTransform* tmpl = templateRect.get();
    RectTransform* root = RootRect(*gameObject());
    if (!tmpl || !root) return;

    // A transparent blocker over the whole canvas closes the list on a click outside it.
    GameObject* blocker = scene()->CreateGameObject("Blocker", root->transform());
    blocker->AddComponent<RectTransform>()->Stretch();
    auto* blockerImage = blocker->AddComponent<Image>();
    blockerImage->color = Color::clear();
    blocker->AddComponent<Button>()->onClick.AddListener([this] { Hide(); });
    blocker_ = blocker;

    // The copy starts beside the template so that its anchors resolve against the same parent;
    // MoveUnder can then measure it where the template would appear.
    GameObject* list = Instantiate(tmpl->gameObject(), tmpl->transform()->parent());
    list->name = "Dropdown List";
    list->SetActive(true);
    auto* listRect = list->GetComponent<RectTransform>();
    if (listRect) MoveUnder(*listRect, *root);
    list_ = list;

    // The item template inside the copy: the toggle that holds the copied item text.
    Toggle* itemTemplate = nullptr;
    if (Text* t = itemText.get()) {
        std::string path;
        // Builds the item text's path relative to the template, such as
        // "Viewport/Content/Item/Text", because itemText points into the template and its
        // counterpart in the copy has to be found by name.
        for (Transform* p = t->transform(); p && p != tmpl->transform(); p = p->parent())
            path = path.empty() ? p->gameObject()->name : p->gameObject()->name + "/" + path;
        if (Transform* copy = list->transform()->Find(path))
            itemTemplate = copy->gameObject()->GetComponentInParent<Toggle>();
    }
    if (!itemTemplate) itemTemplate = list->GetComponentInChildren<Toggle>(true);
    if (!itemTemplate) return;
    GameObject* itemObject = itemTemplate->gameObject();
    Transform* itemParent = itemObject->transform()->parent();
    float itemHeight = itemTemplate->rectTransform() ? itemTemplate->rectTransform()->rect().height : 20.0f;

    for (size_t i = 0; i < options_.size(); ++i) {
        GameObject* item = Instantiate(itemObject, itemParent);
        item->name = "Item " + std::to_string(i) + ": " + options_[i].text;
        item->SetActive(true);
        auto* toggle = item->GetComponent<Toggle>();
        if (auto* label = item->GetComponentInChildren<Text>(true)) label->SetText(options_[i].text);
        // itemImage also belongs to the template, so the clone's image is matched by object name.
        if (itemImage) {
            for (Image* img : item->GetComponentsInChildren<Image>(true)) {
                if (img->gameObject()->name != itemImage->gameObject()->name) continue;
                img->SetSprite(options_[i].image);
                img->SetEnabled(options_[i].image != nullptr);
            }
        }
        if (auto* rt = item->GetComponent<RectTransform>()) {
            rt->SetAnchors(Vector2(0.0f, 1.0f), Vector2(1.0f, 1.0f));
            rt->SetPivot(Vector2(0.5f, 1.0f));
            rt->SetSizeDelta(Vector2(0.0f, itemHeight));
            // Items stack downwards from the top edge of their parent: with a height of 30, item 2
            // sits at y = -60.
            rt->SetAnchoredPosition(Vector2(0.0f, -itemHeight * static_cast<float>(i)));
        }
        if (toggle) {
            toggle->SetIsOnWithoutNotify(static_cast<int>(i) == value_);
            int index = static_cast<int>(i);
            toggle->onValueChanged.RemoveAllListeners();
            // The new toggle state is ignored, so clicking the option already chosen, which may
            // switch its toggle off, still closes the list. index is captured by value for use
            // after the loop.
            toggle->onValueChanged.AddListener([this, index](bool) { OnSelectItem(index); });
        }
    }
    itemObject->SetActive(false);
    if (auto* parentRect = itemParent->gameObject()->GetComponent<RectTransform>()) {
        parentRect->SetAnchors(Vector2(0.0f, 1.0f), Vector2(1.0f, 1.0f));
        parentRect->SetPivot(Vector2(0.5f, 1.0f));
        // The parent grows to hold every row: 5 options of height 30 make 150.
        parentRect->SetSizeDelta(Vector2(0.0f, itemHeight * static_cast<float>(options_.size())));
    }
}

void Dropdown::Hide() {
    // Hidden at once so that it takes no more clicks this frame; destroyed at the end of it.
    if (GameObject* list = list_.get()) {
        list->SetActive(false);
        Object::Destroy(list);
    }
    if (GameObject* blocker = blocker_.get()) {
        blocker->SetActive(false);
        Object::Destroy(blocker);
    }
    list_ = nullptr;
    blocker_ = nullptr;
}

// Listeners of onValueChanged run while the list is still open. If one of them disables the
// dropdown, OnDisable hides the list first and this Hide finds nothing left to do.
void Dropdown::OnSelectItem(int index) {
    SetValue(index);
    Hide();
}

// The visitor gets value_ itself, so a value written here skips the limits and the event of Set;
// Awake brings the caption up to date.
void Dropdown::VisitFields(FieldVisitor& v) {
    Selectable::VisitFields(v);
    v.Field("templateRect", templateRect);
    v.Field("captionText", captionText);
    v.Field("captionImage", captionImage);
    v.Field("itemText", itemText);
    v.Field("itemImage", itemImage);
    v.Field("options", options_);
    v.Field("value", value_);
    v.Field("onValueChanged", onValueChanged);
}

}  // namespace engine::ui
