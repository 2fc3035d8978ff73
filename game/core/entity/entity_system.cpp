/*
 * Steps actors from two lists of raw pointers: all_ holds each registered actor once, inside_
 * those that counted as near the local player when last tested. Update walks inside_ for the frame
 * steps. LateUpdate first retests the actors and rebuilds inside_ if the local player's check flag
 * is set, then runs the late steps, wakes resting components and arranges the names. A step may
 * add or remove actors, so removals during a pass blank their entries, and Compact closes the gaps
 * once the pass is over.
 */
#include "game/core/entity/entity_system.hpp"

#include <algorithm>

#include "engine/core/scene.hpp"
#include "game/core/entity/entity.hpp"
#include "game/core/entity/name_label_layout.hpp"
#include "game/core/player/player.hpp"

namespace game {
namespace {

// Counts a pass so removals during it only clear their entries.
class PassGuard {
public:
    explicit PassGuard(int& depth) : depth_(depth) { ++depth_; }
    ~PassGuard() { --depth_; }
    // A copy would lower the count a second time, and a removal could then erase from a list still
    // being walked.
    PassGuard(const PassGuard&) = delete;
    PassGuard& operator=(const PassGuard&) = delete;

private:
    int& depth_;
};

}  // namespace

// Actors still registered drop their back pointer, which would otherwise dangle.
EntitySystem::~EntitySystem() {
    for (Entity* e : all_)
        if (e) e->system_ = nullptr;
}

EntitySystem* EntitySystem::Get() {
    engine::Scene& scene = engine::SceneManager::GetPersistentScene();
    if (auto* system = scene.GetService<EntitySystem>()) return system;
    auto* system = scene.AdoptSystem(std::make_unique<EntitySystem>());
    // Registering the service lets the next call find this system instead of making a second one.
    scene.SetService<EntitySystem>(system);
    return system;
}

void EntitySystem::Add(Entity* entity) {
    if (!entity || std::find(all_.begin(), all_.end(), entity) != all_.end()) return;
    all_.push_back(entity);
    entity->system_ = this;
    if (entity->IsPlayerInsideRange()) inside_.push_back(entity);
}

void EntitySystem::Remove(Entity* entity) {
    if (!entity) return;
    entity->system_ = nullptr;
    auto clear = [&](std::vector<Entity*>& list, bool counted) {
        auto it = std::find(list.begin(), list.end(), entity);
        if (it == list.end()) return;
        // Erasing during a pass would shift later entries down: with entry 2 erased while i is 2,
        // the old entry 3 moves to 2 and ++i skips it.
        if (passDepth_ > 0) {
            *it = nullptr;
            // Only gaps in all_ are counted, because entityCount() subtracts them from the size;
            // insideCount() skips nulls itself.
            if (counted) ++holes_;
        } else {
            list.erase(it);
        }
    };
    clear(all_, true);
    clear(inside_, false);
}

void EntitySystem::Refresh(Entity* entity) {
    if (!entity || !entity->IsPlayerInsideRange()) return;
    if (std::find(inside_.begin(), inside_.end(), entity) == inside_.end()) inside_.push_back(entity);
}

void EntitySystem::RestUntilCheckFrame(engine::Component* component) {
    if (!component || component->isResting()) return;
    component->RestUntilMoved(nullptr);
    // Listed only if the rest took effect; a component already resting for another reason was
    // turned away above.
    if (component->isResting()) restingUntilCheck_.emplace_back(component);
}

size_t EntitySystem::insideCount() const {
    return static_cast<size_t>(std::count_if(inside_.begin(), inside_.end(), [](Entity* e) { return e != nullptr; }));
}

void EntitySystem::RebuildInside() {
    inside_.clear();
    for (Entity* e : all_)
        if (e && e->IsPlayerInsideRange()) inside_.push_back(e);
}

void EntitySystem::Compact() {
    if (passDepth_ > 0) return;
    if (holes_ > 0) {
        std::erase(all_, nullptr);
        holes_ = 0;
    }
    std::erase(inside_, nullptr);
}

void EntitySystem::Update(double) {
    {
        // The inner block ends the guard before Compact, which does nothing while a pass is
        // counted.
        PassGuard guard(passDepth_);
        Player* local = Player::localPlayer.get();
        if (local != lastLocal_.get()) {
            lastLocal_ = local;
            RebuildInside();
        }
        // By index: a step may enable further actors, which join the end of the list.
        for (size_t i = 0; i < inside_.size(); ++i) {
            // The pointer is copied out, since a step that adds an actor may reallocate the
            // vector.
            Entity* e = inside_[i];
            if (e && e->started_) e->FrameUpdate();
        }
    }
    Compact();
}

void EntitySystem::LateUpdate(double dt) {
    {
        PassGuard guard(passDepth_);
        const Player* local = Player::localPlayer.get();
        if (local && local->isCheckPlayerInsideFrame) {
            for (size_t i = 0; i < all_.size(); ++i) {
                Entity* e = all_[i];
                if (!e || !e->started_) continue;
                e->RefreshPlayerInside();
                e->RefreshAgentCrowd();
                if (!e->IsPlayerInsideRange()) e->RefreshAgentSpeed();
            }
            RebuildInside();
        }
        for (size_t i = 0; i < inside_.size(); ++i) {
            Entity* e = inside_[i];
            if (e && e->started_) e->FrameLateUpdate();
        }
        // The local player's step above sets the flag that the next frame's late steps read: those at rest until
        // then join that frame.
        local = Player::localPlayer.get();
        if (local && local->isCheckPlayerInsideFrame && !restingUntilCheck_.empty()) {
            // Swapped out first, so a component that asks to rest again while being woken joins
            // the fresh list, not the one being walked.
            std::vector<engine::Ref<engine::Component>> waking;
            waking.swap(restingUntilCheck_);
            for (auto& c : waking)
                if (c) c->Wake();
        }
        // After every actor has moved this frame: names and bubbles kept apart where the actors crowd.
        NameLabelLayout::Arrange(inside_, dt);
    }
    Compact();
}

}  // namespace game
