/*
 * Turns a finished text layout into one backend quad per visible glyph, without changing the
 * layout.
 */
#include "engine/render/text_draw.hpp"

#include <string>

#include "engine/text/utf.hpp"

namespace engine {

void DrawTextLayout(RenderBackend& backend, const TextLayout& layout, Vector2 origin, float scale, Color tint) {
    std::string label;
    for (const LaidGlyph& g : layout.glyphs) {
        // Spaces and tabs stay in the layout for their advance but have nothing to draw.
        if (g.info.width <= 0.0f || g.info.height <= 0.0f) continue;
        Color c = g.color * tint;
        if (c.a <= 0.0f) continue;
        label.clear();
        AppendUtf8(label, g.info.index);
        DrawQuad quad;
        quad.texture = g.info.texture;
        quad.source = g.info.uv;
        quad.dest = Rect(origin.x + (g.x + g.info.offsetX) * scale, origin.y + (g.y + g.info.offsetY) * scale,
                         g.info.width * scale, g.info.height * scale);
        if (!quad.texture) {
            // A box a little inside the advance, so neighbouring glyphs stay apart.
            float inset = g.info.width * 0.15f * scale;
            // A glyph 20 wide at scale 1 loses 3 on each side and becomes a box 14 wide, drawn at
            // 60% of its alpha.
            quad.dest.x += inset;
            quad.dest.width -= 2.0f * inset;
            c.a *= 0.6f;
        }
        quad.color = c;
        quad.label = label;
        backend.Draw(quad);
    }
}

}  // namespace engine
