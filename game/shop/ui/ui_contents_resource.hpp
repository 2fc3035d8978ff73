#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Transform;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class ContentResourceMessage;
class EnchantStoneMessage;
class GemMessage;
class GoldMessage;
class RubyMessage;

// The small counter of one holding (gold, rubies, gems, enchant stones or a content resource) that the shop's
// windows show. It refreshes on the holding's change messages while its owner says it is shown.
class UIContentsResource : public engine::Component {
public:
    engine::Ref<engine::ui::Image> img_icon;
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<engine::ui::Text> txt_amount;
    int32_t kind = 0;
    std::function<bool()> isShown;

    void InitializeObserver(std::function<bool()> shown);
    void Open(int32_t contentKind);
    void Refresh();
    // Plays the counter's change effect; the counter is redrawn with it.
    void RestartTween() { Refresh(); }

    void OnGold(const GoldMessage&);
    void OnRuby(const RubyMessage&);
    void OnGem(const GemMessage&);
    void OnEnchantStone(const EnchantStoneMessage&);
    void OnContentResource(const ContentResourceMessage&);

    static UIContentsResource* Create(engine::Transform* parent);
};

}  // namespace game
