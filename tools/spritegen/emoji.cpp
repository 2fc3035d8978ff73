/*
 * Draws a strip of eight 16 by 16 pictures and writes it as an image, with a JSON file that names
 * each picture's rectangle. A table pairs names with draw functions, and each function gets the
 * left edge of its cell, so its shapes are placed relative to x. The moods get their rim from a
 * larger disc underneath, while the magnifier and the tools are outlined after drawing. Order
 * matters within a function, as later shapes cover earlier ones.
 */
#include "tools/spritegen/emoji.hpp"

#include <iterator>
#include <nlohmann/json.hpp>

#include "tools/spritegen/draw.hpp"

namespace spritegen {

namespace {

// The draw functions use fixed coordinates made for this size, such as the bubble's centre at 8,
// so changing it alone does not scale the art.
constexpr int kCell = 16;

// The round bubble the moods sit in, with a darker rim.
void Bubble(Image& img, int x, uint32_t rgb) {
    // The larger disc goes first; the part the smaller one leaves uncovered is a rim one texel
    // wide.
    Ellipse(img, x + 8.0f, 8.0f, 7.5f, 7.5f, Rgb(Darker(rgb, 0.5f)));
    Ellipse(img, x + 8.0f, 8.0f, 6.5f, 6.5f, Rgb(rgb));
}

// A pleased face: closed smiling eyes and a wide smile.
void Good(Image& img, int x) {
    Bubble(img, x, 0x88DC60);
    const uint32_t ink = Rgb(0x20401A);
    // y grows downwards, so each eye is an arch: two strokes meeting at 5.5, above their outer
    // ends at 6.5.
    Stroke(img, x + 4.5f, 6.5f, x + 5.8f, 5.5f, 0.6f, ink);
    Stroke(img, x + 5.8f, 5.5f, x + 7.0f, 6.5f, 0.6f, ink);
    Stroke(img, x + 9.0f, 6.5f, x + 10.2f, 5.5f, 0.6f, ink);
    Stroke(img, x + 10.2f, 5.5f, x + 11.5f, 6.5f, 0.6f, ink);
    Polygon(img, {{x + 4.5f, 9.0f}, {x + 11.5f, 9.0f}, {x + 10.0f, 11.8f}, {x + 8.0f, 12.6f}, {x + 6.0f, 11.8f}}, ink);
    // Drawn after the mouth, which would otherwise hide it.
    Ellipse(img, x + 8.0f, 11.4f, 1.6f, 0.8f, Rgb(0xE86060));
}

// A troubled face with a drop of sweat.
void Sweat(Image& img, int x) {
    Bubble(img, x, 0x90B8F0);
    const uint32_t ink = Rgb(0x1A2840);
    Ellipse(img, x + 5.5f, 7.0f, 0.9f, 1.2f, ink);
    Ellipse(img, x + 10.0f, 7.0f, 0.9f, 1.2f, ink);
    Stroke(img, x + 5.5f, 11.5f, x + 10.0f, 10.5f, 0.6f, ink);
    // The triangle's base runs from 10.8 to 14.2, exactly the width of the disc below it (12.5
    // plus and minus 1.7), so the two join as one drop.
    Polygon(img, {{x + 12.5f, 2.5f}, {x + 14.2f, 5.8f}, {x + 10.8f, 5.8f}}, Rgb(0xE8F8FF));
    Ellipse(img, x + 12.5f, 6.0f, 1.7f, 1.7f, Rgb(0xE8F8FF));
}

// An angry face: slanted brows, a frown and the cross of a throbbing vein.
void Angry(Image& img, int x) {
    Bubble(img, x, 0xF07058);
    const uint32_t ink = Rgb(0x401010);
    // The inner ends of the brows sit lower, at 6.5 against 5.0, which gives the scowl.
    Stroke(img, x + 4.0f, 5.0f, x + 7.0f, 6.5f, 0.6f, ink);
    Stroke(img, x + 12.0f, 5.0f, x + 9.0f, 6.5f, 0.6f, ink);
    Ellipse(img, x + 5.8f, 8.0f, 0.8f, 0.8f, ink);
    Ellipse(img, x + 10.2f, 8.0f, 0.8f, 0.8f, ink);
    // The middle of the mouth at 10.8 is above its ends at 12.0, so it curves down.
    Stroke(img, x + 5.5f, 12.0f, x + 8.0f, 10.8f, 0.6f, ink);
    Stroke(img, x + 8.0f, 10.8f, x + 10.5f, 12.0f, 0.6f, ink);
    const uint32_t vein = Rgb(0xA01818);
    Stroke(img, x + 11.0f, 1.5f, x + 14.0f, 4.5f, 0.5f, vein);
    Stroke(img, x + 14.0f, 1.5f, x + 11.0f, 4.5f, 0.5f, vein);
}

// The handle comes first, as it starts about 4.2 from the lens centre and the rim of radius 5 has
// to cover that end. The glass of radius 3.8 leaves a frame 1.2 wide, and the highlight goes on
// last.
void Magnify(Image& img, int x) {
    Stroke(img, x + 9.5f, 9.5f, x + 14.0f, 14.0f, 1.4f, Rgb(0x6C4420));
    Ellipse(img, x + 6.5f, 6.5f, 5.0f, 5.0f, Rgb(0x505860));
    Ellipse(img, x + 6.5f, 6.5f, 3.8f, 3.8f, Rgb(0xB8E0F8));
    Ellipse(img, x + 5.2f, 5.0f, 1.2f, 1.0f, Rgb(0xFFFFFF));
}

// A wooden handle from the lower left towards the upper right.
void Handle(Image& img, int x, float x0, float y0, float x1, float y1) {
    Stroke(img, x + x0, y0, x + x1, y1, 1.0f, Rgb(0x8C5A2C));
}

void Axe(Image& img, int x) {
    Handle(img, x, 3.0f, 14.0f, 10.5f, 2.5f);
    Polygon(img, {{x + 9.0f, 3.5f}, {x + 13.5f, 1.0f}, {x + 15.0f, 6.5f}, {x + 12.5f, 9.0f}, {x + 10.0f, 6.5f}},
            Rgb(0xB8C0C8));
    // A lighter line along the outer side of the blade marks the cutting edge.
    Line(img, x + 13.5f, 1.5f, x + 14.8f, 6.5f, Rgb(0xE8F0F8));
}

void Pickaxe(Image& img, int x) {
    Handle(img, x, 3.5f, 14.5f, 10.0f, 4.5f);
    // The head is concave on its underside, which the even-odd fill of Polygon handles without
    // splitting it.
    Polygon(
        img,
        {{x + 1.5f, 4.0f}, {x + 6.0f, 1.5f}, {x + 11.0f, 1.5f}, {x + 14.5f, 6.5f}, {x + 10.5f, 3.8f}, {x + 6.0f, 3.8f}},
        Rgb(0xA8B0B8));
}

void Shovel(Image& img, int x) {
    // The handle ends at (10, 6), just inside the blade drawn over it, so no gap shows between
    // them.
    Handle(img, x, 3.0f, 13.5f, 10.0f, 6.0f);
    Polygon(img, {{x + 9.0f, 5.0f}, {x + 11.5f, 2.0f}, {x + 14.5f, 4.0f}, {x + 14.0f, 7.5f}, {x + 11.0f, 7.5f}},
            Rgb(0xB8C0C8));
}

void Sword(Image& img, int x) {
    Stroke(img, x + 4.0f, 12.0f, x + 13.0f, 3.0f, 1.0f, Rgb(0xE0E8F0));
    Polygon(img, {{x + 12.0f, 2.2f}, {x + 14.8f, 1.2f}, {x + 13.8f, 4.0f}}, Rgb(0xE0E8F0));
    // The guard crosses the blade at right angles, with its middle at (4, 12), the blade's lower
    // end; the grip carries on from that same point.
    Stroke(img, x + 2.0f, 10.0f, x + 6.0f, 14.0f, 0.8f, Rgb(0xD0A040));
    Stroke(img, x + 4.0f, 12.0f, x + 1.5f, 14.5f, 0.8f, Rgb(0x6C4420));
}

}  // namespace

bool EmojiSheet(const std::filesystem::path& folder) {
    struct Cell {
        const char* name;
        void (*draw)(Image&, int);
    };
    // The order sets each picture's place in the strip, and the loop tells moods from icons by
    // index: the three moods have to stay first.
    const Cell cells[] = {
        {"good", Good},    {"bad_1", Sweat},          {"bad_2", Angry},        {"icon_magnify", Magnify},
        {"icon_axe", Axe}, {"icon_pickaxe", Pickaxe}, {"icon_shovel", Shovel}, {"icon_sword", Sword}};
    const int count = static_cast<int>(std::size(cells));
    Image img(kCell * count, kCell);
    nlohmann::json frames = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        cells[i].draw(img, kCell * i);
        // Indices 0 to 2 are moods that already have their rim. A mood added to the table needs
        // this limit moved too.
        if (i >= 3) Outline(img, kCell * i, 0, kCell, kCell);
        // Rectangles are x, y, width and height: icon_axe, at index 4, gets 64, 0, 16, 16.
        frames.push_back({{"name", cells[i].name}, {"rect", {kCell * i, 0, kCell, kCell}}});
    }
    // At 16 pixels per unit a cell is one unit wide; the number is written out here and does not
    // follow kCell.
    nlohmann::json doc = {{"image", "emoji.png"}, {"pixelsPerUnit", 16}, {"frames", frames}};
    // The image is saved first because Save creates the folder, which WriteJson does not. If it
    // fails, the JSON file is not written.
    return Save(img, folder / "emoji.png") && WriteJson(doc, folder / "emoji.json");
}

}  // namespace spritegen
