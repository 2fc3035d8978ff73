#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/frame_system.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Component;
}

namespace game {

class Entity;
class Player;

// Steps the actors of every loaded scene. Actors near the local player get their per-frame and late steps every
// frame; far ones are touched only on the check frame, about once a second, when every actor tests its distance
// and has its agent's speed brought up to date. So a crowd of far actors costs the frame next to nothing.
// One per process, in the scene kept across loads; actors register while enabled.
class EntitySystem final : public engine::FrameSystem {
public:
    ~EntitySystem() override;

    // The system, made on first use; null while no scene can hold it.
    static EntitySystem* Get();

    void Add(Entity* entity);
    void Remove(Entity* entity);
    // Steps an actor from the next pass once it counts as near the local player (set up at run time).
    void Refresh(Entity* entity);
    // Takes the component off the frame lists until the frame on which the local player's check flag is set
    // (or until it is woken otherwise): for one with nothing to do between those frames.
    void RestUntilCheckFrame(engine::Component* component);
    size_t entityCount() const { return all_.size() - holes_; }
    size_t insideCount() const;
    // The actors stepped this frame (entries may be null while a pass runs).
    const std::vector<Entity*>& insideActors() const { return inside_; }

    void Update(double dt) override;
    void LateUpdate(double dt) override;

private:
    void RebuildInside();
    void Compact();

    // Entries are cleared (not erased) while a pass runs, and compacted after it.
    std::vector<Entity*> all_;
    std::vector<Entity*> inside_;
    std::vector<engine::Ref<engine::Component>> restingUntilCheck_;
    size_t holes_ = 0;
    int passDepth_ = 0;
    // Followed through a Ref, so a new local player at an old one's address still counts as new.
    engine::Ref<Player> lastLocal_;
};

}  // namespace game
