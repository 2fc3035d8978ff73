#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/data/sprite_ref.hpp"
#include "game/dungeons/dungeon_result_line.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class ItemInfo;
class ScriptableDungeonBase;

// One line view of the result popup (the offline reward popup fills the same slots).
class UIDungeonResultPopupSlot : public engine::Component {
public:
    engine::Ref<engine::ui::Image> img_icon;
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<engine::ui::Text> txt_amount;  // a layout may leave it unset

    void SetSlot(const DungeonResultLine& line);
    void SetSlot(const SpriteRef& picture, const std::string& name, int64_t amount, bool numberText);

    void VisitFields(engine::FieldVisitor& v) override;
};

// Shows what a finished dungeon run earned: the dungeon's icon, a result text and the result lines, or an empty
// panel when there are none. It grants nothing.
class UIDungeonResultPopup : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::ui::Image> img_resultIcon;
    engine::Ref<engine::ui::Text> txt_result;
    engine::Ref<engine::GameObject> obj_reward;
    engine::Ref<engine::GameObject> obj_empty;
    engine::Ref<engine::Transform> content;
    engine::Ref<engine::GameObject> originalSlot;

    // lines: null for a run that earned nothing.
    void Open(const ScriptableDungeonBase& dungeon, const std::vector<DungeonResultLine>* lines,
              const std::string& resultText);
    void Close();
    bool IsOpen() const;

    static UIDungeonResultPopup* Create(engine::Transform* parent);
    static void RegisterMethods();
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace game
