#pragma once

// Drawing primitives of the placeholder art: shapes filled with one colour, written straight into an image.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/render/image.hpp"

namespace spritegen {

using engine::Image;

constexpr float kPi = 3.14159265f;

// 0xRRGGBB with an alpha, packed as the image stores it.
inline uint32_t Rgb(uint32_t rgb, uint8_t alpha = 255) { return (rgb << 8) | alpha; }
// Between two 0xRRGGBB colours; t = 0 gives a.
uint32_t Mix(uint32_t a, uint32_t b, float t);
inline uint32_t Darker(uint32_t rgb, float amount = 0.4f) { return Mix(rgb, 0x000000, amount); }
inline uint32_t Lighter(uint32_t rgb, float amount = 0.4f) { return Mix(rgb, 0xFFFFFF, amount); }

void Fill(Image& img, int x0, int y0, int w, int h, uint32_t rgba);
void Ellipse(Image& img, float cx, float cy, float rx, float ry, uint32_t rgba);
void Line(Image& img, float x0, float y0, float x1, float y1, uint32_t rgba);
// A line `radius` texels thick with round ends.
void Stroke(Image& img, float x0, float y0, float x1, float y1, float radius, uint32_t rgba);
// A filled polygon (even-odd rule), corners in order.
void Polygon(Image& img, std::initializer_list<std::pair<float, float>> corners, uint32_t rgba);
// A dark one-pixel outline around everything drawn in the rectangle.
void Outline(Image& img, int ox, int oy, int w, int h);

bool Save(const Image& img, const std::filesystem::path& file);
bool WriteJson(const nlohmann::json& doc, const std::filesystem::path& file);

}  // namespace spritegen
