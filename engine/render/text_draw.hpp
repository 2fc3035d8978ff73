#pragma once

#include <string_view>

#include "engine/core/math.hpp"
#include "engine/render/render_backend.hpp"
#include "engine/render/text_layout.hpp"

namespace engine {

// Draws laid-out glyphs with the layout's top-left at origin (output pixels), scaled; each glyph's colour is
// multiplied by tint. Glyphs of a font without bitmaps are drawn as boxes.
void DrawTextLayout(RenderBackend& backend, const TextLayout& layout, Vector2 origin, float scale,
                    Color tint = Color::white());

}  // namespace engine
