#pragma once

#include "engine/core/ref.hpp"
#include "game/data/text_utility.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
}

namespace game {

class BlackWhiteImage;

// Small operations many panels share: child lists sized to a count, grey copies of unowned items' images, and the
// shared texts (stat lines, skill rows at a level, line splitting and short time-span texts).
class UIUtility : public TextUtility {
public:
    // Copies the template until the parent has count children, then destroys the children past count.
    static void SetChildCount(const engine::GameObject* templateObject, int count, engine::Transform* parent);
    // Owned: the image draws and its grey copy (if it has one) hides. Not owned: the image stops drawing and the
    // copy, made here on first need and kept in `copy`, shows.
    static void SetOwnedImage(bool owned, engine::ui::Image* image, engine::Ref<BlackWhiteImage>& copy);
    // A grey copy of the image, lying over it as its first child; null for a missing image.
    static BlackWhiteImage* CreateBlackWhiteImage(engine::ui::Image* image);
};

}  // namespace game
