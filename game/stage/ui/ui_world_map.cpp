/*
 * Draws the world as a grid of 20 by 20 cells, each standing for a chunk of 50 by 50 world units,
 * with markers and place names on top. Create builds the widget and colours the cells once from
 * the maps known at that time; Open rewrites the names, and Update moves the player's marker while
 * the map is open. Open-world maps lie on the grid at their true place, while field maps are drawn
 * as blocks of two by two cells on free ground. Colouring, markers and names share
 * TryGetFieldTile, so they agree on where a field lies.
 */
#include "game/stage/ui/ui_world_map.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/events.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/render/sprite.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/monsters/monster.hpp"
#include "game/stage/client_map_event.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/stage/spawners/special_monster_spawner.hpp"
#include "game/ui/button_click_event.hpp"
#include "game/ui/tween/property_tweens.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using engine::Color;
using engine::ui::Controls;

namespace {
// Channels run from 0 to 255 and the colour is opaque.
Color Rgb(int r, int g, int b) {
    return Color::FromRGBA32(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255);
}

// A marker that was never set is skipped, so callers need no test of their own.
void Show(engine::ui::RectTransform* marker, bool shown) {
    if (marker) marker->gameObject()->SetActive(shown);
}

// The label of the n-th place name, made when the picture has fewer.
engine::ui::Text* PlaceLabel(engine::Transform& names, int n) {
    // Labels are reused by child index. Callers count n up from 0, so a missing label is the next
    // child to be made. The result is null if an existing child has no text component.
    if (n < names.childCount()) return names.GetChild(n)->gameObject()->GetComponent<engine::ui::Text>();
    engine::ui::Text* label = Controls::CreateText(&names, "txt_placeName", "", 18, Color::white());
    label->raycastTarget = false;
    // A name keeps within its own place, so the names of neighbouring places never run together.
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = 10;
    label->resizeTextMaxSize = 18;
    return label;
}
}  // namespace

// The order matters: CellIndexOf returns positions in this array, 1 for open-world ground, 4 for a
// field and 0 for the rest.
const std::array<Color, 6> UIWorldMap::pixelColors = {Rgb(61, 183, 204),  Rgb(159, 201, 60), Rgb(204, 166, 61),
                                                      Rgb(246, 246, 246), Rgb(34, 116, 28),  Rgb(100, 100, 100)};

// Turns a world position into the lower left corner of its cell, so everything within one chunk
// gives the same result. Chunk 47, for example, is column 7 of row 2, at (7 * cellSize, 2 *
// cellSize). A position outside the chunks or in a hidden one gives false and (0, 0), which is
// also the corner of cell 0, so the return value has to be checked.
bool UIWorldMap::TryGetAnchoredPosition(engine::Vector2 worldPos, engine::Vector2& anchored) {
    const int32_t c = MapCustomColliderController::Instance().GetLightChunkIndexToPosition({worldPos.x, worldPos.y, 0});
    if (c < 0 || std::find(hiddenChunkIndices.begin(), hiddenChunkIndices.end(), c) != hiddenChunkIndices.end()) {
        anchored = {0, 0};
        return false;
    }
    anchored = {static_cast<float>(c % 20) * cellSize, static_cast<float>(c / 20) * cellSize};
    return true;
}

namespace {
// Side of a field's block in cells; TryGetFieldTile, the markers, the names and the colouring all
// rely on it.
constexpr int32_t kFieldTileCells = 2;
// Index into pixelColors for the cells of a field's block.
constexpr int32_t kFieldTilePalette = 4;

// Declared ahead because TryGetFieldTile needs it before its definition further down.
bool OnOpenWorld(int32_t cell);
}  // namespace

// Gives the lower left corner of a field's block, or false when the field cannot be drawn. A true
// result also guarantees that the field has a mapEvent, which callers use without a test.
bool UIWorldMap::TryGetFieldTile(const MapInfo& field, engine::Vector2& corner) {
    // Dungeon rooms are reached by no road, so they have no place on the map.
    if (!field.mapEvent || !field.mapEvent->isFieldMap) return false;
    const engine::Rect& b = field.mapEvent->mapBounds;
    const engine::Vector2 origin = MapCustomColliderController::GetLightChunkPosition(0);
    // Clamping to 18 keeps both cells of the block on the grid. A centre 130 units from the origin
    // gives floor(2.6) = 2, one at 1200 gives 24 and is held at 18, and one at -10 gives -1 and is
    // held at 0.
    const auto nearest = [](float at, float from) {
        const int32_t cell = static_cast<int32_t>(std::floor((at - from) / 50.0f));
        return std::clamp(cell, 0, 20 - kFieldTileCells);
    };
    const int32_t column = nearest(b.x + b.width * 0.5f, origin.x);
    const int32_t row = nearest(b.y + b.height * 0.5f, origin.y);
    // One cell covered by an open-world map is enough to leave the field off, so a block never
    // hides real ground.
    for (int32_t dy = 0; dy < kFieldTileCells; ++dy)
        for (int32_t dx = 0; dx < kFieldTileCells; ++dx)
            if (OnOpenWorld(column + dx + (row + dy) * 20)) return false;
    corner = {static_cast<float>(column) * cellSize, static_cast<float>(row) * cellSize};
    return true;
}

// The open-world cell comes first, and only a position without one is looked for among the fields.
// The field's true position is off the grid or hidden there, so the marker is placed by its share
// of the field's bounds. With no match the result is false.
bool UIWorldMap::TryGetMarkerPosition(engine::Vector2 worldPos, engine::Vector2& anchored) {
    if (TryGetAnchoredPosition(worldPos, anchored)) return true;
    for (const MapInfo& field : MapCustomColliderController::Instance().FieldMapInfos) {
        engine::Vector2 corner;
        if (!field.mapEvent || !field.mapEvent->mapBounds.Contains(worldPos) || !TryGetFieldTile(field, corner))
            continue;
        // The marker's corner, so that the marker itself stands where the position lies within the block.
        const engine::Rect& b = field.mapEvent->mapBounds;
        const float side = cellSize * kFieldTileCells;
        // The marker is one cell wide in a block of two, so its corner has one cell of room to
        // move. Halfway across the field it is shifted by half a cell and spans 0.5 to 1.5, which
        // centres it on the block.
        anchored = corner + engine::Vector2{(worldPos.x - b.x) / b.width * (side - cellSize),
                                            (worldPos.y - b.y) / b.height * (side - cellSize)};
        return true;
    }
    return false;
}

// Only remembers the target; the marker itself is moved at the next Open. A target without an
// open-world cell clears the flag, so Open hides the marker instead of showing an old place.
void UIWorldMap::SetAutoMovePos(engine::Vector2 worldPos) {
    engine::Vector2 anchored;
    hasLastAutoMove = TryGetAnchoredPosition(worldPos, anchored);
    if (hasLastAutoMove) lastAutoMovePos = anchored;
}

void UIWorldMap::Open() {
    if (panel) panel->SetActive(true);
    isOpen = true;
    // The special monster's marker appears only on request, so one left from the last opening is
    // cleared here.
    Show(trans_specialMonster.get(), false);
    if (trans_lastAutoMove) {
        Show(trans_lastAutoMove.get(), hasLastAutoMove);
        if (hasLastAutoMove) trans_lastAutoMove->SetAnchoredPosition(lastAutoMovePos);
    }
    if (SpecialMonsterSpawner* spawner = SpecialMonsterSpawner::Instance()) spawner->RefreshLastClickMoveTime();
    RefreshPlaceNames();
}

// Open-world maps are searched before fields, and the first whose bounds contain the position
// gives the name. Outside all of them the name is empty.
std::string UIWorldMap::PlaceNameAt(engine::Vector2 worldPos) {
    const MapCustomColliderController& maps = MapCustomColliderController::Instance();
    for (const auto* list : {&maps.MapInfos, &maps.FieldMapInfos})
        for (const MapInfo& info : *list)
            if (info.mapEvent && info.mapEvent->mapBounds.Contains(worldPos)) return info.mapEvent->GetMapName();
    return {};
}

void UIWorldMap::RefreshPlaceNames() {
    // Written at each opening, so they are in the language of the moment.
    if (placeNames) {
        const engine::Vector2 origin = MapCustomColliderController::GetLightChunkPosition(0);
        // Converts world units to picture units: a chunk of 50 units fills one cell.
        const float perUnit = cellSize / 50.0f;
        int shown = 0;
        for (const MapInfo& info : MapCustomColliderController::Instance().MapInfos) {
            if (!info.mapEvent) continue;
            const engine::Rect& b = info.mapEvent->mapBounds;
            const engine::Vector2 centre(b.x + b.width * 0.5f, b.y + b.height * 0.5f);
            engine::Vector2 cell;
            // The cell itself is not used: the call only tests that the map's centre lies on a
            // visible part of the grid.
            if (!TryGetAnchoredPosition(centre, cell)) continue;
            engine::ui::Text* label = PlaceLabel(*placeNames, shown);
            if (!label) continue;
            label->SetText(info.mapEvent->GetMapName());
            // The label is centred on the map's true centre rather than on a cell. A map 200 units
            // wide whose centre is 150 units from the origin gets a label four cells wide, less 4
            // as a margin, centred three cells in.
            Controls::Place(label->gameObject(), {0, 0}, {0, 0}, {0.5f, 0.5f},
                            {b.width * perUnit - 4, b.height * perUnit - 4}, (centre - origin) * perUnit);
            label->gameObject()->SetActive(true);
            ++shown;
        }
        // Fields continue the same count, so their labels follow those of the open-world maps.
        for (const MapInfo& field : MapCustomColliderController::Instance().FieldMapInfos) {
            engine::Vector2 corner;
            if (!TryGetFieldTile(field, corner)) continue;
            engine::ui::Text* label = PlaceLabel(*placeNames, shown);
            if (!label) continue;
            const float side = cellSize * kFieldTileCells;
            label->SetText(field.mapEvent->GetMapName());
            // A cell wider than the block, reaching over the water beside it, so a two-word name keeps its words.
            const float width = side + cellSize;
            // The extra cell goes to the left: with a block of two cells and a label of three, the
            // centre is 2 - 1.5 = 0.5 cells from the block's corner, so the right edges meet.
            Controls::Place(label->gameObject(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {width - 4, side - 4},
                            corner + engine::Vector2{side - width * 0.5f, side * 0.5f});
            label->gameObject()->SetActive(true);
            ++shown;
        }
        // Labels left from an opening that showed more places are switched off, not destroyed, so
        // they can be used again. With 7 labels and 5 places, numbers 5 and 6 go dark.
        for (int i = shown; i < placeNames->childCount(); ++i) placeNames->GetChild(i)->gameObject()->SetActive(false);
    }
    if (!txt_currentPlace) return;
    const Player* player = Player::localPlayer.get();
    // Without a player, or off every map, the name is empty and the line is left blank instead of
    // showing the phrase with nothing in it.
    const std::string here = player ? PlaceNameAt(engine::Vector2(player->transform()->position())) : std::string();
    txt_currentPlace->SetText(here.empty() ? std::string()
                                           : engine::Format(GameUtil::GetLocalizedText("UIConst_WorldMap_Here"), here));
}

// Hides only the panel; the component's own object stays active, so isOpen is what stops the work
// in Update.
void UIWorldMap::Close() {
    if (panel) panel->SetActive(false);
    isOpen = false;
}

void UIWorldMap::Update() {
    Player* player = Player::localPlayer.get();
    if (!isOpen || !player) return;
    engine::Vector2 anchored;
    // The marker is hidden while the player stands somewhere the map does not draw, and comes back
    // by itself.
    const bool inside = TryGetMarkerPosition(engine::Vector2(player->transform()->position()), anchored);
    Show(trans_playerPos.get(), inside);
    if (inside && trans_playerPos) trans_playerPos->SetAnchoredPosition(anchored);
    SetSpecialMonsterSlot();
}

// Called on each Update while the map is open, so the slot follows a monster that appears or
// vanishes meanwhile. The two panels lie in the same place, and showing one always hides the
// other.
void UIWorldMap::SetSpecialMonsterSlot() {
    SpecialMonsterSpawner* spawner = SpecialMonsterSpawner::Instance();
    // A spawner that is missing or inactive counts the same as one without a monster.
    Monster* monster = spawner && spawner->isActive() ? spawner->specialMonster() : nullptr;
    if (obj_hasSpecialMonster) obj_hasSpecialMonster->SetActive(monster != nullptr);
    if (obj_emptySpecialMonster) obj_emptySpecialMonster->SetActive(monster == nullptr);
    if (!monster) return;
    if (txt_specialMonsterName)
        txt_specialMonsterName->SetText(
            engine::Format(GameUtil::GetLocalizedText("UIConst_WorldMap_02"), monster->GetName()));
    if (txt_specialMonsterLevel) txt_specialMonsterLevel->SetText(engine::Format("Lv. {0}", monster->level));
}

// Marks where the monster stands at the moment of the press; the marker does not follow it
// afterwards. The monster is looked up again, as it may have gone since the slot was last drawn.
void UIWorldMap::OnClickSpecialMonsterPoint() {
    SpecialMonsterSpawner* spawner = SpecialMonsterSpawner::Instance();
    Monster* monster = spawner && spawner->isActive() ? spawner->specialMonster() : nullptr;
    if (!monster) return;
    engine::Vector2 anchored;
    // Only open-world cells count here, so a monster on a field map gets no marker, and one shown
    // earlier is taken away.
    if (!TryGetAnchoredPosition(engine::Vector2(monster->transform()->position()), anchored)) {
        Show(trans_specialMonster.get(), false);
        return;
    }
    if (!trans_specialMonster) return;
    trans_specialMonster->SetAnchoredPosition(anchored);
    Show(trans_specialMonster.get(), true);
    if (specialMonsterTween) {
        // Rewinding first makes each press start the pulse from its normal size.
        specialMonsterTween->ResetToBeginning();
        specialMonsterTween->Play(true);
    }
}

void UIWorldMap::EndSpecialMonsterPoint() { Show(trans_specialMonster.get(), false); }

// Paints each cell from the palette index of the same position in edit_PixelData. The two lists
// have to be equally long; otherwise an error is logged and no cell changes.
void UIWorldMap::Edit_RefreshPixelColors() {
    if (edit_pixels.size() != edit_PixelData.size()) {
        engine::Log::Error("pixelCount Error - {} : {}", edit_pixels.size(), edit_PixelData.size());
        return;
    }
    for (size_t i = 0; i < edit_pixels.size(); ++i) {
        const int32_t index = edit_PixelData[i];
        // An index outside the palette leaves its cell as it was.
        if (edit_pixels[i] && index >= 0 && index < static_cast<int32_t>(pixelColors.size()))
            edit_pixels[i]->color = pixelColors[static_cast<size_t>(index)];
    }
}

void UIWorldMap::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("panel", panel);
    v.Field("trans_playerPos", trans_playerPos);
    v.Field("trans_specialMonster", trans_specialMonster);
    v.Field("trans_lastAutoMove", trans_lastAutoMove);
    v.Field("obj_hasSpecialMonster", obj_hasSpecialMonster);
    v.Field("obj_emptySpecialMonster", obj_emptySpecialMonster);
    v.Field("txt_specialMonsterName", txt_specialMonsterName);
    v.Field("txt_specialMonsterLevel", txt_specialMonsterLevel);
}

namespace {

// Anchor and pivot are both the lower left corner, so an anchored position means the marker's
// corner, just as for the cells. It starts hidden and takes no taps, and the picture needs a
// layout of its own size for the positions to fit.
engine::ui::RectTransform* Marker(engine::Transform* picture, const char* name, Color color) {
    engine::ui::Image* image = Controls::CreateImage(picture, name, color, engine::LoadSprite("sprites/props#dot"));
    image->raycastTarget = false;
    engine::ui::RectTransform* rect =
        Controls::Place(image->gameObject(), {0, 0}, {0, 0}, {0, 0}, {UIWorldMap::cellSize, UIWorldMap::cellSize});
    image->gameObject()->SetActive(false);
    return rect;
}

// Judges a cell by its centre alone: a cell whose corner is at (100, 50) is tested at (125, 75). A
// map that only touches the cell's edge does not claim it.
bool OnOpenWorld(int32_t cell) {
    const engine::Vector2 corner = MapCustomColliderController::GetLightChunkPosition(cell);
    const engine::Vector2 centre = corner + engine::Vector2{25, 25};
    for (const MapInfo& info : MapCustomColliderController::Instance().MapInfos)
        if (info.mapEvent && info.mapEvent->mapBounds.Contains(centre)) return true;
    return false;
}

// The palette index of a cell: town ground where an open-world map lies, forest green where a field is drawn,
// water elsewhere.
int32_t CellIndexOf(int32_t cell) {
    // Open-world ground wins over fields. TryGetFieldTile already refuses a block that would
    // overlap it, so the two do not compete.
    if (OnOpenWorld(cell)) return 1;
    const engine::Vector2 at{static_cast<float>(cell % 20) * UIWorldMap::cellSize,
                             static_cast<float>(cell / 20) * UIWorldMap::cellSize};
    for (const MapInfo& field : MapCustomColliderController::Instance().FieldMapInfos) {
        engine::Vector2 corner;
        if (!UIWorldMap::TryGetFieldTile(field, corner)) continue;
        const float side = UIWorldMap::cellSize * kFieldTileCells;
        // The lower edges belong to the block and the upper ones do not, so a block takes two
        // cells each way and not a third.
        if (at.x >= corner.x && at.x < corner.x + side && at.y >= corner.y && at.y < corner.y + side)
            return kFieldTilePalette;
    }
    return 0;
}

}  // namespace

// Builds the whole screen under the parent and returns it closed. The maps must already be known
// to MapCustomColliderController, since the cells are coloured here and not again at opening.
UIWorldMap* UIWorldMap::Create(engine::Transform* parent) {
    // The buttons' listeners are stored by method name, so the names are registered first.
    engine::MethodRegistry::Register<UIWorldMap>("Close", &UIWorldMap::Close);
    engine::MethodRegistry::Register<UIWorldMap>("OnClickSpecialMonsterPoint", &UIWorldMap::OnClickSpecialMonsterPoint);
    engine::GameObject* root = Controls::CreateUIObject("UIWorldMap", parent);
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* map = root->AddComponent<UIWorldMap>();
    // Dark enough that the bars of the play screen beneath do not read through the map's own title.
    engine::ui::Image* dim = Controls::CreateImage(root->transform(), "panel", Color(0, 0, 0, 0.88f));
    Controls::Place(dim->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    map->panel = dim->gameObject();
    engine::Transform* p = dim->transform();
    const engine::Vector2 centre{0.5f, 0.5f};
    widgets::Label(p, "txt_title", GameUtil::GetLocalizedText("UIConst_WorldMap_01"), 34, Color::white(),
                   engine::ui::TextAnchor::MiddleCenter, centre, centre, centre, {400, 50}, {0, 400});
    map->txt_currentPlace =
        widgets::Label(p, "txt_currentPlace", "", 22, Color::white(), engine::ui::TextAnchor::MiddleCenter, centre,
                       centre, centre, {600, 32}, {0, -254});
    engine::ui::Image* frame = Controls::CreateImage(p, "frame", Color(0.1f, 0.1f, 0.12f, 1));
    Controls::Place(frame->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {616, 616}, {0, 70});
    engine::GameObject* picture = Controls::CreateUIObject("picture", frame->transform());
    Controls::Place(picture, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {20 * cellSize, 20 * cellSize});
    // Cells go row by row from the lower left: cell 0 is at the corner, cell 20 starts the second
    // row and cell 399 ends the last. Image and palette index are added together, which keeps both
    // lists the same length.
    for (int32_t cell = 0; cell < 400; ++cell) {
        engine::ui::Image* pixel = Controls::CreateImage(picture->transform(), "pixel", Color::white());
        Controls::Place(pixel->gameObject(), {0, 0}, {0, 0}, {0, 0}, {cellSize, cellSize},
                        {static_cast<float>(cell % 20) * cellSize, static_cast<float>(cell / 20) * cellSize});
        pixel->raycastTarget = false;
        map->edit_pixels.emplace_back(pixel);
        map->edit_PixelData.push_back(CellIndexOf(cell));
    }
    map->Edit_RefreshPixelColors();
    // Made after the cells so that they are drawn over them; the player's marker comes last and
    // covers the other two where they share a cell.
    map->trans_lastAutoMove = Marker(picture->transform(), "trans_lastAutoMove", Color(0.2f, 0.5f, 1, 1));
    map->trans_specialMonster = Marker(picture->transform(), "trans_specialMonster", Color(1, 0.15f, 0.15f, 1));
    map->trans_playerPos = Marker(picture->transform(), "trans_playerPos", Color(1, 0.85f, 0, 1));
    // The names go over every marker: a dot on a place leaves its name readable.
    engine::GameObject* names = Controls::CreateUIObject("placeNames", picture->transform());
    Controls::Place(names, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    map->placeNames = names->transform();
    auto* pulse = map->trans_specialMonster->gameObject()->AddComponent<TweenScale>();
    pulse->from = {1, 1, 1};
    pulse->to = {1.5f, 1.5f, 1};
    pulse->duration = 0.4f;
    pulse->style = TweenStyle::PingPong;
    // The pulse waits until OnClickSpecialMonsterPoint starts it.
    pulse->SetEnabled(false);
    map->specialMonsterTween = pulse;

    engine::GameObject* has = Controls::CreateUIObject("obj_hasSpecialMonster", p);
    Controls::Place(has, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {616, 110}, {0, -325});
    has->AddComponent<engine::ui::Image>()->color = Color(0.16f, 0.1f, 0.1f, 0.95f);
    map->txt_specialMonsterName =
        widgets::Label(has->transform(), "txt_specialMonsterName", "", 26, Color::white(),
                       engine::ui::TextAnchor::MiddleCenter, centre, centre, centre, {380, 40}, {-100, 20});
    map->txt_specialMonsterLevel =
        widgets::Label(has->transform(), "txt_specialMonsterLevel", "", 24, Color::white(),
                       engine::ui::TextAnchor::MiddleCenter, centre, centre, centre, {380, 36}, {-100, -24});
    engine::ui::Button* where = Controls::CreateButton(has->transform(), "btn_specialMonsterPoint",
                                                       GameUtil::GetLocalizedText("UIConst_WorldMap_04"));
    Controls::Place(where->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {170, 64}, {200, 0});
    where->onClick.AddPersistentListener(map, "OnClickSpecialMonsterPoint");
    where->gameObject()->AddComponent<ButtonClickEvent>()->button = where;
    map->obj_hasSpecialMonster = has;
    // Has the same size and place as the panel above; SetSpecialMonsterSlot shows one of the two.
    engine::GameObject* empty = Controls::CreateUIObject("obj_emptySpecialMonster", p);
    Controls::Place(empty, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {616, 110}, {0, -325});
    empty->AddComponent<engine::ui::Image>()->color = Color(0.12f, 0.12f, 0.14f, 0.95f);
    widgets::Label(empty->transform(), "txt_empty", GameUtil::GetLocalizedText("UIConst_WorldMap_03"), 24,
                   Color::white(), engine::ui::TextAnchor::MiddleCenter, centre, centre, centre, {580, 40}, {0, 0});
    map->obj_emptySpecialMonster = empty;
    engine::ui::Button* close =
        Controls::CreateButton(p, "btn_close", GameUtil::GetLocalizedText("UIConst_Button_Close"));
    Controls::Place(close->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {220, 70}, {0, -440});
    close->onClick.AddPersistentListener(map, "Close");
    close->gameObject()->AddComponent<ButtonClickEvent>()->button = close;
    // The panel was built active, so closing it here hides it and brings isOpen into line.
    map->Close();
    return map;
}

}  // namespace game
