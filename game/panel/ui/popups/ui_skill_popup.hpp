#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/data/skill_table_info.hpp"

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

class ScriptableSkill;
class UITextSlot;

// The block of the skill shown: icon, name, description and the info lines the skill writes for itself.
class UISkillPopup_Slot : public engine::Component {
public:
    engine::Ref<engine::ui::Image> img_skill;
    engine::Ref<engine::ui::Text> txt_skillName;
    engine::Ref<engine::ui::Text> txt_skillDesc;
    engine::Ref<UITextSlot> originalTextSlot;
    engine::Ref<engine::Transform> content;

    void SetSlot(double damage, const ScriptableSkill* skill, int32_t level);
    void VisitFields(engine::FieldVisitor& v) override;
};

// One foldable row of a skill the shown one brings along; unfolded it lists that skill's info lines.
class UISkillPopup_EffectSlot : public engine::Component {
public:
    static constexpr float FoldedHeight = 40;
    static constexpr float LineHeight = 30;
    static constexpr float LineSpacing = 2;
    static constexpr float OpenExtra = 6;

    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<engine::ui::RectTransform> trans_slot;
    engine::Ref<engine::GameObject> obj_detail;
    engine::Ref<engine::Transform> content;
    engine::Ref<UITextSlot> originalSlot;
    double damage = 0;
    const ScriptableSkill* skill = nullptr;
    int32_t level = 1;
    bool isDetailOpen = false;

    void SetSlot(double damageBasis, const ScriptableSkill* further, int32_t atLevel);
    void OpenDetail();
    void CloseDetail();
    void OnClickSlot();
    void VisitFields(engine::FieldVisitor& v) override;

    // The row template under `parent`, hidden; its click folds and unfolds it.
    static UISkillPopup_EffectSlot* CreateTemplate(engine::Transform* parent);
};

// Explains the skills of a costume or a summon: the skill at a position of the list, described at level 1, with
// a foldable row for each skill it brings along. Arrows step through the list.
class UISkillPopup : public engine::Component {
public:
    static constexpr float HeightAlone = 401;
    static constexpr float HeightWithEffects = 640;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<engine::ui::RectTransform> trans_popup;
    engine::Ref<UISkillPopup_Slot> skillSlot;
    engine::Ref<engine::GameObject> obj_effectContent;
    engine::Ref<engine::Transform> effectContent;
    engine::Ref<UISkillPopup_EffectSlot> originalEffectSlot;
    std::vector<SkillTableInfo> skillTableInfos;
    int32_t index = 0;
    double damage = 0;

    void Opne(const std::vector<SkillTableInfo>& rows, double damageBasis, int32_t position);
    void Refresh(int32_t position);
    void OnClickLeft();
    void OnClickRight();
    void OnClickClose();
    bool IsShow() const;
    void VisitFields(engine::FieldVisitor& v) override;

    static UISkillPopup* Create(engine::Transform* parent);
    static void RegisterMethods();
};

}  // namespace game
