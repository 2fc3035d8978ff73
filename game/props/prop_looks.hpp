#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene.hpp"
#include "game/data/sprite_ref.hpp"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

class Prop;
class SpriteAnimationList;

// The world objects of the breakable and usable props, built in code as the map's other objects are: a trigger
// the player walks into, the pictures and animations each prop switches, and a speech bubble over it. Each returns
// the prop's root object, active.
engine::GameObject* BuildPropBoxObject(engine::Scene& scene, engine::Transform* parent, engine::Vector2 at,
                                       int propIntKey);
engine::GameObject* BuildPropSignObject(engine::Scene& scene, engine::Transform* parent, engine::Vector2 at,
                                        const std::string& messageKey);
engine::GameObject* BuildPropItemObject(engine::Scene& scene, engine::Transform* parent, engine::Vector2 at);
engine::GameObject* BuildPropSkillItemObject(engine::Scene& scene, engine::Transform* parent, engine::Vector2 at);

// The parts the builders share. The root starts inactive so that its components wake once every field is set.
engine::GameObject* PropLookRoot(engine::Scene& scene, engine::Transform* parent, engine::Vector2 at, const char* name,
                                 float triggerRadius);
engine::SpriteRenderer* PropLookPicture(engine::Scene& scene, engine::GameObject* owner, const char* name,
                                        const std::string& sprite, int order);
void AddPropBubble(Prop& prop, float height);
std::vector<SpriteRef> PropFrames(std::initializer_list<const char*> names);
// Row 0 the struck wobble, row 1 the opening or breaking; one renderer draws both.
SpriteAnimationList* PropLookAnimations(engine::GameObject* go, engine::SpriteRenderer* renderer,
                                        std::vector<SpriteRef> hit, std::vector<SpriteRef> open);

// A prop struck open like a box: its root's name, its picture, the frames of its two animation rows, the names
// of the objects shown while it is whole and once it is broken, and the height of its bubble.
struct BoxLikePropLook {
    const char* name;
    const char* sprite;
    std::vector<SpriteRef> hit;
    std::vector<SpriteRef> open;
    const char* whole;
    const char* broken;
    float bubbleHeight;
};

// Builds a box-like prop whose component T has `ani_boxOpen`, `obj_enableBox` and `obj_disableBox`; `setup` sets
// the component's own fields before its parts are made.
template <typename T, typename Setup>
engine::GameObject* BuildBoxLikePropObject(engine::Scene& scene, engine::Transform* parent, engine::Vector2 at,
                                           const BoxLikePropLook& look, Setup&& setup) {
    engine::GameObject* go = PropLookRoot(scene, parent, at, look.name, 1.2f);
    engine::SpriteRenderer* picture = PropLookPicture(scene, go, "Render", look.sprite, 0);
    T* prop = go->AddComponent<T>();
    setup(*prop);
    prop->ani_boxOpen = PropLookAnimations(go, picture, look.hit, look.open);
    prop->obj_enableBox = scene.CreateGameObject(look.whole, go->transform());
    prop->obj_disableBox = scene.CreateGameObject(look.broken, go->transform());
    AddPropBubble(*prop, look.bubbleHeight);
    go->SetActive(true);
    return go;
}

template <typename T>
engine::GameObject* BuildBoxLikePropObject(engine::Scene& scene, engine::Transform* parent, engine::Vector2 at,
                                           const BoxLikePropLook& look) {
    return BuildBoxLikePropObject<T>(scene, parent, at, look, [](T&) {});
}

}  // namespace game
