#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/backend/server_event_cache.hpp"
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

struct UIEventIconInfo {
    int32_t EventIndex = 0;
    SpriteRef IconImage;
};

// One row of the event list.
class UIEventPopupSlot : public engine::Component {
public:
    engine::Ref<engine::ui::Text> TitleText;
    engine::Ref<engine::ui::Text> MsgText;
    engine::Ref<engine::ui::Text> TimeText;
    engine::Ref<engine::ui::Image> IconImage;

    void VisitFields(engine::FieldVisitor& v) override;
};

// The operators' events the service announces, one row each with its title, what it does and how long until it
// starts or ends. The kinds that only switch the game's behaviour are never listed.
class UIEventPopup : public engine::Component {
public:
    static constexpr std::array<int32_t, 15> hiddenEventKinds{4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};

    static engine::Ref<UIEventPopup>& instance();

    std::vector<UIEventIconInfo> UIEventImages;
    SpriteRef DefaultIconImage;
    engine::Ref<UIEventPopupSlot> eventSlotPrefab;
    engine::Ref<engine::Transform> content;
    engine::Ref<engine::GameObject> EventPanel;
    engine::Ref<engine::GameObject> EmptyEventPanel;

    void OpenPanel();
    void ClosePanel();
    bool IsOpen() const;

    static std::string GetEventDescText(const ServerEventDetailInfo* detail);
    const SpriteRef& GetEventIconImage(const ServerEventDetailInfo* detail) const;
    static bool IsListedEvent(const ServerEventInfo& event);
    // The rate shown for a rate event: (rate - 1) x 100, halves to the even neighbour.
    static int64_t RatePercent(double rate);

    void Awake() override;
    void OnDestroy() override;

    static UIEventPopup* Create(engine::Transform* parent);
};

}  // namespace game
