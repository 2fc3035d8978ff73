/*
 * Keeps a grey cover image in step with a target image's sprite. The cover is cloned from a
 * template or built by hand, then given its target, after which a per-frame check swaps the grey
 * sprite whenever the target's changes.
 */
#include "game/camera/ui/black_white_image.hpp"

#include "engine/core/component_registry.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_registry.hpp"
#include "game/core/resource_cache.hpp"

namespace game {

// CreateCover calls this each time, so the name check keeps the type from being registered twice.
void BlackWhiteImage::Register() {
    engine::ui::RegisterUiComponents();
    if (!engine::ComponentRegistry::IsRegistered("BlackWhiteImage"))
        engine::ComponentRegistry::Register<BlackWhiteImage>("BlackWhiteImage");
}

// Syncs at once instead of waiting for the next update. A null image stops the syncing and leaves
// the last grey sprite in place.
void BlackWhiteImage::SetTargetImage(engine::ui::Image* image) {
    targetImage = image;
    SyncSprite();
}

// Switches the whole game object, not just the image; the object is looked up on first use and
// kept.
void BlackWhiteImage::SetActive(bool on) {
    if (!cachedObject) cachedObject = gameObject();
    cachedObject->SetActive(on);
}

// The grey look is the black-and-white copy of the target's sprite, so "the same sprite" means that copy.
void BlackWhiteImage::SyncSprite() {
    if (!targetImage || !img_image) return;
    const engine::Sprite* grey = engine::ui::GraySpriteOf(targetImage->sprite());
    // This runs every frame, so the sprite is set only when it differs.
    if (img_image->sprite() != grey) img_image->SetSprite(grey);
}

// Returns null only for a null parent. The cover has no target yet, so the caller must pass one to
// SetTargetImage before it shows a grey sprite.
BlackWhiteImage* BlackWhiteImage::CreateCover(engine::Transform* parent) {
    if (!parent) return nullptr;
    Register();
    engine::GameObject* copy = nullptr;
    if (BlackWhiteImage* prototype = ResourceCache::Instance().Load<BlackWhiteImage>(kTemplatePath))
        copy = engine::Instantiate(prototype->gameObject(), parent);
    BlackWhiteImage* cover = copy ? copy->GetComponent<BlackWhiteImage>() : nullptr;
    // Also reached when the clone lacks the component; that clone is destroyed before the plain
    // one is built.
    if (!cover) {
        engine::Log::Warning("The template {} is missing; a plain grey image stands in for it.", kTemplatePath);
        if (copy) engine::Object::Destroy(copy);
        copy = engine::ui::Controls::CreateUIObject("BlackWhiteImage", parent);
        cover = copy->AddComponent<BlackWhiteImage>();
    }
    // True for the hand-built cover, and for a template whose image field was left empty.
    if (!cover->img_image) {
        auto* image = copy->GetComponent<engine::ui::Image>();
        if (!image) image = copy->AddComponent<engine::ui::Image>();
        cover->img_image = image;
    }
    if (auto* rect = copy->GetComponent<engine::ui::RectTransform>()) {
        // Anchors at opposite corners with zero offsets give the parent's exact size: under a 200
        // by 80 parent the cover is 200 by 80.
        rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rect->SetOffsetMin({0.0f, 0.0f});
        rect->SetOffsetMax({0.0f, 0.0f});
    }
    copy->transform()->SetAsFirstSibling();
    return cover;
}

void BlackWhiteImage::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("img_image", img_image);
    v.Field("targetImage", targetImage);
    v.Field("cachedObject", cachedObject);
}

}  // namespace game
