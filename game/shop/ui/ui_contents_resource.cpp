/*
 * Shows one of the player's holdings as an icon and a number. Open picks the holding by its kind
 * and draws it at once. After that the callbacks registered by InitializeObserver redraw it when a
 * message concerns the same kind and the owner's check returns true. A message that fails either
 * test is dropped and not remembered, so a counter that missed changes while hidden catches up at
 * the next Open or Refresh.
 */
#include "game/shop/ui/ui_contents_resource.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/core/player/player.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/dungeons/number_text.hpp"
#include "game/shop/ui/shop_ui_build.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

// Registers for all five message types whatever the kind, because Open can change the kind later
// and the callbacks compare against it on arrival. Until a check is stored here, messages redraw
// nothing.
void UIContentsResource::InitializeObserver(std::function<bool()> shown) {
    isShown = std::move(shown);
    ObserverManager& hub = ObserverManager::Instance();
    hub.AddObserver<GoldMessage>(ObserverCallback(this, &UIContentsResource::OnGold));
    hub.AddObserver<GemMessage>(ObserverCallback(this, &UIContentsResource::OnGem));
    hub.AddObserver<RubyMessage>(ObserverCallback(this, &UIContentsResource::OnRuby));
    hub.AddObserver<EnchantStoneMessage>(ObserverCallback(this, &UIContentsResource::OnEnchantStone));
    hub.AddObserver<ContentResourceMessage>(ObserverCallback(this, &UIContentsResource::OnContentResource));
}

void UIContentsResource::Open(int32_t contentKind) {
    if (!Player::localPlayer) return;
    kind = contentKind;
    // A kind without a ContentInfo leaves the icon and name as they were; the amount is refreshed
    // either way.
    if (const ContentInfo* info = ScriptableContents::GetContentInfo(kind)) {
        widgets::ShowSprite(img_icon.get(), info->image);
        if (txt_name) txt_name->SetText(info->GetName());
    }
    Refresh();
}

void UIContentsResource::Refresh() {
    Player* player = Player::localPlayer.get();
    if (!player || !txt_amount) return;
    switch (kind) {
        case ScriptableContents::GoldIndex:
            txt_amount->SetText(NumberText::Format(player->gold));
            break;
        case ScriptableContents::EnchantStoneIndex:
            txt_amount->SetText(NumberText::Format(static_cast<double>(player->enchantStone)));
            break;
        case ScriptableContents::RubyIndex:
            txt_amount->SetText(std::to_string(player->ruby));
            break;
        case ScriptableContents::GemIndex:
            txt_amount->SetText(std::to_string(player->gem()));
            break;
        // Any other kind is taken as the index of a content resource.
        default:
            txt_amount->SetText(std::to_string(player->GetContentResourceAmount(kind)));
            break;
    }
}

namespace {
// An empty std::function throws when called, so a counter without a check counts as hidden.
bool Shown(const std::function<bool()>& check) { return check && check(); }
}  // namespace

void UIContentsResource::OnGold(const GoldMessage&) {
    if (kind == ScriptableContents::GoldIndex && Shown(isShown)) Refresh();
}
void UIContentsResource::OnRuby(const RubyMessage&) {
    if (kind == ScriptableContents::RubyIndex && Shown(isShown)) Refresh();
}
void UIContentsResource::OnGem(const GemMessage&) {
    if (kind == ScriptableContents::GemIndex && Shown(isShown)) Refresh();
}
void UIContentsResource::OnEnchantStone(const EnchantStoneMessage&) {
    if (kind == ScriptableContents::EnchantStoneIndex && Shown(isShown)) Refresh();
}
// One message type serves all content resources, so the kind is compared with the index the
// message carries, not with a constant.
void UIContentsResource::OnContentResource(const ContentResourceMessage& message) {
    if (kind == message.resourceIndex && Shown(isShown)) Refresh();
}

UIContentsResource* UIContentsResource::Create(engine::Transform* parent) {
    engine::GameObject* box =
        shop_ui::Box(parent, "UIContentsResource", {0, 1}, {240, 50}, {20, -76}, shop_ui::kSlotColor);
    auto* counter = box->AddComponent<UIContentsResource>();
    counter->img_icon = widgets::Icon(box->transform(), "img_icon", {0, 0.5f}, {40, 40}, {6, 0});
    counter->txt_amount = shop_ui::Label(box->transform(), "txt_amount", "0", 24, {1, 0.5f}, {180, 44}, {-8, 0});
    return counter;
}

}  // namespace game
