/*
 * Checks the slot and popup components used for editing maps. The slot tests drive one slot
 * through its palette, alpha and outline, and read the result back from its sprite; the fixture
 * wires that sprite by hand. The marker tests register the components, then ask the component
 * registry for them by name, and one copies a popup slot to see that the copy refers to its own
 * parts.
 */
#include "game/stage/editing/map_editing.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/component_registry.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/stage/ui/editor_popups.hpp"
#include "tests/support/headless_world.hpp"

namespace {

using engine::Color;
using game::StagePropEditor_slot;

// The world owns the slot and its lines; the fixture keeps plain pointers that are valid as long
// as the world is.
class MapEditingSlotTest : public ::testing::Test {
protected:
    MapEditingSlotTest() {
        engine::GameObject* go = world.Create("Slot");
        slot = go->AddComponent<StagePropEditor_slot>();
        slot->spriteRenderer = go->AddComponent<engine::SpriteRenderer>();
    }
    // Lines are appended, so the first call decides the colour that the outline takes later.
    engine::SpriteRenderer* Line(Color c) {
        auto* line = world.Create("Line")->AddComponent<engine::SpriteRenderer>();
        line->color = c;
        slot->lines.emplace_back(line);
        return line;
    }
    Color Shown() const { return slot->spriteRenderer->color; }

    tamer_test::HeadlessWorld world;
    StagePropEditor_slot* slot = nullptr;
    // Red's half alpha differs from the slot's full one, so a colour that took its alpha from the
    // palette would be noticed.
    const Color red{1, 0, 0, 0.5f}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
};

TEST_F(MapEditingSlotTest, ClicksStepThroughThePaletteAndWrapKeepingTheSlotsOwnAlpha) {
    slot->InitalizeSlot(12, 3, {red, green, blue}, 0);
    EXPECT_EQ(slot->lightChunkIndex, 12);
    EXPECT_EQ(slot->slotIndex, 3);
    EXPECT_EQ(Shown(), Color(1, 0, 0, 1)) << "the palette's alpha is never used";
    slot->SetAlpha(0.3f);
    // From 0 in a palette of three, the clicks give 1, 2, back to 0, then 1, which is green.
    for (int expected : {1, 2, 0, 1}) {
        slot->OnClickSlot();
        EXPECT_EQ(slot->value, expected);
    }
    EXPECT_EQ(Shown(), Color(0, 1, 0, 0.3f)) << "a faded slot stays faded";
    EXPECT_FLOAT_EQ(slot->GetAlpha(), 0.3f);
}

TEST_F(MapEditingSlotTest, AValueOutsideThePaletteIsStoredButLeavesTheColourAndFails) {
    slot->InitalizeSlot(0, 0, {red, green}, 1);
    // The value is stored before the colour lookup throws, so it reads 2 afterwards while the
    // sprite still shows green from value 1.
    EXPECT_THROW(slot->SetSlotValue(2), std::out_of_range);
    EXPECT_EQ(slot->value, 2);
    EXPECT_EQ(Shown(), Color(0, 1, 0, 1));
    slot->OnClickSlot();
    // 2 steps to 3, which is past a palette of two, and the value starts again at 0. A plain
    // remainder, 3 mod 2, would have given 1.
    EXPECT_EQ(slot->value, 0) << "a click brings the value back into the palette";
    auto* empty = world.Create("Empty")->AddComponent<StagePropEditor_slot>();
    // With no colours even 0 is outside the palette, yet the click must neither throw nor move the
    // value.
    empty->OnClickSlot();
    EXPECT_EQ(empty->value, 0) << "no value is valid in an empty palette";
}

TEST_F(MapEditingSlotTest, OneIndexSetsBothAndKeepsTheValue) {
    slot->InitalizeSlot(0, 0, {red, green}, 1);
    slot->SetAlpha(0.4f);
    // This overload takes a colour directly: blue need not be in the palette, the stored value
    // stays 1, and the alpha set before is kept.
    slot->InitalizeSlot(7, blue);
    EXPECT_EQ(slot->lightChunkIndex, 7);
    EXPECT_EQ(slot->slotIndex, 7);
    EXPECT_EQ(slot->value, 1);
    EXPECT_EQ(Shown(), Color(0, 0, 1, 0.4f));
}

TEST_F(MapEditingSlotTest, TheOutlineTakesTheFirstLinesColourWithTheNewAlpha) {
    slot->SetAlpha(0.6f);
    EXPECT_FLOAT_EQ(slot->GetAlpha(), 0.6f) << "no lines: only the slot's sprite";
    engine::SpriteRenderer* first = Line({1, 1, 0, 1});
    engine::SpriteRenderer* second = Line({0, 1, 1, 1});
    // Only the alpha is passed in; the first line's yellow is written to both lines, so the second
    // loses its cyan.
    slot->SetAlpha(0.2f);
    EXPECT_EQ(first->color, Color(1, 1, 0, 0.2f));
    EXPECT_EQ(second->color, Color(1, 1, 0, 0.2f)) << "lines of different colours become uniform";
}

TEST(MapEditingMarkers, SceneFilesCanNameTheMarkersAndTheirValues) {
    // Registration has to run before the lookups, which find components by name only.
    game::RegisterMapEditingComponents();
    for (const char* name :
         {"StagePropEditor_slot", "EditMapNpcInfo", "EditPedlarPointSetItem", "EditPedlarPointSetController"})
        EXPECT_TRUE(engine::ComponentRegistry::IsRegistered(name)) << name;
    auto made = engine::ComponentRegistry::Create("EditPedlarPointSetItem");
    // The registry hands back a base pointer, so the cast proves that the name leads to the right
    // type.
    EXPECT_TRUE(dynamic_cast<game::EditPedlarPointSetItem*>(made.get()));
}

TEST(MapEditingMarkers, TheEditingScenesSpawnerPopupIsKnownToSceneFilesAndItsSlotKeepsItsParts) {
    tamer_test::HeadlessWorld world;
    game::RegisterEditorPopupComponents();
    for (const char* name :
         {"UIEditorPopup", "UIEditorPopup_Spawner", "UIEditorPopup_SpawnerSlot", "UIEditorPopup_Spawner_MonsterInfo",
          "UIEditorPopup_Spawner_MonsterList", "UIEditorPopup_Spawner_MonsterListSlot",
          "UIEditorPopup_Spawner_NewMonsterList", "UIEditorPopup_Spawner_NewMonsterListSlot", "UIEditorPopupSlot"})
        EXPECT_TRUE(engine::ComponentRegistry::IsRegistered(name)) << name;

    // A copied slot, as a template makes one, keeps its own icon, name and button.
    engine::ui::Canvas* canvas = engine::ui::Controls::CreateCanvas(world.scene(), "Canvas", {720, 1280}, 1);
    engine::GameObject* row = engine::ui::Controls::CreateUIObject("slot", canvas->transform());
    auto* slot = row->AddComponent<game::UIEditorPopupSlot>();
    slot->ItemIcon = engine::ui::Controls::CreateImage(row->transform(), "ItemIcon", engine::Color::white());
    slot->ItemName =
        engine::ui::Controls::CreateText(row->transform(), "ItemName", "Slime", 20, engine::Color::white());
    slot->selectButton = engine::ui::Controls::CreateButton(row->transform(), "selectButton", "Pick");
    // Copying the row has to redirect the slot's three references to the copied children.
    // Otherwise the copy would still point at the original's icon, name and button.
    engine::GameObject* copy = engine::Instantiate(row, canvas->transform());
    auto* copied = copy->GetComponent<game::UIEditorPopupSlot>();
    ASSERT_TRUE(copied);
    ASSERT_TRUE(copied->ItemIcon && copied->ItemName && copied->selectButton);
    // The parent tells the two apart: a reference left on the original would have the original row
    // as its parent.
    EXPECT_EQ(copied->ItemName->gameObject()->transform()->parent(), copy->transform()) << "its own parts, copied";
    EXPECT_EQ(copied->ItemName->text(), "Slime");
}

}  // namespace
