/*
 * Builds and drives the bar shown over a PvP match, and passes the stage's bar requests on to it
 * and to the race bar. UIDungeonStatusBars::Create builds both bars under one full-size host and
 * subscribes them; OpenPvp then shows the PvP bar and fills its sides. From there health messages
 * move the sliders, and Update rewrites the countdown from endTime. Side 0 of pvpPlayerInfos is
 * the local player's, on the left, and side 1 the opponent's, on the right: building, opening and
 * health changes all rely on that order.
 */
#include "game/dungeons/ui/ui_pvp_status.hpp"

#include <cmath>

#include "engine/core/clock.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/rich_text.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/player/player.hpp"
#include "game/data/costume_info.hpp"
#include "game/data/scriptable_costume.hpp"
#include "game/dungeons/ui/dungeon_ui_build.hpp"
#include "game/dungeons/ui/ui_race_status.hpp"
#include "game/stage/other_player.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using engine::Color;
using engine::ui::Controls;

namespace {

// The name is escaped because the label reads rich text: tags inside a nickname would otherwise
// restyle it. Health starts full and stays so until the first health message for this side.
void ShowSide(UIPVPPlayerInfo& side, int32_t costumeIndex, const std::string& name) {
    const CostumeInfo* costume = ScriptableCostume::Instance().GetCostumeInfo(costumeIndex);
    widgets::ShowSprite(side.img_portrait.get(), costume ? costume->image : SpriteRef{});
    if (side.txt_playerName) side.txt_playerName->SetText(engine::EscapeRichText(name));
    if (side.slider_hp) side.slider_hp->SetValue(1);
}

}  // namespace

// The bar is activated and endTime set before the player check, so without a local player it still
// appears and counts down while its sides keep their former content. Without an opponent the same
// holds for side 1 alone.
void UIStageStatus_pvp::Open(OtherPlayer* opponent, std::chrono::system_clock::time_point end) {
    gameObject()->SetActive(true);
    endTime = end;
    const Player* player = Player::localPlayer.get();
    if (!player) return;
    const BackEndServerManager* link = BackEndServerManager::instance();
    ShowSide(pvpPlayerInfos[0], player->AttachCostumeIndex, link ? link->GetNickName() : std::string());
    if (opponent) ShowSide(pvpPlayerInfos[1], opponent->AttachCostumeIndex, opponent->playerName);
}

void UIStageStatus_pvp::Close() { gameObject()->SetActive(false); }
bool UIStageStatus_pvp::IsOpen() const { return gameObject()->activeSelf(); }

// Called from UIDungeonStatusBars::Create and not from Open, so opening the bar for match after
// match does not subscribe it again.
void UIStageStatus_pvp::InitializeObserver() {
    ObserverManager::Instance().AddObserver<PvpHealthMessage>({this, &UIStageStatus_pvp::ChangePvpHealth});
}

// The message only tells which side changed; the health itself is read from StageManager on
// arrival.
void UIStageStatus_pvp::ChangePvpHealth(const PvpHealthMessage& message) {
    const bool local = message.isLocalPlayerTeam;
    const float rate = StageManager::Instance().GetPvpHealthRate(local);
    UIPVPPlayerInfo& side = pvpPlayerInfos[local ? 0 : 1];
    // A rate that is not a number, such as 0 divided by 0 gives, is shown as an empty bar and
    // never reaches the slider.
    if (side.slider_hp) side.slider_hp->SetValue(std::isnan(rate) ? 0.0f : rate);
}

void UIStageStatus_pvp::Update() {
    const double left = std::chrono::duration<double>(endTime - engine::Clock::UtcNow()).count();
    const double seconds = std::floor(left);
    // Whole seconds, rounded down: 12.9 left shows 12, while 0.9 and a negative time past the end
    // both show 0. The value is still a double here, so a far-off end is limited to the int32
    // range instead of overflowing.
    if (txt_time) txt_time->SetText(seconds < 1 ? std::string("0") : std::to_string(engine::SaturateToInt32(seconds)));
}

UIStageStatus_pvp* UIStageStatus_pvp::Create(engine::Transform* parent) {
    using namespace dungeon_ui;
    // Below the fight, which the view draws a little above the middle of the band over the bottom view: higher up it
    // would cover the duellists, and the minimap in the top right corner would cover the opponent's side.
    engine::GameObject* root = widgets::Area(parent, "UIStageStatus_pvp", {0.5f, 1}, {680, 130}, {0, -490});
    auto* bar = root->AddComponent<UIStageStatus_pvp>();
    engine::ui::Image* back = Controls::CreateImage(root->transform(), "frame", Color(0, 0, 0, 0.5f));
    Controls::Place(back->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    back->raycastTarget = false;
    engine::Transform* f = back->transform();
    for (int i = 0; i < 2; ++i) {
        const bool left = i == 0;
        // Mirrors the offsets of the right side: the portraits sit at 10 and -10 from their edges,
        // the names and sliders at 112 and -112.
        const float sign = left ? 1.0f : -1.0f;
        const engine::Vector2 anchor{left ? 0.0f : 1.0f, 0.5f};
        UIPVPPlayerInfo& side = bar->pvpPlayerInfos[static_cast<size_t>(i)];
        side.img_portrait = widgets::Icon(f, "img_portrait_" + std::to_string(i), anchor, {96, 96}, {10 * sign, 0});
        side.img_portrait->preserveAspect = true;
        side.txt_playerName =
            Label(f, "txt_playerName_" + std::to_string(i), 22, {anchor.x, 1}, {190, 36}, {112 * sign, -14}, left);
        if (!left) side.txt_playerName->alignment = engine::ui::TextAnchor::MiddleRight;
        side.slider_hp = widgets::Bar(f, "slider_hp_" + std::to_string(i), {anchor.x, 0}, {190, 22}, {112 * sign, 30});
        // The right slider fills from its outer edge inward, so both bars drain away from the
        // middle.
        if (!left) side.slider_hp->direction = engine::ui::Slider::Direction::RightToLeft;
        // A health bar, not a control: no handle.
        if (side.slider_hp->handleRect) side.slider_hp->handleRect->gameObject()->SetActive(false);
        side.slider_hp->SetValue(1);
    }
    bar->txt_time = Label(f, "txt_time", 44, {0.5f, 0.5f}, {120, 70}, {0, 0});
    root->SetActive(false);
    return bar;
}

void UIStageStatus_pvp::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("txt_time", txt_time);
}

void UIDungeonStatusBars::OpenDamageRace(std::chrono::system_clock::time_point end,
                                         const std::vector<RaceOpponentInfo>* users) {
    if (stageStatus_damageRace) stageStatus_damageRace->Open(end, users);
}

void UIDungeonStatusBars::SetDamageRaceFloor(int32_t floor) {
    if (stageStatus_damageRace) stageStatus_damageRace->SetDamageRaceHealthColor(floor);
}

void UIDungeonStatusBars::CloseDamageRace() {
    if (stageStatus_damageRace) stageStatus_damageRace->Close();
}

void UIDungeonStatusBars::OpenPvp(OtherPlayer* opponent, std::chrono::system_clock::time_point end) {
    if (stageStatus_pvp) stageStatus_pvp->Open(opponent, end);
}

void UIDungeonStatusBars::ClosePvp() {
    if (stageStatus_pvp) stageStatus_pvp->Close();
}

UIDungeonStatusBars* UIDungeonStatusBars::Create(engine::Transform* parent) {
    engine::GameObject* host = Controls::CreateUIObject("UIDungeonStatusBars", parent);
    Controls::Place(host, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* bars = host->AddComponent<UIDungeonStatusBars>();
    bars->stageStatus_damageRace = UIStageStatus_damageRace::Create(host->transform());
    bars->stageStatus_damageRace->InitializeObserver();
    bars->stageStatus_pvp = UIStageStatus_pvp::Create(host->transform());
    bars->stageStatus_pvp->InitializeObserver();
    // Comes last, so that the display is installed only with both bars built and subscribed.
    Install(bars, bars);
    return bars;
}

void UIDungeonStatusBars::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("stageStatus_damageRace", stageStatus_damageRace);
    v.Field("stageStatus_pvp", stageStatus_pvp);
}

}  // namespace game
