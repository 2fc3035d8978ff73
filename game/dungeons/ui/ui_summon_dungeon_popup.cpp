/*
 * Lets the player pick a floor of the summon dungeon, look at its rewards and monster, and enter
 * it. One popup owns a list page and a detail page inside a shared panel and shows one of them at
 * a time. A click on a list row travels through the callback that Initialize hands to the list,
 * passes a level check and opens the detail page; the detail page reports back through two
 * callbacks, one for going back and one for a successful entry. Initialize has to run before the
 * first Open, because the rows copy their callback when they are filled. Create builds the whole
 * object tree in code and ties buttons to methods by registered name.
 */
#include "game/dungeons/ui/ui_summon_dungeon_popup.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/core/player/player.hpp"
#include "game/core/screens/term_message.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_character_sprites.hpp"
#include "game/dungeons/tables/scriptable_dungeon_kinds.hpp"
#include "game/dungeons/tables/scriptable_stage.hpp"
#include "game/dungeons/ui/dungeon_ui_build.hpp"
#include "game/dungeons/ui/ui_dungeon_shop_popup.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/startup/ui/ui_sprite_pivot_setter.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using engine::Color;
using engine::ui::Controls;

namespace {

// The colour depends on how far the player's level is above the floor's. For a floor of level 20,
// a player of level 19 gets the first colour, levels 20 to 29 the second, and 30 upwards the
// third. The tag goes into the format string itself, so it must not contain braces.
std::string LevelText(int32_t playerLevel, int32_t floorLevel) {
    const char* tag = playerLevel < floorLevel        ? "<color=#C06930>"
                      : playerLevel <= floorLevel + 9 ? "<color=#FFD07C>"
                                                      : "<color=#D7D7D7>";
    return engine::Format(std::string(tag) + "Lv. {0}</color>", floorLevel);
}

// Gives the component of the i-th child and makes that child visible, as the templates the rows
// come from are kept inactive. The result is null when there is no content, too few children or no
// such component, so callers test it before use.
template <typename Slot>
Slot* ChildSlot(engine::Transform* content, int i) {
    if (!content || i >= content->childCount()) return nullptr;
    engine::GameObject* child = content->GetChild(i)->gameObject();
    child->SetActive(true);
    return child->GetComponent<Slot>();
}

}  // namespace

// Fills a row for one floor and remembers the floor, which OnClickSlot later passes to the
// callback. A row can be filled again at any time; the new floor and callback replace the old
// ones.
void UISummonDungeonPopupSelectSlot::SetSlot(int32_t floor_, int32_t playerLevel,
                                             std::function<void(int32_t)> callback) {
    gameObject()->SetActive(true);
    const MonsterInfo* monster = ScriptableDungeonSummon::GetFloorMonsterInfo(floor_);
    // A floor without a monster still gets its row, with an empty picture reference.
    widgets::ShowSprite(img_icon.get(), monster ? monster->portait : SpriteRef{});
    if (txt_name) txt_name->SetText(ScriptableDungeonSummon::GetFloorTitle(floor_));
    if (txt_level) txt_level->SetText(LevelText(playerLevel, ScriptableDungeonSummon::GetFloorLevel(floor_)));
    floor = floor_;
    onClickSlot = std::move(callback);
}

void UISummonDungeonPopupSelectSlot::OnClickSlot() {
    if (onClickSlot) onClickSlot(floor);
}

// The callback is not visited; SetSlot supplies it each time the list opens.
void UISummonDungeonPopupSelectSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("img_icon", img_icon);
    v.Field("txt_name", txt_name);
    v.Field("txt_level", txt_level);
    v.Field("floor", floor);
}

// Refills every row on each opening, so the level colours follow the player's current level.
// Without a local player it returns before touching anything, and the page keeps its present
// state.
void UISummonDungeonPopupSelect::Open() {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    gameObject()->SetActive(true);
    // Floors count from 0, so the child index is also the floor number: the rows run from 0 to
    // maxFloor - 1.
    UIUtility::SetChildCount(originalSlot.get(), ScriptableDungeonSummon::maxFloor, content.get());
    for (int i = 0; i < ScriptableDungeonSummon::maxFloor; ++i)
        if (auto* slot = ChildSlot<UISummonDungeonPopupSelectSlot>(content.get(), i))
            slot->SetSlot(i, player->level, onClickSlot);
}

void UISummonDungeonPopupSelect::Close() { gameObject()->SetActive(false); }

void UISummonDungeonPopupSelect::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("originalSlot", originalSlot);
    v.Field("content", content);
}

// A reward whose item cannot be found shows an empty picture and name but still prints its amount.
void UISummonDungeonPopupRewardSlot::Initialize(const ScriptableItemAndAmount& reward) {
    gameObject()->SetActive(true);
    ItemInfoPtr item = reward.itemInfo();
    widgets::ShowSprite(img_icon.get(), item ? item->image : SpriteRef{});
    if (txt_name) txt_name->SetText(item ? item->GetName() : std::string());
    if (txt_amount) txt_amount->SetText(std::to_string(reward.amount));
}

// Serves the rows that have no item info behind them, the dungeon item and the experience; the
// caller passes finished texts.
void UISummonDungeonPopupRewardSlot::Initialize(const SpriteRef& picture, const std::string& name,
                                                const std::string& amount) {
    gameObject()->SetActive(true);
    widgets::ShowSprite(img_icon.get(), picture);
    if (txt_name) txt_name->SetText(name);
    if (txt_amount) txt_amount->SetText(amount);
}

void UISummonDungeonPopupRewardSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("img_icon", img_icon);
    v.Field("txt_name", txt_name);
    v.Field("txt_amount", txt_amount);
}

void UISummonDungeonPopupDetail::Initialize(std::function<void()> back, std::function<void()> entered) {
    onBack = std::move(back);
    onEntered = std::move(entered);
}

// The monster is looked up before the page is shown, because SetPreview takes it by reference and
// needs a real one. Without it only a message appears and the page is not activated, although the
// floor is already stored.
void UISummonDungeonPopupDetail::Open(int32_t floor_) {
    floor = floor_;
    const MonsterInfo* monster = ScriptableDungeonSummon::GetFloorMonsterInfo(floor_);
    if (!monster) {
        ShowTermMessage("UIConst_CommonError_1");
        return;
    }
    gameObject()->SetActive(true);
    SetRewards(floor_);
    SetPreview(*monster);
    RefreshEnterCount(floor_);
}

void UISummonDungeonPopupDetail::Close() { gameObject()->SetActive(false); }

// Lists the floor's own rewards first and then two fixed rows. With 3 rewards the container is
// asked for 5 children: 0 to 2 hold the rewards, 3 the dungeon item and 4 the experience.
void UISummonDungeonPopupDetail::SetRewards(int32_t floor_) {
    const auto rewards = ScriptableDungeonSummon::GetFloorRewards(floor_);
    const int n = static_cast<int>(rewards.size());
    UIUtility::SetChildCount(originalRewardSlot.get(), n + 2, rewardContent.get());
    for (int i = 0; i < n; ++i)
        if (auto* slot = ChildSlot<UISummonDungeonPopupRewardSlot>(rewardContent.get(), i))
            slot->Initialize(rewards[static_cast<size_t>(i)]);
    // Only the icon is read from the table object, so a missing table costs the row its picture,
    // while name and count come from static lookups.
    const ScriptableDungeonSummon* table = ScriptableDungeonSummon::Instance();
    if (auto* slot = ChildSlot<UISummonDungeonPopupRewardSlot>(rewardContent.get(), n))
        slot->Initialize(table ? table->summonDungeonItemIcon : SpriteRef{},
                         ScriptableDungeonSummon::GetDungeonItemName(),
                         engine::Format("x {0}", ScriptableDungeonSummon::GetFloorDungeonItemCount(floor_)));
    if (auto* slot = ChildSlot<UISummonDungeonPopupRewardSlot>(rewardContent.get(), n + 1))
        slot->Initialize(ScriptableStage::Instance().experienceIcon, GameUtil::GetLocalizedText("UIConst_Dungeon_13"),
                         "EXP");
}

// Restarts the idle animation for a new monster. All of its state is reset here, so nothing of the
// previously shown monster carries over into Update.
void UISummonDungeonPopupDetail::SetPreview(const MonsterInfo& monster) {
    if (txt_summonName) txt_summonName->SetText(monster.GetName());
    previewTime = 0;
    // Each frame lasts a quarter of the idle time, however many sprites there are: an idle time of
    // 0.8 seconds gives 0.2 seconds per frame.
    previewFrameTime = monster.idleTime * 0.25f;
    previewFrame = 0;
    // The page is reused for every floor, and without the clear the new frames would be appended
    // to the last monster's.
    previewSprites.clear();
    // A monster without sprite data turns the animation off, and Update then returns at once.
    hasPreview = monster.spriteData != nullptr;
    if (hasPreview)
        for (const SpriteRef& s : monster.spriteData->spriteInfos[0].sprites)
            previewSprites.push_back(engine::LoadSprite(s.reference));
    if (!img_preview) return;
    // Half a turn about the vertical axis mirrors the picture; it is applied when flipX is not
    // set.
    img_preview->transform()->SetLocalEulerAngles({0, monster.flipX ? 0.0f : 180.0f, 0});
    img_preview->SetSprite(previewSprites.empty() ? nullptr : previewSprites[0]);
    // Fitted to the first frame only: the later frames keep its fit.
    if (previewPivotSetter) previewPivotSetter->ResetSpritePivot();
}

// Advances the preview by at most one frame per call, however long the call's time step was.
void UISummonDungeonPopupDetail::Update() {
    if (!hasPreview) return;
    previewTime += engine::Time::deltaTime();
    if (previewTime < previewFrameTime) return;
    // Subtracting instead of zeroing keeps the surplus, so the rhythm does not drift: with 0.2
    // seconds per frame, a timer at 0.23 goes on from 0.03.
    previewTime -= previewFrameTime;
    ++previewFrame;
    // Wraps to the first frame after the last. With an empty list the index also returns to 0, and
    // the check below keeps it from being used.
    if (previewFrame >= static_cast<int32_t>(previewSprites.size())) previewFrame = 0;
    if (img_preview && !previewSprites.empty())
        img_preview->SetSprite(previewSprites[static_cast<size_t>(previewFrame)]);
}

// Shows how many entries are left and whether the level allows entering. With a total of 3 and 1
// already played, the text reads "2 / 3" and the slider stands at about 0.67.
void UISummonDungeonPopupDetail::RefreshEnterCount(int32_t floor_) {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    const int32_t total = player->GetDungeonTotalEnterCount(ScriptableDungeonSummon::Instance());
    // The lower bound of 0 keeps the display from going negative when more plays are recorded than
    // the total allows.
    const int32_t remaining = std::max(0, total - player->DungeonPlayCount(Player::summonDungeonIndex));
    if (txt_enterAmount) txt_enterAmount->SetText(engine::Format("{0} / {1}", remaining, total));
    // The cast to double avoids an integer division, which would turn 2 / 3 into 0. The value is
    // set without notifying, since this is a display update and not player input.
    if (slider_enterAmount)
        slider_enterAmount->SetValueWithoutNotify(static_cast<float>(static_cast<double>(remaining) / total));
    // The cover lies on the enter button while the player is below the floor's level; a level
    // equal to it is enough.
    if (obj_disableEnterButton)
        obj_disableEnterButton->SetActive(player->level < ScriptableDungeonSummon::GetFloorLevel(floor_));
}

// SummonDungeonPlay decides whether the entry succeeds. On false the page stays open and nothing
// is reported; on true the callback closes the popup.
void UISummonDungeonPopupDetail::OnClickEnter() {
    Player* player = Player::localPlayer.get();
    if (!player || !player->SummonDungeonPlay(floor)) return;
    if (onEntered) onEntered();
}

void UISummonDungeonPopupDetail::OnClickBack() {
    if (onBack) onBack();
}

// The preview's frames and timer are left out, as SetPreview rebuilds them from the monster.
void UISummonDungeonPopupDetail::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("originalRewardSlot", originalRewardSlot);
    v.Field("rewardContent", rewardContent);
    v.Field("txt_summonName", txt_summonName);
    v.Field("img_preview", img_preview);
    v.Field("previewPivotSetter", previewPivotSetter);
    v.Field("obj_disableEnterButton", obj_disableEnterButton);
    v.Field("slider_enterAmount", slider_enterAmount);
    v.Field("txt_enterAmount", txt_enterAmount);
    v.Field("floor", floor);
}

// Connects the two pages to the popup. Create does not call this, and until it has run, clicks on
// a floor, on back and after an entry lead nowhere.
void UISummonDungeonPopup::Initialize() {
    // The callbacks hold a Ref and test it on each call, so they do nothing once the reference is
    // empty.
    engine::Ref<UISummonDungeonPopup> self(this);
    if (dungeonSelect)
        dungeonSelect->Initialize([self](int32_t floor) {
            if (self) self->OpenDetail(floor);
        });
    // The order of the arguments matters: the first callback returns to the list, the second
    // closes the popup after a successful entry.
    if (dungeonDetail)
        dungeonDetail->Initialize(
            [self] {
                if (self) self->OpenSelect();
            },
            [self] {
                if (self) self->Close();
            });
}

// Each opening starts at the list, even if the popup was closed on the detail page, because
// OpenSelect hides that page.
void UISummonDungeonPopup::Open(int32_t) {
    if (panel) panel->SetActive(true);
    OpenSelect();
}

// Hides the panel only. The pages keep their own active flags, which the next Open sets afresh.
void UISummonDungeonPopup::Close() {
    if (panel) panel->SetActive(false);
}

bool UISummonDungeonPopup::IsOpen() const { return panel && panel->activeSelf(); }

void UISummonDungeonPopup::OpenSelect() {
    if (dungeonSelect) dungeonSelect->Open();
    if (dungeonDetail) dungeonDetail->Close();
}

// The level is checked before any page is switched, so a refused floor leaves the list on screen
// under the message. It is the same comparison that RefreshEnterCount uses for the cover.
void UISummonDungeonPopup::OpenDetail(int32_t floor) {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    if (player->level < ScriptableDungeonSummon::GetFloorLevel(floor)) {
        ShowTermMessage("UIConst_DungeonPopup_11");
        return;
    }
    if (dungeonSelect) dungeonSelect->Close();
    if (dungeonDetail) dungeonDetail->Open(floor);
}

// Create leaves dungeonShopPopup unset, and the button does nothing until one is assigned.
void UISummonDungeonPopup::OnClickDungeonShop() {
    if (dungeonShopPopup) dungeonShopPopup->Open();
}

// These names must match the strings given to BoundButton in Create, since the buttons refer to
// their methods by name. Renaming one means changing both places.
void UISummonDungeonPopup::RegisterMethods() {
    engine::MethodRegistry::Register<UISummonDungeonPopup>("OnClickDungeonShop",
                                                           &UISummonDungeonPopup::OnClickDungeonShop);
    engine::MethodRegistry::Register<UISummonDungeonPopup>("OnClickClose", &UISummonDungeonPopup::OnClickClose);
    engine::MethodRegistry::Register<UISummonDungeonPopupSelectSlot>("OnClickSlot",
                                                                     &UISummonDungeonPopupSelectSlot::OnClickSlot);
    engine::MethodRegistry::Register<UISummonDungeonPopupDetail>("OnClickEnter",
                                                                 &UISummonDungeonPopupDetail::OnClickEnter);
    engine::MethodRegistry::Register<UISummonDungeonPopupDetail>("OnClickBack",
                                                                 &UISummonDungeonPopupDetail::OnClickBack);
}

// The popup component sits on the root while opening and closing toggle only the panel beneath it,
// so the root stays active while the screen is hidden.
UISummonDungeonPopup* UISummonDungeonPopup::Create(engine::Transform* parent) {
    using namespace dungeon_ui;
    RegisterMethods();
    engine::GameObject* root = widgets::Area(parent, "UISummonDungeonPopup", {0.5f, 0.5f}, {720, 1280}, {0, 0});
    auto* popup = root->AddComponent<UISummonDungeonPopup>();
    engine::GameObject* panel = nullptr;
    // Backdrop fills in the panel pointer and returns the frame that the rest is built on.
    engine::GameObject* frame = Backdrop(root->transform(), "panel", {660, 1040}, panel);
    popup->panel = panel;
    engine::Transform* f = frame->transform();
    Label(f, "txt_title", 32, {0.5f, 1}, {400, 56}, {0, -12})
        ->SetText(ScriptableDungeonSummon::Instance() ? ScriptableDungeonSummon::Instance()->GetName() : std::string());
    widgets::BoundButton(f, "btn_close", GameUtil::GetLocalizedText("UIConst_Button_Close"), popup, "OnClickClose",
                         {1, 1}, {110, 56}, {-12, -12});
    widgets::BoundButton(f, "btn_shop", GameUtil::GetLocalizedText("UIConst_DungeonPopup_Shop"), popup,
                         "OnClickDungeonShop", {0, 1}, {150, 56}, {12, -12});

    // The floor list.
    engine::GameObject* select = widgets::Area(f, "dungeonSelect", {0.5f, 0.5f}, {640, 940}, {0, -40});
    auto* selectPage = select->AddComponent<UISummonDungeonPopupSelect>();
    selectPage->content = ScrollList(select->transform(), "list", {620, 920}, {0, 0}, {600, 96});
    // The template row hangs on the frame and not in the list's content, where it would be counted
    // as a child and shift the link between child index and floor.
    engine::GameObject* row = widgets::Area(f, "originalSlot", {0.5f, 0.5f}, {600, 96}, {0, 0});
    Controls::CreateImage(row->transform(), "back", Color(0.24f, 0.27f, 0.33f, 1))->raycastTarget = true;
    Controls::Place(row->transform()->Find("back")->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* rowSlot = row->AddComponent<UISummonDungeonPopupSelectSlot>();
    rowSlot->img_icon = widgets::Icon(row->transform(), "img_icon", {0, 0.5f}, {80, 80}, {10, 0});
    rowSlot->txt_name = Label(row->transform(), "txt_name", 24, {0, 0.5f}, {320, 80}, {100, 0}, true);
    rowSlot->txt_level = Label(row->transform(), "txt_level", 24, {1, 0.5f}, {150, 80}, {-10, 0});
    engine::ui::Button* rowButton =
        widgets::BoundButton(row->transform(), "btn_slot", "", rowSlot, "OnClickSlot", {0.5f, 0.5f}, {600, 96}, {0, 0});
    // The button spans the whole row to take the click, and its own image is made fully
    // transparent so that the row behind it stays visible.
    if (auto* image = rowButton->GetComponent<engine::ui::Image>()) image->color = Color(1, 1, 1, 0);
    // The template itself must not show; ChildSlot activates the rows in the list.
    row->SetActive(false);
    selectPage->originalSlot = row;
    popup->dungeonSelect = selectPage;

    // The floor detail.
    engine::GameObject* detail = widgets::Area(f, "dungeonDetail", {0.5f, 0.5f}, {640, 940}, {0, -40});
    auto* detailPage = detail->AddComponent<UISummonDungeonPopupDetail>();
    engine::Transform* d = detail->transform();
    detailPage->txt_summonName = Label(d, "txt_summonName", 28, {0.5f, 1}, {500, 50}, {0, 0});
    engine::ui::Image* preview = widgets::Icon(d, "img_preview", {0.5f, 1}, {220, 220}, {0, -60});
    preview->preserveAspect = true;
    detailPage->img_preview = preview;
    // Character frames are 32 texels: a frame of that size fills the picture.
    detailPage->previewPivotSetter = preview->gameObject()->AddComponent<UISpritePivotSetter>();
    detailPage->previewPivotSetter->defaultSize = 32;
    // The height fits three rows: each takes a 72 high cell plus 8 of spacing, 80 in all.
    engine::GameObject* rewards = widgets::Area(d, "rewardContent", {0.5f, 1}, {600, 3 * 80}, {0, -300});
    auto* rewardGrid = rewards->AddComponent<engine::ui::GridLayoutGroup>();
    rewardGrid->cellSize = {600, 72};
    rewardGrid->spacing = {0, 8};
    detailPage->rewardContent = rewards->transform();
    // Kept outside rewardContent for the same reason as the floor row: the grid would otherwise
    // lay it out among the rewards.
    engine::GameObject* reward = widgets::Area(f, "originalRewardSlot", {0.5f, 0.5f}, {600, 72}, {0, 0});
    auto* rewardSlot = reward->AddComponent<UISummonDungeonPopupRewardSlot>();
    rewardSlot->img_icon = widgets::Icon(reward->transform(), "img_icon", {0, 0.5f}, {60, 60}, {10, 0});
    rewardSlot->txt_name = Label(reward->transform(), "txt_name", 24, {0, 0.5f}, {360, 60}, {84, 0}, true);
    rewardSlot->txt_amount = Label(reward->transform(), "txt_amount", 24, {1, 0.5f}, {140, 60}, {-10, 0});
    reward->SetActive(false);
    detailPage->originalRewardSlot = reward;
    detailPage->slider_enterAmount = widgets::Bar(d, "slider_enterAmount", {0.5f, 0}, {420, 24}, {0, 200});
    detailPage->txt_enterAmount = Label(d, "txt_enterAmount", 24, {0.5f, 0}, {200, 40}, {0, 236});
    widgets::BoundButton(d, "btn_back", GameUtil::GetLocalizedText("UIConst_DungeonPopup_Back"), detailPage,
                         "OnClickBack", {0.5f, 0}, {220, 72}, {-130, 80});
    engine::ui::Button* enter =
        widgets::BoundButton(d, "btn_enter", GameUtil::GetLocalizedText("UIConst_DungeonPopup_Enter"), detailPage,
                             "OnClickEnter", {0.5f, 0}, {220, 72}, {130, 80});
    // Placed inside the enter button, so it moves with it; RefreshEnterCount switches it.
    detailPage->obj_disableEnterButton = Cover(enter->transform(), "obj_disableEnterButton");
    detail->SetActive(false);
    popup->dungeonDetail = detailPage;

    panel->SetActive(false);
    return popup;
}

void UISummonDungeonPopup::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("panel", panel);
    v.Field("dungeonSelect", dungeonSelect);
    v.Field("dungeonDetail", dungeonDetail);
    v.Field("dungeonShopPopup", dungeonShopPopup);
}

}  // namespace game
