/*
 * Assembles props out of scene objects in a fixed order: an inactive root with its trigger, then
 * the component, pictures and speech bubble, and activation last. Box and sign share one template
 * and differ only in their look and in the field their setup sets. The other two builders wire
 * their parts by hand. Sorting orders within a prop decide what covers what, from the shadow at -1
 * to an icon at 2.
 */
#include "game/props/prop_looks.hpp"

#include <vector>

#include "engine/assets/game_object_template.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/core/animation/sprite_animation.hpp"
#include "game/core/entity/speech_bubble_controller.hpp"
#include "game/props/prop_box.hpp"
#include "game/props/prop_item.hpp"
#include "game/props/prop_sign.hpp"
#include "game/props/prop_skill_item.hpp"

namespace game {

engine::GameObject* PropLookRoot(engine::Scene& scene, engine::Transform* parent, engine::Vector2 at, const char* name,
                                 float triggerRadius) {
    engine::GameObject* go = scene.CreateGameObject(name, parent);
    go->SetActive(false);
    go->transform()->SetPosition({at.x, at.y, 0});
    auto* trigger = go->AddComponent<engine::CircleCollider2D>();
    trigger->SetRadius(triggerRadius);
    // As a trigger the circle reports contact without blocking movement.
    trigger->SetTrigger(true);
    return go;
}

engine::SpriteRenderer* PropLookPicture(engine::Scene& scene, engine::GameObject* owner, const char* name,
                                        const std::string& sprite, int order) {
    engine::GameObject* go = scene.CreateGameObject(name, owner->transform());
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    // An empty name leaves the renderer without a picture, for props whose component chooses it
    // later.
    if (!sprite.empty()) r->SetSprite(sprite);
    r->sortingLayerName = "Character";
    r->sortingOrder = order;
    return r;
}

void AddPropBubble(Prop& prop, float height) {
    // Has to come before the template is loaded, since reading the template needs its component
    // types to be registered.
    SpeechBubbleController::RegisterComponents();
    const auto* tmpl = engine::Resources::Load<engine::GameObjectTemplate>(std::string("templates/") +
                                                                           SpeechBubbleController::TemplatePath);
    // Without the template the prop is still built and its speechBubble stays unset.
    if (!tmpl) return;
    engine::GameObject* bubble = engine::Instantiate(*tmpl, prop.transform());
    bubble->transform()->SetLocalPosition({0, height, 0});
    prop.speechBubble = bubble->GetComponent<SpeechBubbleController>();
}

std::vector<SpriteRef> PropFrames(std::initializer_list<const char*> names) {
    std::vector<SpriteRef> out;
    // Each name picks one sprite of the shared sheet: box_hit becomes sprites/props#box_hit.
    for (const char* n : names) out.push_back({std::string("sprites/props#") + n});
    return out;
}

// Row 0 the struck wobble, row 1 the opening or breaking; one renderer draws both.
SpriteAnimationList* PropLookAnimations(engine::GameObject* go, engine::SpriteRenderer* renderer,
                                        std::vector<SpriteRef> hit, std::vector<SpriteRef> open) {
    auto* list = go->AddComponent<SpriteAnimationList>();
    list->rendererComponent = renderer;
    SpriteAnimationInfo wobble;
    wobble.sprites = std::move(hit);
    wobble.playTime = 0.2f;
    // Neither row loops. PropBox waits for row 0 to finish before it sets the resting frame, and
    // its Update holds back its check for as long as an animation plays.
    wobble.isLoop = false;
    SpriteAnimationInfo opening;
    opening.sprites = std::move(open);
    opening.playTime = 0.45f;
    opening.isLoop = false;
    // The order is a contract: PropBox addresses these rows by number, 0 when a strike does not
    // open it and 1 when it opens.
    list->infos = {wobble, opening};
    return list;
}

engine::GameObject* BuildPropBoxObject(engine::Scene& scene, engine::Transform* parent, engine::Vector2 at,
                                       int propIntKey) {
    const BoxLikePropLook look{"PropBox",
                               "sprites/props#box_closed",
                               PropFrames({"box_hit", "box_closed"}),
                               PropFrames({"box_closed", "box_half", "box_open"}),
                               "Closed",
                               "Opened",
                               1.4f};
    // The key is set while the root is still inactive, so it is in place when OnEnable asks the
    // player about this box. Capturing by reference is fine because the setup runs within this
    // call.
    return BuildBoxLikePropObject<PropBox>(scene, parent, at, look, [&](PropBox& box) { box.PropIntKey = propIntKey; });
}

engine::GameObject* BuildPropSignObject(engine::Scene& scene, engine::Transform* parent, engine::Vector2 at,
                                        const std::string& messageKey) {
    const BoxLikePropLook look{"PropSign",
                               "sprites/props#sign",
                               PropFrames({"sign_hit", "sign"}),
                               PropFrames({"sign", "sign_hit", "sign_broken"}),
                               "Whole",
                               "Broken",
                               1.6f};
    // The message key is likewise set before the sign's component wakes.
    return BuildBoxLikePropObject<PropSign>(scene, parent, at, look,
                                            [&](PropSign& sign) { sign.messageKey = messageKey; });
}

// Builds only the shell. The pictures are empty and the definition is null until
// PropItem::Initialize is called, and strikes are ignored until then.
engine::GameObject* BuildPropItemObject(engine::Scene& scene, engine::Transform* parent, engine::Vector2 at) {
    engine::GameObject* go = PropLookRoot(scene, parent, at, "PropItem", 1.0f);
    auto* item = go->AddComponent<PropItem>();
    item->sp_shadow = PropLookPicture(scene, go, "Shadow", "sprites/common#shadow", -1);
    item->sp_prop = PropLookPicture(scene, go, "Render", "", 0);
    engine::GameObject* flash = scene.CreateGameObject("Hit", go->transform());
    // The flash is a slightly larger, reddish copy drawn over the prop. Its renderer sits under
    // this object, so it takes on the scale and is switched together with it by SetHitFlash.
    flash->transform()->SetLocalScale({1.1f, 1.1f, 1});
    item->obj_hitProp = flash;
    item->sp_hitProp = PropLookPicture(scene, flash, "HitRender", "", 1);
    item->sp_hitProp->color = {1, 0.7f, 0.7f, 1};
    // This is the trigger made by PropLookRoot; handing it to the item lets ShowParts turn off
    // contact while the item is depleted.
    item->collider2D = go->GetComponent<engine::CircleCollider2D>();
    AddPropBubble(*item, 1.4f);
    go->SetActive(true);
    return go;
}

engine::GameObject* BuildPropSkillItemObject(engine::Scene& scene, engine::Transform* parent, engine::Vector2 at) {
    engine::GameObject* go = PropLookRoot(scene, parent, at, "PropSkillItem", 1.2f);
    PropLookPicture(scene, go, "Stand", "sprites/props#food_stand", 0);
    auto* stand = go->AddComponent<PropSkillItem>();
    engine::GameObject* icon = scene.CreateGameObject("Icon", go->transform());
    // The offset is on the parent object, so the icon's renderer follows it and both can be moved
    // or hidden as one. Order 2 keeps the icon in front of the stand at 0.
    icon->transform()->SetLocalPosition({0, 0.9f, 0});
    stand->obj_icon = icon;
    stand->sp_icon = PropLookPicture(scene, icon, "IconRender", "", 2);
    AddPropBubble(*stand, 1.8f);
    go->SetActive(true);
    return go;
}

}  // namespace game
