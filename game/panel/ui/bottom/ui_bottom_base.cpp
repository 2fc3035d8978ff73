/*
 * Supplies the shared show and hide behaviour of the panel's pages, switching the page's object
 * and isShow together, and maps each tab to its localisation term.
 */
#include "game/panel/ui/bottom/ui_bottom_base.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"

namespace game {

const char* BottomTabNameTerm(BottomTabType tab) {
    // The entries follow the numeric order of BottomTabType, so a new tab needs its term at the
    // matching position.
    static constexpr const char* terms[BottomTabCount] = {"UIConst_BottomMenu_Stat", "UIConst_BottomMenu_Equip",
                                                          "UIConst_BottomMenu_Skill", "UIConst_BottomMenu_Dungeon",
                                                          "UIConst_BottomMenu_Shop"};
    const int i = static_cast<int>(tab);
    // A value outside the enum gives an empty term and not a read past the table.
    return i >= 0 && i < BottomTabCount ? terms[i] : "";
}

void UIBottomBase::Close() {
    gameObject()->SetActive(false);
    isShow = false;
}

void UIBottomBase::Open() {
    gameObject()->SetActive(true);
    isShow = true;
}

void UIBottomBase::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("isShow", isShow);
}

}  // namespace game
