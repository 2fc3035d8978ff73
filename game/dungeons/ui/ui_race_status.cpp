/*
 * Shows a running damage race: time left, the boss's remaining floor health, the floor counter and
 * a live ranking. Create builds the widget tree hidden; Open shows it, resets it and hands the
 * opponents to the ranking. From then on boss health arrives as observer messages, while Update
 * recomputes the time bar from the clock. The ranking runs on its own timer, asks StageManager for
 * the local player's damage and fills its rows through SetSlot or SetEmpty. The rows and the main
 * bar share one palette, so a floor has the same colours in both.
 */
#include "game/dungeons/ui/ui_race_status.hpp"

#include <algorithm>

#include "engine/core/clock.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/text/rich_text.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/dungeons/number_text.hpp"
#include "game/dungeons/ui/dungeon_ui_build.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/ui/tween/property_tweens.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using engine::Color;
using engine::ui::Controls;

namespace {

// Scales along x only, so x is the filled share from 0 to 1, and callers limit it before the call.
// A missing bar is skipped.
void SetBar(engine::Transform* bar, float x) {
    if (bar) bar->SetLocalScale({x, 1, 1});
}

void Tint(engine::ui::Image* image, Color color) {
    if (image) image->color = color;
}

// A floor bar: the next floor's colour behind, the current floor's in front, shrinking from the right.
engine::Transform* FloorBar(engine::Transform* parent, const char* name, engine::Vector2 anchor, engine::Vector2 size,
                            engine::Vector2 position, engine::Ref<engine::ui::Image>& next,
                            engine::Ref<engine::ui::Image>& current) {
    // The back image is the parent of the front one and keeps its full size. Callers scale only
    // the front, so the next floor's colour appears where the current one has shrunk.
    engine::ui::Image* back = Controls::CreateImage(parent, std::string(name) + "_next", Color(1, 1, 1, 1));
    Controls::Place(back->gameObject(), anchor, anchor, anchor, size, position);
    back->raycastTarget = false;
    engine::ui::Image* front = Controls::CreateImage(back->transform(), name, Color(1, 1, 1, 1));
    // Stretched over the back image with its pivot on the left edge, so an x scale of 0.25 leaves
    // the left quarter covered.
    Controls::Place(front->gameObject(), {0, 0}, {1, 1}, {0, 0.5f}, {0, 0});
    front->raycastTarget = false;
    // Both images are handed out through the reference parameters because their colours are set
    // later, when the floor is known. The returned transform is the one to scale.
    next = back;
    current = front;
    return front->transform();
}

}  // namespace

// Score, floor colours and health bar are all derived from the total damage, so the same call
// serves the local player and the opponents. The highlight tweens replay only on request.
void UIStageStatus_damageRaceRankSlot::SetSlot(int32_t rank, const std::string& name, double damage, bool highlight) {
    if (txt_rank) txt_rank->SetText(std::to_string(rank));
    // A name may contain characters that rich text would read as tags; escaping makes them show as
    // typed.
    if (txt_name) txt_name->SetText(engine::EscapeRichText(name));
    int32_t floor = 0;
    double rest = 0, floorHealth = 0;
    // One call splits the damage into the score, the floor reached and the progress on that floor.
    // It fills floor, rest and floorHealth, so they are read only after it.
    const int64_t score = StageManager::GetDamageRaceScore(damage, floor, rest, floorHealth);
    if (txt_score) txt_score->SetText(NumberText::Format(static_cast<double>(score)));
    // With floorHealth 400 and rest 100 the bar is (400 - 100) / 400 = 0.75 full. A floorHealth of
    // 0 gives an empty bar instead of a division by zero.
    const double left = floorHealth > 0 ? (floorHealth - rest) / floorHealth : 0;
    SetBar(trans_health.get(), static_cast<float>(std::clamp(left, 0.0, 1.0)));
    Tint(img_currentHealth.get(), UIStageStatus_damageRace::GetFloorCurrentHealthColor(floor));
    Tint(img_nextHealth.get(), UIStageStatus_damageRace::GetFloorNextHealthColor(floor));
    Tint(rankIcon.get(), UIStageStatus_damageRace::GetRankColor(rank));
    if (obj_empty) obj_empty->SetActive(false);
    if (highlight) {
        dungeon_ui::Replay(tween_alpha.get());
        dungeon_ui::Replay(tween_scale.get());
    }
}

// Only toggles the cover. The labels and bars keep their last values, so a row returns to use
// through SetSlot, which rewrites them and takes the cover off.
void UIStageStatus_damageRaceRankSlot::SetEmpty(bool empty) {
    if (obj_empty) obj_empty->SetActive(empty);
}

void UIStageStatus_damageRaceRankSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("txt_rank", txt_rank);
    v.Field("txt_name", txt_name);
    v.Field("txt_score", txt_score);
    v.Field("rankIcon", rankIcon);
    v.Field("obj_empty", obj_empty);
    v.Field("trans_health", trans_health);
    v.Field("img_currentHealth", img_currentHealth);
    v.Field("img_nextHealth", img_nextHealth);
    v.Field("tween_alpha", tween_alpha);
    v.Field("tween_scale", tween_scale);
}

// Starts the ranking for a new race. The opponents are copied, so the caller's list is not needed
// afterwards, and the rows stay covered until the first Refresh.
void UIStageStatus_damageRaceRank::SetUserInfos(const std::vector<RaceOpponentInfo>* users) {
    refreshTimer = 0;
    playTime = 0;
    std::vector<RaceOpponentInfo> field;
    if (users && !users->empty()) {
        field = *users;
    } else {
        // A null or empty list still yields three opponents with localized names, so the local
        // player has someone to be ranked against.
        field = {{"", GameUtil::GetLocalizedText("2000"), 4, 2000},
                 {"", GameUtil::GetLocalizedText("3000"), 3, 3000},
                 {"", GameUtil::GetLocalizedText("4000"), 2, 4000}};
    }
    // Activation sets the pause, so this has to run after it; in the reverse order Update would
    // keep returning early and the rows would stay empty.
    isPaused = false;
    const BackEndServerManager* link = BackEndServerManager::instance();
    myNickname = RaceDisplayName(link ? link->GetNickName() : std::string());
    rankEntries.clear();
    for (const RaceOpponentInfo& u : field) rankEntries.emplace_back(u);
    for (auto& slot : slots)
        if (slot) slot->SetEmpty(true);
}

void UIStageStatus_damageRaceRank::Update() {
    if (isPaused) return;
    refreshTimer += engine::Time::deltaTime();
    if (refreshTimer < refreshInterval) return;
    // Adds the whole time gathered, not the fixed interval, so the overshoot is kept: four frames
    // of 0.3 s trigger a refresh at 1.2 s, and playTime grows by 1.2.
    playTime += refreshTimer;
    refreshTimer = 0;
    Refresh();
}

// The order matters: the opponents' damage is brought up to date, then sorted, and only then is
// the local player placed among them and the rows chosen.
void UIStageStatus_damageRaceRank::Refresh() {
    // Opponents run startDelayTime behind the play clock: at playTime 10 they are asked for their
    // damage at second 4. During the first six seconds the value passed is negative.
    for (RaceRankEntry& e : rankEntries) e.UpdateCurrentDamage(playTime - startDelayTime);
    // Highest damage first. The stable sort keeps tied opponents in their previous order, so they
    // do not swap rows at each refresh.
    std::stable_sort(rankEntries.begin(), rankEntries.end(),
                     [](const RaceRankEntry& a, const RaceRankEntry& b) { return a.CurrentDamage > b.CurrentDamage; });
    // The local player is not in rankEntries; its damage is read live and its place is worked out
    // separately.
    const double damage = StageManager::Instance().GetCurrentDamageRaceTotalDamage();
    const int32_t r = RaceLocalRank(rankEntries, damage);
    const auto rows = RaceRankRows(r, static_cast<int32_t>(rankEntries.size()));
    for (size_t i = 0; i < slots.size(); ++i) {
        UIStageStatus_damageRaceRankSlot* slot = slots[i].get();
        if (!slot) continue;
        // Slots beyond the end of the row list are covered too, so the number of slots need not
        // match it.
        if (i >= rows.size() || rows[i].kind == RaceRankRow::Kind::empty) {
            slot->SetEmpty(true);
        } else if (rows[i].kind == RaceRankRow::Kind::local) {
            // Highlights the row only when the place differs from the last refresh. lastMyRank
            // starts at -1, so the first place shown counts as a change.
            slot->SetSlot(r, myNickname, damage, r != lastMyRank);
        } else {
            // The entry is an index into the sorted vector, so nothing may reorder rankEntries
            // between the sort and this loop.
            const RaceRankEntry& e = rankEntries[static_cast<size_t>(rows[i].entry)];
            slot->SetSlot(rows[i].rank, e.nickname, e.CurrentDamage, false);
        }
    }
    lastMyRank = r;
}

void UIStageStatus_damageRaceRank::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("slots", slots);
}

// Built once on the first call and then shared. The helpers below take the length from size(), but
// SetDamageRaceHealthColor wraps with a literal 6, so a palette of another length needs a change
// there as well.
const std::array<Color, 6>& UIStageStatus_damageRace::floorHealthColors() {
    static const std::array<Color, 6> colors = [] {
        const int rgb[6][3] = {{200, 50, 50}, {200, 100, 0}, {200, 150, 0}, {0, 200, 50}, {0, 50, 200}, {150, 0, 150}};
        std::array<Color, 6> out;
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = Color(rgb[i][0] / 255.0f, rgb[i][1] / 255.0f, rgb[i][2] / 255.0f, 1);
        return out;
    }();
    return colors;
}

const std::array<Color, 4>& UIStageStatus_damageRace::rankColors() {
    static const std::array<Color, 4> colors{Color::FromRGBA32(255, 168, 52), Color::FromRGBA32(219, 219, 219),
                                             Color::FromRGBA32(118, 92, 68), Color::FromRGBA32(38, 38, 38)};
    return colors;
}

// Places 1 to 3 use indexes 0 to 2. Any other value, 0 and negatives included, gets the last
// colour.
Color UIStageStatus_damageRace::GetRankColor(int32_t rank) {
    return rank >= 1 && rank <= 3 ? rankColors()[static_cast<size_t>(rank - 1)] : rankColors()[3];
}

Color UIStageStatus_damageRace::GetFloorCurrentHealthColor(int32_t floor) {
    const int32_t n = static_cast<int32_t>(floorHealthColors().size());
    // Wraps the floor into the palette: 7 gives index 1. Since % keeps the sign in C++, adding n
    // turns -1 into index 5 instead of a negative one.
    return floorHealthColors()[static_cast<size_t>(((floor % n) + n) % n)];
}

Color UIStageStatus_damageRace::GetFloorNextHealthColor(int32_t floor) {
    const int32_t n = static_cast<int32_t>(floorHealthColors().size());
    // One step past the current floor's index, wrapping at the end: floor 5 gives j = 6 and so
    // index 0. This equals the current colour of floor + 1, so the colour behind becomes the front
    // one when the floor changes.
    const int32_t j = ((floor % n) + n) % n + 1;
    return floorHealthColors()[static_cast<size_t>(j < n ? j : 0)];
}

void UIStageStatus_damageRace::Open(std::chrono::system_clock::time_point end,
                                    const std::vector<RaceOpponentInfo>* users) {
    // Showing the bar enables the ranking, which pauses itself until it is given the race's field.
    gameObject()->SetActive(true);
    endTime = end;
    // Floor 0 clears the counter and refills the health bar, which may still show the previous
    // race.
    SetDamageRaceHealthColor(0);
    if (damageRaceRank) damageRaceRank->SetUserInfos(users);
    SetExitEnableTime();
}

// Hides the ranking as well, since it sits below this object.
void UIStageStatus_damageRace::Close() { gameObject()->SetActive(false); }
bool UIStageStatus_damageRace::IsOpen() const { return gameObject()->activeSelf(); }

void UIStageStatus_damageRace::SetDamageRaceHealthColor(int32_t floor) {
    if (floor != 0) {
        if (txt_floor) txt_floor->SetText(engine::Format("X {0}", floor));
        // The pulse starts with floor 2; on floor 1 the counter just appears.
        if (floor > 1) dungeon_ui::Replay(tweenFloor.get());
    } else if (txt_floor) {
        txt_floor->SetText("");
    }
    // A new floor starts with a full bar; the next health message shrinks it.
    if (trans_healthBar) trans_healthBar->SetLocalScale({1, 1, 1});
    Tint(img_currentHealth.get(), GetFloorCurrentHealthColor(floor % 6));
    Tint(img_nextHealth.get(), GetFloorNextHealthColor(floor % 6));
}

void UIStageStatus_damageRace::ChangeDamageRaceHealth(const DamageRaceHealthMessage& message) {
    // With stageHealth 1000, damage 250 leaves 0.75 and damage 1200 gives -0.2, which is raised to
    // 0. A stageHealth of 0 shows an empty bar.
    const double left = message.stageHealth != 0 ? (message.stageHealth - message.damage) / message.stageHealth : 0;
    SetBar(trans_healthBar.get(), std::max(0.0f, static_cast<float>(left)));
}

void UIStageStatus_damageRace::InitializeObserver() {
    ObserverManager::Instance().AddObserver<DamageRaceHealthMessage>(
        {this, &UIStageStatus_damageRace::ChangeDamageRaceHealth});
}

void UIStageStatus_damageRace::SetExitEnableTime() {
    // The delay is counted from the moment of opening. The cast is needed because a duration in
    // double seconds does not convert implicitly to the clock's integer ticks.
    exitEnableTime = engine::Clock::UtcNow() + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                                   std::chrono::duration<double>(exitDelaySeconds));
}

void UIStageStatus_damageRace::Update() {
    const double left = std::chrono::duration<double>(endTime - engine::Clock::UtcNow()).count();
    // The bar covers the last timeBarSeconds: with 90 s left it stays full, with 45 s it is at
    // 0.75, and after the end it stays at 0.
    SetBar(trans_timeBar.get(), static_cast<float>(std::clamp(left / timeBarSeconds, 0.0, 1.0)));
}

void UIStageStatus_damageRace::OnClickExit() {
    // The callback captures nothing from this bar, and it tests for the local player when it runs,
    // not at the click.
    dungeon_ui::AskToLeave(exitEnableTime, [] {
        if (Player::localPlayer) StageManager::Instance().EndDamageRaceDungeon();
    });
}

void UIStageStatus_damageRace::RegisterMethods() {
    // The exit button in Create refers to its handler by this string, so the two must stay
    // identical.
    engine::MethodRegistry::Register<UIStageStatus_damageRace>("OnClickExit", &UIStageStatus_damageRace::OnClickExit);
}

// Create does not subscribe to the health messages; InitializeObserver has to be called
// separately.
UIStageStatus_damageRace* UIStageStatus_damageRace::Create(engine::Transform* parent) {
    using namespace dungeon_ui;
    RegisterMethods();
    engine::GameObject* root = widgets::Area(parent, "UIStageStatus_damageRace", {0.5f, 1}, {680, 400}, {0, -150});
    auto* bar = root->AddComponent<UIStageStatus_damageRace>();
    engine::ui::Image* back = Controls::CreateImage(root->transform(), "frame", Color(0, 0, 0, 0.5f));
    Controls::Place(back->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {680, 140}, {0, 0});
    engine::Transform* f = back->transform();
    bar->txt_name = Label(f, "txt_name", 24, {0, 1}, {300, 36}, {16, -4}, true);
    const ScriptableDungeonDamageRace* table = ScriptableDungeonDamageRace::Instance();
    bar->txt_name->SetText(table ? table->GetName() : std::string());
    bar->txt_floor = Label(f, "txt_floor", 28, {1, 1}, {120, 36}, {-136, -4});
    bar->tweenFloor = bar->txt_floor->gameObject()->AddComponent<TweenScale>();
    // The counter shrinks from 1.4 times its size to normal. The tween stays disabled until
    // SetDamageRaceHealthColor replays it.
    bar->tweenFloor->from = {1.4f, 1.4f, 1};
    bar->tweenFloor->to = {1, 1, 1};
    bar->tweenFloor->duration = 0.25f;
    bar->tweenFloor->SetEnabled(false);
    bar->trans_healthBar =
        FloorBar(f, "img_currentHealth", {0, 1}, {520, 30}, {16, -46}, bar->img_nextHealth, bar->img_currentHealth);
    engine::ui::Image* track = Controls::CreateImage(f, "trans_timeBar_back", Color(0.1f, 0.1f, 0.1f, 1));
    Controls::Place(track->gameObject(), {0, 1}, {0, 1}, {0, 1}, {520, 18}, {16, -90});
    engine::ui::Image* time = Controls::CreateImage(track->transform(), "trans_timeBar", Color(0.95f, 0.75f, 0.2f, 1));
    Controls::Place(time->gameObject(), {0, 0}, {1, 1}, {0, 0.5f}, {0, 0});
    bar->trans_timeBar = time->transform();
    widgets::BoundButton(f, "btn_exit", GameUtil::GetLocalizedText("UIConst_Dungeon_Exit"), bar, "OnClickExit",
                         {1, 0.5f}, {110, 64}, {-12, -10});

    // The live ranking: three rows under the bar, under a caption that says what their numbers count (floors, not
    // the damage the strip at the bottom adds up).
    constexpr float captionHeight = 30;
    engine::GameObject* rank =
        widgets::Area(root->transform(), "damageRaceRank", {0, 1}, {360, captionHeight + 3 * 64}, {0, -150});
    auto* ranking = rank->AddComponent<UIStageStatus_damageRaceRank>();
    engine::ui::Image* captionBack = Controls::CreateImage(rank->transform(), "scoreCaption", Color(0, 0, 0, 0.55f));
    Controls::Place(captionBack->gameObject(), {0, 1}, {0, 1}, {0, 1}, {360, captionHeight - 4}, {0, 0});
    captionBack->raycastTarget = false;
    engine::ui::Text* caption =
        Label(captionBack->transform(), "txt_scoreCaption", 18, {0, 0.5f}, {344, captionHeight - 4}, {8, 0}, true);
    caption->SetText(GameUtil::GetLocalizedText("UIConst_DamageRace_ScoreCaption"));
    for (int i = 0; i < 3; ++i) {
        // Rows are 58 high at a pitch of 64, starting below the caption: their tops lie at -30,
        // -94 and -158.
        engine::GameObject* row = widgets::Area(rank->transform(), "slot_" + std::to_string(i), {0, 1}, {360, 58},
                                                {0, -captionHeight - 64.0f * static_cast<float>(i)});
        auto* slot = row->AddComponent<UIStageStatus_damageRaceRankSlot>();
        engine::ui::Image* rowBack = Controls::CreateImage(row->transform(), "back", Color(0, 0, 0, 0.55f));
        Controls::Place(rowBack->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
        rowBack->raycastTarget = false;
        engine::ui::Image* icon = widgets::Icon(row->transform(), "rankIcon", {0, 0.5f}, {44, 44}, {6, 0});
        slot->rankIcon = icon;
        slot->txt_rank = Label(icon->transform(), "txt_rank", 22, {0.5f, 0.5f}, {44, 44}, {0, 0});
        slot->txt_name = Label(row->transform(), "txt_name", 20, {0, 1}, {170, 28}, {58, -2}, true);
        slot->txt_score = Label(row->transform(), "txt_score", 20, {1, 1}, {120, 28}, {-8, -2});
        slot->trans_health = FloorBar(row->transform(), "trans_health", {0, 0}, {290, 14}, {58, 8},
                                      slot->img_nextHealth, slot->img_currentHealth);
        // An opaque panel over the whole row marks it as empty, so the labels need no clearing.
        engine::ui::Image* empty = Controls::CreateImage(row->transform(), "obj_empty", Color(0.15f, 0.15f, 0.15f, 1));
        Controls::Place(empty->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
        empty->raycastTarget = false;
        slot->obj_empty = empty->gameObject();
        HighlightTweens(row, 0.3f, 1.15f, 0.3f, slot->tween_alpha, slot->tween_scale);
        // Refresh pairs row i with slot i, so the slots must be added from top to bottom.
        ranking->slots.emplace_back(slot);
    }
    bar->damageRaceRank = ranking;
    root->SetActive(false);
    return bar;
}

// The two time points are left out, as Open sets both for each race.
void UIStageStatus_damageRace::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("trans_timeBar", trans_timeBar);
    v.Field("trans_healthBar", trans_healthBar);
    v.Field("img_currentHealth", img_currentHealth);
    v.Field("img_nextHealth", img_nextHealth);
    v.Field("txt_floor", txt_floor);
    v.Field("tweenFloor", tweenFloor);
    v.Field("damageRaceRank", damageRaceRank);
    v.Field("txt_name", txt_name);
}

}  // namespace game
