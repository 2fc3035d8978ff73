/*
 * Keeps one pooled dot for each registered entity and moves the dots around a fixed marker of the
 * local player. OnAddItem and OnRemoveItem change the list, and Update goes through it to place,
 * hide or clean up the dots. Colours are not part of that pass: they are set on registration and
 * by RefreshMinimapIconColor. Create builds the whole widget in code, with the switched-off
 * prototype from which the pool copies the dots.
 */
#include "game/stage/ui/ui_minimap_controller.hpp"

#include <cmath>

#include "engine/core/events.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/core/entity/entity.hpp"
#include "game/core/objects/game_object_pool.hpp"
#include "game/core/player/player.hpp"
#include "game/monsters/monster.hpp"
#include "game/monsters/spirit.hpp"
#include "game/monsters/summon.hpp"
#include "game/stage/other_player.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/stage/ui/stage_screens.hpp"
#include "game/stage/ui/ui_minimap_picture.hpp"
#include "game/stage/ui/ui_world_map.hpp"
#include "game/town/npc.hpp"
#include "game/ui/game_ui_manager.hpp"

namespace game {

using engine::Color;
using engine::ui::Controls;

const Color UIMinimapIconItem::white{1, 1, 1, 1};
const Color UIMinimapIconItem::red{1, 0, 0, 1};
const Color UIMinimapIconItem::green{0, 1, 0, 1};
const Color UIMinimapIconItem::blue{13 / 255.0f, 183 / 255.0f, 222 / 255.0f, 1};
const Color UIMinimapIconItem::yellow{1, 187 / 255.0f, 0, 1};
// With zero alpha the dot stays in the list and keeps moving, but cannot be seen.
const Color UIMinimapIconItem::clear{0, 0, 0, 0};

// Compares identity, not kind: two monsters of the same sort are different targets.
bool UIMinimapIconItem::EqualTarget(const Entity* entity) const { return targetEntity.get() == entity; }

// The target has to be stored before the colour is refreshed, since RefreshColor reads it. A null
// entity clears both references and leaves a white dot.
void UIMinimapIconItem::SetMinimapItemInfo(Entity* entity) {
    targetEntity = entity;
    targetTransform = entity ? entity->transform() : nullptr;
    RefreshColor();
}

// Without a target transform this gives the origin, so callers check the target first.
engine::Vector2 UIMinimapIconItem::GetTargetPosition() const {
    return targetTransform ? engine::Vector2(targetTransform->position()) : engine::Vector2{};
}

// Switches a hidden dot back on, which is how one returns after its entity comes into range again.
void UIMinimapIconItem::SetPosition(float x, float y) {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    if (iconTransform) iconTransform->SetLocalPosition({x, y, 0});
}

void UIMinimapIconItem::SetDeactive() {
    if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}

// The first kind that matches decides, so the order of the tests matters. A trainer's dot is
// transparent and other NPCs are green; another player outside PvP is blue in the local player's
// party and white otherwise.
Color UIMinimapIconItem::ColorOf(const Entity* entity) {
    if (!entity) return white;
    if (dynamic_cast<const Monster*>(entity)) return red;
    if (const auto* npc = dynamic_cast<const Npc*>(entity))
        return npc->GetJobType() == NpcJobType::trainer ? clear : green;
    // Without a stage the mode counts as not PvP.
    const bool pvp = StageManager::IsInstance() && StageManager::Instance().IsPvpMode();
    if (dynamic_cast<const Summon*>(entity)) {
        // The mode is tested before ownership, so in PvP a summon's dot is red whoever it belongs
        // to.
        if (pvp) return red;
        if (entity->IsLocalPlayer()) return yellow;
        return entity->IsLocalPlayerParty() ? blue : white;
    }
    if (dynamic_cast<const OtherPlayer*>(entity)) {
        if (pvp) return red;
        if (entity->IsLocalPlayerParty()) return blue;
    }
    return white;
}

// The colour is worked out only when this is called, so a change of party or mode shows after a
// call for the entity.
void UIMinimapIconItem::RefreshColor() {
    if (iconImage) iconImage->color = ColorOf(targetEntity.get());
}

UIMinimapIconItem* UIMinimapController::Find(const Entity* entity) const {
    for (const auto& item : iconItems)
        if (item && item->EqualTarget(entity)) return item.get();
    return nullptr;
}

// Registering an entity twice reuses its dot and refreshes target and colour, so the list holds at
// most one dot per entity. The local player gets none, having the fixed marker, and while there is
// no local player nothing is registered.
void UIMinimapController::OnAddItem(Entity* entity) {
    Player* local = Player::localPlayer.get();
    if (!local || entity == local || !entity) return;
    UIMinimapIconItem* item = Find(entity);
    if (!item) {
        engine::GameObject* dot = GameObjectPool::Instance()->Spawn(originalItem.get(), pointParent.get());
        item = dot ? dot->GetComponent<UIMinimapIconItem>() : nullptr;
        if (!item) return;
        // A copy of the prototype finds its own dot.
        item->iconTransform = dot->transform();
        item->iconImage = dot->GetComponent<engine::ui::Image>();
        iconItems.emplace_back(item);
    }
    item->SetMinimapItemInfo(entity);
}

// The dot goes back to the pool under the prototype's name, and an entry whose dot is already gone
// is just dropped. Erasing shifts the later entries down, so a caller looping by index must stop
// or adjust.
void UIMinimapController::ReturnDot(size_t index) {
    UIMinimapIconItem* item = iconItems[index].get();
    if (item && originalItem && GameObjectPool::IsInstance())
        GameObjectPool::Instance()->Despawn(originalItem->name, item->gameObject());
    iconItems.erase(iconItems.begin() + static_cast<std::ptrdiff_t>(index));
}

void UIMinimapController::OnRemoveItem(Entity* entity) {
    if (entity == Player::localPlayer.get()) return;
    for (size_t i = 0; i < iconItems.size(); ++i)
        if (iconItems[i] && iconItems[i]->EqualTarget(entity)) {
            // Leaving at once is enough, as an entity has one dot, and needed, as the indices have
            // just shifted.
            ReturnDot(i);
            return;
        }
}

void UIMinimapController::RefreshMinimapIconColor(Entity* entity) {
    if (UIMinimapIconItem* item = Find(entity)) item->RefreshColor();
}

void UIMinimapController::OnClickMinimap() {
    if (auto* worldMap = StageScreens::Get().worldMap.get()) worldMap->Open();
}

// Without a local player there is no centre to measure from, so the dots stay as they are.
void UIMinimapController::RefreshIcons() {
    Player* local = Player::localPlayer.get();
    if (!local) return;
    const engine::Vector2 p(local->transform()->position());
    for (size_t i = 0; i < iconItems.size(); ++i) {
        UIMinimapIconItem* item = iconItems[i].get();
        // One vanished entity is cleaned up per frame; the dots after it move on the next one.
        if (!item || !item->targetEntity) {
            ReturnDot(i);
            return;
        }
        const engine::Vector2 t = item->GetTargetPosition();
        // With the default ranges, 20 world units become 64 on the minimap: an entity 5 to the
        // right and 10 below lands at (16, -32). Each axis is tested alone, so the area is a
        // square; 21 units off on either one hides the dot. Dead entities are hidden but keep
        // their dot, so they show again if their state changes. The world ranges are divisors and
        // must not be zero.
        const float dx = t.x - p.x, dy = t.y - p.y;
        if (item->targetEntity->state() == EntityState::DEAD || std::fabs(dx) > worldRangeX ||
            std::fabs(dy) > worldRangeY)
            item->SetDeactive();
        else
            item->SetPosition(dx / worldRangeX * minimapRangeX, dy / worldRangeY * minimapRangeY);
    }
}

// Can run over entities that are already registered, because OnAddItem finds their dots again.
void UIMinimapController::RegisterPresent(engine::Scene& scene) {
    for (engine::GameObject* root : scene.GetRootGameObjects()) {
        if (!root->activeInHierarchy()) continue;
        for (Entity* e : root->GetComponentsInChildren<Entity>(false)) {
            // NPCs register once their record is set; spirits never take a dot.
            const auto* npc = dynamic_cast<const Npc*>(e);
            const bool registers = npc ? npc->npcInfo != nullptr : dynamic_cast<const Spirit*>(e) == nullptr;
            if (registers) OnAddItem(e);
        }
    }
}

void UIMinimapController::Update() {
    // The dots' parent is switched back on if something turned it off; otherwise the dots would be
    // placed but not seen.
    if (pointParent && !pointParent->gameObject()->activeInHierarchy()) pointParent->gameObject()->SetActive(true);
    RefreshIcons();
}

// The dots themselves are not visited: the list is filled at run time by OnAddItem.
void UIMinimapController::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("playerIconTrans", playerIconTrans);
    v.Field("pointParent", pointParent);
    v.Field("originalItem", originalItem);
    v.Field("worldRangeX", worldRangeX);
    v.Field("worldRangeY", worldRangeY);
    v.Field("minimapRangeX", minimapRangeX);
    v.Field("minimapRangeY", minimapRangeY);
}

UIMinimapController* UIMinimapController::Create(engine::Transform* parent) {
    // The button's listener is stored by method name, so the name is registered before it is used.
    engine::MethodRegistry::Register<UIMinimapController>("OnClickMinimap", &UIMinimapController::OnClickMinimap);
    engine::GameObject* root = Controls::CreateUIObject("UIMinimapController", parent);
    Controls::Place(root, {1, 1}, {1, 1}, {1, 1}, {Size, Size}, {-12, -96});
    auto* minimap = root->AddComponent<UIMinimapController>();
    // The frame is the touch area; the dots sit over a dark square with the field's colour.
    engine::ui::Image* frame = Controls::CreateImage(root->transform(), "frame", Color(0.08f, 0.1f, 0.08f, 0.85f));
    Controls::Place(frame->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* button = frame->gameObject()->AddComponent<engine::ui::Button>();
    button->onClick.AddPersistentListener(minimap, "OnClickMinimap");
    engine::ui::Image* ground = Controls::CreateImage(frame->transform(), "ground", Color(0.24f, 0.42f, 0.2f, 0.9f));
    Controls::Place(ground->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-8, -8});
    // The ground lies over the frame and would otherwise take the taps meant for the frame's
    // button.
    ground->raycastTarget = false;
    // Under the dots, the map around the player.
    UIMinimapPicture::Create(ground->transform(), minimap);
    // Made after the ground so that the dots are drawn above the map picture. Its anchor is the
    // centre, so a dot's local position is its offset from the player.
    engine::GameObject* points = Controls::CreateUIObject("pointParent", frame->transform());
    Controls::Place(points, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0});
    minimap->pointParent = points->transform();
    // The dot's prototype stays switched off beside the points; the pool copies it.
    engine::GameObject* proto = Controls::CreateUIObject("MinimapIconItem", root->transform());
    Controls::Place(proto, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {8, 8});
    engine::ui::Image* dot = proto->AddComponent<engine::ui::Image>();
    dot->SetSprite(engine::LoadSprite("sprites/props#dot"));
    dot->raycastTarget = false;
    auto* item = proto->AddComponent<UIMinimapIconItem>();
    // These references point at the prototype's own parts, which is why OnAddItem sets them again
    // on each copy.
    item->iconTransform = proto->transform();
    item->iconImage = dot;
    proto->SetActive(false);
    minimap->originalItem = proto;
    // This marker stays at the centre: the dots and the picture move instead.
    engine::ui::Image* me = Controls::CreateImage(frame->transform(), "playerIcon", Color(1, 1, 1, 1),
                                                  engine::LoadSprite("sprites/props#dot"));
    Controls::Place(me->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {12, 12});
    me->color = UIMinimapIconItem::yellow;
    me->raycastTarget = false;
    minimap->playerIconTrans = me->transform();
    return minimap;
}

}  // namespace game
