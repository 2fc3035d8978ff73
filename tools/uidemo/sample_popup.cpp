/*
 * Builds a settings popup entirely in code and fills its list with a thousand numbered rows.
 * Create makes the root object and runs Build, which lays out the controls and connects their
 * events; the list stays empty until Open gives it the records and the row template. Control
 * events and button clicks end in ShowStatus, which writes one shared status line. The buttons
 * find their handlers by name, so RegisterSamplePopupMethods has to run before they are clicked.
 */
#include "tools/uidemo/sample_popup.hpp"

#include <fmt/format.h>

#include <vector>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/rich_text.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"

using namespace engine;
using namespace engine::ui;

namespace uidemo {

namespace {
using engine::ui::Image;

const ControlStyle kStyle{};
// The same gold as the FFBB00 color tags in the row and description texts; change them together.
const Color kGold = Color::FromRGBA32(0xFF, 0xBB, 0x00);

// The monsters the sample rows cycle through.
const char* const kMonsterNames[] = {"슬라임", "버섯돌이", "꼬마 용", "늑대", "유령"};
}  // namespace

// Fills a row from its record number alone, so a reused view keeps nothing of its former record.
// Record 7 becomes name 7 % 5 = 2, the third, at level 1 + 7 % 99 = 8; record 99 wraps back to
// level 1. The number must not be negative, since it picks the array element; Open supplies 0 to
// 999.
void SampleRow::UpdateScrollObject(const int& item, int32_t itemIndex) {
    ScrollEntry<int>::UpdateScrollObject(item, itemIndex);
    if (txt_index) txt_index->SetText(fmt::format("{}", item));
    if (txt_name)
        txt_name->SetText(fmt::format("{} <color=#FFBB00>Lv.{}</color>", kMonsterNames[item % 5], 1 + item % 99));
}

// A reference added to the row needs its own line here to be visited, after the fields of the base
// class.
void SampleRow::VisitFields(FieldVisitor& v) {
    ScrollEntry<int>::VisitFields(v);
    v.Field("txt_name", txt_name);
    v.Field("txt_index", txt_index);
}

GameObject* BuildSampleRow(Transform* parent) {
    GameObject* row = Controls::CreateUIObject("SampleRow", parent);
    Controls::Place(row, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {360, 40});
    row->AddComponent<Image>()->color = Color(0.24f, 0.27f, 0.33f, 1.0f);
    Text* index = Controls::CreateText(row->transform(), "txt_index", "", 18, kGold, TextAnchor::MiddleLeft);
    // Fixed strip at the left edge, as tall as the row: it spans 12 to 82, and the name starts at
    // 90. In a 360 wide row the name runs to 350 and stretches if the row gets wider.
    Controls::Place(index->gameObject(), {0, 0}, {0, 1}, {0, 0.5f}, {70, 0}, {12, 0});
    Text* name = Controls::CreateText(row->transform(), "txt_name", "", 18, kStyle.text, TextAnchor::MiddleLeft);
    auto* nameRect = name->rectTransform();
    nameRect->SetAnchors({0, 0}, {1, 1});
    nameRect->SetOffsetMin({90, 0});
    nameRect->SetOffsetMax({-10, 0});
    auto* entry = row->AddComponent<SampleRow>();
    entry->txt_index = index;
    entry->txt_name = name;
    // The template is a pattern for the list and is not shown as a row itself.
    row->SetActive(false);
    return row;
}

SamplePopup* SamplePopup::Create(Transform* canvas) {
    GameObject* root = Controls::CreateUIObject("UISamplePopup", canvas);
    root->GetComponent<RectTransform>()->Stretch();
    auto* popup = root->AddComponent<SamplePopup>();
    popup->Build();
    return popup;
}

// Runs once, from Create. Creation order matters: the backdrop comes before the panel and so lies
// behind it, and the column's children are stacked in the order they are made.
void SamplePopup::Build() {
    Transform* root = transform();
    // A dimmed backdrop that also keeps clicks from the world below.
    Image* dim = Controls::CreateImage(root, "Backdrop", Color(0, 0, 0, 0.55f));
    dim->rectTransform()->Stretch();

    Image* frame = Controls::CreateImage(root, "panel", kStyle.panel);
    Controls::Place(frame->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1000, 640});
    panel = frame->gameObject();
    Transform* p = frame->transform();

    txt_title = Controls::CreateText(p, "txt_title", "<b>UI 샘플 팝업</b>", 34, kStyle.text);
    Controls::Place(txt_title->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 50}, {0, -16});

    txt_desc = Controls::CreateText(p, "txt_desc",
                                    "몬스터 조련사의 세계에 오신 것을 환영합니다. 설정을 고른 뒤 "
                                    "<color=#FFBB00>확인</color>을 누르면 <size=24>보상</size>을 받습니다.",
                                    20, kStyle.text, TextAnchor::UpperLeft);
    // With anchors at both sides, the width is relative to the panel: 1000 - 60 = 940. The text
    // covers 76 to 136 below the top edge, between the title, which ends at 66, and the columns,
    // which start at 150.
    Controls::Place(txt_desc->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-60, 60}, {0, -76});

    // The settings column, laid out by a vertical group.
    GameObject* column = Controls::CreateUIObject("obj_settings", p);
    Controls::Place(column, {0, 1}, {0, 1}, {0, 1}, {440, 380}, {30, -150});
    auto* group = column->AddComponent<VerticalLayoutGroup>();
    group->spacing = 14;
    // The group leaves heights alone, so a child has to bring its own, as txt_volume does with 28.
    group->childControlHeight = false;
    group->childForceExpandHeight = false;

    tg_sound = Controls::CreateToggle(column->transform(), "tg_sound", "효과음 켜기", kStyle);
    // Set before the listener is added, so the starting state does not write a status message.
    tg_sound->SetIsOn(true);
    tg_sound->onValueChanged.AddListener(
        [this](bool on) { ShowStatus(on ? "효과음을 켰습니다." : "효과음을 껐습니다."); });

    txt_volume = Controls::CreateText(column->transform(), "txt_volume", "", 20, kStyle.text, TextAnchor::MiddleLeft);
    txt_volume->rectTransform()->SetSizeDelta({440, 28});
    sl_volume = Controls::CreateSlider(column->transform(), "sl_volume", kStyle);
    sl_volume->SetMaxValue(100);
    sl_volume->SetWholeNumbers(true);
    sl_volume->onValueChanged.AddListener([this](float v) {
        if (txt_volume) txt_volume->SetText(fmt::format("음량: {}", static_cast<int>(v)));
    });
    // Set after the listener, unlike the toggle, so that this call also writes the first volume
    // label. The maximum of 100 is already in place, so 70 lies within the range.
    sl_volume->SetValue(70);

    input_name = Controls::CreateInputField(column->transform(), "input_name", "닉네임을 입력하세요", kStyle);
    input_name->characterLimit = 12;
    input_name->onEndEdit.AddListener([this](const std::string& name) {
        // The status line reads rich text tags, so a typed <b> is escaped to appear as typed. An
        // empty name leaves the last message standing.
        if (!name.empty()) ShowStatus("닉네임: " + EscapeRichText(name));
    });

    dd_language = Controls::CreateDropdown(column->transform(), "dd_language", {"한국어", "English", "자동"}, kStyle);
    dd_language->onValueChanged.AddListener([this](int v) {
        // Guards the lookup below: with three options, 0 to 2 are reported and other values are
        // ignored.
        if (v >= 0 && v < static_cast<int>(dd_language->options().size()))
            ShowStatus("언어: " + dd_language->options()[static_cast<size_t>(v)].text);
    });

    // The list of a thousand rows, recycled.
    dynamicScrollRect = Controls::CreateScrollView(p, "dynamicScrollRect", kStyle);
    Controls::Place(dynamicScrollRect->gameObject(), {1, 1}, {1, 1}, {1, 1}, {440, 380}, {-30, -150});
    dynamicScrollRect->GetComponent<Image>()->color = Color(0.10f, 0.11f, 0.14f, 1.0f);
    originalSlot = BuildSampleRow(p);

    btn_ok = Controls::CreateButton(p, "btn_ok", "확인", kStyle);
    Controls::Place(btn_ok->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {180, 50}, {-110, 28});
    // The string must match a name in RegisterSamplePopupMethods; the compiler does not check it,
    // so rename both together.
    btn_ok->onClick.AddPersistentListener(this, "OnClickOk");
    ControlStyle cancelStyle = kStyle;
    cancelStyle.button = Color(0.45f, 0.45f, 0.50f, 1.0f);
    btn_cancel = Controls::CreateButton(p, "btn_cancel", "취소", cancelStyle);
    Controls::Place(btn_cancel->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {180, 50}, {110, 28});
    btn_cancel->onClick.AddPersistentListener(this, "OnClickCancel");

    txt_status = Controls::CreateText(p, "txt_status", "", 18, kGold, TextAnchor::MiddleCenter);
    Controls::Place(txt_status->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {-60, 30}, {0, 90});
}

// Shows the popup and gives the list records 0 to 999. The first call sets the list up from the
// template; later calls find it initialized and replace its records.
void SamplePopup::Open() {
    if (panel) panel->SetActive(true);
    gameObject()->SetActive(true);
    std::vector<int> rows;
    rows.reserve(kRowCount);
    for (int i = 0; i < kRowCount; ++i) rows.push_back(i);
    if (rowList_.isInitialized()) {
        rowList_.ChangeList(std::move(rows), 0, true);
    } else {
        // Set before Initiate so the first layout uses it: rows 40 high with a gap of 6 start 46
        // apart.
        rowList_.spacing = 6;
        rowList_.Initiate(dynamicScrollRect.get(), std::move(rows), 0, originalSlot.get());
    }
}

// Hides the root and keeps the list initialized, so the next Open takes the ChangeList path.
void SamplePopup::Close() { gameObject()->SetActive(false); }

// Reports the name and leaves the popup open. A missing input field counts as an empty name.
void SamplePopup::OnClickOk() {
    std::string name = input_name ? input_name->text() : std::string();
    ShowStatus(name.empty() ? "확인을 눌렀습니다." : "확인: " + EscapeRichText(name));
}

// Reports the click too, without calling Close.
void SamplePopup::OnClickCancel() { ShowStatus("취소를 눌렀습니다."); }

// Call after Open. Records are stored in order, so index 500 aims at record 500.
void SamplePopup::JumpToRow(int index) { rowList_.JumpTo(index); }

void SamplePopup::ShowStatus(const std::string& text) {
    if (txt_status) txt_status->SetText(text);
}

// Covers the object references; rowList_ is left out, being state that Open fills at run time.
void SamplePopup::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("panel", panel);
    v.Field("txt_title", txt_title);
    v.Field("txt_desc", txt_desc);
    v.Field("tg_sound", tg_sound);
    v.Field("sl_volume", sl_volume);
    v.Field("txt_volume", txt_volume);
    v.Field("input_name", input_name);
    v.Field("dd_language", dd_language);
    v.Field("dynamicScrollRect", dynamicScrollRect);
    v.Field("originalSlot", originalSlot);
    v.Field("btn_ok", btn_ok);
    v.Field("btn_cancel", btn_cancel);
    v.Field("txt_status", txt_status);
}

void RegisterSamplePopupMethods() {
    MethodRegistry::Register<SamplePopup>("OnClickOk", &SamplePopup::OnClickOk);
    MethodRegistry::Register<SamplePopup>("OnClickCancel", &SamplePopup::OnClickCancel);
}

}  // namespace uidemo
