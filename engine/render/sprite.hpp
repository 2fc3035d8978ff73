#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/texture.hpp"

namespace engine {

struct LoadContext;

// Border of a sliced sprite, in texels.
struct SpriteBorder {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

// A rectangle of a texture drawn in the world.
struct Sprite {
    std::string name;
    // How to load it again: "sprites/hero#idle_0" for a sheet's frame, "sprites/icon" for a whole image.
    std::string reference;
    const Texture2D* texture = nullptr;
    Rect rect;                  // texels, origin top-left
    Vector2 pivot{0.5f, 0.5f};  // 0..1 from the rectangle's bottom-left
    float pixelsPerUnit = 100.0f;
    SpriteBorder border;
    bool isPlaceholder = false;  // drawn as a labelled box: the asked sprite was missing

    // World size at scale 1.
    Vector2 size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
};

// A PNG with a JSON list of frames:
//   {"image": "hero.png", "pixelsPerUnit": 100, "filter": "point",
//    "frames": [{"name": "idle_0", "rect": [x, y, w, h], "pivot": [0.5, 0.1], "border": [l, b, r, t]}],
//    "animations": {"idle": ["idle_0", "idle_1"]}}
// The image path is relative to the JSON file's folder; rectangles are texels from the image's top-left.
class SpriteSheet {
public:
    const std::string& path() const { return path_; }
    const Texture2D& texture() const { return *texture_; }
    const std::vector<Sprite>& sprites() const { return sprites_; }
    // Null when the sheet has no frame of that name.
    const Sprite* GetSprite(std::string_view name) const;
    // Frames of a named animation, in order; null when there is none.
    const std::vector<const Sprite*>* GetAnimation(std::string_view name) const;
    std::vector<std::string> animationNames() const;

    // Reads a sheet; problems are appended to errors as "file: frame: what". Strict: any problem fails; otherwise
    // bad frames and animations are skipped. The image is read from imageFile.
    static std::unique_ptr<SpriteSheet> FromJson(std::string_view jsonText, const std::string& path,
                                                 std::vector<std::string>& errors, bool strict);

private:
    std::string path_;
    std::unique_ptr<Texture2D> texture_;
    std::vector<Sprite> sprites_;
    std::vector<std::pair<std::string, std::vector<const Sprite*>>> animations_;
};

// Loaders for Texture2D (".png"), Sprite (".png", the whole image) and SpriteSheet (".json") in Resources.
// Safe to call more than once.
void RegisterRenderLoaders();

// A sprite by reference ("sheet#frame" or an image path). A missing one gives a labelled placeholder, logged once
// per reference; an empty reference gives null.
const Sprite* LoadSprite(std::string_view reference);
// The placeholder for a reference (logged the first time).
const Sprite* PlaceholderSprite(std::string_view reference);
void ResetSpritePlaceholdersForTests();

}  // namespace engine
