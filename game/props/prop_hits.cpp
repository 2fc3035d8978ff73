/*
 * Stateless helpers for props that are struck: they work out the damage, shake the camera, set
 * still frames and pass rewards to the player, who receives both the credited items and the drop
 * data.
 */
#include "game/props/prop_hits.hpp"

#include <memory>

#include "game/core/animation/shake_camera.hpp"
#include "game/core/animation/sprite_animation.hpp"
#include "game/core/options/option_settings.hpp"
#include "game/core/player/player.hpp"
#include "game/data/content_info.hpp"
#include "game/data/item_drop_data.hpp"
#include "game/data/item_info.hpp"

namespace game {

int32_t PropHitDamage(const Player& player, ScriptableContents::CollectToolType tool) {
    const auto& tools = ScriptableContents::Instance().collectToolInfos;
    // The tool serves as an index into the table, and one outside it counts as 1 damage. With a
    // minLevel of 10, level 9 strikes for 1 and level 10 for 2.
    const auto i = static_cast<size_t>(tool);
    return i < tools.size() && player.level >= tools[i].minLevel ? 2 : 1;
}

void ShakePropHit() {
    if (OptionSettings::ShowSkillEffect != 1) return;
    if (ShakeCamera* shake = ShakeCamera::Instance()) shake->SetShakeCamera(1.0f);
}

// Ownership of the drop data moves to the player, while the info is passed on by address and stays
// with its owner.
void SpawnContentDrop(Player& player, const ContentInfo& info, double amount, engine::Vector2 at) {
    auto data = std::make_unique<ContentDropData>();
    data->itemInfo = &info;
    data->amount = amount;
    player.SpawnItemDrop(std::move(data), at);
}

void GivePropRewards(Player& player, const std::vector<ScriptableItemAndAmount>& rewards, engine::Vector2 at) {
    for (const ScriptableItemAndAmount& entry : rewards) {
        const ItemInfoPtr info = entry.itemInfo();
        // An entry whose item cannot be resolved is skipped and the rest are still paid.
        if (!info) continue;
        player.AddItem(info.get(), entry.amount, false, false);
        // Item types other than content, weapon and armor are credited above without a drop.
        if (entry.itemType == ItemType::content) {
            if (const auto* content = dynamic_cast<const ContentInfo*>(info.get()))
                SpawnContentDrop(player, *content, entry.amount, at);
        } else if (entry.itemType == ItemType::weapon || entry.itemType == ItemType::armor) {
            auto data = std::make_unique<EquipDropData>();
            data->itemInfo = info.get();
            data->amount = entry.amount;
            player.SpawnItemDrop(std::move(data), at);
        }
    }
}

void ShowPropFrame(SpriteAnimationList* animations, int32_t row, bool last) {
    if (!animations) return;
    last ? animations->SetLastSprite(row) : animations->SetFirstSprite(row);
}

}  // namespace game
