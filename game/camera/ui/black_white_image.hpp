#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
}

namespace game {

// A grey copy of another image: it lies over the image (as its child, stretched over it) and always shows the
// image's sprite in black and white, following sprite changes every frame.
class BlackWhiteImage : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UI/BlackWhiteImage";

    engine::Ref<engine::ui::Image> img_image;
    engine::Ref<engine::ui::Image> targetImage;

    void SetTargetImage(engine::ui::Image* image);
    void SetActive(bool on);

    void Update() override { SyncSprite(); }
    void VisitFields(engine::FieldVisitor& v) override;

    // A copy of the "UI/BlackWhiteImage" template as the first child of `parent`, stretched over it, so the
    // parent's other children draw over it. Without the template a plain grey image is built in its place.
    static BlackWhiteImage* CreateCover(engine::Transform* parent);
    // Makes the component known to templates.
    static void Register();

private:
    void SyncSprite();

    engine::Ref<engine::GameObject> cachedObject;
};

}  // namespace game
