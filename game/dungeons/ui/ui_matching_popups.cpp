/*
 * Plays two timed waiting screens and reports to a callback at the end: one reveals shuffled
 * nicknames one by one, the other shows the local player against a single opponent. In both, Open
 * stores the callback and sets up the display, and Update, gated by isShow, moves time forward
 * until the callback is called and the panel closes. The first goes through StartMatching, slot
 * reveals and EndMatching; the second steps through the states of a line, a hold and a widening
 * band. Neither picks opponents: they are handed to Open.
 */
#include "game/dungeons/ui/ui_matching_popups.hpp"

#include <algorithm>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/text/rich_text.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/core/sound/sound_controller.hpp"
#include "game/data/game_util.hpp"
#include "game/dungeons/ui/dungeon_ui_build.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/ui/tween/property_tweens.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using engine::Color;
using engine::ui::Controls;

// The row is filled but hidden until Update reaches it and calls ShowSlot. Escaping makes markup
// characters in a nickname appear as text instead of being read as tags.
void UIDungeonMatchingPopupSlot::SetSlot(const std::string& nickname) {
    if (txt_name) txt_name->SetText(engine::EscapeRichText(nickname));
    gameObject()->SetActive(false);
}

void UIDungeonMatchingPopupSlot::ShowSlot() {
    gameObject()->SetActive(true);
    dungeon_ui::Replay(tween_alpha.get());
    dungeon_ui::Replay(tween_scale.get());
}

void UIDungeonMatchingPopupSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("txt_name", txt_name);
    v.Field("tween_alpha", tween_alpha);
    v.Field("tween_scale", tween_scale);
}

// The shuffle is for display only; the callback gets the users in the order given. With null or an
// empty list there is nothing to play, so the callback runs within this call and receives null or
// the empty list.
void UIDungeonMatchingPopup::Open(const std::vector<RaceOpponentInfo>* users, const MatchingEnd& callback) {
    onMatchingEnd = callback;
    // The entry step's list lives only for its call: the popup keeps its own copy until the end step.
    userInfos = users ? std::optional(*users) : std::nullopt;
    if (!users || users->empty()) {
        StartMatching(nullptr, DungeonType::Damage_Race);
        return;
    }
    std::vector<std::string> pool;
    for (const RaceOpponentInfo& u : *users) pool.push_back(u.nickName);
    std::vector<std::string> order;
    // Draws without putting back: from A, B, C the picks 1, 1, 0 give B, C, A. Range must exclude
    // its upper bound, since pick indexes pool. Removal goes by position, so equal nicknames are
    // each kept.
    for (size_t i = 0; i < users->size(); ++i) {
        const int pick = engine::Random::Range(0, static_cast<int>(pool.size()));
        order.push_back(pool[static_cast<size_t>(pick)]);
        pool.erase(pool.begin() + pick);
    }
    StartMatching(&order, DungeonType::Damage_Race);
}

// Copies the names, since the caller's list may be a local, as it is in Open.
void UIDungeonMatchingPopup::StartMatching(const std::vector<std::string>* names, DungeonType kind) {
    nicknames = names ? *names : std::vector<std::string>{};
    dungeonType = kind;
    showCount = 0;
    slotList.clear();
    isShow = true;
    if (panel) panel->SetActive(true);
    if (nicknames.empty()) {
        EndMatching();
        Close();
        return;
    }
    const int n = static_cast<int>(nicknames.size());
    UIUtility::SetChildCount(originalSlot ? originalSlot->gameObject() : nullptr, n, content.get());
    // Child i gets name i, which relies on SetChildCount leaving no more than n children. slotList
    // keeps the same order, and showCount later indexes it.
    for (int i = 0; content && i < content->childCount(); ++i)
        if (auto* slot = content->GetChild(i)->gameObject()->GetComponent<UIDungeonMatchingPopupSlot>()) {
            slot->SetSlot(nicknames[static_cast<size_t>(i)]);
            slotList.emplace_back(slot);
        }
    SetProgress(0, n);
    showInterval = engine::Random::Range(minShowInterval, maxShowInterval);
}

// Each pass through the interval gate reveals one slot and draws a new wait. With three names,
// passes 0, 1 and 2 show the slots; pass 3 sets 3 / 3 and leaves the timer as it is, so the next
// frame gets through at once, finds 4 > 3 and ends the matching.
void UIDungeonMatchingPopup::Update() {
    if (!isShow) return;
    showTimer += engine::Time::deltaTime();
    if (showTimer < showInterval) return;
    const int32_t n = static_cast<int32_t>(nicknames.size());
    SetProgress(showCount, n);
    if (showCount > n) {
        EndMatching();
        Close();
        return;
    }
    // The timer restarts only when a slot is due, so if there are fewer slots than names the
    // remaining counts go by one per frame.
    if (showCount < static_cast<int32_t>(slotList.size())) {
        if (slotList[static_cast<size_t>(showCount)]) slotList[static_cast<size_t>(showCount)]->ShowSlot();
        showTimer = 0;
        showInterval = engine::Random::Range(minShowInterval, maxShowInterval);
    }
    ++showCount;
}

// Two of eight sets the slider to 0.25. The clamp matters on the closing pass, where done is total
// + 1; a total of zero counts as full, which also avoids the division.
void UIDungeonMatchingPopup::SetProgress(int32_t done, int32_t total) {
    if (progress_txt) progress_txt->SetText(engine::Format("{0} / {1}", done, total));
    if (progress_slider)
        progress_slider->SetValue(total > 0 ? std::min(1.0f, static_cast<float>(done) / static_cast<float>(total))
                                            : 1.0f);
}

// The callback gets a pointer into a local copy, so it must copy whatever it wants to keep after
// it returns.
void UIDungeonMatchingPopup::EndMatching() {
    if (dungeonType != DungeonType::Damage_Race || !onMatchingEnd) return;
    // The callback may open another matching, which replaces the stored list and callback.
    const MatchingEnd callback = onMatchingEnd;
    const std::optional<std::vector<RaceOpponentInfo>> users = userInfos;
    callback(users ? &*users : nullptr);
}

// The component sits on the root, not on the panel, so hiding the panel does not stop Update; the
// flag does.
void UIDungeonMatchingPopup::Close() {
    isShow = false;
    if (panel) panel->SetActive(false);
}

UIDungeonMatchingPopup* UIDungeonMatchingPopup::Create(engine::Transform* parent) {
    using namespace dungeon_ui;
    engine::GameObject* root = widgets::Area(parent, "UIDungeonMatchingPopup", {0.5f, 0.5f}, {720, 1280}, {0, 0});
    auto* popup = root->AddComponent<UIDungeonMatchingPopup>();
    engine::GameObject* panel = nullptr;
    engine::Transform* f = Backdrop(root->transform(), "panel", {560, 820}, panel)->transform();
    popup->panel = panel;
    Label(f, "txt_title", 30, {0.5f, 1}, {500, 56}, {0, -16})
        ->SetText(GameUtil::GetLocalizedText("UIConst_DungeonMatching_Title"));
    // Nine rows fit: each takes a 52 high cell plus 8 of spacing, so 60. Cells 480 wide in 500
    // leave a single column.
    engine::GameObject* list = widgets::Area(f, "content", {0.5f, 1}, {500, 9 * 60}, {0, -90});
    auto* grid = list->AddComponent<engine::ui::GridLayoutGroup>();
    grid->cellSize = {480, 52};
    grid->spacing = {0, 8};
    popup->content = list->transform();
    // The template stays outside content, whose children StartMatching matches to the names by
    // index.
    engine::GameObject* row = widgets::Area(f, "originalSlot", {0.5f, 0.5f}, {480, 52}, {0, 0});
    engine::ui::Image* back = Controls::CreateImage(row->transform(), "back", Color(0.24f, 0.27f, 0.33f, 1));
    Controls::Place(back->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    back->raycastTarget = false;
    auto* slot = row->AddComponent<UIDungeonMatchingPopupSlot>();
    slot->txt_name = Label(row->transform(), "txt_name", 24, {0.5f, 0.5f}, {460, 48}, {0, 0});
    HighlightTweens(row, 0, 1.3f, 0.2f, slot->tween_alpha, slot->tween_scale);
    row->SetActive(false);
    popup->originalSlot = slot;
    popup->progress_slider = widgets::Bar(f, "progress_slider", {0.5f, 0}, {440, 24}, {0, 90});
    popup->progress_txt = Label(f, "progress_txt", 26, {0.5f, 0}, {200, 40}, {0, 36});
    panel->SetActive(false);
    return popup;
}

void UIDungeonMatchingPopup::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("panel", panel);
    v.Field("originalSlot", originalSlot);
    v.Field("content", content);
    v.Field("progress_txt", progress_txt);
    v.Field("progress_slider", progress_slider);
}

void UIPvpMatchingPopup::Open(const PvpOpponentInfo& opponent_, int32_t myRank, const MatchingEnd& callback) {
    if (panel) panel->SetActive(true);
    isShow = true;
    opponent = opponent_;
    onMatchingEnd = callback;
    const std::string place = GameUtil::GetLocalizedText("UIConst_PvpMatching_01");
    const BackEndServerManager* link = BackEndServerManager::instance();
    const std::string myName = link ? link->GetNickName() : std::string();
    if (!txt_playerNames.empty() && txt_playerNames[0])
        txt_playerNames[0]->SetText("<color=#FFBB00>" + engine::Format(place, myRank) + "</color>. " +
                                    engine::EscapeRichText(myName));
    if (txt_playerNames.size() > 1 && txt_playerNames[1])
        txt_playerNames[1]->SetText("<color=#F15F5F>" + engine::Format(place, opponent.rank) + "</color>. " +
                                    engine::EscapeRichText(opponent.nickName));
    openTime = 0;
    // This also zeroes stateTime, which UpdateStartLineColor reads. All clocks must be zero before
    // the three updates below, which then give a line of no height in full white and a band of no
    // width, with nothing left from the previous showing.
    SetAnimationState(AnimationState::startLine);
    startLineTime = 0;
    bgTime = 0;
    UpdateStartLineScale();
    UpdateStartLineColor();
    UpdateBackgroundWidth();
    if (SoundController* sound = SoundController::Instance()) sound->PlayCardOpenSound();
}

void UIPvpMatchingPopup::Close() {
    if (panel) panel->SetActive(false);
    isShow = false;
}

// openTime alone decides when the popup ends, whatever state the animation has reached.
void UIPvpMatchingPopup::Update() {
    if (!isShow) return;
    const float dt = engine::Time::deltaTime();
    openTime += dt;
    if (openTime >= popupCloseTime) {
        if (onMatchingEnd) onMatchingEnd(opponent);
        Close();
    }
    Update_Animation(dt);
}

// stateTime is the time spent in the current state. A call changes state at most once, and time
// beyond a state's length is dropped rather than carried into the next.
void UIPvpMatchingPopup::Update_Animation(float dt) {
    stateTime += dt;
    switch (animationState) {
        case AnimationState::startLine:
            startLineTime += dt;
            UpdateStartLineScale();
            if (stateTime >= startLineDuration) {
                animationState = AnimationState::startLineHold;
                stateTime = 0;
            }
            return;
        case AnimationState::startLineHold:
            UpdateStartLineColor();
            if (stateTime < startLineHoldDuration) return;
            // Goes through SetAnimationState because the line must give way to the contents here;
            // the other two changes switch no objects and set the fields directly.
            SetAnimationState(AnimationState::bgAni);
            GrowBackground(dt);
            return;
        case AnimationState::bgAni:
            if (stateTime >= bgAniDuration) {
                animationState = AnimationState::startIdle;
                stateTime = 0;
            }
            GrowBackground(dt);
            return;
        // The band keeps widening in the idle state until GrowBackground stops it.
        default:
            GrowBackground(dt);
            return;
    }
}

void UIPvpMatchingPopup::SetAnimationState(AnimationState state) {
    animationState = state;
    stateTime = 0;
    if (state == AnimationState::bgAni) {
        if (obj_startLine) obj_startLine->SetActive(false);
        if (obj_contents) obj_contents->SetActive(true);
    } else if (state == AnimationState::startLine) {
        if (obj_startLine) obj_startLine->SetActive(true);
        if (obj_contents) obj_contents->SetActive(false);
    }
}

// Half of startLineDuration gives half the height. startLineTime advances only in the startLine
// state, so the line keeps its height during the hold.
void UIPvpMatchingPopup::UpdateStartLineScale() {
    if (trans_startLine) trans_startLine->SetLocalScale({1, startLineTime / startLineDuration, 0});
}

// Fades the line towards black over the hold: brightness is 1 at the start and 0.5 half-way. Alpha
// is kept.
void UIPvpMatchingPopup::UpdateStartLineColor() {
    if (!img_startLine) return;
    const float k = (startLineHoldDuration - stateTime) / startLineHoldDuration;
    img_startLine->color = Color(k, k, k, img_startLine->color.a);
}

// The limit is tested before dt is added, so the last step can end up to one frame past it.
void UIPvpMatchingPopup::GrowBackground(float dt) {
    if (bgTime > bgGrowLimit) return;
    bgTime += dt;
    UpdateBackgroundWidth();
}

// Width is linear in bgTime: bgWidthPerStep at bgAniDuration, double that at twice the time. The
// height of 300 from Create is kept.
void UIPvpMatchingPopup::UpdateBackgroundWidth() {
    if (!animation_bg) return;
    animation_bg->SetSizeDelta({bgTime / bgAniDuration * bgWidthPerStep, animation_bg->sizeDelta().y});
}

UIPvpMatchingPopup* UIPvpMatchingPopup::Create(engine::Transform* parent) {
    using namespace dungeon_ui;
    engine::GameObject* root = widgets::Area(parent, "UIPvpMatchingPopup", {0.5f, 0.5f}, {720, 1280}, {0, 0});
    auto* popup = root->AddComponent<UIPvpMatchingPopup>();
    engine::GameObject* panel = Controls::CreateUIObject("panel", root->transform());
    Controls::Place(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    panel->AddComponent<engine::ui::Image>()->color = Color(0, 0, 0, 0.6f);
    popup->panel = panel;
    // The start line: a thin white bar across the screen that grows in height.
    engine::ui::Image* line = Controls::CreateImage(panel->transform(), "obj_startLine", Color(1, 1, 1, 1));
    Controls::Place(line->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {720, 180}, {0, 0});
    line->raycastTarget = false;
    popup->obj_startLine = line->gameObject();
    popup->trans_startLine = line->transform();
    popup->img_startLine = line;
    // The contents: the widening band with both lines on it.
    engine::GameObject* contents = widgets::Area(panel->transform(), "obj_contents", {0.5f, 0.5f}, {720, 360}, {0, 0});
    engine::ui::Image* band = Controls::CreateImage(contents->transform(), "animation_bg", Color(0.1f, 0.12f, 0.2f, 1));
    Controls::Place(band->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300}, {0, 0});
    band->raycastTarget = false;
    popup->animation_bg = band->gameObject()->GetComponent<engine::ui::RectTransform>();
    // The order of the two entries matters: Open writes the local player to the first and the
    // opponent to the second.
    popup->txt_playerNames.emplace_back(
        Label(contents->transform(), "txt_playerName_0", 30, {0.5f, 0.5f}, {640, 60}, {0, 70}));
    Label(contents->transform(), "txt_versus", 40, {0.5f, 0.5f}, {200, 60}, {0, 0})->SetText("VS");
    popup->txt_playerNames.emplace_back(
        Label(contents->transform(), "txt_playerName_1", 30, {0.5f, 0.5f}, {640, 60}, {0, -70}));
    popup->obj_contents = contents;
    contents->SetActive(false);
    panel->SetActive(false);
    return popup;
}

// popupCloseTime is passed along with the references; txt_playerNames is not and comes from
// Create.
void UIPvpMatchingPopup::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("panel", panel);
    v.Field("obj_startLine", obj_startLine);
    v.Field("obj_contents", obj_contents);
    v.Field("trans_startLine", trans_startLine);
    v.Field("img_startLine", img_startLine);
    v.Field("animation_bg", animation_bg);
    v.Field("popupCloseTime", popupCloseTime);
}

}  // namespace game
