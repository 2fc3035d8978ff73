#include "game/camera/camera_mmo2d.hpp"

#include <algorithm>
#include <cmath>

#include "engine/app/application.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particle_emitter.hpp"
#include "engine/render/text_renderer.hpp"
#include "game/core/player/player.hpp"
#include "game/core/screens/game_screens.hpp"
#include "game/monsters/summon.hpp"
#include "game/stage/client_map_event.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/stage/stage_manager.hpp"

namespace game {

using engine::Vector2;

namespace {

engine::Ref<CameraMMO2D>& InstanceSlot() {
    static engine::Ref<CameraMMO2D> instance;
    return instance;
}

// The summon the camera watches while a dead player waits in an automatic stage: the first one out and alive.
const engine::Transform* FirstLivingSummon(const Player& player) {
    for (const engine::Ref<Summon>& summon : player.spawnSummons)
        if (summon && summon->state() != EntityState::DEAD) return summon->transform();
    return nullptr;
}

// Keeps [p - h, p + h] inside [min, max] along one axis; an area narrower than the view pins p to `centre`.
float Bound(float p, float h, float min, float max, float centre) {
    if (max - min <= 2.0f * h) return centre;
    if (p + h > max) return max - h;
    if (p - h < min) return min + h;
    return p;
}

// Whether the open world has a map chunk at the column and row.
bool HasChunk(const MapCustomColliderController& maps, int32_t column, int32_t row) {
    if (column < 0 || row < 0 || column >= MapCustomColliderController::chunkMapWidthMax ||
        row >= MapCustomColliderController::chunkMapHeightMax)
        return false;
    const auto index = static_cast<size_t>(row * MapCustomColliderController::chunkMapWidthMax + column);
    return index < maps.MapInfos.size() && maps.MapInfos[index].mapEvent;
}

// Keeps a view of half size (hx, hy) centred at p on the open world's chunks that have a map: it stops at an edge
// with no chunk beyond it, and at the corner of a missing chunk it gives way along the shorter side. The chunk under
// p, or else under the followed point, is the one the view stands on; over no chunk at all it is left as it is.
Vector2 KeepOnChunks(Vector2 p, Vector2 followed, float hx, float hy) {
    const MapCustomColliderController& maps = MapCustomColliderController::Instance();
    constexpr float w = MapCustomColliderController::chunkMapWidth, h = MapCustomColliderController::chunkMapHeight;
    const engine::Vector3 origin = MapCustomColliderController::startChunkPos;
    auto columnOf = [&](float x) { return static_cast<int32_t>(std::floor((x - origin.x) / w)); };
    auto rowOf = [&](float y) { return static_cast<int32_t>(std::floor((y - origin.y) / h)); };
    int32_t column = columnOf(p.x), row = rowOf(p.y);
    if (!HasChunk(maps, column, row)) {
        column = columnOf(followed.x);
        row = rowOf(followed.y);
        if (!HasChunk(maps, column, row)) return p;
        // The view catches up with a warp: it starts on the chunk the followed point stands on.
        p.x = std::clamp(p.x, origin.x + static_cast<float>(column) * w, origin.x + static_cast<float>(column + 1) * w);
        p.y = std::clamp(p.y, origin.y + static_cast<float>(row) * h, origin.y + static_cast<float>(row + 1) * h);
    }
    const float left = origin.x + static_cast<float>(column) * w, right = left + w;
    const float bottom = origin.y + static_cast<float>(row) * h, top = bottom + h;
    if (p.x - hx < left && !HasChunk(maps, column - 1, row)) p.x = left + hx;
    if (p.x + hx > right && !HasChunk(maps, column + 1, row)) p.x = right - hx;
    if (p.y - hy < bottom && !HasChunk(maps, column, row - 1)) p.y = bottom + hy;
    if (p.y + hy > top && !HasChunk(maps, column, row + 1)) p.y = top - hy;
    const int32_t sx = p.x - hx < left ? -1 : (p.x + hx > right ? 1 : 0);
    const int32_t sy = p.y - hy < bottom ? -1 : (p.y + hy > top ? 1 : 0);
    if (sx != 0 && sy != 0 && !HasChunk(maps, column + sx, row + sy)) {
        const float intoX = sx < 0 ? left - (p.x - hx) : p.x + hx - right;
        const float intoY = sy < 0 ? bottom - (p.y - hy) : p.y + hy - top;
        if (intoX <= intoY)
            p.x = sx < 0 ? left + hx : right - hx;
        else
            p.y = sy < 0 ? bottom + hy : top - hy;
    }
    return p;
}

// The stage's weather plays on the camera, which follows the player over it.
[[maybe_unused]] const bool weatherInstalled = (
    MapCustomColliderController::playWeatherEffects =
        [](int32_t weatherType) {
            if (CameraMMO2D* camera = CameraMMO2D::Instance()) camera->PlayWeather(weatherType);
        },
    true);

}  // namespace

CameraMMO2D* CameraMMO2D::Instance() {
    engine::Ref<CameraMMO2D>& slot = InstanceSlot();
    if (!slot)
        if (engine::Camera* camera = engine::Camera::main()) slot = camera->GetComponent<CameraMMO2D>();
    return slot.get();
}

void CameraMMO2D::ResetForTests() { InstanceSlot() = nullptr; }

Vector2 CameraMMO2D::GetScreenSize() {
    return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}

void CameraMMO2D::FitViewport() {
    const Vector2 screen = GetScreenSize();
    if (screen.x <= 0.0f || screen.y <= 0.0f) return;
    const float aspect = screen.x / screen.y;
    auto* camera = GetComponent<engine::Camera>();
    GameScreens* ui = GameScreens::Installed();
    if (aspect > PortraitAspect) {
        // A centred portrait strip with empty bars left and right.
        const float w = PortraitAspect / aspect;
        if (camera) camera->rect = engine::Rect((1.0f - w) * 0.5f, 0.0f, w, 1.0f);
        halfExtents = DefaultHalfExtents;
        if (ui) ui->FitUIRoot(PortraitAspect);
    } else {
        if (camera) camera->rect = engine::Rect(0.0f, 0.0f, 1.0f, 1.0f);
        halfExtents.x = screen.x * (DefaultHalfExtents.y / screen.y);
        if (ui) ui->FitUIRoot(0.0f);
    }
    lastScreenSize = screen;
}

void CameraMMO2D::FollowTarget(const engine::Transform& target) {
    const Vector2 at(target.position());
    FollowTarget(target, engine::Rect(at.x, at.y, 0, 0));
}

void CameraMMO2D::FollowTarget(const engine::Transform& target, const engine::Rect& shown) {
    const engine::Vector3 current = transform()->position();
    const Vector2 desired = Vector2(target.position()) + cameraOffset;
    const float t = engine::Mathf::Clamp01(engine::Time::deltaTime() * damp);
    Vector2 p = Vector2::Lerp(Vector2(current), desired, t);
    const Vector2 free = p;
    const float hx = halfExtents.x;
    const float hy = halfExtents.y;
    if (StageManager::Instance().IsStageMode()) {
        if (p.x + hx > stageCameraBoundMaxX)
            p.x = stageCameraBoundMaxX - hx;
        else if (p.x - hx < stageCameraBoundMinX)
            p.x = stageCameraBoundMinX + hx;
        if (p.y + hy > stageCameraBoundMaxY)
            p.y = stageCameraBoundMaxY - hy;
        else if (p.y - hy < stageCameraBoundMinY)
            p.y = stageCameraBoundMinY + hy;
        // The open world has maps on some of its chunks only: the view stays on them.
        p = KeepOnChunks(p, Vector2(target.position()), hx, hy);
    } else if (const auto& map = MapCustomColliderController::Instance().currentFieldMapInfo;
               map && map->mapEvent && !map->mapEvent->ignoreCameraBound) {
        const engine::Rect& b = map->mapEvent->mapBounds;
        p.x = Bound(p.x, hx, b.xMin(), b.xMax(), b.center().x);
        // A map too low for the view keeps the offset below its centre; the x rule has none.
        p.y = Bound(p.y, hy, b.yMin(), b.yMax(), b.center().y + cameraOffset.y);
    }
    p = GiveWayToCovered(p, free - p, shown);
    transform()->SetPosition({p.x, p.y, current.z});
}

Vector2 CameraMMO2D::GiveWayToCovered(Vector2 p, Vector2 held, const engine::Rect& shown) const {
    // Away from the edges the followed one stands in the middle, clear of everything.
    if (!coveredParts || (std::fabs(held.x) < 1e-4f && std::fabs(held.y) < 1e-4f)) return p;
    const float w = 2.0f * halfExtents.x, h = 2.0f * halfExtents.y;
    // Past the view's own edges nothing shows either.
    std::vector<engine::Rect> parts = {{0, 1, 1, 1}, {0, -1, 1, 1}, {-1, 0, 1, 1}, {1, 0, 1, 1}};
    for (const engine::Rect& part : coveredParts()) parts.push_back(part);
    // A move that clears one part may bring another over: a few passes settle it.
    for (int pass = 0, moved = 1; pass < 4 && moved; ++pass) {
        moved = 0;
        for (const engine::Rect& part : parts) {
            const float x0 = p.x - halfExtents.x + part.xMin() * w, x1 = p.x - halfExtents.x + part.xMax() * w;
            const float y0 = p.y - halfExtents.y + part.yMin() * h, y1 = p.y - halfExtents.y + part.yMax() * h;
            if (shown.xMax() <= x0 || shown.xMin() >= x1 || shown.yMax() <= y0 || shown.yMin() >= y1) continue;
            // The view moves only the way the map's edge held it back, and no further than that: the followed one then
            // shows just below, beside or above the part, as it would away from the edge.
            // As far as the room allows this frame: the view catches up over the next ones as it follows.
            // The way that needs the shorter move is taken, however little room it has this frame.
            float best = 0, need = 0;
            bool alongY = false;
            auto consider = [&](float move, float room, bool y) {
                if (move == 0 || room == 0 || (move > 0) != (room > 0)) return;
                if (need == 0 || std::fabs(move) < std::fabs(need)) {
                    need = move;
                    best = std::fabs(move) > std::fabs(room) ? room : move;
                    alongY = y;
                }
            };
            consider(shown.yMax() - y0, held.y, true);
            consider(shown.yMin() - y1, held.y, true);
            consider(shown.xMax() - x0, held.x, false);
            consider(shown.xMin() - x1, held.x, false);
            if (best == 0) continue;
            moved = 1;
            if (alongY) {
                p.y += best;
                held.y -= best;
            } else {
                p.x += best;
                held.x -= best;
            }
        }
    }
    return p;
}

void CameraMMO2D::Start() {
    FitViewport();
    screenCheckTimer = 0.0f;
    if (weatherParticles.empty()) CreateWeatherParticles();
}

void CameraMMO2D::CreateWeatherParticles() {
    weatherParticles.assign(static_cast<size_t>(WeatherType::snow_2) + 1, nullptr);
    engine::Scene* scene = gameObject()->scene();
    if (!scene) return;
    for (int type = static_cast<int>(WeatherType::rain_1); type <= static_cast<int>(WeatherType::snow_2); ++type) {
        engine::GameObject* go = scene->CreateGameObject("Weather_" + std::to_string(type), transform());
        go->transform()->SetLocalPosition({0, 0, 10});
        auto* effect = go->AddComponent<engine::ParticleEmitter>();
        const bool heavy =
            type == static_cast<int>(WeatherType::rain_2) || type == static_cast<int>(WeatherType::snow_2);
        if (type <= static_cast<int>(WeatherType::rain_2))
            effect->ConfigureRain(heavy);
        else
            effect->ConfigureSnow(heavy);
        // Over the whole view, a little above it so that the drops fall in.
        effect->shapeSize = {halfExtents.x * 2 + 4, halfExtents.y * 2 + 8};
        effect->sortingLayerName = "Effect";
        effect->sortingOrder = 100;
        effect->seed = type;
        weatherParticles[static_cast<size_t>(type)] = effect;
    }
    PlayWeather(MapCustomColliderController::Instance().currentWeatherType);
}

void CameraMMO2D::PlayWeather(int32_t weatherType) {
    for (size_t i = 0; i < weatherParticles.size(); ++i) {
        engine::ParticleEmitter* effect = weatherParticles[i].get();
        if (!effect) continue;
        if (static_cast<int32_t>(i) == weatherType)
            effect->Play();
        else
            effect->Stop();
    }
}

void CameraMMO2D::LateUpdate() {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    const engine::Transform* target = player->transform();
    if (StageManager::Instance().IsAutoModeStage() && player->state() == EntityState::DEAD) {
        target = FirstLivingSummon(*player);
        if (!target) return;
    }
    screenCheckTimer += engine::Time::deltaTime();
    if (screenCheckTimer > 1.0f) {
        screenCheckTimer = 0.0f;
        if (GetScreenSize() != lastScreenSize) FitViewport();
    }
    // The tamer shows as its sprite's foot and its name above it, with a little room around them. Its summons may
    // stand past the edge: the view does not follow them out of the map.
    const Vector2 at(target->position());
    engine::Rect shown(at.x - 0.5f, at.y, 1.0f, 1.0f);
    if (target == player->transform() && player->nameOverlay && player->nameOverlay->isActiveAndEnabled()) {
        const engine::Rect name = player->nameOverlay->WorldRect();
        const float x0 = std::min(shown.xMin(), name.xMin()), y0 = std::min(shown.yMin(), name.yMin());
        shown =
            engine::Rect(x0, y0, std::max(shown.xMax(), name.xMax()) - x0, std::max(shown.yMax(), name.yMax()) - y0);
    }
    constexpr float room = 0.3f;
    shown = engine::Rect(shown.x - room, shown.y - room, shown.width + 2 * room, shown.height + 2 * room);
    FollowTarget(*target, shown);
}

void CameraMMO2D::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("cameraOffset", cameraOffset);
    v.Field("damp", damp);
    v.Field("fullScreenEffectParent", fullScreenEffectParent);
}

}  // namespace game
