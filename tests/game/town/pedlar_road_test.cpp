#include <algorithm>
#include <chrono>

#include "game/props/prop_portal.hpp"
#include "game/shop/ui/shop_screens.hpp"
#include "game/shop/ui/ui_npc_shop.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/town/base_citizen.hpp"
#include "game/town/pedlar.hpp"
#include "game/town/pedlar_spawner.hpp"
#include "game/town/prop_pedlar_box.hpp"
#include "tests/game/startup/main_road_fixture.hpp"

namespace {

using namespace game;

// A new player's run on the game's own play screen, out in the town while time goes by.
class PedlarRoadTest : public road_test::MainRoadTest {
protected:
    static Pedlar* LivePedlar() {
        PedlarSpawner* spawner = PedlarSpawner::Instance.get();
        if (!spawner) return nullptr;
        for (auto& [index, pedlar] : spawner->pedlars)
            if (pedlar) return pedlar.get();
        return nullptr;
    }
    static UINpcShop& Shop() { return *ShopScreens::Get().npcShop; }
};

TEST_F(PedlarRoadTest, APedlarComesToTheTownWithItsFollowersAndBoxAndSellsThroughItsShop) {
    StartService();
    Player* tamer = EnterPlay("Pedlar1");
    ASSERT_TRUE(tamer);
    ASSERT_TRUE(StepUntil([] { return GameUIManager::Instance() && ControllerButton("btn_auto"); }));
    ASSERT_TRUE(PedlarSpawner::Instance) << "the game's world places the pedlar spawner";
    // A tamer past the meadow's first missions, as the road brings one to the town (the portals stay shut before).
    tamer->level = 8;
    ASSERT_TRUE(tamer->MissionAccept(6, tamer->GetMainMissionSlot()));

    // On foot out of the meadow's west road into the town.
    MapInfo* meadow = MapCustomColliderController::Instance().GetFieldMapInfo(1);
    ASSERT_TRUE(meadow && meadow->mapEvent && !meadow->mapEvent->fieldPortals.empty());
    const engine::Vector2 portalAt = At(meadow->mapEvent->fieldPortals[0].get());
    ASSERT_TRUE(WalkUntil(
        *tamer, [portalAt] { return portalAt; },
        [] { return StageManager::Instance().currentStageType == StageType::stage; }, 120))
        << "the town was not reached: " << Where(*tamer);

    // The tamer waits in the town; a pedlar comes now and then, never right beside it.
    Pedlar* pedlar = nullptr;
    for (int i = 0; i < 120 && !(pedlar = LivePedlar()); ++i) Wait(std::chrono::seconds(60));
    ASSERT_TRUE(pedlar) << "no pedlar came in two hours";
    EXPECT_GT(engine::Vector2::Distance(pedlar->homePosition, At(tamer)), 25.0f);
    ASSERT_TRUE(pedlar->followers);
    EXPECT_EQ(pedlar->followers->size(), pedlar->childCitizenInfos.size());
    for (const auto& follower : *pedlar->followers)
        EXPECT_TRUE(follower && follower->gameObject()->activeInHierarchy());
    ASSERT_TRUE(pedlar->propPedlarBox);
    EXPECT_TRUE(pedlar->propPedlarBox->gameObject()->activeInHierarchy());

    // Up to it, the talk button, and the trade it offers first: its shop opens on its stock.
    tamer->gold = 1e7;
    // Its box and followers crowd the reach beside the pedlar: the talk may take a few tries, as for a person.
    bool talked = false;
    for (int attempt = 0; attempt < 10 && !talked; ++attempt)
        if (!(talked = TalkTo(*tamer, *pedlar))) Frames(3);
    ASSERT_TRUE(talked) << Where(*tamer);
    ASSERT_TRUE(ChooseFirst());
    ASSERT_TRUE(StepUntil([] { return Shop().IsShow(); }, 1));
    EXPECT_TRUE(Shop().isPedlarShop);
    const std::vector<NpcShopItem> stock = pedlar->GetItemList();
    ASSERT_FALSE(stock.empty());
    ASSERT_GE(Shop().content->childCount(), 1);

    // One unit of the first line bought through the row's button and the amount popup.
    const int32_t key = stock[0].itemInfo->intKey;
    const int64_t held = tamer->GetContentResourceAmount(key);
    const double gold = tamer->gold;
    ASSERT_TRUE(TapAndStep(Named(Shop().content->GetChild(0), "btn_select")));
    ASSERT_TRUE(Shop().buyPopup->IsShow());
    ASSERT_TRUE(TapAndStep(Named(Shop().buyPopup.get(), "btn_buy")));
    EXPECT_EQ(tamer->GetContentResourceAmount(key), held + 1);
    EXPECT_DOUBLE_EQ(tamer->gold, gold - stock[0].price);
    EXPECT_EQ(pedlar->GetItemList()[0].stock, stock[0].stock - 1) << "its stock holds one unit fewer";
}

}  // namespace
