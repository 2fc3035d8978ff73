#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class TweenScale;
struct MapInfo;

// The picture of the whole open world, a 20 by 20 grid of the light chunks, with the local player, the last
// automatic move's target and the hour's special monster marked on it. The minimap opens it.
class UIWorldMap : public engine::Component {
public:
    static const std::array<engine::Color, 6> pixelColors;
    static constexpr std::array<int32_t, 2> hiddenChunkIndices = {308, 309};
    static constexpr float cellSize = 30.0f;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::ui::RectTransform> trans_playerPos;
    engine::Ref<engine::ui::RectTransform> trans_specialMonster;
    engine::Ref<engine::ui::RectTransform> trans_lastAutoMove;
    engine::Ref<engine::GameObject> obj_hasSpecialMonster;
    engine::Ref<engine::GameObject> obj_emptySpecialMonster;
    engine::Ref<engine::ui::Text> txt_specialMonsterName;
    engine::Ref<engine::ui::Text> txt_specialMonsterLevel;
    engine::Ref<TweenScale> specialMonsterTween;
    // The names of the places on the picture (the open world's and the fields drawn at its edge), and the line
    // that names where the tamer is.
    engine::Ref<engine::Transform> placeNames;
    engine::Ref<engine::ui::Text> txt_currentPlace;
    std::vector<engine::Ref<engine::ui::Image>> edit_pixels;
    std::vector<int32_t> edit_PixelData;
    bool isOpen = false;
    bool hasLastAutoMove = false;
    engine::Vector2 lastAutoMovePos;

    static bool TryGetAnchoredPosition(engine::Vector2 worldPos, engine::Vector2& anchored);
    void SetAutoMovePos(engine::Vector2 worldPos);
    void Open();
    void Close();
    void SetSpecialMonsterSlot();
    void OnClickSpecialMonsterPoint();
    void EndSpecialMonsterPoint();
    void Edit_RefreshPixelColors();
    void RefreshPlaceNames();
    // The name of the map the position lies on, open world or field; empty on none.
    static std::string PlaceNameAt(engine::Vector2 worldPos);
    // A field (not a dungeon room) lies beside the open world, off its grid: it is drawn as a block of two by two cells
    // at the picture's edge, on the side where it lies, over water only. `corner` is the block's anchored corner; false
    // when the field has no such place.
    static bool TryGetFieldTile(const MapInfo& field, engine::Vector2& corner);
    // Where on the picture a world position lies: its cell on the grid, or its spot within a field's block.
    static bool TryGetMarkerPosition(engine::Vector2 worldPos, engine::Vector2& anchored);

    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;

    // The panel over the play screen, its cells coloured by what the world holds there.
    static UIWorldMap* Create(engine::Transform* parent);
};

}  // namespace game
