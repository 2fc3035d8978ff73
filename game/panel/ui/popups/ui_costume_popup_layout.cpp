/*
 * Builds the costume popup's widget tree and leaves it hidden. Create adds the component first,
 * then fills its fields while building downwards: header, picture, the owned and not-owned areas,
 * and the buttons along the foot. Several widgets share one rectangle, and the component's refresh
 * methods decide which of them is seen. Ordinary buttons find their handlers by registered name,
 * while the level-up button gets a callback in Initialize, which Create does not call.
 */
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/text.hpp"
#include "game/data/game_util.hpp"
#include "game/missions/ui/level_up_icon_event.hpp"
#include "game/panel/ui/popups/ui_costume_popup.hpp"
#include "game/panel/ui/popups/ui_equip_popup.hpp"
#include "game/panel/ui/popups/ui_summon_info_slot.hpp"
#include "game/panel/ui/util/panel_layout.hpp"
#include "game/shop/ui/ui_contents_resource.hpp"
#include "game/startup/ui/ui_sprite_pivot_setter.hpp"
#include "game/ui/press_button.hpp"
#include "game/ui/widget_kit.hpp"

// How the costume popup is laid out on the portrait screen.

namespace game {

using engine::ui::Controls;
using engine::ui::TextAnchor;

namespace {

std::string T(const char* term) { return GameUtil::GetLocalizedText(term); }

engine::Transform* Rows(engine::Transform* parent, const char* name) {
    engine::GameObject* rows = PanelLayout::Fill(parent, name, 8);
    auto* layout = rows->AddComponent<engine::ui::VerticalLayoutGroup>();
    // Rows keep the height of their template; the group just stacks them with a gap of 6.
    layout->childControlHeight = false;
    layout->childForceExpandHeight = false;
    layout->spacing = 6;
    return rows->transform();
}

}  // namespace

// The names have to match the strings given to the buttons and the tab row below.
// OnClickLevelUpButton is absent because Initialize binds it directly.
void UICostumePopup::RegisterMethods() {
    using engine::MethodRegistry;
    MethodRegistry::Register<UICostumePopup>("OnClickClose", &UICostumePopup::OnClickClose);
    MethodRegistry::Register<UICostumePopup>("OnClickLeft", &UICostumePopup::OnClickLeft);
    MethodRegistry::Register<UICostumePopup>("OnClickRight", &UICostumePopup::OnClickRight);
    MethodRegistry::Register<UICostumePopup>("OnClickTab", &UICostumePopup::OnClickTab);
    MethodRegistry::Register<UICostumePopup>("OnClickBuyButton", &UICostumePopup::OnClickBuyButton);
    MethodRegistry::Register<UICostumePopup>("OnClickAttachButton", &UICostumePopup::OnClickAttachButton);
}

UICostumePopup* UICostumePopup::Create(engine::Transform* parent) {
    RegisterMethods();
    engine::GameObject* root = PanelLayout::Fill(parent, "UICostumePopup");
    auto* popup = root->AddComponent<UICostumePopup>();
    engine::ui::Image* shade = PanelLayout::Panel(root->transform(), "panel", engine::Color(0, 0, 0, 0.6f));
    // The shade is the object Open and Close switch; the root above it stays active, and the
    // component with it.
    popup->panel = shade->gameObject();
    engine::ui::Image* window = Controls::CreateImage(shade->transform(), "window", PanelLayout::Frame);
    Controls::Place(window->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {680, 1060}, {0, 20});
    engine::Transform* w = window->transform();

    engine::ui::Text* title =
        PanelLayout::Label(w, "txt_title", T("UIConst_CostumePopup_Title"), 28, TextAnchor::MiddleCenter);
    Controls::Place(title->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 44}, {0, -14});
    engine::ui::Button* close = PanelLayout::Button(w, "btn_close", "X", popup, "OnClickClose", 26);
    Controls::Place(close->gameObject(), {1, 1}, {1, 1}, {1, 1}, {64, 52}, {-10, -10});
    popup->contentResource = UIContentsResource::Create(w);
    Controls::Place(popup->contentResource->gameObject(), {0, 1}, {0, 1}, {0, 1}, {240, 44}, {16, -68});

    // Created before img_enchantIcon, so it is drawn behind it. Both are centred 220 below the
    // top: 110 + 220 / 2 and 130 + 180 / 2.
    popup->img_subIcon = Controls::CreateImage(w, "img_subIcon", engine::Color(1, 1, 1, 0.25f));
    Controls::Place(popup->img_subIcon->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {220, 220}, {0, -110});
    popup->img_subIcon->raycastTarget = false;
    popup->img_enchantIcon = Controls::CreateImage(w, "img_enchantIcon", engine::Color(1, 1, 1, 1));
    Controls::Place(popup->img_enchantIcon->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {180, 180}, {0, -130});
    popup->img_enchantIcon->raycastTarget = false;
    // Character frames are 32 texels: a frame of that size fills the picture.
    popup->previewPivotSetter = popup->img_enchantIcon->gameObject()->AddComponent<UISpritePivotSetter>();
    popup->previewPivotSetter->defaultSize = 32;
    popup->txt_enchantName = PanelLayout::Label(w, "txt_enchantName", "", 26, TextAnchor::MiddleCenter);
    // Begins at 336, just under the faint picture, which ends at 110 + 220 = 330.
    Controls::Place(popup->txt_enchantName->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-40, 40}, {0, -336});
    engine::ui::Button* left = PanelLayout::Button(w, "obj_LeftArrow", "<", popup, "OnClickLeft", 30);
    Controls::Place(left->gameObject(), {0, 1}, {0, 1}, {0, 1}, {64, 110}, {16, -170});
    popup->obj_LeftArrow = left->gameObject();
    engine::ui::Button* right = PanelLayout::Button(w, "obj_RightArrow", ">", popup, "OnClickRight", 30);
    Controls::Place(right->gameObject(), {1, 1}, {1, 1}, {1, 1}, {64, 110}, {-16, -170});
    popup->obj_RightArrow = right->gameObject();

    // Owned: skill and stat tabs.
    engine::GameObject* has = widgets::Area(w, "obj_has", {0, 0}, {1, 1}, {0.5f, 1}, {-40, -500}, {0, -386});
    // In the 680 by 1060 window this area is 640 by 560, from 386 to 946 below the top; the foot
    // buttons start at 964, so 18 stays free.
    popup->obj_has = has;
    std::vector<engine::Ref<engine::GameObject>> on, off;
    // Caption order fixes the tab numbers: the first becomes 0, which RefreshSections treats as
    // skills. The vectors on and off receive one object per tab for the loop below.
    PanelLayout::TabRow(has->transform(), popup, "OnClickTab",
                        {"UIConst_CostumePopup_TabSkill", "UIConst_CostumePopup_TabStat"}, 50, on, off);
    engine::ui::Image* skillPanel = Controls::CreateImage(has->transform(), "skillPanel", PanelLayout::Row);
    // Both panels fill the same rectangle, 58 down to clear the 50-high tab row; the selected
    // tab's panel is the one shown.
    Controls::Place(skillPanel->gameObject(), {0, 0}, {1, 1}, {0.5f, 1}, {0, -60}, {0, -58});
    engine::ui::Image* statPanel = Controls::CreateImage(has->transform(), "statPanel", PanelLayout::Row);
    Controls::Place(statPanel->gameObject(), {0, 0}, {1, 1}, {0.5f, 1}, {0, -60}, {0, -58});
    for (int i = 0; i < 2; ++i) {
        popup->tabInfos[i].obj_on = on[i];
        popup->tabInfos[i].obj_off = off[i];
        popup->tabInfos[i].tabPanel = (i == 0 ? skillPanel : statPanel)->gameObject();
    }
    popup->skillInfoContent = Rows(skillPanel->transform(), "skillInfoContent");
    // The template hangs under the root, not in skillInfoContent, so it is not counted among the
    // rows that SetChildCount adjusts.
    popup->originalSkillInfoSlot = UISummonPopup_SummonInfoSlot::CreateTemplate(root->transform())->gameObject();
    // Bonuses for wearing take the upper half of the panel, bonuses for owning the lower, 250
    // each.
    engine::GameObject* attach =
        widgets::Area(statPanel->transform(), "attachStat", {0, 0.5f}, {1, 1}, {0.5f, 1}, {0, 0});
    engine::ui::Text* attachCaption =
        PanelLayout::Label(attach->transform(), "caption", T("UIConst_CostumePopup_AttachStat"), 18,
                           TextAnchor::UpperLeft, PanelLayout::Accent);
    Controls::Place(attachCaption->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-20, 28}, {0, -6});
    // The caption ends at 6 + 28 = 34, where the rows begin; they are 250 - 36 = 214 high and stop
    // 2 short of the half's edge.
    engine::GameObject* attachRows =
        widgets::Area(attach->transform(), "rows", {0, 0}, {1, 1}, {0.5f, 1}, {0, -36}, {0, -34});
    popup->attachStatContent = Rows(attachRows->transform(), "attachStatContent");
    engine::GameObject* hasStat =
        widgets::Area(statPanel->transform(), "hasStat", {0, 0}, {1, 0.5f}, {0.5f, 1}, {0, 0});
    engine::ui::Text* hasCaption =
        PanelLayout::Label(hasStat->transform(), "caption", T("UIConst_CostumePopup_HaveStat"), 18,
                           TextAnchor::UpperLeft, PanelLayout::Accent);
    Controls::Place(hasCaption->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-20, 28}, {0, -6});
    engine::GameObject* hasRows =
        widgets::Area(hasStat->transform(), "rows", {0, 0}, {1, 1}, {0.5f, 1}, {0, -36}, {0, -34});
    popup->hasStatContent = Rows(hasRows->transform(), "hasStatContent");
    popup->originalStatSlot = UIEquipPopup_enchantStatSlot::CreateTemplate(root->transform())->gameObject();

    // Not owned: how to obtain it.
    engine::GameObject* empty = widgets::Area(w, "obj_empty", {0, 0}, {1, 1}, {0.5f, 1}, {-40, -500}, {0, -386});
    // Same rectangle as obj_has; RefreshSections shows one or the other.
    popup->obj_empty = empty;
    popup->txt_empty =
        PanelLayout::Label(empty->transform(), "txt_empty", "", 22, TextAnchor::MiddleCenter, PanelLayout::SubText);
    Controls::Place(popup->txt_empty->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20});

    // Buttons along the foot.
    engine::ui::Button* buy = PanelLayout::Button(w, "obj_buyButton", "", popup, "OnClickBuyButton", 22);
    Controls::Place(buy->gameObject(), {0, 0}, {0, 0}, {0, 0}, {300, 72}, {24, 24});
    popup->obj_buyButton = buy->gameObject();
    popup->txt_buyButton = buy->transform()->Find("Text")->gameObject()->GetComponent<engine::ui::Text>();
    // A child of the button, so it disappears with it once the costume is owned.
    popup->obj_buyButton_disable =
        PanelLayout::Panel(buy->transform(), "obj_buyButton_disable", PanelLayout::Dim)->gameObject();

    popup->pressLevelButton = widgets::PressButton(w, "btn_levelUp", T("UIConst_CostumePopup_LevelUp"));
    engine::GameObject* levelButton = popup->pressLevelButton->gameObject();
    // Exactly the rectangle of the obtain button: RefreshButtons uncovers this one by hiding the
    // other, and does not switch it directly.
    Controls::Place(levelButton, {0, 0}, {0, 0}, {0, 0}, {300, 72}, {24, 24});
    popup->levelUpIconEvent = LevelUpIconEvent::Attach(levelButton);
    // The caption moves to the upper 60 percent to make room for the price in the lower 45
    // percent; on a height of 72 they overlap by 3.6. A button without that child is skipped.
    if (engine::Transform* label = levelButton->transform()->Find("Text"))
        Controls::Place(label->gameObject(), {0, 0.4f}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    popup->txt_level = PanelLayout::Label(levelButton->transform(), "txt_level", "", 18, TextAnchor::MiddleCenter,
                                          PanelLayout::Accent);
    Controls::Place(popup->txt_level->gameObject(), {0, 0}, {1, 0.45f}, {0.5f, 0.5f}, {0, 0});
    popup->obj_levelUp_disable =
        PanelLayout::Panel(levelButton->transform(), "obj_levelUp_disable", PanelLayout::Dim)->gameObject();
    // Created after the disabled cover, so the MAX panel lies on top of it and of the price.
    engine::ui::Image* maxLevel = PanelLayout::Panel(levelButton->transform(), "obj_maxLevel", PanelLayout::Frame);
    engine::ui::Text* maxText =
        PanelLayout::Label(maxLevel->transform(), "txt_max", "MAX", 26, TextAnchor::MiddleCenter, PanelLayout::Accent);
    Controls::Place(maxText->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    popup->obj_maxLevel = maxLevel->gameObject();
    // Hidden until RefreshButtons finds the level at the cap.
    maxLevel->gameObject()->SetActive(false);
    // The level-up button sits under the obtain button and is reached once the costume is owned.
    levelButton->transform()->SetSiblingIndex(buy->transform()->GetSiblingIndex());

    engine::ui::Button* attachButton =
        PanelLayout::Button(w, "obj_attachButton", T("UIConst_CostumePopup_Attach"), popup, "OnClickAttachButton", 22);
    // 300 wide with a margin of 24, it starts at 356; the left button ends at 324, so the two stay
    // 32 apart.
    Controls::Place(attachButton->gameObject(), {1, 0}, {1, 0}, {1, 0}, {300, 72}, {-24, 24});
    popup->obj_attachButton = attachButton->gameObject();
    // A plain image without a handler: a worn costume offers nothing to click here.
    engine::ui::Image* attaching = Controls::CreateImage(w, "obj_attaching", engine::Color(0.8f, 0.58f, 0.0f, 1.0f));
    Controls::Place(attaching->gameObject(), {1, 0}, {1, 0}, {1, 0}, {300, 72}, {-24, 24});
    engine::ui::Text* attachingText = PanelLayout::Label(
        attaching->transform(), "txt_attaching", T("UIConst_CostumePopup_Attaching"), 22, TextAnchor::MiddleCenter);
    Controls::Place(attachingText->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    popup->obj_attaching = attaching->gameObject();
    engine::ui::Image* attachCover = Controls::CreateImage(w, "obj_disableAttach", PanelLayout::Dim);
    // Third widget in this place, shown while the costume is not owned; RefreshButtons hides the
    // attach button then.
    Controls::Place(attachCover->gameObject(), {1, 0}, {1, 0}, {1, 0}, {300, 72}, {-24, 24});
    popup->obj_disableAttach = attachCover->gameObject();

    // Matches isShow, which starts false; Open switches both.
    shade->gameObject()->SetActive(false);
    return popup;
}

}  // namespace game
