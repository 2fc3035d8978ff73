/*
 * Steps a townsperson through the frame. Update sets the agent's speed and, for one in view, runs
 * the state machine and turns the facing after the agent's velocity; LateUpdate runs LateStep and
 * then decides whether to rest. isPlayerInside links the two: LateStep renews it on a check frame,
 * and through IsInView it gates state, facing, animation and speech. Derived classes fit in
 * through the virtual state, speed, view and late-step methods.
 */
#include "game/town/base_citizen.hpp"

#include "engine/assets/game_object_template.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/render/text_renderer.hpp"
#include "game/core/animation/animation_controller.hpp"
#include "game/core/entity/entity.hpp"
#include "game/core/entity/entity_system.hpp"
#include "game/core/entity/speech_bubble_controller.hpp"
#include "game/core/game_utils.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/core/player/player.hpp"
#include "game/core/resource_cache.hpp"
#include "game/data/game_util.hpp"
#include "game/town/town_components.hpp"

namespace game {

void BaseCitizen::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("agent", agent);
    v.Field("animationController", animationController);
}

void BaseCitizen::Awake() {
    // References already filled in are kept; the object and its children are searched just for the
    // missing ones.
    if (!agent) agent = GetComponent<NavMeshAgent2D>();
    if (!animationController) animationController = GetComponentInChildren<AnimationController>(true);
    cachedTransform = transform();
    if (animationController) animationController->Initialize(nullptr);
}

void BaseCitizen::OnEnable() {
    if (animationController) animationController->StartFadeInAnimation();
}

void BaseCitizen::Update() {
    // Set ahead of the view test, because the agent of a citizen out of view walks on and needs
    // the right speed too.
    if (agent) agent->SetSpeed(GetMoveSpeed());
    if (!IsInView()) return;
    UpdateState();
    const engine::Vector2 velocity = agent ? agent->velocity() : engine::Vector2{};
    // At a standstill the velocity gives no direction, so the last facing stays.
    if (velocity != engine::Vector2{}) lookDirection = GameUtil::GetFacingDirection(velocity, lookDirection);
}

void BaseCitizen::UpdateState() {
    // Also the fallback: a state without a case is logged and the citizen returns to IDLE.
    EntityState next = EntityState::IDLE;
    switch (_state) {
        case EntityState::IDLE:
            next = UpdateStateIdle();
            break;
        case EntityState::MOVING:
            next = UpdateStateMoving();
            break;
        case EntityState::CASTING:
            next = UpdateStateCasting();
            break;
        case EntityState::DEAD:
            next = UpdateStateDead();
            break;
        default:
            engine::Log::Error("invalid state:" + std::to_string(static_cast<int>(_state)));
            break;
    }
    stateChange(next);
}

void BaseCitizen::LateUpdate() {
    LateStep();
    // Until the next check frame a far citizen's frames would only set the same speed again, and look for a
    // broken path that cannot break before the agent plans a new one (pending) or the meshes change (which
    // wakes everything at rest).
    if (IsInView() || (agent && agent->pathPending())) return;
    if (EntitySystem* system = EntitySystem::Get()) system->RestUntilCheckFrame(this);
}

// The order matters on a check frame: the agent catches up first, so the distance is measured from
// where the citizen really is, and the view test below already uses the fresh result.
void BaseCitizen::LateStep() {
    const Player* local = Player::localPlayer.get();
    if (local && local->isCheckPlayerInsideFrame) {
        // Far away the agent walked on out of the frame steps: the check sees where it has got to.
        if (agent) agent->CatchUp();
        UpdatePlayerInside();
    }
    if (IsInView()) {
        UpdateAnimation();
        UpdateSpeech();
    }
}

// Without a local player the last answer stands, and with it the agent's way of stepping.
void BaseCitizen::UpdatePlayerInside() {
    const Player* local = Player::localPlayer.get();
    if (!local) return;
    isPlayerInside = Entity::CheckPlayerInsideDistance(local, transform()->position());
    // Out of view nobody sees the steps between checks: the agent walks them in one go at the next check.
    if (agent) agent->SetStepsOnRequest(!isPlayerInside);
}

bool BaseCitizen::IsMoving() const {
    if (!agent) return false;
    // A path being replanned counts as movement while the old one is still there. A first path
    // still pending doesn't count by itself; the remaining distance or the velocity must then show
    // it.
    return (agent->pathPending() && agent->hasPath()) || agent->remainingDistance() > agent->stoppingDistance() ||
           agent->velocity() != engine::Vector2{};
}

void BaseCitizen::StopAgent() {
    if (agent) GameUtils::StopAgent(*agent);
}

// Moves the transform and the agent together, as moving one alone would leave them apart. The z is
// kept, since the point has just x and y.
void BaseCitizen::WarpTo(engine::Vector2 point) {
    const engine::Vector3 p = transform()->position();
    transform()->SetPosition({point.x, point.y, p.z});
    StopAgent();
    if (agent) agent->Warp(point);
}

void BaseCitizen::DestroyObject() { engine::Object::Destroy(gameObject()); }

void BaseCitizen::UpdateAnimation() {
    AnimationController* ac = animationController.get();
    if (!ac) return;
    // The flags are rebuilt from nothing each time, so none lingers from the frame before. More
    // than one can be set: a citizen walking in the IDLE state has both move and idle.
    ac->States = {};
    ac->State(AnimationType::move) = IsMoving();
    ac->State(AnimationType::idle) = _state == EntityState::IDLE;
    ac->State(AnimationType::death) = _state == EntityState::DEAD;
    ac->State(AnimationType::hit) = ac->IsHitColorTime();
    ac->ChangeDirection(lookDirection == engine::Vector2::left() ? engine::Vector3(0, 0, 0)
                                                                 : engine::Vector3(0, 180, 0));
    ac->ChangeAnimation(ac->State(AnimationType::death));
    ac->OnUpdate();
}

// Each time the delay runs out, one draw in three leads to speech. With delays of 25 to 35 seconds
// that is roughly one line in 90 seconds, counted in view only, because the timer stands still
// otherwise.
void BaseCitizen::UpdateSpeech() {
    if (speechKeys && !speechKeys->empty()) {
        speechBubbleTimer += engine::Time::deltaTime();
        if (speechBubbleTimer > speechBubbleDelay) {
            speechBubbleTimer = 0;
            speechBubbleDelay = engine::Random::Range(25.0f, 35.0f);
            if (engine::Random::Range(0, 3) == 0) {
                InitilizeSpeechBubble();
                if (speechBubbleController) {
                    const auto& keys = *speechKeys;
                    const std::string& term =
                        keys[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(keys.size())))];
                    ShowSpeechBubble(GameUtil::GetLocalizedText(term), 1.0f);
                }
            }
        }
    }
    // Outside the test for keys, so a bubble opened directly through ShowSpeechBubble is updated
    // as well.
    if (speechBubbleController) speechBubbleController->OnUpdate();
}

// Makes the bubble on first need and reuses it afterwards. If the template can't be loaded the
// reference stays empty, callers skip the speech and the next call tries again. The message's
// sorting is set on every call, for an existing bubble too.
void BaseCitizen::InitilizeSpeechBubble() {
    if (!speechBubbleController) {
        RegisterTownComponents();
        const auto* tmpl =
            ResourceCache::Instance().Load<engine::GameObjectTemplate>(SpeechBubbleController::TemplatePath);
        if (tmpl) {
            engine::Transform* under = animationController ? animationController->transform()->parent() : transform();
            engine::GameObject* bubble = engine::Instantiate(*tmpl, under);
            // Moved under the citizen itself without keeping its world position; the height of 1.5
            // set next is therefore measured from the citizen's origin.
            bubble->transform()->SetParent(transform(), false);
            bubble->transform()->SetLocalPosition({0, 1.5f, 0});
            speechBubbleController = bubble->GetComponent<SpeechBubbleController>();
        }
    }
    if (speechBubbleController && speechBubbleController->Message) {
        speechBubbleController->Message->sortingLayerName = "Default";
        speechBubbleController->Message->sortingOrder = 2;
    }
}

void BaseCitizen::ShowSpeechBubble(const std::string& text, float duration) {
    if (!speechBubbleController) InitilizeSpeechBubble();
    if (speechBubbleController) speechBubbleController->ShowSpeechBubble(text, duration, true);
}

}  // namespace game
