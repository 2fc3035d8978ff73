#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/core/player/player.hpp"
#include "game/panel/ui/bottom/ui_bottom_base.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Text;
}
namespace platform {
struct StoreProduct;
struct StorePurchase;
}  // namespace platform

namespace game {

enum class ShopTab : int32_t { gacha = 0, contents = 1, battlePass = 2 };

// A page of the shop popup. Open shows the page's object and Close hides it; pages rebuild in Open.
class UIShopPopup_base : public engine::Component {
public:
    bool isShow = false;
    ShownCheck shownCheck;

    virtual void Close();
    virtual void Initialize(ShownCheck check) { shownCheck = std::move(check); }
    virtual void Open();
    virtual void InitializeObserver() {}
    bool IsShow() const { return isShow; }
};

// One row of a gacha probability table.
class UIShopPopup_ProbTableSlot : public engine::Component {
public:
    engine::Ref<engine::ui::Text> GradeText;
    engine::Ref<engine::ui::Text> ProbText;
};

// The shop window of the bottom panel: tab buttons over the pages, the gold, ruby and gem totals. It also answers
// the store for every purchase made for money, wherever it was started, so it stays active while hidden.
class UIShopPopup : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::ui::Text> txt_gold;
    engine::Ref<engine::ui::Text> txt_ruby;
    engine::Ref<engine::ui::Text> txt_gem;
    std::vector<engine::Ref<engine::GameObject>> tabOns;
    std::vector<engine::Ref<engine::GameObject>> tabOffs;
    std::vector<engine::Ref<UIShopPopup_base>> contents;

    int32_t currentTab = static_cast<int32_t>(ShopTab::gacha);
    bool isShow = false;

    void Initialize();
    void InitializeObserver();
    void Open();
    void Close();
    bool IsShow() const { return isShow; }
    void OnClickTab(int32_t tab);
    void OnClickClose();
    void SelectTab(int32_t tab, bool force);
    void RefreshTabButtons(int32_t tab);
    void OpenGachaResult(const std::vector<Player::GachaResult>& results, EquipType type, int32_t gachaLevel,
                         int32_t gachaExp);

    void OnGoldChanged(const GoldMessage& message);
    void OnRubyChanged(const RubyMessage& message);
    void OnGemChanged(const GemMessage& message);

    // The store's answers. A completed purchase is granted once per order, saved with the order, then
    // acknowledged to the store; without a character in play it stays pending and comes again later.
    void OnPurchaseCompleted(const platform::StorePurchase& purchase);
    void OnPurchaseFailed(const platform::StoreProduct& product, const std::string& reason);

    void OnEnable() override;
    void OnDisable() override;
    // Steps the store and asks it again for its pending purchases once a character is in play.
    void Update() override;

    // Builds the popup with its four pages (gacha, gem, etc, package), hidden, under the UI root.
    static UIShopPopup* Create(engine::Transform* parent);

private:
    bool hadPlayer_ = false;
};

}  // namespace game
