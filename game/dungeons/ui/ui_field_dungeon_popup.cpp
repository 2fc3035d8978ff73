/*
 * Drives a popup with two lists: chapters first, then the floors of the chosen chapter. Create
 * builds the widgets and the inactive template rows. Open fills the chapter list from the local
 * player's level, a chapter tap leads to OpenChapter, which fills the floor list laid over it, and
 * a floor tap enters a stage field and calls back to close the popup. Locks are worked out when
 * rows are filled and tested again on a tap, so a level gained while the popup is open already
 * counts for the tap.
 */
#include "game/dungeons/ui/ui_field_dungeon_popup.hpp"

#include <algorithm>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/core/player/player.hpp"
#include "game/core/screens/term_message.hpp"
#include "game/data/game_util.hpp"
#include "game/dungeons/tables/scriptable_stage.hpp"
#include "game/dungeons/ui/dungeon_ui_build.hpp"
#include "game/monsters/scriptable_custom_monster.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using engine::Color;
using engine::ui::Controls;

namespace {

// Leeway below a chapter's start level. The chapter cover and OpenChapter both add it to the
// player's level, so the two tests must stay alike.
constexpr int32_t plusLevel = ScriptableCustomMonster::fieldDungeonPlusLevel;

// The display name of a monster record, empty when the table has none.
std::string MonsterName(int32_t index) {
    const MonsterInfo* monster = ScriptableMonster::Instance().GetMonsterInfo(index);
    return monster ? monster->GetName() : std::string();
}

// Gives null for missing content, an index past the last child or a child without the component;
// callers test for that and skip the row.
template <typename Slot>
Slot* ChildSlot(engine::Transform* content, int i) {
    if (!content || i >= content->childCount()) return nullptr;
    return content->GetChild(i)->gameObject()->GetComponent<Slot>();
}

}  // namespace

// Fills a chapter row, and also the header of the floor list. Chapter 2 starts at 120 + 20 * 2 =
// 160, so level 159 gives an orange level text, 160 to 179 yellow and 180 or more grey, while the
// text itself names 160 and 180.
void UIFieldDungeonPopupChapterSlot::SetChapterSlot(int32_t playerLevel, int32_t chapter, const SpriteRef& picture,
                                                    std::function<void(int32_t)> callback) {
    const int32_t start = UIFieldDungeonPopup::GetChapterStartLevel(chapter);
    gameObject()->SetActive(true);
    if (txt_name) txt_name->SetText(UIFieldDungeonPopup::GetChapterName(chapter));
    const char* tag = playerLevel < start         ? "<color=#C06930>"
                      : playerLevel <= start + 19 ? "<color=#FFD07C>"
                                                  : "<color=#D7D7D7>";
    if (txt_level)
        txt_level->SetText(tag +
                           engine::Format(GameUtil::GetLocalizedText("UIConst_DungeonPopup_13"), start, start + 20) +
                           "</color>");
    chapterIndex = chapter;
    onClickChapter = std::move(callback);
    widgets::ShowSprite(img_bg.get(), picture);
    // The cover takes plusLevel into account and the colour does not, so with a positive plusLevel
    // a chapter can be open while its level text is still orange.
    if (obj_diable) obj_diable->SetActive(playerLevel + plusLevel < start);
}

void UIFieldDungeonPopupChapterSlot::OnClickSlot() {
    if (onClickChapter) onClickChapter(chapterIndex);
}

void UIFieldDungeonPopupChapterSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("txt_name", txt_name);
    v.Field("txt_level", txt_level);
    v.Field("img_bg", img_bg);
    v.Field("obj_diable", obj_diable);
    v.Field("chapterIndex", chapterIndex);
}

// Fills a floor row and keeps the floor and callback for OnClickSlot. The highlight spans two
// levels: for a floor level of 124, level 123 gives orange, 124 and 125 yellow, 126 or more grey.
void UIFieldDungeonPopupFieldSlot::SetFieldSlot(int32_t floor, int32_t playerLevel, std::function<void()> callback) {
    const int32_t floorLevel = ScriptableCustomMonster::GetFieldDungeonLevel(floor);
    gameObject()->SetActive(true);
    if (txt_name) txt_name->SetText(UIFieldDungeonPopup::GetFloorName(floor));
    floorIndex = floor;
    onEntered = std::move(callback);
    // The portrait is found through GetFieldDungeonMonsterKey, the name through floor + 1 in
    // GetFloorName, so a new floor-to-monster mapping has to reach both. Without a record the icon
    // is left as it was.
    const MonsterInfo* monster =
        ScriptableMonster::Instance().GetMonsterInfo(ScriptableCustomMonster::GetFieldDungeonMonsterKey(floor));
    if (monster) widgets::ShowSprite(img_icon.get(), monster->portait);
    const char* tag = playerLevel < floorLevel        ? "<color=#C06930>"
                      : playerLevel <= floorLevel + 1 ? "<color=#FFD07C>"
                                                      : "<color=#D7D7D7>";
    // The colour tag becomes part of the format string, so it must not contain braces.
    if (txt_level) txt_level->SetText(engine::Format(std::string(tag) + "Lv. {0}</color>", floorLevel));
    if (obj_disableButton)
        obj_disableButton->SetActive(!ScriptableCustomMonster::CanEnterFieldDungeon(floor, playerLevel));
}

// Each refusal leaves the popup open. The level is read from the player again, because the row may
// have been filled at a lower one.
void UIFieldDungeonPopupFieldSlot::OnClickSlot() {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    if (!ScriptableCustomMonster::CanEnterFieldDungeon(floorIndex, player->level)) {
        ShowTermMessage("UIConst_DungeonPopup_12");
        return;
    }
    if (floorIndex < 0) {
        ShowTermMessage("UIConst_DungeonPopup_8");
        return;
    }
    // Floors use consecutive stage keys: floor 12 is startFieldDungeonIntKey + 12. A missing
    // record is passed on as null, and the key is read only once EnableEnterField has agreed, so
    // that call has to refuse null.
    const auto field = ScriptableStage::Instance().GetFieldInfo(ScriptableStage::startFieldDungeonIntKey + floorIndex);
    if (!player->EnableEnterField(field ? &*field : nullptr, true)) return;
    StageManager::Instance().EnterDefaultField(field->intKey, false, true);
    // Closes the popup also when the warp was declined: the warp check has said why.
    if (onEntered) onEntered();
}

void UIFieldDungeonPopupFieldSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("txt_name", txt_name);
    v.Field("txt_level", txt_level);
    v.Field("img_icon", img_icon);
    v.Field("obj_disableButton", obj_disableButton);
    v.Field("floorIndex", floorIndex);
}

// A chapter is named after the monster of its first floor: chapter 2 gives 10 * 2 + 1 = 21, the
// index GetFloorName uses for floor 20.
std::string UIFieldDungeonPopup::GetChapterName(int32_t chapter) {
    return engine::Format(GameUtil::GetLocalizedText("UIConst_DungeonPopup_9"),
                          MonsterName(fieldDungeonChapterGap * chapter + 1));
}

std::string UIFieldDungeonPopup::GetFloorName(int32_t floor) {
    return engine::Format(GameUtil::GetLocalizedText("UIConst_DungeonPopup_10"), MonsterName(floor + 1));
}

// Pictures repeat when there are more chapters than pictures: with the five set in Create,
// chapters 5 and 6 use pictures 0 and 1 again. The empty check also keeps the modulo from dividing
// by zero.
SpriteRef UIFieldDungeonPopup::ChapterPicture(int32_t chapter) const {
    if (spriteDatas.empty()) return {};
    return spriteDatas[static_cast<size_t>(chapter) % spriteDatas.size()];
}

// Refills the rows on each opening so that locks and colours follow the current level, and hides
// the floor list, which Close leaves as it was.
void UIFieldDungeonPopup::Open() {
    if (panel) panel->SetActive(true);
    isShow = true;
    RefreshChapterList();
    CloseSelectField();
}

void UIFieldDungeonPopup::Close() {
    if (panel) panel->SetActive(false);
    isShow = false;
}

void UIFieldDungeonPopup::CloseSelectField() {
    if (obj_fieldSelect) obj_fieldSelect->SetActive(false);
}

void UIFieldDungeonPopup::RefreshChapterList() {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    UIUtility::SetChildCount(originalChapterSlot.get(), chapterCount, chapterContent.get());
    // The callbacks stay in the rows after this call, so they hold a Ref and test it instead of
    // capturing a bare this.
    engine::Ref<UIFieldDungeonPopup> self(this);
    for (int i = 0; i < chapterCount; ++i)
        if (auto* slot = ChildSlot<UIFieldDungeonPopupChapterSlot>(chapterContent.get(), i))
            slot->SetChapterSlot(player->level, i, ChapterPicture(i), [self](int32_t chapter) {
                if (self) self->OpenChapter(chapter);
            });
}

// Expects a chapter from 0 to 6, as the rows pass it. Taps on locked chapters arrive here too,
// since the cover lets them through, and get a message while the chapter list stays.
void UIFieldDungeonPopup::OpenChapter(int32_t chapter) {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    if (player->level + plusLevel < GetChapterStartLevel(chapter)) {
        ShowTermMessage("UIConst_DungeonPopup_12");
        return;
    }
    if (obj_fieldSelect) obj_fieldSelect->SetActive(true);
    // The header gets no callback, and its cover stays off because the same level test has just
    // passed.
    if (fieldSelectTitle) fieldSelectTitle->SetChapterSlot(player->level, chapter, ChapterPicture(chapter), nullptr);
    const int32_t first = fieldDungeonChapterGap * chapter;
    // The last chapter is cut at the floor limit: chapter 6 runs from 60 to min(64, 70) = 64 and
    // has four rows instead of ten.
    const int32_t end = std::min(fieldDungeonMaxFloor, first + fieldDungeonChapterGap);
    UIUtility::SetChildCount(originalFieldSlot.get(), end - first, fieldContent.get());
    engine::Ref<UIFieldDungeonPopup> self(this);
    for (int i = 0; i < end - first; ++i)
        if (auto* slot = ChildSlot<UIFieldDungeonPopupFieldSlot>(fieldContent.get(), i))
            slot->SetFieldSlot(first + i, player->level, [self] {
                if (self) self->Close();
            });
    // Puts the list back to its top; otherwise the scroll position from the chapter viewed before
    // would carry over.
    if (auto* rect = fieldContent ? fieldContent->gameObject()->GetComponent<engine::ui::RectTransform>() : nullptr)
        rect->SetAnchoredPosition({rect->anchoredPosition().x, 0});
}

// Buttons name their handlers as strings, so a name given to BoundButton has to be registered
// here, spelled the same, for the class of its target. Create therefore calls this before it
// builds any button.
void UIFieldDungeonPopup::RegisterMethods() {
    engine::MethodRegistry::Register<UIFieldDungeonPopup>("OnClickClose", &UIFieldDungeonPopup::OnClickClose);
    engine::MethodRegistry::Register<UIFieldDungeonPopup>("CloseSelectField", &UIFieldDungeonPopup::CloseSelectField);
    engine::MethodRegistry::Register<UIFieldDungeonPopupChapterSlot>("OnClickSlot",
                                                                     &UIFieldDungeonPopupChapterSlot::OnClickSlot);
    engine::MethodRegistry::Register<UIFieldDungeonPopupFieldSlot>("OnClickSlot",
                                                                   &UIFieldDungeonPopupFieldSlot::OnClickSlot);
}

namespace {

// A row with a picture on the left, a name and a level on the right, and a cover shown while it is locked. The
// cover lets taps through, so a locked row still answers why it is locked.
template <typename Slot>
Slot* Row(engine::Transform* parent, const std::string& name, engine::Vector2 size, engine::ui::Image*& picture,
          engine::ui::Text*& title, engine::ui::Text*& level, engine::GameObject*& cover) {
    using namespace dungeon_ui;
    engine::GameObject* row = widgets::Area(parent, name, {0.5f, 0.5f}, size, {0, 0});
    engine::ui::Image* back = Controls::CreateImage(row->transform(), "back", Color(0.24f, 0.27f, 0.33f, 1));
    Controls::Place(back->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    back->raycastTarget = false;
    // The layout follows from the row height: a row of 600 by 120 gets a picture 104 square and a
    // name 600 - 104 - 200 = 296 wide, set in by 104 + 24 = 128.
    const float h = size.y - 16;
    picture = widgets::Icon(row->transform(), "img", {0, 0.5f}, {h, h}, {10, 0});
    picture->preserveAspect = true;
    title = Label(row->transform(), "txt_name", 26, {0, 0.5f}, {size.x - h - 200, h}, {h + 24, 0}, true);
    level = Label(row->transform(), "txt_level", 22, {1, 0.5f}, {180, h}, {-10, 0});
    cover = Cover(row->transform(), "obj_cover");
    cover->GetComponent<engine::ui::Image>()->raycastTarget = false;
    return row->AddComponent<Slot>();
}

// Leaves out the button: Create adds one to the list template but not to the header, which takes
// no taps.
UIFieldDungeonPopupChapterSlot* ChapterRow(engine::Transform* parent, const std::string& name) {
    engine::ui::Image* picture = nullptr;
    engine::ui::Text *title = nullptr, *level = nullptr;
    engine::GameObject* cover = nullptr;
    auto* slot = Row<UIFieldDungeonPopupChapterSlot>(parent, name, {600, 120}, picture, title, level, cover);
    slot->img_bg = picture;
    slot->txt_name = title;
    slot->txt_level = level;
    slot->obj_diable = cover;
    return slot;
}

// Covers the whole row with a button that is invisible through zero alpha rather than inactive, so
// that it still receives taps.
void TransparentButton(engine::Transform* row, engine::Object* target, engine::Vector2 size) {
    engine::ui::Button* button =
        widgets::BoundButton(row, "btn_slot", "", target, "OnClickSlot", {0.5f, 0.5f}, size, {0, 0});
    if (auto* image = button->GetComponent<engine::ui::Image>()) image->color = Color(1, 1, 1, 0);
}

}  // namespace

UIFieldDungeonPopup* UIFieldDungeonPopup::Create(engine::Transform* parent) {
    using namespace dungeon_ui;
    RegisterMethods();
    engine::GameObject* root = widgets::Area(parent, "UIFieldDungeonPopup", {0.5f, 0.5f}, {720, 1280}, {0, 0});
    auto* popup = root->AddComponent<UIFieldDungeonPopup>();
    engine::GameObject* panel = nullptr;
    engine::GameObject* frame = Backdrop(root->transform(), "panel", {660, 1100}, panel);
    popup->panel = panel;
    engine::Transform* f = frame->transform();
    Label(f, "txt_title", 32, {0.5f, 1}, {400, 56}, {0, -12})
        ->SetText(GameUtil::GetLocalizedText("UIConst_FieldDungeon_Title"));
    widgets::BoundButton(f, "btn_close", GameUtil::GetLocalizedText("UIConst_Button_Close"), popup, "OnClickClose",
                         {1, 1}, {110, 56}, {-12, -12});
    popup->spriteDatas = {SpriteRef{"sprites/items#material_herb"}, SpriteRef{"sprites/items#material_wood"},
                          SpriteRef{"sprites/items#material_stone"}, SpriteRef{"sprites/items#material_iron"},
                          SpriteRef{"sprites/items#material_crystal"}};

    // The chapter list.
    popup->chapterContent = ScrollList(f, "chapterList", {620, 1000}, {0, -84}, {600, 120});
    // Both templates hang on the frame, not in the scroll content. ChildSlot takes child i of the
    // content as row i, so a template among them would shift the rows.
    UIFieldDungeonPopupChapterSlot* chapter = ChapterRow(f, "originalChapterSlot");
    TransparentButton(chapter->transform(), chapter, {600, 120});
    chapter->gameObject()->SetActive(false);
    popup->originalChapterSlot = chapter->gameObject();

    // The floor list, shown over the chapter list.
    engine::GameObject* select = widgets::Area(f, "obj_fieldSelect", {0.5f, 0.5f}, {660, 1100}, {0, 0});
    // Opaque, so that the chapter list and the title do not show through.
    engine::Color back = engine::ui::ControlStyle().panel;
    back.a = 1;
    Controls::Place(Controls::CreateImage(select->transform(), "back", back)->gameObject(), {0, 0}, {1, 1},
                    {0.5f, 0.5f}, {0, 0});
    engine::Transform* s = select->transform();
    widgets::BoundButton(s, "btn_back", GameUtil::GetLocalizedText("UIConst_DungeonPopup_Back"), popup,
                         "CloseSelectField", {0, 1}, {150, 56}, {12, -12});
    widgets::BoundButton(s, "btn_close", GameUtil::GetLocalizedText("UIConst_Button_Close"), popup, "OnClickClose",
                         {1, 1}, {110, 56}, {-12, -12});
    UIFieldDungeonPopupChapterSlot* title = ChapterRow(s, "fieldSelectTitle");
    // ChapterRow centres its row, so the header is moved to the top edge. It takes up 80 to 200
    // from the top, and the floor list starts at 216.
    Controls::Place(title->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {600, 120}, {0, -80});
    popup->fieldSelectTitle = title;
    popup->fieldContent = ScrollList(s, "fieldList", {620, 860}, {0, -216}, {600, 96});
    engine::ui::Image* icon = nullptr;
    engine::ui::Text *name = nullptr, *level = nullptr;
    engine::GameObject* cover = nullptr;
    auto* floor = Row<UIFieldDungeonPopupFieldSlot>(f, "originalFieldSlot", {600, 96}, icon, name, level, cover);
    floor->img_icon = icon;
    floor->txt_name = name;
    floor->txt_level = level;
    floor->obj_disableButton = cover;
    TransparentButton(floor->transform(), floor, {600, 96});
    floor->gameObject()->SetActive(false);
    popup->originalFieldSlot = floor->gameObject();
    select->SetActive(false);
    popup->obj_fieldSelect = select;

    panel->SetActive(false);
    return popup;
}

// spriteDatas is not passed to the visitor; Create fills it.
void UIFieldDungeonPopup::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("panel", panel);
    v.Field("originalChapterSlot", originalChapterSlot);
    v.Field("chapterContent", chapterContent);
    v.Field("originalFieldSlot", originalFieldSlot);
    v.Field("fieldContent", fieldContent);
    v.Field("obj_fieldSelect", obj_fieldSelect);
    v.Field("fieldSelectTitle", fieldSelectTitle);
    v.Field("isShow", isShow);
}

}  // namespace game
