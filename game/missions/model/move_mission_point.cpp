#include "game/missions/model/move_mission_point.hpp"

#include <cmath>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/player/player.hpp"
#include "game/missions/model/mission_item_kinds.hpp"
#include "game/missions/tables/scriptable_mission_item.hpp"
#include "game/missions/util/game_util.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/ui/tween/tween_controller.hpp"

namespace game {

void MoveMissionPoint::Initialize(int32_t positionIndex_, const MovePositionMissionPointItem& item) {
    positionIndex = positionIndex_;
    childIndex = item.childIndex;
    engine::Transform* t = cachedTransform ? cachedTransform.get() : transform();
    t->SetPosition({item.position.x, item.position.y, 0});
    if (cachedCollider) cachedCollider->SetRadius(item.radius);
    collisionDelegate = nullptr;
}

void MoveMissionPoint::GuideInitialize(const MovePositionMissionPointItem& item, std::function<void()> onReached) {
    Initialize(-1, item);
    collisionDelegate = std::move(onReached);
}

void MoveMissionPoint::OnTriggerEnter2D(engine::Collider2D& other) {
    Player* player = Player::localPlayer.get();
    if (!player || !player->collider || player->collider.get() != &other) return;
    if (collisionDelegate) {
        auto call = collisionDelegate;
        call();
        return;
    }
    // Counting may refresh the markers and the list; both are read again at every step.
    const int32_t group = positionIndex, child = childIndex;
    for (size_t i = 0; i < player->progressMissions.size(); ++i) {
        const auto* move =
            dynamic_cast<const MovePositionMissionItemInfo*>(player->progressMissions[i].MissionItemInfo());
        if (move) move->OnMovePointReached(*player, group, child);
    }
}

void MoveMissionPoint::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("positionIndex", positionIndex);
    v.Field("childIndex", childIndex);
    v.Field("cachedTransform", cachedTransform);
    v.Field("cachedCollider", cachedCollider);
}

MoveMissionPoint* MoveMissionPoint::Create(engine::Transform* parent) {
    engine::Scene* scene = parent ? parent->gameObject()->scene() : &engine::SceneManager::GetActiveScene();
    engine::GameObject* go = scene->CreateGameObject("MoveMissionPoint", parent);
    auto* look = go->AddComponent<engine::SpriteRenderer>();
    look->SetSprite("sprites/mission_marks#move_point");
    look->sortingLayerName = "Character";
    auto* circle = go->AddComponent<engine::CircleCollider2D>();
    circle->SetTrigger(true);
    auto* point = go->AddComponent<MoveMissionPoint>();
    point->cachedTransform = go->transform();
    point->cachedCollider = circle;
    return point;
}

void UIAutoMoveAlarm::Show(engine::Vector2 target) {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    const engine::Vector2 here(player->transform()->position());
    const float distance = engine::Vector2::Distance(target, here);
    if (txt_distance) txt_distance->SetText(engine::Format("{0}M", static_cast<int64_t>(std::floor(distance))));
    if (panel) panel->SetActive(true);
    if (tweenController) {
        tweenController->ResetToBeginning();
        tweenController->PlayForward();
    }
}

void UIAutoMoveAlarm::Close() {
    if (panel) panel->SetActive(false);
}

void UIAutoMoveAlarm::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("panel", panel);
    v.Field("txt_distance", txt_distance);
    v.Field("tweenController", tweenController);
}

UIAutoMoveAlarm* UIAutoMoveAlarm::Create(engine::Transform* parent) {
    using engine::ui::Controls;
    engine::GameObject* root = Controls::CreateUIObject("UIAutoMoveAlarm", parent);
    Controls::Place(root, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {260, 56}, {0, -220});
    auto* alarm = root->AddComponent<UIAutoMoveAlarm>();
    engine::GameObject* panel = Controls::CreateUIObject("panel", root->transform());
    Controls::Place(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    panel->AddComponent<engine::ui::Image>()->color = engine::Color(0, 0, 0, 0.6f);
    engine::ui::Text* text = Controls::CreateText(panel->transform(), "txt_distance", "", 26, engine::Color::white());
    Controls::Place(text->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    alarm->panel = panel;
    alarm->txt_distance = text;
    alarm->tweenController = panel->AddComponent<TweensController>();
    panel->SetActive(false);
    return alarm;
}

void MapCustomColliderController::RefreshMoveMissionPoints(const std::vector<MoveMissionProgress>& list) {
    std::vector<engine::Ref<MoveMissionPoint>> kept;
    auto unset = [&](int32_t group, int32_t child) {
        for (const MoveMissionProgress& entry : list)
            if (entry.item->missionPositionIndex == group && !GameUtil::HasBit(entry.progress, child)) return true;
        return false;
    };
    for (engine::Ref<MoveMissionPoint>& marker : moveMissionPoints) {
        if (!marker) continue;
        if (unset(marker->positionIndex, marker->childIndex))
            kept.push_back(marker);
        else
            engine::Object::Destroy(marker->gameObject());
    }
    moveMissionPoints = std::move(kept);
    const ScriptableMissionItem& table = ScriptableMissionItem::Instance();
    for (const MoveMissionProgress& entry : list) {
        const MovePositionMissionPointInfo* group = table.GetMovePositionPointInfo(entry.item->missionPositionIndex);
        if (!group) continue;
        for (const MovePositionMissionPointItem& p : group->items) {
            if (GameUtil::HasBit(entry.progress, p.childIndex)) continue;
            bool has = false;
            for (const auto& m : moveMissionPoints)
                has = has || (m && m->positionIndex == group->positionIndex && m->childIndex == p.childIndex);
            if (!has) SpawnMoveMissionPoints(group->positionIndex, p.childIndex);
        }
    }
}

void MapCustomColliderController::SpawnMoveMissionPoints(int32_t groupIndex, int32_t childIndex) {
    const MovePositionMissionPointInfo* group = ScriptableMissionItem::Instance().GetMovePositionPointInfo(groupIndex);
    if (!group) return;
    for (const MovePositionMissionPointItem& p : group->items) {
        if (p.childIndex != childIndex) continue;
        engine::Transform* parent = trans_moveMissionPointParent ? trans_moveMissionPointParent.get() : transform();
        MoveMissionPoint* marker = MoveMissionPoint::Create(parent);
        marker->Initialize(groupIndex, p);
        moveMissionPoints.push_back(marker);
        return;
    }
}

}  // namespace game
