/*
 * Shows the icon, name and current amount of one resource and keeps the amount up to date. Open
 * chooses the resource by index and draws it; after InitializeObserver, balance messages redraw
 * the amount when they concern that index and the owner's check says the strip is shown. The
 * messages serve only as a signal, since ShowAmount reads the figure from the local player.
 */
#include "game/crafting/ui_contents_resource.hpp"

#include "engine/core/game_object.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/player/player.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/dungeons/util/number_utils.hpp"
#include "game/panel/observer/observer_manager.hpp"
#include "game/panel/util/panel_layout.hpp"

namespace game {

// The check decides whether a message may redraw the strip. Until one is set, the handlers leave
// the amount alone and only Open updates it.
void UIContentsResource::InitializeObserver(ShownCheck check) {
    shownCheck = std::move(check);
    ObserverManager& hub = ObserverManager::Instance();
    hub.AddObserver<GoldMessage>(ObserverCallback(this, &UIContentsResource::OnGoldChanged));
    hub.AddObserver<GemMessage>(ObserverCallback(this, &UIContentsResource::OnGemChanged));
    hub.AddObserver<RubyMessage>(ObserverCallback(this, &UIContentsResource::OnRubyChanged));
    hub.AddObserver<EnchantStoneMessage>(ObserverCallback(this, &UIContentsResource::OnEnchantStoneChanged));
    hub.AddObserver<ContentResourceMessage>(ObserverCallback(this, &UIContentsResource::OnContentResourceChanged));
}

// Writes the amount for contentIndex, so the index must be set first. Gold and enchant stones go
// through the unit format, the others are written out in full.
void UIContentsResource::ShowAmount() {
    Player* player = Player::localPlayer.get();
    if (!player || !txt_resourceAmount) return;
    std::string text;
    switch (contentIndex) {
        case ScriptableContents::GoldIndex:
            text = NumberUtils::ToUnitString(player->gold);
            break;
        case ScriptableContents::RubyIndex:
            text = std::to_string(player->ruby);
            break;
        case ScriptableContents::GemIndex:
            text = std::to_string(player->gem());
            break;
        case ScriptableContents::EnchantStoneIndex:
            text = NumberUtils::ToUnitString(static_cast<double>(player->enchantStone));
            break;
        // An index that is not one of the four currencies is taken as a content resource and
        // looked up by that same number.
        default:
            text = std::to_string(player->GetContentResourceAmount(contentIndex));
            break;
    }
    txt_resourceAmount->SetText(std::move(text));
}

void UIContentsResource::Open(int32_t index) {
    // Returns before the index is stored, so without a player the strip stays with its earlier
    // resource.
    if (!Player::localPlayer) return;
    contentIndex = index;
    ShowAmount();
    // An index without a record still gets its amount; the name and icon then stay as they were.
    if (const ContentInfo* record = ScriptableContents::GetContentInfo(index)) {
        if (txt_resourceName) txt_resourceName->SetText(record->GetName());
        if (img_resourceIcon) img_resourceIcon->SetSprite(engine::LoadSprite(record->image.reference));
    }
}

// Shared by the four currency messages, each passing its own index. Messages for another resource
// are dropped before the check is called. A change that arrives while the strip is hidden is not
// drawn, but the next Open reads the amount afresh.
void UIContentsResource::OnBalance(int32_t index) {
    if (!Player::localPlayer || contentIndex != index) return;
    if (!shownCheck || !shownCheck()) return;
    ShowAmount();
}

void UIContentsResource::OnGoldChanged(const GoldMessage&) { OnBalance(ScriptableContents::GoldIndex); }
void UIContentsResource::OnGemChanged(const GemMessage&) { OnBalance(ScriptableContents::GemIndex); }
void UIContentsResource::OnRubyChanged(const RubyMessage&) { OnBalance(ScriptableContents::RubyIndex); }
void UIContentsResource::OnEnchantStoneChanged(const EnchantStoneMessage&) {
    OnBalance(ScriptableContents::EnchantStoneIndex);
}

// Content resources share one message type, so the index comes from the message and not from the
// handler.
void UIContentsResource::OnContentResourceChanged(const ContentResourceMessage& message) {
    if (!Player::localPlayer || message.resourceIndex != contentIndex) return;
    if (shownCheck && shownCheck()) ShowAmount();
}

// Builds the strip only. The caller still has to call InitializeObserver for live updates and Open
// to choose a resource.
UIContentsResource* UIContentsResource::Create(engine::Transform* parent) {
    using engine::ui::Controls;
    engine::ui::Image* back = Controls::CreateImage(parent, "UIContentsResource", PanelLayout::Row);
    Controls::Place(back->gameObject(), {0, 1}, {0, 1}, {0, 1}, {300, 48}, {16, -16});
    auto* strip = back->gameObject()->AddComponent<UIContentsResource>();
    engine::ui::Image* icon = Controls::CreateImage(back->transform(), "img_resourceIcon", engine::Color(1, 1, 1, 1));
    Controls::Place(icon->gameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {40, 40}, {4, 0});
    icon->raycastTarget = false;
    strip->img_resourceIcon = icon;
    strip->txt_resourceName = PanelLayout::Label(back->transform(), "txt_resourceName", "", 18);
    Controls::Place(strip->txt_resourceName->gameObject(), {0, 0}, {0.5f, 1}, {0, 0.5f}, {-50, 0}, {50, 0});
    strip->txt_resourceAmount = PanelLayout::Label(back->transform(), "txt_resourceAmount", "0", 20,
                                                   engine::ui::TextAnchor::MiddleRight, PanelLayout::Accent);
    // The strip is 300 wide: the icon covers 4 to 44, the name 50 to 150 and the amount 152 to
    // 292, so a wider name would run into the amount.
    Controls::Place(strip->txt_resourceAmount->gameObject(), {0.5f, 0}, {1, 1}, {1, 0.5f}, {-10, 0}, {-8, 0});
    return strip;
}

}  // namespace game
