#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.hpp"
#include "game/panel/ui/bottom/ui_bottom_base.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class UIBottomEquip_base;

// The equipment page: sub-tab buttons over the sub-lists (weapons, armour, the mission relic entry, the pet
// list, the other items), one shown at a time, and the mix-all button that combines every full group of five pieces up
// the table.
class UIBottomEquip : public UIBottomBase {
public:
    static constexpr int32_t RelicTab = 2;

    std::vector<engine::Ref<engine::GameObject>> tabOns;
    std::vector<engine::Ref<engine::GameObject>> tabOffs;
    std::vector<engine::Ref<UIBottomEquip_base>> contents;
    engine::Ref<engine::GameObject> obj_allMix;
    engine::Ref<engine::GameObject> obj_disableAllMix;
    int32_t currentTab = 0;

    void InitializeObserver() override;
    void Open() override;
    void Initialize() override;
    void OnClickTab(int tab);
    void OnClickAllMix();
    void MixAll();

    static UIBottomEquip* Create(engine::Transform* parent);
    static void RegisterMethods();

private:
    void SelectTab(int32_t tab, bool force);
    void RefreshTabButtons(int32_t tab);
};

}  // namespace game
