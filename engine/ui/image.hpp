#pragma once

#include <string>
#include <string_view>

#include "engine/ui/graphic.hpp"
#include "engine/ui/layout.hpp"

namespace engine {
struct Sprite;
}  // namespace engine

namespace engine::ui {

// A sprite (or a plain colour rectangle without one) filling the element's rectangle. Simple stretches the sprite;
// Sliced keeps the sprite's border at its native size and stretches the middle; Filled shows the part of the
// sprite given by fillAmount, growing horizontally, vertically or around the centre.
class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple = 0, Sliced = 1, Filled = 2 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };
    // fillOrigin values per method.
    enum class OriginHorizontal { Left = 0, Right = 1 };
    enum class OriginVertical { Bottom = 0, Top = 1 };
    enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    // Sprite texels per canvas unit at 100 pixels per unit.
    static constexpr float kReferencePixelsPerUnit = 100.0f;

    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int32_t fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    bool fillCenter = true;
    bool preserveAspect = false;

    const Sprite* sprite() const { return sprite_; }
    void SetSprite(const Sprite* sprite) { sprite_ = sprite; }
    // Sizes the rectangle to the sprite's size in canvas units.
    void SetNativeSize();
    // Canvas units per sprite texel.
    float pixelsPerUnit() const;

    void Draw(UiDrawContext& ctx) override;
    void VisitFields(FieldVisitor& v) override;

    float preferredWidth() const override;
    float preferredHeight() const override;
    float minWidth() const override { return 0.0f; }
    float minHeight() const override { return 0.0f; }
    int layoutPriority() const override { return 0; }

private:
    void DrawSimple(UiDrawContext& ctx, Rect r, Color c);
    void DrawSliced(UiDrawContext& ctx, Rect r, Color c);
    void DrawFilled(UiDrawContext& ctx, Rect r, Color c);

    const Sprite* sprite_ = nullptr;
};

// A black-and-white copy of a sprite (luminance, alpha kept), made on first request and kept for the rest of the
// run; the same copy is answered for the same sprite. Null for null.
const Sprite* GraySpriteOf(const Sprite* sprite);

// Sprites made by code (no file behind them) under a name, so UI trees that show them can be copied and dumped.
void RegisterUiSprite(const Sprite* sprite);
// A sprite by its reference: registered ones, black-and-white copies ("<reference>@gray"), then the sprite loader.
const Sprite* ResolveUiSprite(std::string_view reference);
// The reference that resolves back to this sprite ("" for null).
std::string UiSpriteReference(const Sprite* sprite);

}  // namespace engine::ui
