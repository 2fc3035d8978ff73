#pragma once

// What the shop's and the rewards' flow tests share: a character in play with the real backend service, the store
// stand-in over a state file in the data folder, and a portrait canvas of their own for the screens under test;
// taps arrive through the scene's event system.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/text.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/save/purchase_ledger.hpp"
#include "game/shop/scriptable_shop.hpp"
#include "game/shop/ui/shop_screens.hpp"
#include "game/shop/ui/shop_ui.hpp"
#include "game/shop/ui/ui_shop_popup.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/system_message.hpp"
#include "platform/store/purchase_store.hpp"
#include "tests/game/startup/startup_fixture.hpp"

namespace shop_test {

// Every cash product of the shop, as the store lists it.
inline const std::vector<platform::StoreProduct>& Products() {
    static const std::vector<platform::StoreProduct> products = [] {
        std::vector<platform::StoreProduct> list;
        for (size_t i = 1; i < game::kShopCashProductIDCount; ++i) {
            const auto id = static_cast<game::ShopCashProductID>(i);
            list.push_back({"tamer." + std::string(game::ShopCashProductIDName(id)),
                            std::string(game::ShopCashProductStoreName(id)), "₩1000"});
        }
        return list;
    }();
    return products;
}

class StoreFlowTest : public startup_test::StartupFlowTest {
protected:
    ~StoreFlowTest() override {
        platform::PurchaseStore::SetInstance(nullptr);
        game::PurchaseLedger::ResetForTests();
    }

    // The service started and `name` in play, with the store over the data folder's state file.
    void EnterWithStore(const std::string& name) {
        game::ResetConnectProbeForTests();
        StartService();
        player = EnterPlay(name);
        EXPECT_NE(player, nullptr);
        storeFile = folder / "store.json";
        RestartStore();
    }

    // A portrait canvas named `canvasName` whose full-size root carries the screens' manager.
    engine::GameObject* ScreenRoot(const std::string& canvasName) {
        engine::Scene& scene = engine::SceneManager::GetActiveScene();
        engine::ui::Canvas* canvas = engine::ui::Controls::CreateCanvas(scene, canvasName, {720, 1280}, 1.0f);
        engine::GameObject* root = engine::ui::Controls::CreateUIObject("UIRoot", canvas->transform());
        engine::ui::Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
        manager = root->AddComponent<game::GameUIManager>();
        return root;
    }

    // The store of a new run over the same state file.
    void RestartStore() {
        platform::PurchaseStore::SetInstance(nullptr);
        store = std::make_unique<platform::PurchaseStore>(Products(), storeFile);
        platform::PurchaseStore::SetInstance(store.get());
        if (game::ShopScreens::Get().shopPopup) {
            game::ShopScreens::Get().shopPopup->OnDisable();
            game::ShopScreens::Get().shopPopup->OnEnable();
        }
    }

    static engine::GameObject* Find(engine::Component* root, const std::string& path) {
        engine::Transform* t = root ? root->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }

    // The system messages showing and queued, oldest first.
    std::vector<std::string> Messages() {
        std::vector<std::string> out;
        if (auto* m = game::UISystemMessage::Instance()) {
            for (const auto& p : m->activePopups())
                if (p && p->text) out.push_back(p->text->text());
            for (const auto& info : m->messageQueue()) out.push_back(info.message);
        }
        return out;
    }
    bool HasMessage(const std::string& text) {
        for (const std::string& m : Messages())
            if (m == text) return true;
        return false;
    }

    game::Player* player = nullptr;
    game::GameUIManager* manager = nullptr;
    std::filesystem::path storeFile;
    std::unique_ptr<platform::PurchaseStore> store;
};

}  // namespace shop_test
