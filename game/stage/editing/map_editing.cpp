/*
 * Gives editing slots a value that picks their colour from a palette, and registers the editing
 * components by name. InitalizeSlot with a palette prepares a slot that OnClickSlot can step
 * through; the overload with a single colour only tints the sprite and leaves the palette as it
 * is. Colour changes keep the sprite's alpha, which SetAlpha controls for the sprite and its
 * lines.
 */
#include "game/stage/editing/map_editing.hpp"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/component_registry.hpp"
#include "engine/core/fields.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace game {

namespace {

// The colour's red, green and blue with the alpha kept.
engine::Color WithAlpha(engine::Color rgb, float alpha) { return {rgb.r, rgb.g, rgb.b, alpha}; }

}  // namespace

void StagePropEditor_slot::InitalizeSlot(int32_t chunkIndex, int32_t cellIndex, std::vector<engine::Color> palette,
                                         int32_t startValue) {
    lightChunkIndex = chunkIndex;
    slotIndex = cellIndex;
    valueColors = std::move(palette);
    // The palette must be in place first: SetSlotValue checks the value against it and throws when
    // it does not fit.
    SetSlotValue(startValue);
}

void StagePropEditor_slot::InitalizeSlot(int32_t index, engine::Color color) {
    lightChunkIndex = index;
    slotIndex = index;
    if (spriteRenderer) spriteRenderer->color = WithAlpha(color, spriteRenderer->color.a);
}

void StagePropEditor_slot::SetSlotValue(int32_t newValue) {
    value = newValue;
    if (newValue < 0 || static_cast<size_t>(newValue) >= valueColors.size())
        throw std::out_of_range("slot value " + std::to_string(newValue) + " outside a palette of " +
                                std::to_string(valueColors.size()));
    if (spriteRenderer)
        spriteRenderer->color = WithAlpha(valueColors[static_cast<size_t>(newValue)], spriteRenderer->color.a);
}

void StagePropEditor_slot::OnClickSlot() {
    // Without a palette there is nothing to step through, and SetSlotValue would throw even for 0.
    if (valueColors.empty()) return;
    int32_t next = value + 1;
    // Wraps round at the end, and also brings a negative value back into range: with three
    // colours, clicks give 0, 1, 2 and 0 again.
    if (next < 0 || static_cast<size_t>(next) >= valueColors.size()) next = 0;
    SetSlotValue(next);
}

float StagePropEditor_slot::GetAlpha() const { return spriteRenderer ? spriteRenderer->color.a : 0.0f; }

void StagePropEditor_slot::SetAlpha(float alpha) {
    if (spriteRenderer) spriteRenderer->color = WithAlpha(spriteRenderer->color, alpha);
    if (lines.empty() || !lines.front()) return;
    // The lines all take the first line's red, green and blue, so differing colours become alike.
    // If the first reference is empty, no line changes.
    const engine::Color first = lines.front()->color;
    for (const auto& line : lines)
        if (line) line->color = WithAlpha(first, alpha);
}

void StagePropEditor_slot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("spriteRenderer", spriteRenderer);
    v.Field("lines", lines);
    v.Field("lightChunkIndex", lightChunkIndex);
    v.Field("slotIndex", slotIndex);
    v.Field("value", value);
    v.Field("valueColors", valueColors);
}

void EditMapNpcInfo::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("npcIntKey", npcIntKey);
}

void EditPedlarPointSetItem::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("grade", grade);
    v.Field("performanceOrder", performanceOrder);
    v.Field("prob", prob);
}

void RegisterMapEditingComponents() {
    engine::ComponentRegistry::RegisterOnce<StagePropEditor_slot>("StagePropEditor_slot");
    engine::ComponentRegistry::RegisterOnce<EditMapNpcInfo>("EditMapNpcInfo");
    engine::ComponentRegistry::RegisterOnce<EditPedlarPointSetItem>("EditPedlarPointSetItem");
    engine::ComponentRegistry::RegisterOnce<EditPedlarPointSetController>("EditPedlarPointSetController");
}

}  // namespace game
