/*
 * Builds the costume list, keeps its cells in step with the local player and turns a tap into an
 * opened popup. Create lays out a hidden page holding one hidden template cell, and CreateSlots
 * hands the costume table to the shared list code. Initalize leaves a cell in the not-owned state
 * and RefreshSlots then raises the owned ones, so a refresh relies on Initalize having run.
 * Ownership also drives the animation, since Update steps the picture only while hasItem is set. A
 * tap passes the cell's record to its handler, and the list's OnClickSlot finds that record's
 * position for the popup.
 */
#include "game/panel/ui/equip/ui_bottom_equip_costume.hpp"

#include <algorithm>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/camera/ui/black_white_image.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/player/player.hpp"
#include "game/data/costume_info.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_costume.hpp"
#include "game/data/scriptable_equip.hpp"
#include "game/panel/ui/equip/equip_slot_list.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/popups/ui_costume_popup.hpp"
#include "game/panel/ui/util/panel_layout.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/startup/ui/ui_sprite_pivot_setter.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using engine::ui::Controls;

namespace {

// Null means no record, no sprite data or no frames. A non-null result holds at least one sprite,
// so Initalize can call front() on it; it points into the costume's own data and the caller does
// not own it.
const std::vector<SpriteRef>* FirstSprites(const CostumeInfo* costume) {
    if (!costume || !costume->spriteData) return nullptr;
    const auto& sprites = costume->spriteData->spriteInfos[0].sprites;
    return sprites.empty() ? nullptr : &sprites;
}

}  // namespace

void UIBottomEquip_costumeSlot::Initalize(const CostumeInfo* costume, std::function<void(const EquipInfo*)> handler) {
    costumeInfo = costume;
    onClick = std::move(handler);
    frameTimer = 0;
    // Each slot draws its own frame time, 0.20 to 0.30 seconds, so cells set up together do not
    // all change picture at the same moment.
    frameTime = BaseFrameTime + engine::Random::Range(-FrameTimeJitter, FrameTimeJitter);
    frameIndex = 0;
    if (const auto* sprites = FirstSprites(costume); sprites && img_preview) {
        widgets::ShowSprite(img_preview, sprites->front());
        if (pivotSetter) pivotSetter->ResetSpritePivot();
    }
    if (costume && txt_grade) {
        txt_grade->SetText(GetChapterName(costume->grade));
        txt_grade->color = ScriptableEquip::GetGradeColor(costume->grade);
    }
    if (costume && txt_name) txt_name->SetText(costume->GetName());
    gameObject()->SetActive(true);
    // RefreshSlots touches only costumes the player has, so this grey, unmarked state is what the
    // others go on showing.
    SetHasItem(false);
    SetSelect(false);
}

void UIBottomEquip_costumeSlot::SetHasItem(bool has) {
    hasItem = has;
    UIUtility::SetOwnedImage(has, img_preview.get(), grayImage);
}

void UIBottomEquip_costumeSlot::SetSelect(bool selected) {
    if (obj_select && obj_select->activeSelf() != selected) obj_select->SetActive(selected);
}

int32_t UIBottomEquip_costumeSlot::GetIntKey() const { return costumeInfo ? costumeInfo->intKey : 0; }

// Grade 0 has its own text, used as it is; other numbers are formatted into the second text.
std::string UIBottomEquip_costumeSlot::GetChapterName(int32_t number) {
    if (number == 0) return GameUtil::GetLocalizedText("UIConst_CostumeChapter_01");
    return engine::Format(GameUtil::GetLocalizedText("UIConst_CostumeChapter_02"), number);
}

void UIBottomEquip_costumeSlot::OnClickSlot() {
    if (onClick) onClick(costumeInfo);
}

void UIBottomEquip_costumeSlot::Update() {
    if (!hasItem || !costumeInfo) return;
    frameTimer += engine::Time::deltaTime();
    if (frameTimer < frameTime) return;
    // Subtracting keeps the overshoot: with a frame time of 0.25, a timer at 0.26 restarts from
    // 0.01. One call advances one frame at most, so after a long pause the remainder is worked off
    // over the next calls.
    frameTimer -= frameTime;
    const auto* sprites = FirstSprites(costumeInfo);
    if (!sprites) return;
    // With four sprites the index runs 0, 1, 2, 3 and back to 0; a single sprite stays at 0.
    if (++frameIndex >= static_cast<int32_t>(sprites->size())) frameIndex = 0;
    widgets::ShowSprite(img_preview, (*sprites)[frameIndex]);
}

void UIBottomEquip_costumeSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("obj_select", obj_select);
    v.Field("txt_grade", txt_grade);
    v.Field("txt_name", txt_name);
    v.Field("img_preview", img_preview);
    v.Field("pivotSetter", pivotSetter);
    v.Field("btn_detailButton", btn_detailButton);
}

void UIBottomEquip_costume::InitializeObserver() {
    RefreshOn<CostumeBuyMessage>();
    RefreshOn<AttachCostumeMessage>();
}

void UIBottomEquip_costume::CreateSlots() { CreateSlotsFor(ScriptableCostume::Instance().costumeInfos); }

void UIBottomEquip_costume::RefreshSlots() {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    for (auto& slot : slots) {
        if (!slot) continue;
        const int32_t key = slot->GetIntKey();
        if (!player->GetCostumeSlot(key)) continue;
        slot->SetHasItem(true);
        // The comparison also clears the old mark: when the worn costume changes from 3 to 5, slot
        // 3 gets false and slot 5 true in the same pass.
        slot->SetSelect(key == player->AttachCostumeIndex);
    }
}

// The popup opens by position in GetEquipInfos, while the slots are made from costumeInfos. The
// record is therefore looked up by intKey instead of by slot number; a key matching the third
// record opens position 2.
void UIBottomEquip_costume::OnClickSlot(const EquipInfo* info) {
    if (!info) return;
    const std::vector<const EquipInfo*> records = ScriptableEquip::GetEquipInfos(equipType);
    for (size_t p = 0; p < records.size(); ++p) {
        if (!records[p] || records[p]->intKey != info->intKey) continue;
        if (auto* costumePopup = PanelScreens::Get().costumePopup.get()) costumePopup->Open(static_cast<int32_t>(p));
        return;
    }
}

UIBottomEquip_costume* UIBottomEquip_costume::Create(engine::Transform* parent) {
    // The name registered here has to match the one given to the button below.
    engine::MethodRegistry::Register<UIBottomEquip_costumeSlot>("OnClickSlot", &UIBottomEquip_costumeSlot::OnClickSlot);
    engine::GameObject* root = PanelLayout::Fill(parent, "UIBottomEquip_costume");
    auto* list = root->AddComponent<UIBottomEquip_costume>();
    list->content = PanelLayout::GridList(root->transform(), "scroll", {156, 200});

    engine::GameObject* cell = widgets::Area(root->transform(), "originalSlot", {0, 1}, {0, 1}, {0, 1}, {156, 200});
    auto* slot = cell->AddComponent<UIBottomEquip_costumeSlot>();
    engine::ui::Button* button = PanelLayout::Button(cell->transform(), "btn_detailButton", "", slot, "OnClickSlot");
    Controls::Place(button->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    if (auto* image = button->gameObject()->GetComponent<engine::ui::Image>()) image->color = PanelLayout::Row;
    slot->btn_detailButton = button;
    engine::ui::Image* select = Controls::CreateImage(cell->transform(), "obj_select", PanelLayout::Accent);
    Controls::Place(select->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 6});
    // The mark and the picture lie over the button, so they let taps through to it.
    select->raycastTarget = false;
    slot->obj_select = select->gameObject();
    slot->img_preview = Controls::CreateImage(cell->transform(), "img_preview", engine::Color(1, 1, 1, 1));
    // The picture covers 34 to 144 below the cell's top, between the grade label (8 to 32) and the
    // name (152 to 192) in a 200 high cell.
    Controls::Place(slot->img_preview->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {110, 110}, {0, -34});
    slot->img_preview->raycastTarget = false;
    // Character frames are 32 texels: a frame of that size fills the cell's picture.
    slot->pivotSetter = slot->img_preview->gameObject()->AddComponent<UISpritePivotSetter>();
    slot->pivotSetter->defaultSize = 32;
    slot->txt_grade = PanelLayout::Label(cell->transform(), "txt_grade", "", 16, engine::ui::TextAnchor::MiddleCenter);
    Controls::Place(slot->txt_grade->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-8, 24}, {0, -8});
    slot->txt_name = PanelLayout::Label(cell->transform(), "txt_name", "", 18, engine::ui::TextAnchor::MiddleCenter);
    Controls::Place(slot->txt_name->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {-8, 40}, {0, 8});
    // The template stays hidden; Initalize activates each slot it fills.
    cell->SetActive(false);
    list->originalSlot = slot;
    root->SetActive(false);
    return list;
}

}  // namespace game
