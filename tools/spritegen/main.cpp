// Draws the placeholder sprite sheets (content/sprites) and sounds (content/sounds) used until real art exists.
// Deterministic: the same program writes the same files. Usage: tamer-spritegen [content folder]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/content_root.hpp"
#include "engine/render/image.hpp"
#include "tools/spritegen/draw.hpp"
#include "tools/spritegen/emoji.hpp"
#include "tools/spritegen/icons.hpp"

using engine::Image;
using namespace spritegen;

namespace {

// Side of an actor or skill effect cell in texels. DrawPerson and DrawBlob place their parts with
// plain offsets made for 32, so changing this value alone moves the cells and rects but does not
// scale the figures.
constexpr int kFrame = 32;

// Animation rows of an actor, in the order of its animation types.
struct Row {
    // Used three ways: as the animation's key, as the start of its frame names, and as the text
    // DrawPerson and DrawBlob compare to choose a pose. Attack names must start with "attack" and
    // end in a digit from 1, since DrawPerson reads the style from the last character.
    const char* name;
    // Must be above zero: the drawing functions divide by it. The phase they get runs from 0 to
    // (frames - 1) / frames, so four frames give 0, 0.25, 0.5 and 0.75 and a row never reaches 1.
    int frames;
};
// The index of a row is also its place in the sheet, counted in cells from the top: "idle" starts
// at y 0 and "death", the seventh, at y 192.
constexpr Row kActorRows[] = {{"idle", 4},    {"move", 4}, {"attack1", 4}, {"attack2", 4},
                              {"attack3", 4}, {"hit", 2},  {"death", 4}};
// The player characters' sets (content/tables/CharacterSprites) walk in six steps and fall in three.
constexpr Row kTamerRows[] = {{"idle", 4},    {"move", 6}, {"attack1", 4}, {"attack2", 4},
                              {"attack3", 5}, {"hit", 1},  {"death", 3}};

// Turns the cell into a flash of its shape (hit frames).
void Tint(Image& img, int ox, int oy, uint32_t rgb, float amount) {
    for (int y = oy; y < oy + kFrame; ++y) {
        for (int x = ox; x < ox + kFrame; ++x) {
            uint32_t p = img.GetPixel(x, y);
            // Fully clear texels are left alone, otherwise the flash would colour the cell's
            // background along with the figure.
            if ((p & 0xFF) == 0) continue;
            // Blends one channel. Image texels hold red in the top byte and alpha in the lowest,
            // while rgb is 0xRRGGBB, hence the extra 8 bits of shift on p. With amount 0.6, a red
            // of 48 heading for 255 becomes 48 + 207 * 0.6, cut to 172. An amount from 0 to 1
            // keeps the result within a byte.
            auto mix = [&](int shift) {
                float a = static_cast<float>((p >> (shift + 8)) & 0xFF), b = static_cast<float>((rgb >> shift) & 0xFF);
                return static_cast<uint32_t>(a + (b - a) * amount) & 0xFF;
            };
            // The channels are packed back in the same order with the old alpha, so half-clear
            // texels stay half clear.
            img.SetPixel(x, y, (mix(16) << 24) | (mix(8) << 16) | (mix(0) << 8) | (p & 0xFF));
        }
    }
}

// Colours as 0xRRGGBB. The looks in main fill this by position, so the order body, trim, skin,
// hair must stay. Trim colours both the legs and the belt.
struct Palette {
    uint32_t body, trim, skin, hair;
};

// A small person: legs that step while moving, an arm that swings a stick when attacking, a fall when dying.
void DrawPerson(Image& img, int ox, int oy, const Row& row, int frame, const Palette& pal) {
    std::string kind = row.name;
    float phase = static_cast<float>(frame) / row.frames;
    // On odd idle frames the body, belt, head and arm sit one texel lower while the legs stay put,
    // which reads as breathing.
    float bob = kind == "idle" ? (frame % 2 == 0 ? 0.0f : 1.0f) : 0.0f;
    if (kind == "death") {
        // Sinks and lies down over the row.
        float fall = phase;
        // The body shrinks from the top while its foot stays at y 28. Over four frames the phases
        // 0, 0.25, 0.5 and 0.75 give heights 12, 10, 8 and 6, and the head slides right by up to 6
        // texels as it comes down.
        int bodyH = static_cast<int>(12 * (1.0f - fall * 0.6f));
        Fill(img, ox + 9, oy + 28 - bodyH, 14, bodyH, Rgb(pal.body));
        Ellipse(img, ox + 16 + fall * 8, oy + 26 - bodyH - 4 * (1 - fall), 5, 5, Rgb(pal.skin));
        Outline(img, ox, oy, kFrame, kFrame);
        // Leaves before the legs, arm and hair, which belong to the standing pose only.
        return;
    }
    // One full sine wave over the row, added to one leg and taken from the other. In a four frame
    // row, frame 1 gives leg heights 10 and 4 and frame 3 swaps them. A height of 10 from y 22
    // just reaches the cell's last line, so a swing above 3 would spill into the row below.
    float step = kind == "move" ? std::sin(phase * 2 * kPi) * 3.0f : 0.0f;
    Fill(img, ox + 12, oy + 22, 3, static_cast<int>(7 + step), Rgb(pal.trim));
    Fill(img, ox + 17, oy + 22, 3, static_cast<int>(7 - step), Rgb(pal.trim));
    Fill(img, ox + 10, oy + 12 + static_cast<int>(bob), 12, 11, Rgb(pal.body));
    Fill(img, ox + 10, oy + 19 + static_cast<int>(bob), 12, 2, Rgb(pal.trim));
    Ellipse(img, ox + 16, oy + 8 + bob, 5.5f, 5.5f, Rgb(pal.skin));
    Fill(img, ox + 11, oy + 2 + static_cast<int>(bob), 10, 3, Rgb(pal.hair));
    img.SetPixel(ox + 18, oy + 8 + static_cast<int>(bob), Rgb(0x1A1420));
    // A test for the prefix, so all three attack rows take this branch and the stick replaces the
    // resting arm.
    if (kind.rfind("attack", 0) == 0) {
        // "attack1" gives style 0, "attack2" 1 and "attack3" 2. Style 1 has the longer stick and
        // style 2 the wider swing.
        int style = kind.back() - '1';
        float swing = (phase - 0.5f) * (style == 2 ? 3.0f : 2.0f);
        float len = style == 1 ? 14.0f : 11.0f;
        // Image y grows downwards, so negative angles point up. For style 0 in four frames the
        // angle goes from -1.8, raised and slightly behind, to -0.3, almost level in front.
        float angle = -0.8f + swing;
        Line(img, ox + 21, oy + 15, ox + 21 + std::cos(angle) * len, oy + 15 + std::sin(angle) * len,
             Rgb(style == 0 ? 0xD8D8E0 : (style == 1 ? 0xE0B040 : 0x80C0FF)));
    } else {
        Fill(img, ox + 22, oy + 13 + static_cast<int>(bob), 2, 7, Rgb(pal.skin));
    }
    Outline(img, ox, oy, kFrame, kFrame);
    // Runs after Outline so that the flash also covers the texels the outline drew. A set with a
    // single hit frame, such as kTamerRows, shows only the stronger flash.
    if (kind == "hit") Tint(img, ox, oy, 0xFF4040, frame == 0 ? 0.6f : 0.3f);
}

// A round blob that squashes while idle, hops while moving and stretches when it bites.
void DrawBlob(Image& img, int ox, int oy, const Row& row, int frame, uint32_t color) {
    std::string kind = row.name;
    float phase = static_cast<float>(frame) / row.frames;
    float rx = 10, ry = 8, lift = 0;
    if (kind == "idle") ry += std::sin(phase * 2 * kPi);
    // The absolute value turns one sine wave into two hops per row: with four frames the lift is
    // 0, 4, 0, 4.
    if (kind == "move") lift = std::fabs(std::sin(phase * 2 * kPi)) * 4;
    if (kind.rfind("attack", 0) == 0) {
        // Half a sine wave, so the blob starts from its resting shape, is widest at phase 0.5 (13
        // by 6 in radius) and draws back again.
        rx += std::sin(phase * kPi) * 3;
        ry -= std::sin(phase * kPi) * 2;
    }
    if (kind == "death") {
        // Flattens as it spreads: by the last of four frames the radii are 13 across and 3.2 down.
        ry = 8 * (1 - phase * 0.8f);
        rx = 10 + phase * 4;
    }
    // Derives the centre from the height, so that the underside rests at y 29 whatever the squash.
    // An idle ry of 9 gives a centre of 20, and 20 + 9 is 29 again. Only lift raises the blob off
    // that line.
    float cy = 29 - ry - lift;
    Ellipse(img, ox + 16, oy + cy, rx, ry, Rgb(color));
    Ellipse(img, ox + 12, oy + cy - ry * 0.4f, 2.5f, 2, Rgb(0xFFFFFF, 200));
    if (kind != "death") {
        img.SetPixel(ox + 13, oy + static_cast<int>(cy), Rgb(0x1A1420));
        img.SetPixel(ox + 19, oy + static_cast<int>(cy), Rgb(0x1A1420));
    }
    Outline(img, ox, oy, kFrame, kFrame);
    if (kind == "hit") Tint(img, ox, oy, 0xFFFFFF, frame == 0 ? 0.7f : 0.35f);
}

// Lays out one animation per row and one frame per column, and builds the JSON in the same loop,
// so the rects cannot drift from the drawing. The callable gets the image, the cell's top left
// corner in texels, the row and the frame number, and must keep its drawing inside that cell.
template <typename DrawFrame>
bool ActorSheet(const std::filesystem::path& folder, const std::string& name, std::span<const Row> rows,
                DrawFrame draw) {
    int columns = 0;
    // The longest row sets the sheet's width. Shorter rows leave cells at their right end that get
    // no entry in the JSON: kTamerRows is six columns wide, but its "hit" row names just one
    // frame.
    for (const Row& row : rows) columns = std::max(columns, row.frames);
    Image img(kFrame * columns, kFrame * static_cast<int>(rows.size()));
    nlohmann::json frames = nlohmann::json::array();
    nlohmann::json animations = nlohmann::json::object();
    for (size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        int y = static_cast<int>(r) * kFrame;
        nlohmann::json list = nlohmann::json::array();
        for (int f = 0; f < row.frames; ++f) {
            draw(img, f * kFrame, y, row, f);
            std::string frameName = std::string(row.name) + "_" + std::to_string(f);
            // A braced list whose items are all pairs starting with a string becomes a JSON
            // object, while the rect and pivot lists hold numbers and stay arrays. The rect is x,
            // y, width, height.
            frames.push_back({{"name", frameName}, {"rect", {f * kFrame, y, kFrame, kFrame}}, {"pivot", {0.5, 0.08}}});
            list.push_back(frameName);
        }
        animations[row.name] = list;
    }
    nlohmann::json doc = {{"image", name + ".png"},
                          {"pixelsPerUnit", 16},
                          {"filter", "point"},
                          {"frames", frames},
                          {"animations", animations}};
    // The JSON is written only once the image has been saved, and false from either step reaches
    // main.
    return Save(img, folder / (name + ".png")) && WriteJson(doc, folder / (name + ".json"));
}

// Shadow, a sliced speech bubble, a target marker, a light glow, a health bar fill (left pivot) and the seven
// element icons.
bool CommonSheet(const std::filesystem::path& folder) {
    // This sheet is laid out by hand: the coordinates used for drawing must agree with the rects
    // listed further down.
    Image img(64, 64);
    Ellipse(img, 16, 8, 12, 5, Rgb(0x000000, 90));
    // Bubble: a rounded white box with a dark rim, border 6 texels on each side.
    for (int y = 0; y < 24; ++y) {
        for (int x = 32; x < 56; ++x) {
            int lx = x - 32, ly = y;
            auto inside = [](int px, int py) {
                // Clamps the point to the inner square 5..18 and measures the distance to it,
                // which gives corners of radius 5. For (2, 1) the nearest point is (5, 5) and 9 +
                // 16 = 25 is just inside; (0, 0) gives 50 and stays clear.
                int cx = px < 5 ? 5 : (px > 18 ? 18 : px), cy = py < 5 ? 5 : (py > 18 ? 18 : py);
                int dx = px - cx, dy = py - cy;
                return dx * dx + dy * dy <= 25;
            };
            if (!inside(lx, ly)) continue;
            // A texel is rim if one of its four neighbours is outside. Neighbours beyond the box
            // work too: at lx -1 the distance is 6, and 36 is over 25, so the straight edges get
            // their rim.
            bool rim = !inside(lx - 1, ly) || !inside(lx + 1, ly) || !inside(lx, ly - 1) || !inside(lx, ly + 1);
            img.SetPixel(x, y, rim ? Rgb(0x302838) : Rgb(0xFFFFFF, 240));
        }
    }
    // Twelve dots 30 degrees apart on a flat ellipse, 6 by 3 texels in radius, around the middle
    // of the marker's rect.
    for (int i = 0; i < 12; ++i) {
        float a = i * kPi / 6;
        img.SetPixel(16 + static_cast<int>(std::cos(a) * 6), 24 + static_cast<int>(std::sin(a) * 3), Rgb(0xFF3030));
    }
    Ellipse(img, 60, 28, 3.5f, 3.5f, Rgb(0xFFF0C0, 160));
    Fill(img, 32, 24, 8, 2, Rgb(0xFFFFFF));
    // Portal: rings of light around a dark centre. Gate: a wooden arch with a barred opening.
    for (int r = 14; r >= 4; r -= 2) Ellipse(img, 16, 48, r, r * 0.9f, Rgb(r % 4 == 0 ? 0x8A50E0 : 0x5030A0));
    Ellipse(img, 16, 48, 3, 3, Rgb(0xF0E0FF));
    Fill(img, 34, 36, 4, 28, Rgb(0x704020));
    Fill(img, 58, 36, 4, 28, Rgb(0x704020));
    Fill(img, 34, 34, 28, 5, Rgb(0x8A5428));
    for (int x = 40; x < 58; x += 4) Fill(img, x, 39, 2, 25, Rgb(0x3A2A20));
    nlohmann::json frames = nlohmann::json::array({
        {{"name", "portal"}, {"rect", {0, 32, 32, 32}}, {"pivot", {0.5, 0.1}}},
        {{"name", "gate"}, {"rect", {32, 32, 32, 32}}, {"pivot", {0.5, 0.0}}},
        {{"name", "shadow"}, {"rect", {0, 0, 32, 16}}, {"pivot", {0.5, 0.5}}},
        {{"name", "bubble"}, {"rect", {32, 0, 24, 24}}, {"border", {6, 6, 6, 6}}},
        {{"name", "target_marker"}, {"rect", {0, 16, 32, 16}}},
        {{"name", "glow"}, {"rect", {56, 24, 8, 8}}},
        {{"name", "bar"}, {"rect", {32, 24, 8, 2}}, {"pivot", {0.0, 0.5}}},
    });
    // Normal, fire, water, grass, earth, dark, light.
    const uint32_t elements[] = {0xD0D0D0, 0xF04828, 0x3880F0, 0x48C040, 0xA07038, 0x8040B0, 0xF8E040};
    for (int i = 0; i < 7; ++i) {
        // Four icons to a line, in the gap between the bar, which ends at x 40, and the glow,
        // which starts at x 56. Icon 6 lands at (48, 28). The second line ends at y 32, where the
        // gate begins.
        const int x = 40 + 4 * (i % 4), y = 24 + 4 * (i / 4);
        Ellipse(img, x + 2.0f, y + 2.0f, 2.0f, 2.0f, Rgb(0x202020));
        Ellipse(img, x + 2.0f, y + 2.0f, 1.4f, 1.4f, Rgb(elements[i]));
        frames.push_back({{"name", "element_" + std::to_string(i)}, {"rect", {x, y, 4, 4}}});
    }
    nlohmann::json doc = {{"image", "common.png"}, {"pixelsPerUnit", 16}, {"frames", frames}};
    return Save(img, folder / "common.png") && WriteJson(doc, folder / "common.json");
}

// The world's props, 16 texels each: a treasure box (closed, struck, half open, open), a signpost (whole, struck,
// broken), two herbs, two ore veins, a food stand, the pedlar's crate (closed, open), the minimap's dot and a
// sliced roof.
bool PropSheet(const std::filesystem::path& folder) {
    Image img(16 * 8, 32);
    auto box = [&](int x, float lid, bool open) {
        Fill(img, x + 2, 7, 12, 8, Rgb(0x8A5428));
        Fill(img, x + 2, 10, 12, 1, Rgb(0xD8B040));
        Fill(img, x + 7, 9, 2, 3, Rgb(0xF8E060));
        // The lid rises by whole texels: 0.6 lifts it by 2 and 1 by 4. At 1 its top line is y 0,
        // so a larger value would leave the cell.
        const int top = 7 - static_cast<int>(lid * 4);
        Fill(img, x + 2, top - 3, 12, 3, Rgb(open ? 0xA06830 : 0x9A6030));
        if (open) Fill(img, x + 4, 7, 8, 2, Rgb(0xF8D040));
        Outline(img, x, 0, 16, 16);
    };
    box(0, 0, false);
    box(16, 0.2f, false);
    box(32, 0.6f, true);
    box(48, 1, true);
    auto sign = [&](int x, float tilt, bool broken) {
        Fill(img, x + 7, 8, 2, 8, Rgb(0x704020));
        if (broken) {
            Polygon(img, {{x + 2.0f, 13}, {x + 13.0f, 11}, {x + 14.0f, 14}, {x + 3.0f, 16}}, Rgb(0xB07840));
        } else {
            // The tilt lowers the left end and raises the right by the same amount: 1 moves the
            // upper corners from 3 and 3 to 4 and 2.
            Polygon(img, {{x + 2.0f, 3 + tilt}, {x + 14.0f, 3 - tilt}, {x + 14.0f, 9 - tilt}, {x + 2.0f, 9 + tilt}},
                    Rgb(0xC08850));
            Fill(img, x + 4, 5, 8, 1, Rgb(0x503018));
        }
        Outline(img, x, 0, 16, 16);
    };
    sign(64, 0, false);
    sign(80, 1, false);
    sign(96, 0, true);
    auto plant = [&](int x, int y, uint32_t leaf, uint32_t bloom) {
        // Three stems from one root fan out to x + 3, x + 8 and x + 13. The bloom is drawn
        // afterwards so that it covers the tip of the middle one.
        for (int i = 0; i < 3; ++i) Stroke(img, x + 8.0f, y + 15.0f, x + 3.0f + 5 * i, y + 6.0f, 1.0f, Rgb(leaf));
        Ellipse(img, x + 8.0f, y + 5.0f, 2.5f, 2.5f, Rgb(bloom));
        Outline(img, x, y, 16, 16);
    };
    auto ore = [&](int x, int y, uint32_t rock, uint32_t gem) {
        Polygon(img, {{x + 1.0f, y + 15.0f}, {x + 4.0f, y + 5.0f}, {x + 11.0f, y + 3.0f}, {x + 15.0f, y + 15.0f}},
                Rgb(rock));
        Ellipse(img, x + 7.0f, y + 10.0f, 1.5f, 1.5f, Rgb(gem));
        Ellipse(img, x + 11.0f, y + 8.0f, 1.2f, 1.2f, Rgb(gem));
        Outline(img, x, y, 16, 16);
    };
    // The eighth and last cell of the upper line; the next prop wraps to (0, 16). Props are placed
    // in the order of the names list below.
    plant(112, 0, 0x40A040, 0xF06080);
    plant(0, 16, 0x308850, 0x80C0FF);
    ore(16, 16, 0x707070, 0xE0E0FF);
    ore(32, 16, 0x605040, 0xF0A030);
    Fill(img, 50, 24, 12, 7, Rgb(0xB08050));
    Fill(img, 49, 21, 14, 3, Rgb(0xE05050));
    Outline(img, 48, 16, 16, 16);
    auto crate = [&](int x, bool open) {
        Fill(img, x + 2, 22, 12, 9, Rgb(0x6A7A40));
        Fill(img, x + 2, 25, 12, 1, Rgb(0x3A4A20));
        if (open) Fill(img, x + 3, 19, 10, 2, Rgb(0x6A7A40));
        Outline(img, x, 16, 16, 16);
    };
    crate(64, false);
    crate(80, true);
    Ellipse(img, 100.0f, 20.0f, 3.5f, 3.5f, Rgb(0xFFFFFF));
    // A roof, sliced: a dark eave of 3 texels round rows of red tiles.
    Fill(img, 112, 16, 16, 16, Rgb(0x7a2b22));
    // Inset by 3 texels on each side, the same width as the roof's border entry, so the eave falls
    // exactly in the border slices.
    Fill(img, 115, 19, 10, 10, Rgb(0xb2473a));
    for (int y = 21; y < 29; y += 3) Fill(img, 115, y, 10, 1, Rgb(0x8e3428));
    const char* names[] = {"box_closed", "box_hit", "box_half", "box_open", "sign",       "sign_hit",     "sign_broken",
                           "herb_0",     "herb_1",  "ore_0",    "ore_1",    "food_stand", "crate_closed", "crate_open"};
    nlohmann::json frames = nlohmann::json::array();
    // Name i belongs to column i % 8 and line i / 8, so "herb_1" at 8 is (0, 16) and "crate_open"
    // at 13 is (80, 16). A new name must keep this match with the drawing calls, and the 14 must
    // follow the list's length. The dot and the roof are added apart because one has a smaller
    // rect and the other a border.
    for (int i = 0; i < 14; ++i)
        frames.push_back({{"name", names[i]}, {"rect", {16 * (i % 8), 16 * (i / 8), 16, 16}}, {"pivot", {0.5, 0.1}}});
    frames.push_back({{"name", "dot"}, {"rect", {96, 16, 8, 8}}});
    frames.push_back({{"name", "roof"}, {"rect", {112, 16, 16, 16}}, {"border", {3, 3, 3, 3}}});
    nlohmann::json doc = {{"image", "props.png"}, {"pixelsPerUnit", 16}, {"filter", "point"}, {"frames", frames}};
    return Save(img, folder / "props.png") && WriteJson(doc, folder / "props.json");
}

// The marks over NPCs and missions, 16 texels each: the finished-mission question mark, the talk dots, the
// mission-offer exclamation mark, the job coin and the move point ring.
bool MissionMarkSheet(const std::filesystem::path& folder) {
    Image img(80, 16);
    // The darker disc is one texel larger in radius, and what shows around the brighter one
    // becomes the rim.
    auto bubble = [&](int x, uint32_t rgb) {
        Ellipse(img, x + 8.0f, 8.0f, 7.5f, 7.5f, Rgb(Darker(rgb, 0.5f)));
        Ellipse(img, x + 8.0f, 8.0f, 6.5f, 6.5f, Rgb(rgb));
    };
    bubble(0, 0xF8D040);
    // Five strokes, each starting where the last ended, form the hook and stem; the ellipse after
    // them is the dot. The coordinates need no offset because this cell starts at x 0.
    Stroke(img, 5.5f, 5.5f, 7.0f, 3.8f, 1.1f, Rgb(0x402810));
    Stroke(img, 7.0f, 3.8f, 9.5f, 4.0f, 1.1f, Rgb(0x402810));
    Stroke(img, 9.5f, 4.0f, 10.5f, 6.0f, 1.1f, Rgb(0x402810));
    Stroke(img, 10.5f, 6.0f, 8.0f, 8.5f, 1.1f, Rgb(0x402810));
    Stroke(img, 8.0f, 8.5f, 8.0f, 10.0f, 1.1f, Rgb(0x402810));
    Ellipse(img, 8.0f, 12.5f, 1.2f, 1.2f, Rgb(0x402810));
    bubble(16, 0xF0F0F0);
    for (int i = 0; i < 3; ++i) Ellipse(img, 20.0f + 4.0f * i, 8.0f, 1.3f, 1.3f, Rgb(0x303040));
    bubble(32, 0xF8D040);
    Stroke(img, 40.0f, 3.5f, 40.0f, 9.0f, 1.2f, Rgb(0x402810));
    Ellipse(img, 40.0f, 12.3f, 1.3f, 1.3f, Rgb(0x402810));
    Ellipse(img, 56.0f, 8.0f, 6.5f, 6.5f, Rgb(0x8A6010));
    Ellipse(img, 56.0f, 8.0f, 5.5f, 5.5f, Rgb(0xF0C030));
    Fill(img, 55, 4, 2, 8, Rgb(0x8A6010));
    Ellipse(img, 72.0f, 8.0f, 7.5f, 7.5f, Rgb(0x60E0FF, 220));
    Ellipse(img, 72.0f, 8.0f, 5.5f, 5.5f, Rgb(0x60E0FF, 60));
    nlohmann::json frames = nlohmann::json::array();
    const char* names[] = {"emoji_1", "emoji_2", "emoji_3", "job", "move_point"};
    // Cell i starts at 16 * i, so the names must stay in the order in which the marks were drawn.
    for (int i = 0; i < 5; ++i) frames.push_back({{"name", names[i]}, {"rect", {16 * i, 0, 16, 16}}});
    nlohmann::json doc = {{"image", "mission_marks.png"}, {"pixelsPerUnit", 16}, {"frames", frames}};
    return Save(img, folder / "mission_marks.png") && WriteJson(doc, folder / "mission_marks.json");
}

// Skill effects, one row of four frames each: a cast ring that widens, a buff aura that rises, a heal burst and a
// poison cloud.
bool SkillEffectSheet(const std::filesystem::path& folder) {
    struct EffectRow {
        const char* name;
        uint32_t color;
    };
    // The order matters: the loop picks the rising aura by row 1 and the filled cloud by rows 2
    // and up, not by name.
    const EffectRow rows[] = {{"cast", 0x60C0FF}, {"buff", 0xFFD040}, {"heal", 0x60FF90}, {"poison", 0x90D030}};
    const int rowCount = static_cast<int>(std::size(rows));
    Image img(kFrame * 4, kFrame * rowCount);
    nlohmann::json frames = nlohmann::json::array();
    nlohmann::json animations = nlohmann::json::object();
    for (int r = 0; r < rowCount; ++r) {
        nlohmann::json list = nlohmann::json::array();
        for (int f = 0; f < 4; ++f) {
            const float cx = f * kFrame + kFrame / 2.0f, cy = r * kFrame + kFrame / 2.0f;
            // The ring's radius goes 4, 7, 10, 13 while alpha falls 230, 190, 150, 110. The widest
            // ring still fits the 16 texels from the centre to the cell's edge.
            const float grow = 4 + f * 3.0f;
            const uint32_t alpha = 230 - f * 40;
            for (int i = 0; i < 24; ++i) {
                const float a = i * kPi / 12;
                const float rise = r == 1 ? f * 2.0f : 0;
                // The 0.6 flattens the ring as if seen from above at a slant. The buff's last
                // frame reaches 13 * 0.6 + 6 = 13.8 texels above the centre, still within its
                // cell.
                img.SetPixel(static_cast<int>(cx + std::cos(a) * grow),
                             static_cast<int>(cy + std::sin(a) * grow * 0.6f - rise), Rgb(rows[r].color, alpha));
            }
            if (r >= 2) Ellipse(img, cx, cy, 2 + f, 2 + f, Rgb(rows[r].color, alpha / 2));
            const std::string frameName = std::string(rows[r].name) + "_" + std::to_string(f);
            frames.push_back({{"name", frameName}, {"rect", {f * kFrame, r * kFrame, kFrame, kFrame}}});
            list.push_back(frameName);
        }
        animations[rows[r].name] = list;
    }
    nlohmann::json doc = {{"image", "skill_effects.png"},
                          {"pixelsPerUnit", 16},
                          {"filter", "point"},
                          {"frames", frames},
                          {"animations", animations}};
    return Save(img, folder / "skill_effects.png") && WriteJson(doc, folder / "skill_effects.json");
}

// Mono 16-bit PCM at 11025 Hz.
bool WriteWav(const std::filesystem::path& file, const std::vector<int16_t>& samples) {
    // Also makes the "bgm" folder below the sounds, since an ofstream does not create missing
    // folders.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    auto put32 = [&](uint32_t v) {
        // WAV numbers are little-endian; writing the low byte first gives the same file on any
        // host.
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        out.put(static_cast<char>(v));
        out.put(static_cast<char>(v >> 8));
    };
    uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for
    // the data header make 36. A sound of 661 samples has 1322 data bytes and stores 1358 here.
    put32(36 + bytes);
    out.write("WAVEfmt ", 8);
    // The format chunk is 16 bytes long: PCM, one channel, sample rate, bytes per second, bytes
    // per sample frame and bits per sample. The rate and width appear again in these fields, so a
    // change to either must reach all of them and the 11025 in Tone and Pad.
    put32(16);
    put16(1);
    put16(1);
    put32(11025);
    put32(11025 * 2);
    put16(2);
    put16(16);
    out.write("data", 4);
    put32(bytes);
    for (int16_t s : samples) put16(static_cast<uint16_t>(s));
    // A stream that failed to open or write keeps its error state, so this one test covers the
    // earlier steps as well.
    return static_cast<bool>(out);
}

// Makes a tone that slides evenly from startHz to endHz. Volume should lie within 0 to 1 so that
// the samples fit 16 bits; a higher decay dies away sooner.
std::vector<int16_t> Tone(float seconds, float startHz, float endHz, float volume, float decay) {
    std::vector<int16_t> out(static_cast<size_t>(seconds * 11025));
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / out.size();
        // The phase is summed step by step rather than computed from the time, so the wave stays
        // continuous while its pitch changes.
        phase += 2 * kPi * (startHz + (endHz - startHz) * t) / 11025;
        // The sound fades in over the first 2 percent of its length, which avoids a click at the
        // start, and then decays. At decay 6 the end is down to about 0.0025 of full level, at
        // decay 2 to about 0.14.
        float env = std::exp(-decay * t) * std::min(1.0f, t * 50);
        out[i] = static_cast<int16_t>(std::sin(phase) * env * volume * 32767);
    }
    return out;
}

// A slow loop of soft chords, for music players to cross-fade.
std::vector<int16_t> Pad(float seconds, const std::vector<float>& roots) {
    std::vector<int16_t> out(static_cast<size_t>(seconds * 11025));
    for (size_t i = 0; i < out.size(); ++i) {
        float time = static_cast<float>(i) / 11025;
        // The roots share the time evenly: four over 2 seconds last half a second apiece. The
        // modulo keeps the index in range should rounding push the last sample past the end. The
        // list must not be empty.
        size_t chord = static_cast<size_t>(time / (seconds / roots.size())) % roots.size();
        float root = roots[chord];
        float v = 0;
        // The ratios 1, 1.25 and 1.5 build a major chord: a root of 220 Hz sounds with 275 and
        // 330. Dividing the sum by 3 afterwards brings it back within -1 to 1.
        for (float k : {1.0f, 1.25f, 1.5f}) v += std::sin(2 * kPi * root * k * time);
        // Fades the first and last quarter of a second, so both ends of the loop meet near
        // silence.
        float edge = std::min(1.0f, std::min(time, seconds - time) * 4);
        out[i] = static_cast<int16_t>(v / 3 * 0.18f * edge * 32767);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path content = argc > 1 ? std::filesystem::path(argv[1]) : engine::ContentRoot();
    std::filesystem::path sprites = content / "sprites";
    std::filesystem::path characters = sprites / "characters";
    // Creates the sprites folder on the way, as the parent of this one.
    std::filesystem::create_directories(characters);
    // Combined with &=, which does not short-circuit: after a failure the remaining sheets and
    // sounds are still attempted, and the exit code reports it at the end.
    bool ok = true;
    ok &= ActorSheet(characters, "hero", kActorRows, [](Image& img, int x, int y, const Row& row, int f) {
        DrawPerson(img, x, y, row, f, {0x3060C0, 0x283050, 0xF0C8A0, 0x704020});
    });
    ok &= ActorSheet(characters, "villager", kActorRows, [](Image& img, int x, int y, const Row& row, int f) {
        DrawPerson(img, x, y, row, f, {0x40A060, 0x705030, 0xE8C098, 0x303030});
    });
    ok &= ActorSheet(characters, "slime", kActorRows,
                     [](Image& img, int x, int y, const Row& row, int f) { DrawBlob(img, x, y, row, f, 0x60C850); });
    ok &= ActorSheet(characters, "fire_slime", kActorRows,
                     [](Image& img, int x, int y, const Row& row, int f) { DrawBlob(img, x, y, row, f, 0xE8682C); });
    ok &= ActorSheet(characters, "bat_blob", kActorRows,
                     [](Image& img, int x, int y, const Row& row, int f) { DrawBlob(img, x, y, row, f, 0x9060D0); });
    struct TamerLook {
        const char* name;
        Palette palette;
    };
    for (const TamerLook& t : {TamerLook{"tamer_01", {0xC04040, 0x402828, 0xF0C8A0, 0x603018}},
                               TamerLook{"tamer_02", {0x30A0A0, 0x203840, 0xE8C098, 0x202020}},
                               TamerLook{"tamer_03", {0x8050C0, 0x302040, 0xF4D0B0, 0xD0A040}}}) {
        // The lambda may hold t by reference because ActorSheet calls it only before returning,
        // within the same turn of the loop.
        ok &= ActorSheet(characters, t.name, kTamerRows, [&t](Image& img, int x, int y, const Row& row, int f) {
            DrawPerson(img, x, y, row, f, t.palette);
        });
    }
    // Town people: the named NPCs and three kinds of citizen.
    for (const TamerLook& t : {TamerLook{"npc_merchant", {0xD09030, 0x5A3A20, 0xF0C8A0, 0x402010}},
                               TamerLook{"npc_portal", {0x6040B0, 0x281848, 0xE8C098, 0xE0E0E0}},
                               TamerLook{"npc_trainer", {0xB03030, 0x303030, 0xD8A878, 0x101010}},
                               TamerLook{"npc_elder", {0x8A8A70, 0x4A4A38, 0xF0D0B0, 0xF0F0F0}},
                               TamerLook{"npc_guide", {0x40A0E0, 0x204060, 0xF4D0B0, 0x8A5020}},
                               TamerLook{"npc_guard", {0x607080, 0x303840, 0xE0B890, 0x202020}},
                               TamerLook{"npc_pedlar", {0xA06040, 0x604830, 0xE8C098, 0x503020}},
                               TamerLook{"citizen_01", {0xE07090, 0x504060, 0xF0C8A0, 0x503018}},
                               TamerLook{"citizen_02", {0x70B040, 0x405030, 0xE0B890, 0x303030}},
                               TamerLook{"citizen_03", {0xE0C040, 0x604020, 0xF4D0B0, 0x905020}}}) {
        // The same looks structure as the tamers, but with the shorter kActorRows set, so walks
        // have four steps and falls four frames.
        ok &= ActorSheet(characters, t.name, kActorRows, [&t](Image& img, int x, int y, const Row& row, int f) {
            DrawPerson(img, x, y, row, f, t.palette);
        });
    }
    ok &= CommonSheet(sprites);
    ok &= MissionMarkSheet(sprites);
    ok &= PropSheet(sprites);
    ok &= EmojiSheet(sprites);
    ok &= SkillEffectSheet(sprites);
    ok &= ItemSheets(sprites);
    std::filesystem::path sounds = content / "sounds";
    ok &= WriteWav(sounds / "click.wav", Tone(0.06f, 1400, 900, 0.5f, 6));
    ok &= WriteWav(sounds / "hit.wav", Tone(0.15f, 300, 90, 0.7f, 5));
    ok &= WriteWav(sounds / "bgm" / "field.wav", Pad(2.0f, {220.0f, 196.0f, 174.6f, 196.0f}));
    ok &= WriteWav(sounds / "bgm" / "title.wav", Pad(3.0f, {261.6f, 220.0f, 174.6f, 196.0f}));
    ok &= WriteWav(sounds / "bgm" / "town.wav", Pad(3.0f, {293.7f, 246.9f, 261.6f, 220.0f}));
    ok &= WriteWav(sounds / "bgm" / "field_classic.wav", Pad(3.0f, {196.0f, 174.6f, 164.8f, 174.6f}));
    ok &= WriteWav(sounds / "bgm" / "field_fun.wav", Pad(3.0f, {329.6f, 293.7f, 349.2f, 392.0f}));
    ok &= WriteWav(sounds / "typing.wav", Tone(0.03f, 2200, 1800, 0.3f, 8));
    ok &= WriteWav(sounds / "typing_end.wav", Tone(0.12f, 880, 1320, 0.4f, 4));
    ok &= WriteWav(sounds / "card_open.wav", Tone(0.25f, 600, 1600, 0.5f, 3));
    ok &= WriteWav(sounds / "gold_0.wav", Tone(0.12f, 1800, 2400, 0.4f, 5));
    ok &= WriteWav(sounds / "gold_1.wav", Tone(0.12f, 2000, 2700, 0.4f, 5));
    ok &= WriteWav(sounds / "cast.wav", Tone(0.2f, 400, 900, 0.5f, 4));
    ok &= WriteWav(sounds / "bash.wav", Tone(0.15f, 160, 60, 0.8f, 6));
    ok &= WriteWav(sounds / "hit_division.wav", Tone(0.12f, 500, 250, 0.6f, 6));
    ok &= WriteWav(sounds / "hit_elect.wav", Tone(0.18f, 1200, 300, 0.5f, 3));
    ok &= WriteWav(sounds / "hit_fire.wav", Tone(0.2f, 220, 110, 0.6f, 3));
    ok &= WriteWav(sounds / "ice.wav", Tone(0.2f, 1600, 1100, 0.4f, 4));
    ok &= WriteWav(sounds / "heal.wav", Tone(0.3f, 520, 1040, 0.4f, 2));
    if (!ok) return 1;
    std::printf("Placeholder sprites and sounds written under %s\n", content.string().c_str());
    return 0;
}
