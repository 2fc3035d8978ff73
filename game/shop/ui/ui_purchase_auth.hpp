#pragma once

#include <functional>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class ShopGemInfo;
class ShopPackageInfo;

// The purchase confirmation: confirming runs the kept purchase; with the remember mark on, later purchases on
// this device skip the confirmation ("PurchaseAuth" = 1).
class UIPurchaseAuth : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> obj_savePurchaseAuth;
    bool savePurchaseAuth = true;

    static bool IsPurchaseAuth();
    void Open(const ShopGemInfo* gem, std::function<void(const ShopGemInfo*)> onConfirm);
    void Open(const ShopPackageInfo* package, std::function<void(const ShopPackageInfo*)> onConfirm);
    void OnClickConfirm();
    void OnClickSavePurchaseAuth();
    void OnClickClose();
    bool IsShow() const;

    static UIPurchaseAuth* Create(engine::Transform* parent);

private:
    std::function<void()> pending_;
};

}  // namespace game
