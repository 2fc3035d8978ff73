/*
 * Supplies one lazily built instance per type. InstanceOf takes the slot for its type and fills it
 * on first use, so the type needs a default constructor.
 */
#include <algorithm>
#include <memory>

#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/core/player/player.hpp"
#include "game/missions/util/game_util.hpp"
#include "game/monsters/monster.hpp"
#include "game/monsters/scriptable_custom_monster.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/monsters/summon.hpp"
#include "game/stage/nav_mesh_agent_2d.hpp"
#include "game/stage/spawners/uce_area_mob_spawner.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/ui/stand_ins/absent_screens.hpp"

namespace game {
namespace {

// Each T gets its own static slot. It is returned by reference, so resetting it destroys the
// instance and the next InstanceOf builds a fresh one; references taken earlier then dangle.
template <typename T>
std::unique_ptr<T>& SlotOf() {
    static std::unique_ptr<T> instance;
    return instance;
}

template <typename T>
T& InstanceOf() {
    auto& slot = SlotOf<T>();
    if (!slot) slot = std::make_unique<T>();
    return *slot;
}

}  // namespace

}  // namespace game
