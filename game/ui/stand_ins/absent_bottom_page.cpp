/*
 * Builds a page that holds only a centred label saying that the tab's page is absent. The wording
 * is put together once, in Create, from a localized sentence filled with the tab's localized name.
 */
#include "game/ui/stand_ins/absent_bottom_page.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/text.hpp"
#include "game/missions/util/game_util.hpp"
#include "game/panel/ui/util/panel_layout.hpp"

namespace game {

UIBottomAbsentPage* UIBottomAbsentPage::Create(engine::Transform* parent, BottomTabType tab) {
    engine::GameObject* root = PanelLayout::Fill(parent, "UIBottomAbsentPage");
    auto* page = root->AddComponent<UIBottomAbsentPage>();
    page->tab = tab;
    const std::string text = engine::Format(GameUtil::GetLocalizedText("UIConst_Bottom_PageAbsent"),
                                            GameUtil::GetLocalizedText(BottomTabNameTerm(tab)));
    engine::ui::Text* label = PanelLayout::Label(root->transform(), "txt_absent", text, 26,
                                                 engine::ui::TextAnchor::MiddleCenter, PanelLayout::SubText);
    // Anchored to the whole page and 40 units smaller each way, which leaves a margin of 20 on
    // every side.
    engine::ui::Controls::Place(label->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40});
    // The page is handed back hidden; it shows only once something activates it.
    root->SetActive(false);
    return page;
}

}  // namespace game
