// Shows the shop's screens in a portrait window (or headless), for screenshots:
//   tamer-shopdemo [--view shop|gem|gacha|table|result|npc] [--headless] [--frames N] [--screenshot FILE.png]
#include <memory>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "game/core/player/player.hpp"
#include "game/shop/ui/shop_screens.hpp"
#include "game/shop/ui/shop_ui.hpp"
#include "game/shop/ui/ui_gacha_result_popup.hpp"
#include "game/shop/ui/ui_npc_shop.hpp"
#include "game/shop/ui/ui_shop_gacha.hpp"
#include "game/shop/ui/ui_shop_popup.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/system_message.hpp"
#include "tools/demo_common/demo_harness.hpp"

int main(int argc, char** argv) {
    std::string view = "shop";
    int exitCode = 0;
    // Parses the arguments and opens the window in one step. On a null result exitCode holds what
    // main should return; otherwise view holds the chosen name, or stays "shop".
    std::unique_ptr<demo::DemoHarness> demo = demo::OpenViewDemo(argc, argv, "tamer-shopdemo", "Tamer shop",
                                                                 "shop|gem|gacha|table|result|npc", view, exitCode, 90);
    if (!demo) return exitCode;
    engine::Scene& scene = demo->scene();
    // The fixed seed lets draws taken from this generator repeat from run to run.
    engine::Random::InitState(12);

    // A character with some holdings; its object stays inactive, as only its records are shown.
    engine::GameObject* playerObject = scene.CreateGameObject("Shopper");
    playerObject->SetActive(false);
    auto* player = playerObject->AddComponent<game::Player>();
    game::Player::localPlayer = player;
    player->gold = 123456;
    player->ruby = 870;
    player->_bmGem = 3200;
    player->_freeGem = 150;

    engine::GameObject* root = demo::PortraitUiRoot(scene);
    auto* manager = root->AddComponent<game::GameUIManager>();
    game::AttachShopUi(*manager, root->transform());
    game::UISystemMessage::Create(root->transform());

    // Fetched only after AttachShopUi, which sets up the shop's screens.
    game::UIShopPopup* shop = game::ShopScreens::Get().shopPopup.get();
    // The NPC shop is shown in place of the popup. The other views all start from the open popup
    // and add their own step to it.
    if (view == "npc") {
        game::UINpcShop::OpenForNpc({0});
    } else {
        shop->Open();
    }
    if (view == "gem") shop->OnClickTab(1);
    // Null if the first tab holds another kind of content; the gacha and table views then stay on
    // the plain shop.
    auto* gacha = dynamic_cast<game::UIShopPopup_gacha*>(shop->contents[0].get());
    if ((view == "gacha" || view == "table") && gacha && !gacha->items.empty()) {
        gacha->items[1]->OnClickSlot();
        if (view == "table") gacha->gachaDetail->OpenProbTable();
    }
    if (view == "result") {
        std::vector<game::Player::GachaResult> results;
        // Level and experience are read before the draw, because UseGacha may raise them and the
        // result popup is given the values from before.
        const int32_t level = player->gachaLevel;
        const int32_t exp = player->gachaExp;
        if (player->UseGacha(10, game::EquipType::weapon, results))
            shop->OpenGachaResult(results, game::EquipType::weapon, level, exp);
    }
    demo->Run();
    const int saved = demo->SaveScreenshot();
    // Cleared while the scene still owns the player, so the global does not outlive it.
    game::Player::localPlayer = nullptr;
    return saved;
}
