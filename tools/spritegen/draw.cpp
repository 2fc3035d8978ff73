/*
 * Rasterises flat-coloured shapes into an image without antialiasing: a pixel is either set to the
 * full colour or left alone, so later shapes cover earlier ones. Mix works on 0xRRGGBB values,
 * while the shapes take the packed form with alpha that Rgb makes. Stroke is built from repeated
 * ellipses, and Outline belongs after the drawing because it reads the alpha already there. The
 * two writers report a failed write through their return value.
 */
#include "tools/spritegen/draw.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace spritegen {

// Blends each channel on its own and adds 0.5 to round: 0x88 (136) halfway to black gives 68.5,
// cut to 68, or 0x44. Nothing clamps t, so keep it between 0 and 1.
uint32_t Mix(uint32_t a, uint32_t b, float t) {
    uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        float ca = static_cast<float>((a >> shift) & 0xFF), cb = static_cast<float>((b >> shift) & 0xFF);
        out |= (static_cast<uint32_t>(ca + (cb - ca) * t + 0.5f) & 0xFF) << shift;
    }
    return out;
}

void Fill(Image& img, int x0, int y0, int w, int h, uint32_t rgba) {
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) img.SetPixel(x, y, rgba);
    }
}

// A pixel is set when its centre, at +0.5, lies inside. The loops reach one texel further because
// the casts truncate. With cx = 8, cy = 8 and radii of 7.5, columns 1 to 14 are filled. Both radii
// must be above zero, as they are divisors.
void Ellipse(Image& img, float cx, float cy, float rx, float ry, uint32_t rgba) {
    for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; ++y) {
        for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x) {
            float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.0f) img.SetPixel(x, y, rgba);
        }
    }
}

// Steps along the longer axis so that no gap appears; the + 1 keeps steps above zero even for a
// single point. From (0, 0) to (3, 1) there are 4 steps, giving x = 0, 0, 1, 2, 3 and y = 0, 0, 0,
// 0, 1.
void Line(Image& img, float x0, float y0, float x1, float y1, uint32_t rgba) {
    int steps = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        img.SetPixel(static_cast<int>(x0 + (x1 - x0) * t), static_cast<int>(y0 + (y1 - y0) * t), rgba);
    }
}

// A dark one-pixel outline around everything drawn in the cell.
void Outline(Image& img, int ox, int oy, int w, int h) {
    // Tests read this copy, as outline pixels written during the scan would otherwise count as
    // drawn and spread further.
    Image copy = img;
    for (int y = oy; y < oy + h; ++y) {
        for (int x = ox; x < ox + w; ++x) {
            if ((copy.GetPixel(x, y) & 0xFF) != 0) continue;
            bool edge = false;
            for (int d = 0; d < 4 && !edge; ++d) {
                // The four direct neighbours in turn: right, left, y + 1, y - 1. Those outside the
                // cell are ignored, so art in the next cell leaves no outline here.
                int nx = x + (d == 0) - (d == 1), ny = y + (d == 2) - (d == 3);
                if (nx >= ox && ny >= oy && nx < ox + w && ny < oy + h && (copy.GetPixel(nx, ny) & 0xFF) != 0) {
                    edge = true;
                }
            }
            if (edge) img.SetPixel(x, y, Rgb(0x1A1420));
        }
    }
}

// Places a disc about every half texel along the longer axis, so the discs overlap. The line is
// about twice the radius wide.
void Stroke(Image& img, float x0, float y0, float x1, float y1, float radius, uint32_t rgba) {
    int steps = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)) * 2) + 1;
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        Ellipse(img, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, radius, radius, rgba);
    }
}

void Polygon(Image& img, std::initializer_list<std::pair<float, float>> corners, uint32_t rgba) {
    std::vector<std::pair<float, float>> p(corners);
    if (p.size() < 3) return;
    float minX = p[0].first, maxX = minX, minY = p[0].second, maxY = minY;
    for (const auto& [x, y] : p) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    for (int y = static_cast<int>(std::floor(minY)); y <= static_cast<int>(std::ceil(maxY)); ++y) {
        for (int x = static_cast<int>(std::floor(minX)); x <= static_cast<int>(std::ceil(maxX)); ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            bool inside = false;
            // j trails i by one corner and starts at the last, which closes the shape.
            for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
                auto [xi, yi] = p[i];
                auto [xj, yj] = p[j];
                // An edge counts only if its ends lie on different sides of the pixel's row, which
                // also rules out level edges and with them a division by zero. An odd number of
                // crossings to the right means inside.
                if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
            }
            if (inside) img.SetPixel(x, y, rgba);
        }
    }
}

bool Save(const Image& img, const std::filesystem::path& file) {
    // This overload throws if the folder cannot be made, rather than returning false.
    std::filesystem::create_directories(file.parent_path());
    std::string error;
    if (!img.SavePng(file, &error)) {
        std::fprintf(stderr, "tamer-spritegen: %s: %s\n", file.string().c_str(), error.c_str());
        return false;
    }
    return true;
}

bool WriteJson(const nlohmann::json& doc, const std::filesystem::path& file) {
    // The folder must already exist. Binary mode keeps the line ends the same on each platform.
    std::ofstream out(file, std::ios::binary);
    out << doc.dump(1) << "\n";
    return static_cast<bool>(out);
}

}  // namespace spritegen
