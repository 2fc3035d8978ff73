/*
 * Opens the dialogue window for a pedlar, passing its name, the caller's request and portrait
 * frames from its animation data.
 */
#include "game/town/pedlar_screens.hpp"

#include <vector>

#include "engine/render/sprite.hpp"
#include "game/core/animation/animation_controller.hpp"
#include "game/data/scriptable_character_sprites.hpp"
#include "game/missions/ui/dialogue/ui_dialogue.hpp"
#include "game/town/pedlar.hpp"
#include "game/ui/game_ui_manager.hpp"

namespace game {

void OpenPedlarDialogue(Pedlar& pedlar, DialogueRequest request) {
    GameUIManager* ui = GameUIManager::Instance();
    if (!ui || !ui->dialogue) return;
    std::vector<const engine::Sprite*> portrait;
    const AnimationController* ac = pedlar.animationController.get();
    // Frames come from the first sprite group only. Without a controller or sprite data, or when
    // sprites fail to load, the dialogue still opens, with fewer portrait frames or none.
    if (ac && ac->SpriteData)
        for (const SpriteRef& s : ac->SpriteData->spriteInfos[0].sprites)
            if (const engine::Sprite* sprite = engine::LoadSprite(s.reference)) portrait.push_back(sprite);
    ui->dialogue->OpenNpc(pedlar.GetName(), std::move(request), std::move(portrait), pedlar.idleAniTime, true, true);
}

}  // namespace game
