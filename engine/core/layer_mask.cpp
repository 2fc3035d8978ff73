/*
 * Keeps one shared table of 32 layer names and turns names into indices or mask bits. The table is
 * filled on first use, and SetLayerName changes it for later lookups, while masks already made
 * keep their bits.
 */
#include "engine/core/layer_mask.hpp"

#include <array>

#include "engine/log/log.hpp"

namespace engine {
namespace {
std::array<std::string, LayerMask::kLayerCount> DefaultNames() {
    std::array<std::string, LayerMask::kLayerCount> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
}
std::array<std::string, LayerMask::kLayerCount>& Names() {
    static auto names = DefaultNames();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Without this test an empty name would match the first unnamed slot, which is 3 at start-up.
    if (name.empty()) return -1;
    const auto& n = Names();
    // When two layers share a name, the lower index wins.
    for (int i = 0; i < kLayerCount; ++i)
        if (n[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[static_cast<size_t>(layer)];
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t bits = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Warning("No layer is named '{}'.", name);
            continue;
        }
        // "Default" and "UI" give 1 | 32 = 33.
        bits |= 1u << layer;
    }
    return LayerMask(bits);
}

bool LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) return false;
    Names()[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

void LayerMask::ResetForTests() { Names() = DefaultNames(); }

}  // namespace engine
