/*
 * Fills the small cells of the tower and wave dungeon popups from table data, skipping widgets
 * that a layout leaves unset.
 */
#include "game/dungeons/ui/other_dungeon_popups.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/data/content_item_assets.hpp"
#include "game/data/game_util.hpp"
#include "game/dungeons/ui/dungeon_ui_build.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

// An index without a monster entry is a valid input: it switches to the empty cell and leaves the
// old sprite in the hidden icon. obj_icon and obj_empty are set from the same test, so they are
// never both turned on here.
void UITowerDungeonPopupIconSlot::SetSlot(int32_t monsterIndex) {
    const MonsterInfo* monster = ScriptableMonster::Instance().GetMonsterInfo(monsterIndex);
    if (obj_icon) obj_icon->SetActive(monster != nullptr);
    if (obj_empty) obj_empty->SetActive(monster == nullptr);
    if (monster) widgets::ShowSprite(img_icon.get(), monster->portait);
}

void UITowerDungeonPopupIconSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("obj_icon", obj_icon);
    v.Field("obj_empty", obj_empty);
    v.Field("img_icon", img_icon);
}

// Takes ready-made texts, shown as they are with no lookup, and turns the cell on in case it was
// hidden.
void UIWaveDungeonPopupRewardSlot::InitializeFixedValues(const SpriteRef& picture, const std::string& name,
                                                         const std::string& desc) {
    gameObject()->SetActive(true);
    widgets::ShowSprite(img_icon.get(), picture);
    if (txt_name) txt_name->SetText(name);
    if (txt_desc) txt_desc->SetText(desc);
}

void UIWaveDungeonPopupRewardSlot::Initialize(const ScriptableContentItem& item) {
    gameObject()->SetActive(true);
    // The asset name is part of the text key: an item named "abc" reads "Item_Name_abc" here and
    // "Item_Desc_abc" below, so renaming an asset changes which texts it finds.
    if (txt_name) txt_name->SetText(GameUtil::GetLocalizedText("Item_Name_" + item.name()));
    if (txt_desc) txt_desc->SetText(GameUtil::GetLocalizedText("Item_Desc_" + item.name()));
}

void UIWaveDungeonPopupRewardSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("img_icon", img_icon);
    v.Field("txt_name", txt_name);
    v.Field("txt_desc", txt_desc);
}

}  // namespace game
