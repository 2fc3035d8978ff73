#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/data/sprite_ref.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

// One chapter of the field dungeon: its name, level range and picture, covered while the player is too low.
class UIFieldDungeonPopupChapterSlot : public engine::Component {
public:
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<engine::ui::Text> txt_level;
    engine::Ref<engine::ui::Image> img_bg;
    engine::Ref<engine::GameObject> obj_diable;
    int32_t chapterIndex = 0;
    std::function<void(int32_t)> onClickChapter;

    void SetChapterSlot(int32_t playerLevel, int32_t chapter, const SpriteRef& picture,
                        std::function<void(int32_t)> callback);
    void OnClickSlot();
    void VisitFields(engine::FieldVisitor& v) override;
};

// One floor of a chapter: its monster's portrait, name and level; a click carries the player to its field.
class UIFieldDungeonPopupFieldSlot : public engine::Component {
public:
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<engine::ui::Text> txt_level;
    engine::Ref<engine::ui::Image> img_icon;
    engine::Ref<engine::GameObject> obj_disableButton;
    int32_t floorIndex = 0;
    std::function<void()> onEntered;

    void SetFieldSlot(int32_t floor, int32_t playerLevel, std::function<void()> callback);
    void OnClickSlot();
    void VisitFields(engine::FieldVisitor& v) override;
};

// The field dungeon ladder: chapters of ten floors, each floor an ordinary field. What is open follows from the
// player's level alone.
class UIFieldDungeonPopup : public engine::Component {
public:
    static constexpr int32_t fieldDungeonMaxFloor = 64;
    static constexpr int32_t fieldDungeonChapterGap = 10;
    static constexpr int32_t fieldDungeonStartLevel = 120;
    static constexpr int32_t fieldDungeonChapterLevelGap = 20;
    static constexpr int32_t fieldDungeonFloorLevelGap = 2;
    static constexpr int32_t fieldDungeonMonsterCount = 100;
    static constexpr int32_t chapterCount =
        (fieldDungeonMaxFloor + fieldDungeonChapterGap - 1) / fieldDungeonChapterGap;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> originalChapterSlot;
    engine::Ref<engine::Transform> chapterContent;
    engine::Ref<engine::GameObject> originalFieldSlot;
    engine::Ref<engine::Transform> fieldContent;
    engine::Ref<engine::GameObject> obj_fieldSelect;
    engine::Ref<UIFieldDungeonPopupChapterSlot> fieldSelectTitle;
    std::vector<SpriteRef> spriteDatas;
    bool isShow = false;

    void Open();
    void Close();
    bool IsShow() const { return isShow; }
    void CloseSelectField();
    void OpenChapter(int32_t chapter);
    void RefreshChapterList();
    void OnClickClose() { Close(); }

    static int32_t GetChapterStartLevel(int32_t chapter) {
        return fieldDungeonStartLevel + fieldDungeonChapterLevelGap * chapter;
    }
    static std::string GetChapterName(int32_t chapter);
    static std::string GetFloorName(int32_t floor);

    static UIFieldDungeonPopup* Create(engine::Transform* parent);
    static void RegisterMethods();
    void VisitFields(engine::FieldVisitor& v) override;

private:
    SpriteRef ChapterPicture(int32_t chapter) const;
};

}  // namespace game
