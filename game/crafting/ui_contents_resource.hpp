#pragma once

#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/panel/bottom/ui_bottom_base.hpp"
#include "game/panel/observer/observer_messages.hpp"

namespace engine {
class Transform;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

// A strip showing one currency or content resource of the local player (icon, name, amount held) inside a popup
// that spends it; it rewrites the amount on that balance's change while its owner is shown.
class UIContentsResource : public engine::Component {
public:
    engine::Ref<engine::ui::Text> txt_resourceAmount;
    engine::Ref<engine::ui::Text> txt_resourceName;
    engine::Ref<engine::ui::Image> img_resourceIcon;
    ShownCheck shownCheck;
    int32_t contentIndex = 0;

    void InitializeObserver(ShownCheck check);
    void Open(int32_t index);
    void OnGoldChanged(const GoldMessage& message);
    void OnGemChanged(const GemMessage& message);
    void OnRubyChanged(const RubyMessage& message);
    void OnEnchantStoneChanged(const EnchantStoneMessage& message);
    void OnContentResourceChanged(const ContentResourceMessage& message);

    // A strip of `size` at the top-left of `parent`.
    static UIContentsResource* Create(engine::Transform* parent);

private:
    void ShowAmount();
    void OnBalance(int32_t index);
};

}  // namespace game
