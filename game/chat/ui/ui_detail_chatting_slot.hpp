#pragma once

#include <array>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/chat/chat_records.hpp"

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

// One line of the detailed chat window: portrait, ranking badge, nickname and message, in the arrangement of the
// player's own lines ([0]) or of everybody else's ([1]). Tapping it opens the sender's profile.
class UIDetailChattingSlot : public engine::Component {
public:
    static constexpr engine::Vector2 slotPadding{700.0f, 53.8f};
    static constexpr float slotMinWidth = 0.0f;
    static constexpr float slotMaxWidth = 500.0f;

    std::array<engine::Ref<engine::GameObject>, 2> obj_targetType;
    std::array<engine::Ref<engine::ui::Image>, 2> img_portrait;
    std::array<engine::Ref<engine::ui::Text>, 2> txt_ranking;
    std::array<engine::Ref<engine::ui::Text>, 2> txt_name;
    std::array<engine::Ref<engine::ui::Text>, 2> txt_desc_size;
    std::array<engine::Ref<engine::ui::Text>, 2> txt_desc;
    std::array<engine::Ref<engine::ui::RectTransform>, 2> rectTrans_desc;

    ChattJsonInfo ChatObject;
    std::string NickName;
    bool isSystemMsg = false;
    std::string userInfoTarget;
    engine::Color defaultRankingColor = engine::Color::white();
    bool defaultColorTaken = false;

    void Awake() override;
    void VisitFields(engine::FieldVisitor& v) override;
    void SetSlot(const ChatEntry& entry);
    void OnClickUserInfo();
    void ApplyLineColors(const ChatEntry& entry, int arrangement);
    // "[초보자]", "[{0}등]" or "[모험가]" for a rank.
    static std::string RankingBadge(int32_t ranking);

    // The line template, inactive, under the parent.
    static UIDetailChattingSlot* CreateTemplate(engine::Transform* parent);
    static void RegisterMethods();
};

}  // namespace game
