/*
 * Holds two separate bars: one with the map's name, and one for a trainer or summon dungeon with
 * the opponent's name, health and time left. For the latter, a start call stores the end time and
 * the dungeon kind and shows the bar. Observer messages then move the health, Update moves the
 * time, and the exit button ends whichever dungeon the stored kind names.
 */
#include "game/dungeons/ui/ui_stage_status.hpp"

#include <algorithm>

#include "engine/core/clock.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/dungeons/tables/scriptable_dungeon_kinds.hpp"
#include "game/dungeons/ui/dungeon_ui_build.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/ui/tween/property_tweens.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using engine::Color;
using engine::ui::Controls;

// Switches the panel child, not this component's own object, which therefore stays active while
// the name is hidden.
void UIStageStatus::Open() {
    if (panel) panel->SetActive(true);
}
void UIStageStatus::Close() {
    if (panel) panel->SetActive(false);
}
// Without a panel the bar counts as closed.
bool UIStageStatus::IsOpen() const { return panel && panel->activeSelf(); }
void UIStageStatus::SetMapName(const std::string& text) {
    if (txt_StageName) txt_StageName->SetText(text);
}
std::string UIStageStatus::mapName() const { return txt_StageName ? txt_StageName->text() : std::string(); }

UIStageStatus* UIStageStatus::Create(engine::Transform* parent) {
    // Below the top menu's three unfolded rows and above the mission tracker, so neither covers the name.
    engine::GameObject* root = widgets::Area(parent, "UIStageStatus", {0.5f, 1}, {320, 44}, {0, -198});
    auto* bar = root->AddComponent<UIStageStatus>();
    // Nearly opaque: names of the field pass beneath the bar and must not read through the map's name.
    engine::ui::Image* back = Controls::CreateImage(root->transform(), "panel", Color(0, 0, 0, 0.88f));
    Controls::Place(back->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    // The strip is display only, so it must not catch input meant for what lies beneath.
    back->raycastTarget = false;
    bar->panel = back->gameObject();
    bar->txt_StageName = dungeon_ui::Label(back->transform(), "txt_StageName", 24, {0.5f, 0.5f}, {310, 40}, {0, 0});
    return bar;
}

void UIStageStatus::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("panel", panel);
    v.Field("txt_StageName", txt_StageName);
}

// Trainer and summon health come as different message types, so each has its own handler; both
// drive the same health bar.
void UIStageStatus_boss::InitializeObserver() {
    ObserverManager::Instance().AddObserver<DungeonHealthMessage>({this, &UIStageStatus_boss::ChangeDungeonHealth});
    ObserverManager::Instance().AddObserver<SummonDungeonHealthMessage>(
        {this, &UIStageStatus_boss::ChangeSummonDungeonHealth});
}

// The index selects the trainer's name or the summon floor's title, depending on the kind. A kind
// other than these two leaves the name and totalTime as they were.
void UIStageStatus_boss::StartDungeonStage(DungeonType kind, std::chrono::system_clock::time_point end, int32_t index) {
    endTime = end;
    gameObject()->SetActive(true);
    dungeonType = kind;
    if (kind == DungeonType::Trainer) {
        if (txt_bossName) txt_bossName->SetText(ScriptableDungeonTrainer::GetTrainerName(index));
        // Update divides the time left by totalTime, so it must match the length of the stage for
        // the bar to start full.
        totalTime = StageManager::trainerTime;
    } else if (kind == DungeonType::Summon) {
        if (txt_bossName) txt_bossName->SetText(ScriptableDungeonSummon::GetFloorTitle(index));
        totalTime = StageManager::summonTime;
    }
    SetExitEnableTime();
}

void UIStageStatus_boss::StartSummonStage(std::chrono::system_clock::time_point end, int32_t floor) {
    endTime = end;
    gameObject()->SetActive(true);
    // ExitDungeon picks the dungeon to end by this value, so it has to be set here as well.
    dungeonType = DungeonType::Summon;
    if (txt_bossName) txt_bossName->SetText(ScriptableDungeonSummon::GetFloorTitle(floor));
    SetExitEnableTime();
}

void UIStageStatus_boss::SetBar(engine::Transform* bar, float x) {
    if (bar) bar->SetLocalScale({x, 1, 0});
}

void UIStageStatus_boss::ChangeDungeonHealth(const DungeonHealthMessage& message) {
    // The casts come before the division so that whole numbers keep their fraction: 30 of 120
    // gives 0.25, not 0. Health below zero shows an empty bar.
    SetBar(trans_bossHealthBar.get(),
           std::max(0.0f, static_cast<float>(message.monsterHealth) / static_cast<float>(message.monsterHealthMax)));
}

void UIStageStatus_boss::ChangeSummonDungeonHealth(const SummonDungeonHealthMessage& message) {
    SetBar(trans_bossHealthBar.get(),
           std::max(0.0f, static_cast<float>(message.health) / static_cast<float>(message.healthMax)));
}

void UIStageStatus_boss::SetExitEnableTime() {
    // Each start call counts the delay afresh, so leaving one stage early does not shorten the
    // wait in the next.
    exitEnableTime = engine::Clock::UtcNow() + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                                   std::chrono::duration<double>(exitDelaySeconds));
}

void UIStageStatus_boss::Update() {
    // Without a local player the time bar keeps its last length.
    if (!Player::localPlayer) return;
    const double left = std::chrono::duration<double>(endTime - engine::Clock::UtcNow()).count();
    // With totalTime 60 and 15 s left the bar is at 0.25. The clamp keeps it at 0 once the end has
    // passed and at 1 if more than totalTime remains.
    SetBar(trans_bossTimeBar.get(), std::clamp(static_cast<float>(left) / static_cast<float>(totalTime), 0.0f, 1.0f));
}

void UIStageStatus_boss::OnClickExit() {
    // The callback holds a Ref instead of a bare pointer and tests it before use, because it may
    // run after this click has been handled.
    engine::Ref<UIStageStatus_boss> self(this);
    dungeon_ui::AskToLeave(exitEnableTime, [self] {
        if (self) self->ExitDungeon();
    });
}

void UIStageStatus_boss::ExitDungeon() {
    // The player is checked here, when the exit is carried out, since it may have gone since the
    // click.
    if (!Player::localPlayer) return;
    if (dungeonType == DungeonType::Summon)
        StageManager::Instance().EndSummonDungeon(false);
    else if (dungeonType == DungeonType::Trainer)
        StageManager::Instance().EndTrainerDungeon(false);
}

void UIStageStatus_boss::Close() { gameObject()->SetActive(false); }
bool UIStageStatus_boss::IsOpen() const { return gameObject()->activeSelf(); }

void UIStageStatus_boss::RegisterMethods() {
    engine::MethodRegistry::Register<UIStageStatus_boss>("OnClickExit", &UIStageStatus_boss::OnClickExit);
}

UIStageStatus_boss* UIStageStatus_boss::Create(engine::Transform* parent) {
    using namespace dungeon_ui;
    // The exit button below finds its handler by the name registered here.
    RegisterMethods();
    engine::GameObject* root = widgets::Area(parent, "UIStageStatus_boss", {0.5f, 1}, {640, 150}, {0, -150});
    auto* bar = root->AddComponent<UIStageStatus_boss>();
    engine::ui::Image* back = Controls::CreateImage(root->transform(), "frame", Color(0, 0, 0, 0.5f));
    Controls::Place(back->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    engine::Transform* f = back->transform();
    bar->txt_bossName = Label(f, "txt_bossName", 26, {0.5f, 1}, {460, 40}, {-60, -6});
    bar->tween_bossName = bar->txt_bossName->gameObject()->AddComponent<TweenScale>();
    bar->tween_bossName->SetEnabled(false);

    // Builds a dark track with a coloured fill and returns the fill. The fill is anchored and
    // pivoted at the left edge, so scaling x shortens it from the right while the track keeps its
    // width.
    auto barOf = [&](const char* name, Color color, float y) {
        engine::ui::Image* track = Controls::CreateImage(f, std::string(name) + "_back", Color(0.1f, 0.1f, 0.1f, 1));
        Controls::Place(track->gameObject(), {0, 1}, {0, 1}, {0, 1}, {480, 26}, {16, y});
        engine::ui::Image* fill = Controls::CreateImage(track->transform(), name, color);
        Controls::Place(fill->gameObject(), {0, 0}, {0, 1}, {0, 0.5f}, {480, 0}, {0, 0});
        return fill->transform();
    };
    bar->trans_bossHealthBar = barOf("trans_bossHealthBar", Color(0.85f, 0.2f, 0.2f, 1), -54);
    // The tracks are 26 high and their tops lie 40 apart, which leaves a gap of 14 between health
    // and time.
    bar->trans_bossTimeBar = barOf("trans_bossTimeBar", Color(0.95f, 0.75f, 0.2f, 1), -94);
    widgets::BoundButton(f, "btn_exit", GameUtil::GetLocalizedText("UIConst_Dungeon_Exit"), bar, "OnClickExit",
                         {1, 0.5f}, {110, 64}, {-12, -10});
    // Stays hidden until StartDungeonStage or StartSummonStage activates it.
    root->SetActive(false);
    return bar;
}

void UIStageStatus_boss::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("trans_bossTimeBar", trans_bossTimeBar);
    v.Field("trans_bossHealthBar", trans_bossHealthBar);
    v.Field("txt_bossName", txt_bossName);
    v.Field("tween_bossName", tween_bossName);
    // Unlike the end time, the exit time and the kind, totalTime is visited along with the widget
    // references.
    v.Field("totalTime", totalTime);
}

}  // namespace game
