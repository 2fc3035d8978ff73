#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class SpriteRenderer;
}

namespace game {

// A coloured cell of the open world's chunk grid in a map-editing scene: one value of one cell of a light chunk,
// shown by the colour of that value in the palette. Its transparency is its own: value changes keep a faded slot
// faded.
class StagePropEditor_slot : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    std::vector<engine::Ref<engine::SpriteRenderer>> lines;
    int32_t lightChunkIndex = 0;
    int32_t slotIndex = 0;
    int32_t value = 0;
    std::vector<engine::Color> valueColors;

    void InitalizeSlot(int32_t chunkIndex, int32_t cellIndex, std::vector<engine::Color> palette, int32_t startValue);
    // Both indexes set to one; the sprite takes the colour, keeping its alpha; the value and palette stay.
    void InitalizeSlot(int32_t index, engine::Color color);
    // Stores the value and shows its colour; a value outside the palette is stored, leaves the colour and throws
    // std::out_of_range.
    void SetSlotValue(int32_t newValue);
    // The next value, back to 0 after the last one; nothing with an empty palette, where no value is valid.
    void OnClickSlot();
    float GetAlpha() const;
    // The slot's alpha, and its outline all in the first line's colour with that alpha.
    void SetAlpha(float alpha);

    void VisitFields(engine::FieldVisitor& v) override;
};

// Marks where an NPC of a key stands in a map-editing scene (a map's NPC placement at run time).
class EditMapNpcInfo : public engine::Component {
public:
    int32_t npcIntKey = 0;
    void VisitFields(engine::FieldVisitor& v) override;
};

// Marks a pedlar point in a map-editing scene with the settings of a pedlar point.
class EditPedlarPointSetItem : public engine::Component {
public:
    int32_t grade = 0;
    int32_t performanceOrder = 0;
    int32_t prob = 0;
    void VisitFields(engine::FieldVisitor& v) override;
};

// Holds a set of pedlar point markers under it.
class EditPedlarPointSetController : public engine::Component {};

// Makes the map-editing components known to scene and template files.
void RegisterMapEditingComponents();

}  // namespace game
