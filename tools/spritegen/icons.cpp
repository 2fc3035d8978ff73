// Item, equipment and skill icons: small pictograms, one 64x64 frame each, tinted by grade where items have one.
#include "tools/spritegen/icons.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tools/spritegen/draw.hpp"

namespace spritegen {
namespace {

// Draws pictograms from simple shapes on 64x64 images and packs them into the items, equipment and
// skills sheets, each a PNG with a JSON list of its frames. A drawing function starts from Blank,
// paints back to front, since later shapes cover earlier ones, and normally ends in Finish, which
// outlines the result. ItemSheets is the entry point: it calls the drawing functions, derives drop
// frames and half-size versions for some items, collects the images with their frame names, and
// hands the lists to WriteSheet. Pixels are 32-bit with red in the top byte and alpha in the
// lowest, and the copying steps treat alpha 0 as empty.
constexpr int kIcon = 64;
// A full row is 16 * 64 = 1024 texels wide.
constexpr int kColumns = 16;
// Used for the pupil in player_focus. Outline is called without a colour, so changing this value
// does not change the outlines.
constexpr uint32_t kInk = 0x1A1420;

// Grade colours, lowest first.
constexpr uint32_t kGrade[] = {0xA8A8A8, 0x58B848, 0x4888E0, 0xA058D8, 0xE89030, 0xE04848, 0xF0D040};

// Clamps out-of-range grades instead of reading past the table: -1 gives the first colour and 9
// gives the seventh.
uint32_t GradeColor(int grade) { return kGrade[grade < 0 ? 0 : (grade > 6 ? 6 : grade)]; }

// A colour wheel position (0..1) at full saturation and the given lightness-ish value.
uint32_t Hue(float h, float value = 0.85f) {
    // Three ramps, offset from each other by a third of the wheel. With h = 0 they give r = 2, g =
    // 0, b = -2, which clamps to pure red; with h = 1/3 only g stays above zero.
    float r = std::fabs(h * 6 - 3) - 1, g = 2 - std::fabs(h * 6 - 2), b = 2 - std::fabs(h * 6 - 4);
    // Channels run from 50 up to 50 + 178.5 * value, so the default 0.85 tops out at 201. A value
    // above about 1.15 would pass 255 and spill into the neighbouring channel when the three are
    // shifted together.
    auto c = [value](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 0.7f * value * 255 + 50); };
    return (c(r) << 16) | (c(g) << 8) | c(b);
}

// SkillIcon and the copying steps rely on pixels that were never painted having alpha 0.
Image Blank() { return Image(kIcon, kIcon); }

// Call this last, because Outline has to see the complete silhouette; shapes added afterwards get
// no outline from it. The image comes in by value, so the callers' local moves in or is copied,
// and the parameter is moved out again on return.
Image Finish(Image img) {
    Outline(img, 0, 0, kIcon, kIcon);
    return img;
}

// r is half the height of the highlight; its width is 0.6 of that, and it is slightly translucent
// with alpha 220.
void Shine(Image& img, float x, float y, float r) { Ellipse(img, x, y, r * 0.6f, r, Rgb(0xFFFFFF, 220)); }

// A four-pointed sparkle.
void Sparkle(Image& img, float x, float y, float r, uint32_t rgb = 0xFFFFF0) {
    // Two thin diamonds, one upright and one lying, each a quarter as thick as it is long. With r
    // = 12 the arms reach 12 texels from the centre and are 3 texels to either side of it at the
    // middle.
    Polygon(img, {{x, y - r}, {x + r * 0.25f, y}, {x, y + r}, {x - r * 0.25f, y}}, Rgb(rgb));
    Polygon(img, {{x - r, y}, {x, y - r * 0.25f}, {x + r, y}, {x, y + r * 0.25f}}, Rgb(rgb));
}

// --- Consumables ---------------------------------------------------------------------------------------------------

// A round flask with a cork; the liquid fills the lower part; `size` scales the flask.
Image Potion(uint32_t liquid, float size) {
    Image img = Blank();
    // Tying cy to r keeps the bottom of the flask at y = 60 for every size, so the three potions
    // stand on the same line. Size 1 gives r = 18 and cy = 42.
    float r = 18 * size, cx = 32, cy = 60 - r;
    // The cork's top ends up at 60 - 52 * size, which is y = 8 for size 1. A size above roughly
    // 1.15 would push it off the top of the icon.
    float neckW = 10 * size, neckTop = cy - r - 9 * size;
    // The neck is longer than the gap it has to bridge, so it runs into the round body and no seam
    // shows between them.
    Fill(img, static_cast<int>(cx - neckW / 2), static_cast<int>(neckTop), static_cast<int>(neckW),
         static_cast<int>(10 * size + 2), Rgb(0xD8ECF4));
    Fill(img, static_cast<int>(cx - neckW / 2 - 2), static_cast<int>(neckTop - 7 * size), static_cast<int>(neckW + 4),
         static_cast<int>(8 * size), Rgb(0xA0703C));
    Ellipse(img, cx, cy, r, r, Rgb(0xD8ECF4));
    // The liquid starts a little above the centre, at 0.15 of the radius, and is painted pixel by
    // pixel over the glass disc.
    for (int y = static_cast<int>(cy - r * 0.15f); y < static_cast<int>(cy + r); ++y)
        for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x) {
            // Half a texel is added to measure from the pixel's centre, which keeps the circle
            // symmetric.
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            // Staying 2.5 texels inside the radius leaves a ring of glass visible around the
            // liquid. The first row is lighter, to read as the liquid's surface.
            if (dx * dx + dy * dy <= (r - 2.5f) * (r - 2.5f))
                img.SetPixel(x, y, Rgb(y == static_cast<int>(cy - r * 0.15f) ? Lighter(liquid, 0.35f) : liquid));
        }
    Shine(img, cx - r * 0.45f, cy - r * 0.35f, r * 0.25f);
    return Finish(img);
}

// A rolled parchment with a seal; `mark` draws the destination's sign on the sheet.
Image Scroll(uint32_t seal, const std::function<void(Image&)>& mark) {
    Image img = Blank();
    Fill(img, 14, 12, 36, 40, Rgb(0xF0DCA8));
    Ellipse(img, 32, 12, 20, 5, Rgb(0xD8B878));
    Ellipse(img, 32, 52, 20, 5, Rgb(0xD8B878));
    Ellipse(img, 32, 12, 3, 3, Rgb(0xA08050));
    Ellipse(img, 32, 52, 3, 3, Rgb(0xA08050));
    // The mark goes over the sheet and both rolled ends but under the seal, which covers x and y
    // from 38 to 50. The callback runs before Scroll returns, so it may capture locals of the
    // caller.
    mark(img);
    Ellipse(img, 44, 44, 6, 6, Rgb(seal));
    Ellipse(img, 43, 43, 2, 2, Rgb(Lighter(seal)));
    return Finish(img);
}

Image Soup() {
    Image img = Blank();
    // The lower half of a round bowl, the soup's surface across its rim and steam rising.
    Ellipse(img, 32, 34, 24, 20, Rgb(0xA06838));
    // Erases rows 0 to 33, cutting the ellipse down to its lower half. This must come before the
    // soup's surface and the steam, which lie partly or wholly in those rows and would be erased
    // too.
    Fill(img, 0, 0, kIcon, 34, 0);
    Fill(img, 24, 52, 16, 5, Rgb(0x805028));
    Ellipse(img, 32, 34, 24, 6, Rgb(0x78B040));
    Ellipse(img, 26, 33, 3, 1.5f, Rgb(0x3C7A28));
    Ellipse(img, 39, 35, 3, 1.5f, Rgb(0x3C7A28));
    // Three plumes of 14 overlapping dots, from y = 10 to 23. The sine sways them by up to 2
    // texels, and adding i shifts its phase so the plumes do not move in step.
    for (int i = 0; i < 3; ++i) {
        float x = 22 + i * 10.0f;
        for (int k = 0; k < 14; ++k)
            Ellipse(img, x + std::sin(k * 0.6f + i) * 2, 10.0f + k, 1.2f, 1.2f, Rgb(0xFFFFFF, 200));
    }
    return Finish(img);
}

Image Nuts() {
    Image img = Blank();
    // The upper nut is last in the list, so it lies in front of the two below where they overlap.
    const float spots[][2] = {{22, 40}, {42, 40}, {32, 24}};
    for (const auto& p : spots) {
        Ellipse(img, p[0], p[1], 11, 13, Rgb(0xB07838));
        Ellipse(img, p[0], p[1] - 9, 11, 5, Rgb(0x6C4420));
        Line(img, p[0], p[1] - 2, p[0], p[1] + 9, Rgb(0x7C5028));
        Shine(img, p[0] - 5, p[1] + 1, 2.5f);
    }
    return Finish(img);
}

Image Emblem() {
    Image img = Blank();
    Polygon(img, {{18, 4}, {28, 4}, {36, 30}, {26, 30}}, Rgb(0xC83838));
    Polygon(img, {{46, 4}, {36, 4}, {28, 30}, {38, 30}}, Rgb(0x3858C8));
    // The medal is painted after the ribbons and hides their lower ends: its top edge is at y =
    // 23, while they run down to y = 30.
    Ellipse(img, 32, 40, 17, 17, Rgb(0xE8B830));
    Ellipse(img, 32, 40, 12, 12, Rgb(0xF8D860));
    Sparkle(img, 32, 40, 9, 0xB07818);
    return Finish(img);
}

// --- Currencies and stones ----------------------------------------------------------------------------------------

Image Coins() {
    Image img = Blank();
    // The stack is built from the bottom up, at y = 50, 43 and 36, so a higher coin covers the one
    // beneath. The lighter face sits 1.5 texels above the dark ellipse, which leaves the coin's
    // edge showing below it.
    for (int i = 0; i < 3; ++i) {
        float y = 50 - i * 7.0f;
        Ellipse(img, 26, y, 17, 7, Rgb(0xC89020));
        Ellipse(img, 26, y - 1.5f, 17, 6, Rgb(0xF0C040));
    }
    Ellipse(img, 42, 28, 16, 16, Rgb(0xC89020));
    Ellipse(img, 42, 28, 13, 13, Rgb(0xF0C040));
    Ellipse(img, 42, 28, 8, 8, Rgb(0xE0A828));
    Fill(img, 40, 21, 4, 14, Rgb(0xF8E088));
    Shine(img, 36, 22, 3);
    return Finish(img);
}

// A cut stone: a crown over a point, with facet lines.
Image CutGem(uint32_t color, float width) {
    Image img = Blank();
    // width is half the stone's width: 20 gives edges at 12 and 52. It must be above 8, or the
    // corners of the flat top at l + 8 and r - 8 would meet or swap.
    float l = 32 - width, r = 32 + width;
    Polygon(img, {{l + 8, 14}, {r - 8, 14}, {r, 26}, {32, 56}, {l, 26}}, Rgb(color));
    // Repaints just the crown, above y = 26, in a lighter shade over the full silhouette. The
    // facet lines come after both polygons so they stay visible.
    Polygon(img, {{l + 8, 14}, {r - 8, 14}, {r, 26}, {l, 26}}, Rgb(Lighter(color, 0.3f)));
    Line(img, l, 26, r, 26, Rgb(Darker(color, 0.3f)));
    Line(img, 32 - width / 3, 26, 32, 55, Rgb(Darker(color, 0.25f)));
    Line(img, 32 + width / 3, 26, 32, 55, Rgb(Darker(color, 0.25f)));
    Line(img, 32 - width / 3, 26, l + 8, 14, Rgb(Darker(color, 0.15f)));
    Line(img, 32 + width / 3, 26, r - 8, 14, Rgb(Darker(color, 0.15f)));
    Sparkle(img, l + 10, 19, 5);
    return Finish(img);
}

// A smooth oval stone with a glowing sign on it.
Image RuneStone(uint32_t color, int sign) {
    Image img = Blank();
    // The lighter ellipse is smaller and shifted 2 texels up and left, so the dark one shows
    // mostly as shade along the lower right.
    Ellipse(img, 32, 34, 24, 22, Rgb(Darker(color, 0.2f)));
    Ellipse(img, 30, 32, 21, 19, Rgb(color));
    uint32_t glow = Rgb(0xFFFFE0);
    // The ring and the triangle are hollowed by painting a smaller copy in the stone's own colour.
    // A sign other than 0 or 1 gives the sparkle.
    if (sign == 0) {
        Ellipse(img, 31, 33, 8, 8, glow);
        Ellipse(img, 31, 33, 5, 5, Rgb(color));
    } else if (sign == 1) {
        Polygon(img, {{31, 22}, {41, 40}, {21, 40}}, glow);
        Polygon(img, {{31, 28}, {36, 37}, {26, 37}}, Rgb(color));
    } else {
        Sparkle(img, 31, 33, 12, 0xFFFFE0);
    }
    Shine(img, 20, 22, 3.5f);
    return Finish(img);
}

// Reuses RuneStone with its sparkle sign. The two outer sparkles are added after RuneStone has run
// Finish, so they carry no outline.
Image EnchantStone() {
    Image img = RuneStone(0x6878E8, 2);
    Sparkle(img, 50, 12, 7, 0xC8E0FF);
    Sparkle(img, 12, 50, 4, 0xC8E0FF);
    return img;
}

// A card with a rune and as many bars as its rank.
Image CardRune(int grade, int rank) {
    Image img = Blank();
    // Shifted by one, so ranks built from grades 0 to 2 take the second to fourth grade colours
    // and the lowest one is not used.
    uint32_t color = GradeColor(grade + 1);
    Fill(img, 14, 6, 36, 52, Rgb(Darker(color, 0.35f)));
    Fill(img, 17, 9, 30, 46, Rgb(color));
    Ellipse(img, 32, 28, 10, 10, Rgb(0xF8F0D0));
    Polygon(img, {{32, 20}, {38, 32}, {26, 32}}, Rgb(Darker(color, 0.3f)));
    // Bars are 5 wide at a pitch of 8, and the row is centred by starting 4 texels further left
    // per rank. Rank 3 gives x = 21, 29 and 37. Four bars still fit the inner card, which spans x
    // = 17 to 46; five would not.
    for (int i = 0; i < rank; ++i) Fill(img, 32 - rank * 4 + i * 8 + 1, 44, 5, 7, Rgb(0xF8F0D0));
    return Finish(img);
}

// A card showing a monster: a green blob with two eyes on a pale card.
Image MonsterCard() {
    Image img = Blank();
    Fill(img, 14, 6, 36, 52, Rgb(0x6A5A40));
    Fill(img, 17, 9, 30, 46, Rgb(0xF0E6C8));
    Ellipse(img, 32, 34, 11, 9, Rgb(0x60C850));
    // Squares off the lower half of the ellipse at the same width, giving the blob a flat base.
    Fill(img, 21, 34, 22, 9, Rgb(0x60C850));
    Ellipse(img, 28, 32, 2, 2, Rgb(0x203018));
    Ellipse(img, 36, 32, 2, 2, Rgb(0x203018));
    return Finish(img);
}

// --- Materials ----------------------------------------------------------------------------------------------------

Image Logs() {
    Image img = Blank();
    for (int i = 0; i < 2; ++i) {
        float y = 26 + i * 16.0f;
        Fill(img, 10, static_cast<int>(y - 7), 40, 14, Rgb(0x8C5A2C));
        Line(img, 12, y - 2, 46, y - 2, Rgb(0x6C4420));
        // The cut end is centred on the trunk's right edge at x = 50 and painted after it, hiding
        // the square corner.
        Ellipse(img, 50, y, 6, 7, Rgb(0xD8A868));
        Ellipse(img, 50, y, 3, 3.5f, Rgb(0xB08048));
    }
    return Finish(img);
}

// flecks is used directly as a bound on the spots table, which holds five positions, so it must
// not exceed 5. The spots are used in order, so a low count takes the first ones.
Image Rock(uint32_t color, uint32_t fleck, int flecks) {
    Image img = Blank();
    Polygon(img, {{12, 44}, {16, 24}, {30, 12}, {46, 16}, {54, 34}, {50, 52}, {24, 54}}, Rgb(color));
    Polygon(img, {{16, 24}, {30, 12}, {46, 16}, {36, 26}}, Rgb(Lighter(color, 0.25f)));
    const float spots[][2] = {{26, 36}, {40, 30}, {34, 44}, {20, 44}, {45, 42}};
    for (int i = 0; i < flecks; ++i) Ellipse(img, spots[i][0], spots[i][1], 3, 2.5f, Rgb(fleck));
    return Finish(img);
}

Image Crystals(uint32_t color) {
    Image img = Blank();
    // Draws one column standing on y = 56. The shoulders lie w below the tip, so the point slopes
    // at 45 degrees, and the left half is repainted lighter as the lit face.
    auto prism = [&](float x, float top, float w, uint32_t c) {
        Polygon(img, {{x - w, 56}, {x - w, top + w}, {x, top}, {x + w, top + w}, {x + w, 56}}, Rgb(c));
        Polygon(img, {{x - w, top + w}, {x, top}, {x, 56}, {x - w, 56}}, Rgb(Lighter(c, 0.3f)));
    };
    prism(20, 22, 6, Darker(color, 0.15f));
    prism(44, 18, 6, Darker(color, 0.1f));
    // The tallest prism goes last so it stands in front: it covers x = 24 to 40 and overlaps both
    // side prisms by 2 texels.
    prism(32, 6, 8, color);
    Sparkle(img, 28, 16, 4);
    return Finish(img);
}

Image Herb() {
    Image img = Blank();
    Stroke(img, 32, 58, 32, 16, 1.5f, Rgb(0x3C7A28));
    // (x, y) is the leaf's tip and dir the side it grows to, -1 for left and 1 for right. dir has
    // to agree with x, as it places the upper corner near the stem and stops the vein 2 texels
    // short of the tip: x = 12 with dir -1 ends the vein at 14.
    auto leaf = [&](float x, float y, float dir) {
        Polygon(img, {{32, y + 8}, {x, y}, {32 + dir * 6, y - 6}}, Rgb(0x58B040));
        Line(img, 32, y + 7, x + dir * -2, y, Rgb(0x3C7A28));
    };
    leaf(12, 38, -1);
    leaf(52, 30, 1);
    leaf(14, 22, -1);
    leaf(50, 14, 1);
    Ellipse(img, 32, 10, 5, 6, Rgb(0x78D050));
    return Finish(img);
}

// The generic crafting materials: six shapes, each in a colour of its own.
Image Material(int index, int grade) {
    Image img = Blank();
    // Stepping by 0.382 of the wheel keeps neighbouring indices far apart in colour: 0, 0.382,
    // 0.764, then 0.146. Shapes repeat every six, but the hue differs, so the ingots at 0, 6 and
    // 12 get 0, 0.292 and 0.584.
    uint32_t c = Hue(static_cast<float>(std::fmod(index * 0.382, 1.0)));
    switch (index % 6) {
        case 0:  // an ingot
            Polygon(img, {{8, 46}, {16, 28}, {48, 28}, {56, 46}}, Rgb(c));
            Polygon(img, {{16, 28}, {48, 28}, {44, 22}, {20, 22}}, Rgb(Lighter(c, 0.35f)));
            break;
        case 1:  // a bolt of cloth
            Fill(img, 12, 18, 40, 30, Rgb(c));
            for (int x = 16; x < 52; x += 8) Line(img, x, 18, x, 47, Rgb(Darker(c, 0.2f)));
            Ellipse(img, 12, 33, 6, 15, Rgb(Lighter(c, 0.3f)));
            Ellipse(img, 12, 33, 2, 4, Rgb(Darker(c, 0.4f)));
            break;
        case 2:  // a feather
            Polygon(img, {{14, 54}, {20, 30}, {36, 12}, {50, 8}, {46, 24}, {30, 44}}, Rgb(c));
            Stroke(img, 10, 58, 46, 12, 1.0f, Rgb(Lighter(c, 0.5f)));
            break;
        case 3:  // a bone
            // The bone keeps a fixed pale colour; the material's own hue appears just in the dot
            // at its middle.
            Stroke(img, 18, 46, 46, 18, 4.0f, Rgb(0xF0E8D0));
            for (const auto& p : {std::pair{14.0f, 44.0f}, {20.0f, 50.0f}, {44.0f, 14.0f}, {50.0f, 20.0f}})
                Ellipse(img, p.first, p.second, 6, 6, Rgb(0xF0E8D0));
            Ellipse(img, 32, 32, 4, 4, Rgb(c));
            break;
        case 4:  // a shell
            Polygon(img, {{32, 56}, {8, 28}, {18, 12}, {32, 8}, {46, 12}, {56, 28}}, Rgb(c));
            // Ribs fan out from the hinge at (32, 54). The angle is measured from straight up, so
            // 0 ends at (32, 12) and the signs mirror left and right.
            for (float a : {-0.9f, -0.45f, 0.0f, 0.45f, 0.9f})
                Line(img, 32, 54, 32 + std::sin(a) * 24, 54 - std::cos(a) * 42, Rgb(Darker(c, 0.3f)));
            break;
        default:  // a pouch
            Ellipse(img, 32, 40, 20, 18, Rgb(c));
            Polygon(img, {{24, 24}, {40, 24}, {46, 12}, {18, 12}}, Rgb(Lighter(c, 0.2f)));
            Fill(img, 22, 22, 20, 4, Rgb(Darker(c, 0.4f)));
            break;
    }
    // Shows the grade as a row of grade + 1 dots: grade 0 has one at x = 10, grade 3 has four, at
    // 10, 19, 28 and 37. They are drawn after the shape so they stay on top of it.
    for (int i = 0; i <= grade; ++i) Ellipse(img, 10 + i * 9.0f, 58, 3, 3, Rgb(GradeColor(grade)));
    return Finish(img);
}

// --- Tools --------------------------------------------------------------------------------------------------------

void Handle(Image& img, float x0, float y0, float x1, float y1) {
    Stroke(img, x0, y0, x1, y1, 3.0f, Rgb(0x8C5A2C));
    // The darker grip covers the first quarter of the length, so callers pass the held end first.
    // The shovel's handle from (12, 52) to (40, 24) has its grip reach (19, 45).
    Stroke(img, x0, y0, x0 + (x1 - x0) * 0.25f, y0 + (y1 - y0) * 0.25f, 3.2f, Rgb(0x5C3818));
}

Image Shovel() {
    Image img = Blank();
    Handle(img, 12, 52, 40, 24);
    // Drawn after the handle so the blade hides its upper end.
    Polygon(img, {{36, 20}, {46, 8}, {58, 16}, {56, 30}, {44, 30}}, Rgb(0xB8C0C8));
    return Finish(img);
}

Image Pickaxe() {
    Image img = Blank();
    Handle(img, 14, 56, 40, 18);
    Polygon(img, {{8, 16}, {24, 6}, {44, 6}, {58, 24}, {42, 14}, {24, 14}}, Rgb(0xA8B0B8));
    return Finish(img);
}

Image Axe() {
    Image img = Blank();
    Handle(img, 16, 58, 40, 10);
    // The blade covers the handle, but the handle runs on to (40, 10), just past the blade's upper
    // edge, so its tip shows above.
    Polygon(img, {{36, 14}, {52, 4}, {58, 24}, {50, 34}, {40, 26}}, Rgb(0xB8C0C8));
    Line(img, 52, 6, 57, 25, Rgb(0xE8F0F8));
    return Finish(img);
}

// --- Reward lines -------------------------------------------------------------------------------------------------

// A level gained: a gold arrow up out of a ring.
Image LevelUp() {
    Image img = Blank();
    Ellipse(img, 32, 34, 24, 24, Rgb(0x3A2E10));
    // The radii differ by 4 texels, which is the width of the dark rim left around the gold disc.
    Ellipse(img, 32, 34, 20, 20, Rgb(0xE8B830));
    Polygon(img, {{32, 10}, {50, 30}, {39, 30}, {39, 52}, {25, 52}, {25, 30}, {14, 30}}, Rgb(0xFFF4C0));
    Shine(img, 24, 24, 4);
    return Finish(img);
}

// Experience: a green orb with a sparkle.
Image Experience() {
    Image img = Blank();
    Ellipse(img, 32, 34, 22, 22, Rgb(0x1C5020));
    Ellipse(img, 32, 34, 18, 18, Rgb(0x58C860));
    Ellipse(img, 32, 38, 12, 10, Rgb(0x90E890));
    Sparkle(img, 40, 24, 9);
    return Finish(img);
}

// Stat points: a blue plus on a shield.
Image StatPoint() {
    Image img = Blank();
    Polygon(img, {{32, 6}, {56, 14}, {52, 40}, {32, 58}, {12, 40}, {8, 14}}, Rgb(0x284878));
    Polygon(img, {{32, 10}, {52, 17}, {48, 38}, {32, 53}, {16, 38}, {12, 17}}, Rgb(0x4C88D0));
    // Two bars of 28 by 8, both centred on (32, 32), form the plus.
    Fill(img, 28, 18, 8, 28, Rgb(0xF0F4FF));
    Fill(img, 18, 28, 28, 8, Rgb(0xF0F4FF));
    return Finish(img);
}

// --- Equipment ----------------------------------------------------------------------------------------------------

Image Staff(int grade, int tier) {
    Image img = Blank();
    uint32_t c = GradeColor(grade);
    Stroke(img, 14, 56, 42, 20, 2.5f, Rgb(0x8C5A2C));
    // Tiers add up: a higher tier keeps the details of the lower ones. ItemSheets passes 0 to 4; a
    // larger tier would look like 4.
    if (tier >= 1) {
        Polygon(img, {{38, 22}, {34, 8}, {44, 18}}, Rgb(Darker(c, 0.3f)));
        Polygon(img, {{42, 26}, {56, 30}, {46, 20}}, Rgb(Darker(c, 0.3f)));
    }
    // Comes after the prongs, so the orb covers the ends that meet it.
    Ellipse(img, 46, 16, 9, 9, Rgb(c));
    Shine(img, 43, 13, 2.5f);
    if (tier >= 2) {
        Sparkle(img, 54, 6, 5);
        Sparkle(img, 30, 14, 3);
    }
    if (tier >= 3) Ellipse(img, 46, 16, 4, 4, Rgb(Lighter(c, 0.6f)));
    if (tier >= 4) {
        Sparkle(img, 10, 40, 4);
        Sparkle(img, 56, 34, 4);
    }
    return Finish(img);
}

// Follows the same scheme as Staff: grade picks the colour, and tiers 1 to 4 add a belt, a hem, a
// clasp and sparkles on top of each other.
Image Robe(int grade, int tier) {
    Image img = Blank();
    uint32_t c = GradeColor(grade);
    Polygon(img, {{22, 8}, {42, 8}, {56, 24}, {50, 30}, {46, 26}, {50, 58}, {14, 58}, {18, 26}, {14, 30}, {8, 24}},
            Rgb(c));
    Polygon(img, {{26, 8}, {38, 8}, {32, 20}}, Rgb(Darker(c, 0.4f)));
    Fill(img, 30, 20, 4, 38, Rgb(Darker(c, 0.2f)));
    if (tier >= 1) Fill(img, 18, 34, 28, 4, Rgb(0xE8C050));
    // The band runs from x = 15 to 48, just inside the skirt, whose sloping sides are at about
    // 14.75 and 49.25 where the band starts at y = 52.
    if (tier >= 2) Fill(img, 15, 52, 34, 5, Rgb(Lighter(c, 0.5f)));
    if (tier >= 3) Ellipse(img, 32, 45, 5, 5, Rgb(0xE8C050));
    if (tier >= 4) {
        Sparkle(img, 12, 12, 4);
        Sparkle(img, 52, 48, 4);
    }
    return Finish(img);
}

// Has extra details for tiers 1 and 2 alone, which is enough for its one caller, as ItemSheets
// passes i % 3.
Image Shirt(int grade, int tier) {
    Image img = Blank();
    uint32_t c = GradeColor(grade);
    Polygon(img, {{22, 10}, {42, 10}, {58, 22}, {50, 32}, {46, 28}, {46, 54}, {18, 54}, {18, 28}, {14, 32}, {6, 22}},
            Rgb(c));
    Ellipse(img, 32, 10, 7, 4, Rgb(Darker(c, 0.4f)));
    if (tier >= 1) {
        for (int y = 20; y < 52; y += 8) Ellipse(img, 32, static_cast<float>(y), 1.5f, 1.5f, Rgb(0xF8F0D0));
    }
    // Painted after the buttons at y = 20, 28, 36 and 44, so at tier 2 the band covers the lowest
    // one.
    if (tier >= 2) Polygon(img, {{18, 40}, {46, 40}, {46, 46}, {18, 46}}, Rgb(Lighter(c, 0.5f)));
    return Finish(img);
}

// --- Skills -------------------------------------------------------------------------------------------------------

// A framed square in the skill's colour, the sign drawn over it.
Image SkillIcon(uint32_t back, const std::function<void(Image&)>& sign) {
    Image img = Blank();
    Fill(img, 2, 2, 60, 60, Rgb(Darker(back, 0.5f)));
    Fill(img, 5, 5, 54, 54, Rgb(back));
    // The sign gets a layer of its own so that Outline can follow its shape. Drawn straight onto
    // the filled square, it would have no empty pixels around it to mark its edge.
    Image glyph = Blank();
    sign(glyph);
    Outline(glyph, 0, 0, kIcon, kIcon);
    // Copies just the painted pixels; copying the empty ones as well would wipe out the frame and
    // background.
    for (int y = 0; y < kIcon; ++y)
        for (int x = 0; x < kIcon; ++x)
            if (uint32_t p = glyph.GetPixel(x, y); (p & 0xFF) != 0) img.SetPixel(x, y, p);
    Outline(img, 0, 0, kIcon, kIcon);
    return img;
}

// (x0, y0) is where the guard sits and (x1, y1) is the tip. The two points must differ, since the
// direction is divided by their distance.
void Sword(Image& img, float x0, float y0, float x1, float y1) {
    float dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
    float nx = -dy / len, ny = dx / len;
    Stroke(img, x0, y0, x0 + dx * 0.72f, y0 + dy * 0.72f, 2.5f, Rgb(0xE0E8F0));
    // The point starts at 0.7 of the length while the blade stroke runs to 0.72, so the two
    // overlap without a gap.
    Polygon(img,
            {{x0 + dx * 0.7f + nx * 2.5f, y0 + dy * 0.7f + ny * 2.5f},
             {x1, y1},
             {x0 + dx * 0.7f - nx * 2.5f, y0 + dy * 0.7f - ny * 2.5f}},
            Rgb(0xE0E8F0));
    Stroke(img, x0 + nx * 8, y0 + ny * 8, x0 - nx * 8, y0 - ny * 8, 2.0f, Rgb(0xD0A040));
    // The grip extends backwards from the guard by a quarter of the blade's vector: for the strike
    // icon, from (18, 46) to (10, 54). Leave room for it behind the start point.
    Stroke(img, x0, y0, x0 - dx * 0.25f, y0 - dy * 0.25f, 2.0f, Rgb(0x6C4420));
}

// Lays 25 dots along an arc, their radius swelling from 0.5 at the ends to 3.5 in the middle.
// Angles are in radians, and as y grows downwards, increasing ones turn clockwise on screen.
void Slash(Image& img, float cx, float cy, float r, float from, float to, uint32_t rgb) {
    for (int i = 0; i <= 24; ++i) {
        float a = from + (to - from) * i / 24.0f, w = std::sin(kPi * i / 24.0f) * 3.0f + 0.5f;
        Ellipse(img, cx + std::cos(a) * r, cy + std::sin(a) * r, w, w, Rgb(rgb));
    }
}

// A triangle whose base, 8 texels wide, is centred on (x, y) and whose tip lies len away along
// angle. With y growing downwards, -kPi / 4 points up and to the right.
void Thorn(Image& img, float x, float y, float angle, float len, uint32_t rgb) {
    float dx = std::cos(angle), dy = std::sin(angle);
    Polygon(img, {{x - dy * 4, y + dx * 4}, {x + dx * len, y + dy * len}, {x + dy * 4, y - dx * 4}}, Rgb(rgb));
}

// One entry of a sheet: name becomes the frame's name in the JSON, and image must be no larger
// than a 64x64 cell.
struct Named {
    std::string name;
    Image image;
};

// The icons placed on a grid of 64x64 cells, with a frame per icon sized to the icon.
bool WriteSheet(const std::filesystem::path& folder, const std::string& name, const std::vector<Named>& icons) {
    int count = static_cast<int>(icons.size());
    // A list shorter than one row gives a narrower sheet, while rows are rounded up: 12 icons make
    // 12 columns by 1 row, and 91 make 16 by 6.
    int columns = std::min(count, kColumns), rows = (count + kColumns - 1) / kColumns;
    Image sheet(kIcon * columns, kIcon * rows);
    // Created as an array explicitly, so an empty list would be written as [] and not null.
    nlohmann::json frames = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        // Fills the grid row by row: with 16 columns, icon 17 lands at (64, 64).
        int x = (i % columns) * kIcon, y = (i / columns) * kIcon;
        const Named& icon = icons[static_cast<size_t>(i)];
        sheet.Blit(icon.image, x, y);
        // The rectangle takes the image's own size, so a half-size icon gets a 32x32 frame in the
        // top left corner of its cell.
        frames.push_back({{"name", icon.name}, {"rect", {x, y, icon.image.width, icon.image.height}}});
    }
    nlohmann::json doc = {{"image", name + ".png"}, {"pixelsPerUnit", kIcon}, {"filter", "point"}, {"frames", frames}};
    // The JSON is attempted only if saving the PNG succeeded; the result is true when both were
    // written.
    return Save(sheet, folder / (name + ".png")) && WriteJson(doc, folder / (name + ".json"));
}

// Half size, each texel the blend of four.
Image Small(const Image& icon) {
    Image out(icon.width / 2, icon.height / 2);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            uint32_t sum[4] = {0, 0, 0, 0};
            int opaque = 0;
            for (int k = 0; k < 4; ++k) {
                // k walks the 2x2 block: its low bit picks the column and its high bit the row.
                uint32_t p = icon.GetPixel(x * 2 + k % 2, y * 2 + k / 2);
                // Empty texels are left out of the sums so their colour does not bleed into the
                // edges of the icon.
                if ((p & 0xFF) == 0) continue;
                ++opaque;
                for (int c = 0; c < 4; ++c) sum[c] += (p >> (24 - c * 8)) & 0xFF;
            }
            // Leaves the output pixel empty and avoids dividing by zero below.
            if (opaque == 0) continue;
            uint32_t p = 0;
            // Colour is averaged over the painted texels, but alpha over all four. A block with
            // two solid red texels stays fully red at alpha 510 / 4 = 127, which softens the edge
            // without darkening it.
            for (int c = 0; c < 3; ++c) p |= (sum[c] / opaque) << (24 - c * 8);
            out.SetPixel(x, y, p | (sum[3] / 4));
        }
    return out;
}

// Frames of an item falling to the ground: high, low, then landed with a glint; a shadow below each.
std::vector<Image> DropFrames(const Image& icon) {
    std::vector<Image> out;
    // Height above the ground in texels, one value per frame.
    const int lift[] = {14, 5, 0};
    for (int f = 0; f < 3; ++f) {
        Image frame = Blank();
        // The shadow widens as the item comes down, with half widths of 8.4, 12 and 14.
        Ellipse(frame, 32, 60, 14 - lift[f] * 0.4f, 3, Rgb(0x000000, 90));
        Image small = Small(icon);
        // Centres the 32-texel icon at x = 16 to 47; when landed it fills rows 28 to 59. Empty
        // pixels are skipped so they do not punch holes in the shadow, which starts at about y =
        // 57.
        for (int y = 0; y < small.height; ++y)
            for (int x = 0; x < small.width; ++x)
                if (uint32_t p = small.GetPixel(x, y); (p & 0xFF) != 0) frame.SetPixel(16 + x, 28 - lift[f] + y, p);
        if (f == 2) Sparkle(frame, 46, 30, 5);
        out.push_back(std::move(frame));
    }
    return out;
}

}  // namespace

// Builds the three lists in memory first and writes them at the end. The frame names given here
// are what the JSON carries, so renaming one changes the name a reader of the sheet has to look
// up.
bool ItemSheets(const std::filesystem::path& folder) {
    std::vector<Named> items;
    // An item with its drop frames; currencies also have a small price icon.
    auto item = [&](const std::string& name, Image icon, bool drops = true, bool small = false) {
        if (drops) {
            std::vector<Image> frames = DropFrames(icon);
            for (size_t f = 0; f < frames.size(); ++f)
                items.push_back({name + "_drop_" + std::to_string(f), std::move(frames[f])});
        }
        // Uses the same halving as the drop frames, without the shadow.
        if (small) items.push_back({name + "_small", Small(icon)});
        // Has to stay last: the icon is moved away here, and the steps above still read it.
        items.push_back({name, std::move(icon)});
    };
    item("gold", Coins(), true, true);
    item("ruby", CutGem(0xD83048, 20), true, true);
    item("gem", CutGem(0x40C8E8, 16), true, true);
    item("enchantstone", EnchantStone(), true, true);
    // Paired with sizes 0.72, 0.86 and 1.0 in the loop below, so a later potion is larger as well
    // as darker.
    const uint32_t potionColors[] = {0xF06070, 0xD82838, 0xA01830};
    for (int i = 0; i < 3; ++i)
        item("potion_0" + std::to_string(i + 1), Potion(potionColors[i], 0.72f + 0.14f * static_cast<float>(i)));
    item("material_wood", Logs());
    item("material_stone", Rock(0x9098A0, 0x70787F, 2));
    item("material_iron", Rock(0x605850, 0xD0D8E0, 5));
    item("material_crystal", Crystals(0xB070F0));
    item("material_herb", Herb());
    // One grade per material, five each of 0 to 2 and three of 3. The table must have as many
    // entries as the loop has steps, 18.
    const int materialGrades[] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3};
    for (int i = 0; i < 18; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "contentitem_%02d", i + 1);
        item(name, Material(i, materialGrades[i]));
    }
    for (int i = 0; i < 3; ++i) {
        // The stone is given i + 1 as its grade colour while CardRune adds the 1 itself, so a
        // stone and a card with the same number share a colour.
        item("summonstone_0" + std::to_string(i + 1), RuneStone(GradeColor(i + 1), i));
        item("cardrune_0" + std::to_string(i + 1), CardRune(i, i + 1));
    }
    // A monster's card (a card with a slime's face) and a monster portal (a scroll with a swirl).
    item("monster_card", MonsterCard(), false);
    item("monster_portal",
         Scroll(0xB04890,
                [](Image& img) {
                    Ellipse(img, 32, 30, 10, 10, Rgb(0x702868));
                    Ellipse(img, 32, 30, 6, 6, Rgb(0xE8A0E0));
                    Ellipse(img, 32, 30, 2, 2, Rgb(0x702868));
                }),
         false);
    item("warp_town", Scroll(0x3868D0, [](Image& img) {
             // Painted in order of depth: the door comes after the wall it sits on.
             Polygon(img, {{22, 30}, {32, 20}, {42, 30}}, Rgb(0xC04030));
             Fill(img, 25, 30, 14, 10, Rgb(0xE8E0D0));
             Fill(img, 30, 34, 4, 6, Rgb(0x6C4420));
         }));
    item("warp_field", Scroll(0x40A040, [](Image& img) {
             Polygon(img, {{32, 18}, {42, 34}, {22, 34}}, Rgb(0x409838));
             Fill(img, 30, 34, 4, 6, Rgb(0x6C4420));
             Fill(img, 18, 40, 28, 2, Rgb(0x78B040));
         }));
    item("warp_dungeon", Scroll(0x8040B0, [](Image& img) {
             // An ellipse with a rectangle under its lower half makes an arch; the smaller dark
             // pair repeats this for the opening.
             Ellipse(img, 32, 30, 10, 10, Rgb(0x484050));
             Fill(img, 22, 30, 20, 10, Rgb(0x484050));
             Ellipse(img, 32, 32, 5, 6, Rgb(0x100C18));
             Fill(img, 27, 32, 10, 8, Rgb(0x100C18));
         }));
    item("food_01", Soup(), false);
    item("food_02", Nuts(), false);
    item("emblem_01", Emblem(), false);
    item("tool_shovel", Shovel(), false);
    item("tool_pickaxe", Pickaxe(), false);
    item("tool_axe", Axe(), false);
    item("reward_levelup", LevelUp(), false);
    item("reward_exp", Experience(), false);
    item("reward_stat", StatPoint(), false);

    std::vector<Named> equipment;
    // 7 grades times 3 tiers: i / 3 is the grade and i % 3 the tier, both from 0. Number 05 is i =
    // 4, so grade 1 and tier 1.
    for (int i = 0; i < 21; ++i) {
        const std::string number = fmt::format("{:02}", i + 1);
        equipment.push_back({std::string("weapon_") + number, Staff(i / 3, i % 3)});
        equipment.push_back({std::string("armor_") + number, Robe(i / 3, i % 3)});
        equipment.push_back({std::string("costume_") + number, Shirt(i / 3, i % 3)});
    }
    // Weapons and armour of the two highest tiers of each grade, named by grade and tier as shown (both from 1).
    for (int grade = 0; grade < 7; ++grade) {
        // Carries on from tiers 0 to 2 above, so the names end in _t4 and _t5. Costumes have no
        // such versions.
        for (int tier = 3; tier < 5; ++tier) {
            const std::string suffix = fmt::format("_g{}_t{}", grade + 1, tier + 1);
            equipment.push_back({"weapon" + suffix, Staff(grade, tier)});
            equipment.push_back({"armor" + suffix, Robe(grade, tier)});
        }
    }

    std::vector<Named> skills;
    skills.push_back({"player_strike", SkillIcon(0xB04040, [](Image& img) { Sword(img, 18, 46, 50, 14); })});
    skills.push_back({"player_double_slash", SkillIcon(0xC06030, [](Image& img) {
                          // The two arcs bulge towards opposite corners, the first to the upper
                          // left and the second to the lower right.
                          Slash(img, 40, 40, 26, -2.9f, -1.2f, 0xFFF0C0);
                          Slash(img, 26, 26, 24, 0.2f, 1.9f, 0xFFF0C0);
                      })});
    skills.push_back({"player_focus", SkillIcon(0x3870B0, [](Image& img) {
                          Ellipse(img, 32, 32, 22, 13, Rgb(0xF8F8F0));
                          Ellipse(img, 32, 32, 10, 10, Rgb(0x40A0E0));
                          Ellipse(img, 32, 32, 5, 5, Rgb(kInk));
                          Shine(img, 29, 29, 2);
                      })});
    skills.push_back({"player_toughness", SkillIcon(0x607080, [](Image& img) {
                          Polygon(img, {{14, 12}, {50, 12}, {48, 36}, {32, 54}, {16, 36}}, Rgb(0xC8D0D8));
                          // Repaints the right half darker to shade the shield; the cross must
                          // follow so it is not half covered.
                          Polygon(img, {{32, 12}, {50, 12}, {48, 36}, {32, 54}}, Rgb(0xA0A8B0));
                          Fill(img, 29, 18, 6, 26, Rgb(0xD04040));
                          Fill(img, 22, 25, 20, 6, Rgb(0xD04040));
                      })});
    skills.push_back({"player_poison_field", SkillIcon(0x504070, [](Image& img) {
                          Ellipse(img, 32, 46, 24, 9, Rgb(0x70C040));
                          Ellipse(img, 24, 30, 6, 6, Rgb(0x90E050));
                          Ellipse(img, 40, 22, 5, 5, Rgb(0x90E050));
                          Ellipse(img, 32, 12, 3, 3, Rgb(0x90E050));
                      })});
    skills.push_back({"player_thorn_aura", SkillIcon(0x406830, [](Image& img) {
                          // Eight thorns, 45 degrees apart, stand on a circle of radius 14 and
                          // reach out to radius 26. The disc drawn next meets their bases.
                          for (int i = 0; i < 8; ++i) {
                              float a = i * kPi / 4;
                              Thorn(img, 32 + std::cos(a) * 14, 32 + std::sin(a) * 14, a, 12, 0xC8E078);
                          }
                          Ellipse(img, 32, 32, 14, 14, Rgb(0x78A040));
                          // Painted in the icon's background colour, so the disc reads as a ring.
                          Ellipse(img, 32, 32, 9, 9, Rgb(0x406830));
                      })});
    skills.push_back({"thorn_sting", SkillIcon(0x406830, [](Image& img) {
                          Thorn(img, 16, 48, -kPi / 4, 40, 0xC8E078);
                          Sparkle(img, 46, 18, 6, 0xFFFFFF);
                      })});
    skills.push_back({"monster_bite", SkillIcon(0x803838, [](Image& img) {
                          for (int i = 0; i < 4; ++i) {
                              float x = 14 + i * 12.0f;
                              Polygon(img, {{x - 6, 12}, {x + 6, 12}, {x, 28}}, Rgb(0xF8F8F0));
                              // The lower teeth are shifted right by 6, half the pitch of 12, so
                              // they point into the gaps of the upper row.
                              Polygon(img, {{x - 6 + 6, 52}, {x + 6 + 6, 52}, {x + 6, 36}}, Rgb(0xF8F8F0));
                          }
                      })});
    skills.push_back({"player_mending", SkillIcon(0x2E7D4A, [](Image& img) {
                          Fill(img, 26, 12, 12, 40, Rgb(0xF0FFF0));
                          Fill(img, 12, 26, 40, 12, Rgb(0xF0FFF0));
                          Sparkle(img, 48, 14, 5, 0xC8FFC8);
                      })});
    skills.push_back({"player_spirit_call", SkillIcon(0x40508C, [](Image& img) {
                          Ellipse(img, 32, 34, 14, 16, Rgb(0xB8E0FF));
                          Ellipse(img, 32, 30, 8, 9, Rgb(0xF0FAFF));
                          Ellipse(img, 27, 30, 2, 3, Rgb(0x203060));
                          Ellipse(img, 37, 30, 2, 3, Rgb(0x203060));
                          Sparkle(img, 50, 14, 5);
                          Sparkle(img, 14, 50, 4);
                      })});
    // Replaces the whole glyph layer with a copy of the item's icon, which must therefore be 64x64
    // like the layer. Capturing icon by reference is fine because SkillIcon calls the sign before
    // it returns.
    auto food = [](const Image& icon) { return SkillIcon(0x907040, [&icon](Image& img) { img = icon; }); };
    skills.push_back({"food_herb_soup", food(Soup())});
    skills.push_back({"food_roasted_nuts", food(Nuts())});

    // Stops at the first sheet that fails and returns false; sheets written before it remain on
    // disk.
    return WriteSheet(folder, "items", items) && WriteSheet(folder, "equipment", equipment) &&
           WriteSheet(folder, "skills", skills);
}

}  // namespace spritegen
