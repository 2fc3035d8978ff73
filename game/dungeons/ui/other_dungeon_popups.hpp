#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/data/sprite_ref.hpp"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class ScriptableContentItem;

// Screens the UI manager keeps for dungeon kinds that have tables but no play of their own yet.
class UITowerDungeonPopup : public engine::Component {};
class UICoopTowerDungeonPopup : public engine::Component {};
class UIWaveDungeonPopup : public engine::Component {};
class UIGuildDungeonPopup : public engine::Component {};
class UIAdvanceDungeonPopup : public engine::Component {};

// One monster cell of a tower floor: the monster's portrait, or the empty cell.
class UITowerDungeonPopupIconSlot : public engine::Component {
public:
    engine::Ref<engine::GameObject> obj_icon;
    engine::Ref<engine::GameObject> obj_empty;
    engine::Ref<engine::ui::Image> img_icon;

    void SetSlot(int32_t monsterIndex);
    void VisitFields(engine::FieldVisitor& v) override;
};

// One reward of a wave dungeon: picture, name and description.
class UIWaveDungeonPopupRewardSlot : public engine::Component {
public:
    engine::Ref<engine::ui::Image> img_icon;
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<engine::ui::Text> txt_desc;

    void InitializeFixedValues(const SpriteRef& picture, const std::string& name, const std::string& desc);
    // The content item's texts by its asset name; the picture stays as it was.
    void Initialize(const ScriptableContentItem& item);
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace game
