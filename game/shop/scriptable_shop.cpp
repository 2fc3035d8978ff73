#include "game/shop/scriptable_shop.hpp"

namespace game {
namespace {
std::unique_ptr<ScriptableShop>& Slot() {
    static std::unique_ptr<ScriptableShop> instance;
    return instance;
}
}  // namespace

ScriptableShop& ScriptableShop::Instance() {
    if (!Slot()) Slot() = std::make_unique<ScriptableShop>();
    return *Slot();
}

const ShopBaseInfo* ScriptableShop::GetShopInfo(int32_t key) const { return GetShopInfoShared(key).get(); }

std::shared_ptr<const ShopBaseInfo> ScriptableShop::GetShopInfoShared(int32_t key) const {
    auto it = dict.find(key);
    return it == dict.end() ? nullptr : it->second;
}

void ScriptableShop::ResetForTests() { Slot().reset(); }

}  // namespace game
