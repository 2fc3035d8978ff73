#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// 32 object layers with names. Layer 0 is "Default"; 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI"
// are named from the start; the game names the rest at start-up with SetLayerName.
struct LayerMask {
    uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(uint32_t v) : value(v) {}
    constexpr operator uint32_t() const { return value; }
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value & (1u << layer)) != 0; }

    static constexpr int kLayerCount = 32;
    // -1 when no layer has this name.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // Bits of the named layers; unknown names are skipped with a warning.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    // Returns false for an index outside 0..31.
    static bool SetLayerName(int layer, std::string name);
    static void ResetForTests();
};

}  // namespace engine
